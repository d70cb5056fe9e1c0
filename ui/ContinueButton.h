#pragma once
// Announces that the player wants to go on (nothing in the game listens).
#include "foundation/Notification.h"
#include "ui/FlowButton.h"

class ContinueButton : public FlowButton {
public:
    static constexpr const char* kClickName = "ContinueButton";
    using onStageCleared = Kelp::Notification<>;
    static inline onStageCleared onContinueButton;

    std::string clickName() const override { return kClickName; }
    void OnClick() override { onContinueButton.raise(); }
};
