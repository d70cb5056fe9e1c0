#pragma once
// The praise text that pops up over the match when the player kills a worm
// or picks up a power-up. It listens to the player's per-match statistics
// and, on each change, shows the message of the first kind that went up, in
// the order kill, mushroom, sword, dig; eating food alone shows nothing.
//
// Only rises count: a count going down (the per-match reset at a match
// start) is no feat. Whenever it is enabled it takes the counts of that
// moment as its reference, so what happened while it was hidden (or in an
// earlier match the counts still hold) is not praised later.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "stats/PlayerStats.h"

namespace engine {
class Animator;
class Text;
} // namespace engine

class PlayerTracker;

class UIWowText : public engine::Component {
public:
    // The animator trigger that plays the pop-up.
    static inline const std::string kPlayTrigger = "Play";

    // ---- editor values ----
    engine::Animator* animator = nullptr;
    // All show the same message (a fill and its outline, say).
    std::vector<engine::Text*> labels;
    std::string killText;
    std::string swordCollectText;
    std::string mushroomsCollectText;
    std::string digCollectText;

    // ---- run time ----
    // The "PLAYER" tracker, taken when created.
    PlayerTracker* tracker = nullptr;
    // The per-match counts at the last update.
    PlayerStats lastStats;

    void HandleStatsUpdate();
    // Writes text into every label and plays the pop-up.
    void Show(const std::string& text);

    // The last message shown in this scene ("" when none yet).
    const std::string& shownText() const { return shownText_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    int subscription_ = 0;
    std::string shownText_;
};
