#pragma once
// Declines the booster offer of the timed pause: an interstitial may follow,
// the in-game screen comes back and the game resumes.
#include "foundation/Notification.h"
#include "ui/FlowButton.h"

class NoThanksOnTimeUIButton : public FlowButton {
public:
    static constexpr const char* kClickName = "NoThanksOnTimeUIButton";
    static inline Kelp::Notification<> onNoThanksOnTimeUI;

    std::string clickName() const override { return kClickName; }
    void OnClick() override;
};
