#pragma once
// WATCH REPLAY on the win and lose screens: asks the program to show the
// match that just ended again (the program saved it when the end screen
// came). It only raises onWatchReplay; the game itself is not touched.
#include "foundation/Notification.h"
#include "ui/FlowButton.h"

class WatchReplayButton : public FlowButton {
public:
    static constexpr const char* kClickName = "WatchReplayButton";
    static inline Kelp::Notification<> onWatchReplay;

    std::string clickName() const override { return kClickName; }
    void OnClick() override { onWatchReplay.raise(); }
};
