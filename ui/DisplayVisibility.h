#pragma once
// Whether the interface is shown. The display-hiding switch for recording
// promotional footage (UIDisablerForCreatives.UIVisible) clears it while the
// interface is hidden; until that switch exists the interface counts as
// shown. The screen switcher and the leaderboard read it.
struct DisplayVisibility {
    static inline bool UIVisible = true;
    static bool visible() { return UIVisible; }
};
