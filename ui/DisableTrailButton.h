#pragma once
// A toggle of the creatives panel: passes its flag, then inverts it (nothing
// in the game listens).
#include "foundation/Notification.h"
#include "ui/FlowButton.h"

class DisableTrailButton : public FlowButton {
public:
    static constexpr const char* kClickName = "DisableTrailButton";
    // (hide)
    using onDisabletrail = Kelp::Notification<bool>;
    static inline onDisabletrail onDisableTrailButton;

    // Editor value, toggled by every press.
    bool enable = false;

    std::string clickName() const override { return kClickName; }
    void OnClick() override;
};
