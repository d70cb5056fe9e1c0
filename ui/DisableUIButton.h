#pragma once
// The creatives panel's switch that hides and shows the interface: passes its
// flag to the display-hiding component, then inverts it.
#include "foundation/Notification.h"
#include "ui/FlowButton.h"

class DisableUIButton : public FlowButton {
public:
    static constexpr const char* kClickName = "DisableUIButton";
    // (hide)
    using onHideUI = Kelp::Notification<bool>;
    static inline onHideUI onHideUIButton;

    // Editor value, toggled by every press.
    bool enable = false;

    std::string clickName() const override { return kClickName; }
    void OnClick() override;
};
