#pragma once
// Starts the match, or, from the level number the general settings name
// (levelToStartOfferBoosters) on, opens the booster offer first when
// openBoosterWindow is set.
#include "foundation/Notification.h"
#include "ui/FlowButton.h"

class StartGameButton : public FlowButton {
public:
    static constexpr const char* kClickName = "StartGameButton";
    using onGameStart = Kelp::Notification<>;

    // The level manager starts the match.
    static inline onGameStart onGameStartButton;
    // The screen switcher shows the booster offer.
    static inline onGameStart onOpenBoosterWindow;

    // Editor value: this button opens the booster offer when it is due.
    bool openBoosterWindow = false;

    std::string clickName() const override { return kClickName; }
    void OnClick() override;
};
