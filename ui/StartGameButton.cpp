#include "ui/StartGameButton.h"

#include "flow/GameManager.h"
#include "flow/LevelManager.h"

void StartGameButton::OnClick() {
    const LevelManager* level = LevelManager::Instance();
    const int firstOfferLevel =
        level ? level->GeneralSettings.levelToStartOfferBoosters : SettingsSO{}.levelToStartOfferBoosters;
    if (openBoosterWindow && GameManager::CurrentLevelForSDKAndPlayer() >= firstOfferLevel)
        onOpenBoosterWindow.raise();
    else
        onGameStartButton.raise();
}
