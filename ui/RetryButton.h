#pragma once
// Restarts the level. It registers its click once, at its first frame.
#include "ui/FlowButton.h"

class RetryButton : public FlowButton {
public:
    static constexpr const char* kClickName = "RetryButton";

    std::string clickName() const override { return kClickName; }
    void OnEnable() override {}
    void OnDisable() override {}
    void Start() override { RegisterClick(); }
    void OnDestroy() override { RemoveClick(); }
    void OnClick() override;
};
