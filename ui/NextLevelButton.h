#pragma once
// Moves to the next level; with dedugLevelSkip the level first counts as played.
#include "ui/FlowButton.h"

class NextLevelButton : public FlowButton {
public:
    static constexpr const char* kClickName = "NextLevelButton";

    // Editor value: a debug skip that counts the level as played.
    bool dedugLevelSkip = false;

    std::string clickName() const override { return kClickName; }
    void OnClick() override;
};
