/*
 * Asks the game manager for a step of -1, unless a scene load is pending.
 */
#include "ui/PreviousLevelButton.h"

#include "flow/GameManager.h"

void PreviousLevelButton::OnClick() {
    if (sceneLoadPending())
        return;
    GameManager::Instance()->SetLevel(-1);
}
