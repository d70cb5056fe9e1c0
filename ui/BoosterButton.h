#pragma once
// Picks a booster: the booster controller asks for the rewarded advertisement
// and applies the booster when it was watched.
//
// On the countdown screen of the timed pause the buttons also close that
// screen once the game has resumed after the pick (hideCountdownScreenAfterPick):
// at once when the pick resumed it straight away, or when a later
// advertisement result does. A pick that resumes nothing (no advertisement
// available) leaves the screen as it is.
#include <string>

#include "config/SharedTypes.h"
#include "foundation/Notification.h"
#include "platform/core/Routine.h"
#include "ui/FlowButton.h"

class BoosterButton : public FlowButton {
public:
    static constexpr const char* kClickName = "BoosterButton";
    static inline Kelp::Notification<eBoosterType> onPickBooster;

    // Editor values.
    eBoosterType boosterType = eBoosterType::none;
    bool hideCountdownScreenAfterPick = false;

    // "BoosterButton:magnet" and so on.
    std::string clickName() const override;
    void OnClick() override;

    // "magnet", "sword", "length", "secondLife"; "none" for any other value.
    static const char* boosterName(eBoosterType type);

private:
    engine::Routine HideCountdownScreenWhenResumed();
    engine::RoutineHandle hideRoutine_;
};
