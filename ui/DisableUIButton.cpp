/*
 * Sends the flag's value, then flips it, so listeners get the value before the press.
 */
#include "ui/DisableUIButton.h"

void DisableUIButton::OnClick() {
    onHideUIButton.raise(enable);
    enable = !enable;
}
