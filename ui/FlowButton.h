#pragma once
// The shape every flow and offer button shares: it takes the clickable button
// on its own scene object when enabled and registers its click handler there,
// and removes it when disabled. Presses by name find it by its class name
// (clickName).
#include <string>

#include "platform/core/Component.h"
#include "platform/ui/Button.h"

class FlowButton : public engine::Component, public engine::ClickNamed {
public:
    // The clickable button on this object (taken when enabled).
    engine::Button* button = nullptr;

    void OnEnable() override;
    void OnDisable() override;

    // What a press does.
    virtual void OnClick() = 0;

protected:
    // Takes the button of this object and registers OnClick on it (once).
    void RegisterClick();
    void RemoveClick();
    // A press that would load a scene while one is already on its way is
    // ignored: two quick presses of "next level" would otherwise move two
    // levels on.
    static bool sceneLoadPending();

private:
    int clickHandler_ = 0;
    engine::Ref<engine::Button> registeredOn_;
};
