/*
 * Sends the flag's value, then flips it: false, true, false from the default.
 */
#include "ui/DisableTrailButton.h"

void DisableTrailButton::OnClick() {
    onDisableTrailButton.raise(enable);
    enable = !enable;
}
