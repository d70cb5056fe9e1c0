/*
 * Reloads the level with the same SetLevel value as the pause menu's restart, unless a load is
 * pending.
 */
#include "ui/RetryButton.h"

#include "flow/GameManager.h"

void RetryButton::OnClick() {
    if (sceneLoadPending())
        return;
    GameManager::Instance()->SetLevel(2);
}
