#pragma once
// Skips the level for a rewarded advertisement. The level counts as played as
// soon as it is pressed; the advertisement bridge shows the advertisement and
// moves on when it was watched. It hides itself on level number 1 and when no
// rewarded advertisement is available as its screen opens.
#include "foundation/Notification.h"
#include "ui/FlowButton.h"

class SkipLevelForRewardedButton : public FlowButton {
public:
    static constexpr const char* kClickName = "SkipLevelForRewardedButton";
    static constexpr const char* kPlacement = "ad_rewarded_level_skip";
    static inline Kelp::Notification<> skipLevel;

    std::string clickName() const override { return kClickName; }
    void OnEnable() override;
    void OnClick() override;
};
