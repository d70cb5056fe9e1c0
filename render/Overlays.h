#pragma once
// What the window draws over the game's own interface: the floating
// joystick, the publisher SDK stand-in's simulated advertisements (with their
// countdown and close button) and rate-the-app pop-up, and the pause screen.
// Overlays take presses before the game's interface does.
#include <deque>
#include <string>

#include <glm/vec2.hpp>

#include "render/Painter2D.h"

namespace engine {
class World;
class JoystickInput;
} // namespace engine

namespace render {

// What a simulated advertisement is for, in a player's words ("Watch to skip
// this level"), from its placement key; an unknown key is spelled out.
std::string advertisementPurpose(const std::string& placement, bool rewarded);

class Overlays {
public:
    // Follows the SDK stand-in's record of calls (advertisements shown and
    // their results, the rate pop-up). Call once per frame before drawing.
    void update(engine::World& world);

    // True while an overlay covers the game and takes every press.
    bool blocking() const;
    // A press at a point (window pixels, y down); true when an overlay took it.
    // On the rate pop-up a tap on star k (1..5) chooses k stars.
    bool press(glm::vec2 point);
    // Esc: the rate pop-up closes as LATER would, a simulated advertisement
    // as its close button would. True when an overlay took the key.
    bool back();

    void setPaused(bool paused) { paused_ = paused; }
    bool paused() const { return paused_; }

    void drawJoystick(Painter2D& p, const engine::JoystickInput& stick, int height);
    void draw(Painter2D& p, int width, int height, float uiScale);

    // For tests and the state report: what is shown now.
    bool advertisementShown() const { return !shows_.empty() && !shows_.front().dismissed; }
    bool ratePopUpShown() const { return rateShown_; }
    // The stars chosen on the rate pop-up (0 before a tap; each showing starts at 0).
    int rateStars() const { return rateStars_; }
    // Where star k (1..5) of the rate pop-up was drawn last (window pixels,
    // y down); (-1, -1) for another k or before the first drawing.
    glm::vec2 rateStarCentre(int k) const;

private:
    struct Show {
        std::string placement;
        bool rewarded = false;
        double started = 0;
        bool dismissed = false;
    };
    std::deque<Show> shows_;
    size_t seenCalls_ = 0;
    double now_ = 0, adDuration_ = 0;
    size_t pending_ = 0;
    bool rateShown_ = false;
    int rateStars_ = 0;
    bool paused_ = false;
    std::string toast_;
    double toastUntil_ = 0;
    // Press areas of the last draw.
    PixelRect closeButton_{}, rateButton_{}, laterButton_{}, resumeButton_{};
    static constexpr int kStars = 5;
    PixelRect starButtons_[kStars]{};
};

} // namespace render
