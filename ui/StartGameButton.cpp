/*
 * Raises exactly one of two notifications per press, chosen by the level number and the editor
 * flag.
 */
#include "ui/StartGameButton.h"

#include "config/CurrentLevel.h"
#include "flow/GameManager.h"

void StartGameButton::OnClick() {
    const CurrentLevel* level = CurrentLevel::get();
    // With no current level, a default SettingsSO supplies the threshold.
    const int firstOfferLevel =
        level ? level->generalSettings().levelToStartOfferBoosters : SettingsSO{}.levelToStartOfferBoosters;
    if (openBoosterWindow && GameManager::CurrentLevelForSDKAndPlayer() >= firstOfferLevel)
        onOpenBoosterWindow.raise();
    else
        onGameStartButton.raise();
}
