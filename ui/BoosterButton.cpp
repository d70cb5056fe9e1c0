#include "ui/BoosterButton.h"

#include "flow/LevelManager.h"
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

eLevelStage stageNow() {
    const LevelManager* level = LevelManager::Instance();
    return level ? level->LevelStage() : eLevelStage::none;
}

void showInGameScreen() {
    if (CanvasController* canvas = CanvasController::Instance.get())
        canvas->EnableInGameScreen();
}

} // namespace

void BoosterButton::OnClick() {
    onPickBooster.raise(boosterType);
    if (!hideCountdownScreenAfterPick)
        return;
    if (stageNow() == eLevelStage::game) {
        showInGameScreen();
    } else if (stageNow() == eLevelStage::pause && !hideRoutine_.isRunning()) {
        hideRoutine_ = startRoutine(HideCountdownScreenWhenResumed());
    }
}

engine::Routine BoosterButton::HideCountdownScreenWhenResumed() {
    co_await engine::WaitUntil{[] { return stageNow() != eLevelStage::pause; }};
    if (stageNow() == eLevelStage::game)
        showInGameScreen();
}
