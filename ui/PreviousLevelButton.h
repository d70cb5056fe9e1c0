/*
 * Declares the flow button for stepping back, which supplies its own click name and click action.
 */
#pragma once
// Moves back one level.
#include "ui/FlowButton.h"

class PreviousLevelButton : public FlowButton {
public:
    static constexpr const char* kClickName = "PreviousLevelButton";

    std::string clickName() const override { return kClickName; }
    void OnClick() override;
};
