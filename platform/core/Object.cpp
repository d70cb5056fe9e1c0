/*
 * Gives each object an id that is not reused and a slot that is. Construction takes the most
 * recently freed slot, or adds one at generation 1; death raises the generation and frees the
 * slot. So if slot 5 dies at generation 1, its next object gets generation 2 and old handles stay
 * dead.
 */
#include "platform/core/Object.h"

namespace engine {

namespace {
uint64_t nextInstanceId = 1;
const std::string kNoName;
// Slots whose objects died, reused before the table grows.
constinit std::vector<uint32_t> freeSlotList;
std::vector<uint32_t>& freeSlots() {
    return freeSlotList;
}
} // namespace

Object::Object() : id_(nextInstanceId++) {
    auto& generations = object_detail::slotGenerations;
    auto& free = freeSlots();
    if (!free.empty()) {
        handle_.slot = free.back();
        free.pop_back();
    } else {
        handle_.slot = static_cast<uint32_t>(generations.size());
        generations.push_back(1);
    }
    handle_.generation = generations[handle_.slot];
}

Object::~Object() {
    markDead();
}

void Object::markDead() {
    // The destructor also comes here, so without this check an object already marked dead would
    // free its slot twice and two objects could share it.
    if (!alive_)
        return;
    alive_ = false;
    uint32_t& generation = object_detail::slotGenerations[handle_.slot];
    if (++generation == 0)
        generation = 1; // 0 means "no object"
    freeSlots().push_back(handle_.slot);
}

const std::string& Object::objectName() const {
    return kNoName;
}

} // namespace engine
