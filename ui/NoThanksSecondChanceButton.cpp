/*
 * Ends the current level as lost on a click; without a level it does nothing.
 */
#include "ui/NoThanksSecondChanceButton.h"

#include "config/CurrentLevel.h"

void NoThanksSecondChanceButton::OnClick() {
    if (CurrentLevel* level = CurrentLevel::get())
        level->endLevel(false, true, true);
}
