#pragma once
// Declines the second chance: the level is lost at once.
#include "ui/FlowButton.h"

class NoThanksSecondChanceButton : public FlowButton {
public:
    static constexpr const char* kClickName = "NoThanksSecondChanceButton";

    std::string clickName() const override { return kClickName; }
    void OnClick() override;
};
