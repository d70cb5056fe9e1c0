#pragma once
// Puts the class-wide state of the screens, their buttons, the in-match
// display, the boosters and the tutorial back as at a new start of the
// application (tests that run several sessions in one process).
void ResetScreensForNewRun();
