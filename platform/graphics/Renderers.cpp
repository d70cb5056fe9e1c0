/*
 * Gives a renderer its own copies of shared materials, and queues and counts animation triggers.
 */
#include "platform/graphics/Renderers.h"

namespace engine {

MaterialPtr Renderer::instanceMaterial(size_t i) {
    if (i >= sharedMaterials.size())
        return nullptr;
    if (instanced_.size() < sharedMaterials.size())
        instanced_.resize(sharedMaterials.size(), false);
    // The copy replaces the pointer in this renderer's slot, so other holders keep the shared
    // material. The flag stops a second copy on later calls.
    if (!instanced_[i] && sharedMaterials[i]) {
        sharedMaterials[i] = std::make_shared<Material>(*sharedMaterials[i]);
        instanced_[i] = true;
    }
    return sharedMaterials[i];
}

void Animator::setTrigger(const std::string& name) {
    // Headless runs never take the triggers: keep only the latest few.
    if (pending_.size() >= 16)
        pending_.erase(pending_.begin());
    pending_.push_back(name);
    last_ = name;
    // Counts outlive the queue: 20 untaken calls with "Eat" leave 16 pending but a count of 20.
    for (auto& c : counts_)
        if (c.first == name) {
            ++c.second;
            return;
        }
    counts_.emplace_back(name, 1);
}

std::vector<std::string> Animator::takeTriggers() {
    std::vector<std::string> out;
    out.swap(pending_);
    return out;
}

int Animator::triggerCount(const std::string& name) const {
    for (auto& c : counts_)
        if (c.first == name)
            return c.second;
    return 0;
}

} // namespace engine
