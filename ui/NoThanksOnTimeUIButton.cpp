/*
 * Raises its notification first, then restores the in-game screen and resumes the level, skipping
 * either step when its controller is missing.
 */
#include "ui/NoThanksOnTimeUIButton.h"

#include "flow/LevelManager.h"
#include "ui/CanvasController.h"

void NoThanksOnTimeUIButton::OnClick() {
    onNoThanksOnTimeUI.raise();
    if (CanvasController* canvas = CanvasController::Instance.get())
        canvas->EnableInGameScreen();
    if (LevelManager* level = LevelManager::Instance())
        level->ResumeGameAfterPause();
}
