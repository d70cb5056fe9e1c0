#pragma once
// The skin switcher on a worm's head: one child object per skin index, at
// most one of them shown.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {
class GameObject;
}

class ActorSkin : public engine::Component {
public:
    // One object per skin, index = skin index (set by the template).
    std::vector<engine::GameObject*> skins;
    // Number of skins at the last change.
    int s_len = 0;

    // The skin object shown now (the plume reads its renderer's colour).
    engine::GameObject* ActiveSkin() const { return activeSkin_; }
    void setActiveSkin(engine::GameObject* skin) { activeSkin_ = skin; }

    // Hides the skin shown now and shows skins[skinIndex]. An index out of
    // range logs "Incorrect skin index: <index>" and leaves no skin shown
    // (ActiveSkin keeps the hidden object).
    void ChangeSkin(int skinIndex);
    // Shows or hides ActiveSkin.
    void EnableSkin(bool enable);

private:
    engine::GameObject* activeSkin_ = nullptr;
};
