#pragma once
// Takes the second chance: the advertisement bridge shows the rewarded
// advertisement and resurrects the worm when it was watched. When enabled it
// reports the offer to the publisher SDK.
#include "foundation/Notification.h"
#include "ui/FlowButton.h"

class SecondChanceButton : public FlowButton {
public:
    static constexpr const char* kClickName = "SecondChanceButton";
    static constexpr const char* kPlacement = "ad_rewarded_second_chance";
    static inline Kelp::Notification<> onSecondChancePressed;

    std::string clickName() const override { return kClickName; }
    void OnEnable() override;
    void OnClick() override { onSecondChancePressed.raise(); }
};
