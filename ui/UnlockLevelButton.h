#pragma once
// Asks for money for a rewarded advertisement, passing itself (nothing in the
// game listens).
#include "foundation/Notification.h"
#include "ui/FlowButton.h"

class UnlockLevelButton : public FlowButton {
public:
    static constexpr const char* kClickName = "UnlockLevelButton";
    static inline Kelp::Notification<UnlockLevelButton*> onRewardedMoney;

    std::string clickName() const override { return kClickName; }
    void OnClick() override { onRewardedMoney.raise(this); }
};
