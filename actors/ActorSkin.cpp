/*
 * Switches between a worm's skin objects by toggling their active state. ChangeSkin finds the
 * object to hide by searching the list, then remembers the one it shows, and EnableSkin acts on
 * that memory.
 */
#include "actors/ActorSkin.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/services/Log.h"

namespace {
// The last active skin object, or the first entry when none is active.
engine::GameObject* shownSkin(const std::vector<engine::GameObject*>& skins) {
    for (auto it = skins.rbegin(); it != skins.rend(); ++it)
        if (*it && (*it)->activeSelf())
            return *it;
    return skins.empty() ? nullptr : skins.front();
}
} // namespace

void ActorSkin::ChangeSkin(int skinIndex) {
    s_len = static_cast<int>(skins.size());
    if (engine::GameObject* shown = shownSkin(skins))
        shown->setActive(false);
    if (skinIndex >= 0 && skinIndex < s_len && skins[skinIndex]) {
        // Hiding came first, so choosing the skin already shown ends with it visible.
        skins[skinIndex]->setActive(true);
        activeSkin_ = skins[skinIndex];
    } else {
        engine::Log::error("Incorrect skin index: " + std::to_string(skinIndex), this);
    }
}

void ActorSkin::EnableSkin(bool enable) {
    if (activeSkin_)
        activeSkin_->setActive(enable);
}
