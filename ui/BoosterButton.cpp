/*
 * Announces the picked booster to its listeners and then, if the button is set up for it, brings
 * back the in-game screen. The stage after the announcement decides how: in game it happens at
 * once, in pause a routine waits for the pause to end.
 */
#include "ui/BoosterButton.h"

#include "config/CurrentLevel.h"
#include "ui/CanvasController.h"

const char* BoosterButton::boosterName(eBoosterType type) {
    switch (type) {
    case eBoosterType::magnet:
        return "magnet";
    case eBoosterType::sword:
        return "sword";
    case eBoosterType::length:
        return "length";
    case eBoosterType::secondLife:
        return "secondLife";
    default:
        return "none";
    }
}

std::string BoosterButton::clickName() const {
    return std::string(kClickName) + ":" + boosterName(boosterType);
}

namespace {

void showInGameScreen() {
    if (CanvasController* canvas = CanvasController::Instance.get())
        canvas->EnableInGameScreen();
}

} // namespace

void BoosterButton::OnClick() {
    onPickBooster.raise(boosterType);
    if (!hideCountdownScreenAfterPick)
        return;
    // Read only after the raise, because a listener may resume the game during it. The isRunning
    // check keeps repeated picks in one pause from starting a second wait.
    if (CurrentLevel::stage() == eLevelStage::game) {
        showInGameScreen();
    } else if (CurrentLevel::stage() == eLevelStage::pause && !hideRoutine_.isRunning()) {
        hideRoutine_ = startRoutine(HideCountdownScreenWhenResumed());
    }
}

engine::Routine BoosterButton::HideCountdownScreenWhenResumed() {
    co_await engine::WaitUntil{[] { return CurrentLevel::stage() != eLevelStage::pause; }};
    // The pause can also end in another stage, such as levelEnd, where the in-game screen must not
    // replace what is shown.
    if (CurrentLevel::stage() == eLevelStage::game)
        showInGameScreen();
}
