/*
 * Steps the game one level forward, ignoring clicks while a scene load is pending so that a double
 * tap does not step again.
 */
#include "ui/NextLevelButton.h"

#include "flow/GameManager.h"
#include "flow/LevelManager.h"

void NextLevelButton::OnClick() {
    if (sceneLoadPending())
        return;
    if (dedugLevelSkip)
        if (LevelManager* level = LevelManager::Instance())
            level->SaveThisLevelAsPlayedOnDebugMode();
    GameManager::Instance()->SetLevel(1);
}
