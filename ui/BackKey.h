#pragma once
// Esc in the window (a phone's back key): one step back on the level's
// screens. The dialog on top closes: the skin offer window (as its NO THANKS
// button would, through a press of it, so the offer is answered and the
// press is heard and recorded like a tap), the settings (back to where they
// were opened from), the skins shop (its BACK button), the pause screen (as
// RESUME). With no dialog open a running match pauses; on the plain menu, an
// end screen, a countdown or an offer of the match (second chance, boosters)
// nothing happens.
//
// A dialog whose close button does not take presses yet (a screen's first
// 0.3 s) stays open, and the key does nothing else.
class BackKey {
public:
    // True while one of those dialogs is open.
    static bool DialogOpen();
    // Closes the dialog on top; true when one was open.
    static bool CloseTopDialog();
    // Esc: closes the dialog on top, else pauses a running match. True when
    // the key meant something here.
    static bool Press();
};
