#include "ui/NoThanksSecondChanceButton.h"

#include "flow/LevelManager.h"

void NoThanksSecondChanceButton::OnClick() {
    if (LevelManager* level = LevelManager::Instance())
        level->EndLevel(false, true, true);
}
