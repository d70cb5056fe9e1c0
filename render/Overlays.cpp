#include "render/Overlays.h"

#include <algorithm>
#include <cmath>

#include "platform/core/World.h"
#include "platform/input/Joystick.h"
#include "platform/sdk/SdkStandIn.h"
#include "render/art/Pictures.h"

namespace render {

namespace {

using glm::vec2;
using glm::vec4;

// Null when the current SDK is of another kind or there is none; update() then has no record to
// follow.
engine::SdkStandIn* standIn() {
    return dynamic_cast<engine::SdkStandIn*>(engine::PublisherSdk::current());
}

// Underscores become spaces and the letter after each is raised: "ad_rewarded_skin_shop" gives "Ad
// Rewarded Skin Shop".
std::string prettyPlacement(const std::string& placement) {
    std::string out;
    bool up = true;
    for (char c : placement) {
        if (c == '_') {
            out.push_back(' ');
            up = true;
            continue;
        }
        // toupper is undefined for negative values, which a plain char can hold, hence the cast to
        // unsigned char.
        out.push_back(up ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c);
        up = false;
    }
    return out;
}

} // namespace

// Known keys must match exactly, and their words ignore the rewarded flag. The flag only picks the
// opening for an unknown key: "bonus_chest" with a reward gives "Watch for a reward: Bonus Chest".
std::string advertisementPurpose(const std::string& placement, bool rewarded) {
    static const struct {
        const char* placement;
        const char* words;
    } kPurposes[] = {
        {"ad_rewarded_second_chance", "Watch to get a second chance"},
        {"ad_rewarded_level_skip", "Watch to skip this level"},
        {"ad_rewarded_booster", "Watch to get your booster"},
        {"ad_rewarded_skin_shop", "Watch to unlock this skin"},
        {"ad_rewarded_skin_win", "Watch to unlock your new skin"},
        {"ad_interstitial_win", "A short break before the next level"},
        {"ad_interstitial_lose", "A short break before you try again"},
        {"ad_interstitial_timer_screen", "A short break in the match"},
    };
    for (const auto& p : kPurposes)
        if (placement == p.placement)
            return p.words;
    return (rewarded ? "Watch for a reward: " : "A short break: ") + prettyPlacement(placement);
}

namespace {

// Every measure follows the button's height: at 100 pixels the corners are 35, the text 50 and the
// shadow lies 8 lower.
void dialogButton(Painter2D& p, const PixelRect& r, const std::string& label, vec4 top, vec4 bottom,
                  float scale) {
    p.shadow(r.offset(0, r.h * 0.08f), r.h * 0.35f, r.h * 0.12f, vec4(0.05f, 0.02f, 0.15f, 0.35f));
    p.box(r, r.h * 0.35f, top, bottom);
    TextStyle t;
    t.size = r.h * 0.5f;
    t.bold = true;
    t.color = vec4(1, 1, 1, 1);
    t.shadow = true;
    (void)scale;
    p.text(label, r, t);
}

} // namespace

void Overlays::update(engine::World& world) {
    now_ = world.time().realtimeSinceStartup();
    engine::SdkStandIn* sdk = standIn();
    if (!sdk) {
        shows_.clear();
        pending_ = 0;
        return;
    }
    adDuration_ = sdk->adDuration();
    pending_ = sdk->pendingResultCount();
    const auto& calls = sdk->calls();
    // A record shorter than what was already read has been restarted, so it is read from its
    // beginning.
    if (seenCalls_ > calls.size())
        seenCalls_ = 0;
    // Each entry is handled once, in the order recorded, because seenCalls_ keeps its place
    // between frames.
    for (; seenCalls_ < calls.size(); ++seenCalls_) {
        const engine::SdkStandIn::Call& c = calls[seenCalls_];
        // A missing or non-text placement becomes an empty string, so a show and its result still
        // pair up if both lack it.
        std::string placement = c.args.contains("placement") && c.args["placement"].is_string()
                                    ? c.args["placement"].get<std::string>()
                                    : std::string();
        if (c.call == "showRewarded" || c.call == "showInterstitial") {
            shows_.push_back(Show{placement, c.call == "showRewarded", c.time, false});
        } else if (c.call == "rewardedResult" || c.call == "interstitialResult") {
            bool rewarded = c.call == "rewardedResult";
            // A result ends the oldest show of the same placement and kind. Stopping after one
            // matters when the same advertisement is queued twice, since each show has its own
            // result.
            for (auto it = shows_.begin(); it != shows_.end(); ++it)
                if (it->placement == placement && it->rewarded == rewarded) {
                    shows_.erase(it);
                    break;
                }
            if (rewarded) {
                // A missing or non-boolean value counts as not watched.
                bool watched = c.args.contains("watched") && c.args["watched"].is_boolean() &&
                               c.args["watched"].get<bool>();
                toast_ = watched ? "Reward earned!" : "No reward this time";
                toastUntil_ = now_ + 1.6;
            }
        } else if (c.call == "showRatePopUp") {
            rateShown_ = true;
            // Stars chosen in an earlier pop-up must not carry over.
            rateStars_ = 0;
        }
    }
    // Shows whose results came inside the show call never wait.
    if (pending_ == 0)
        shows_.clear();
}

bool Overlays::blocking() const {
    // A dismissed advertisement stops blocking at once, though its entry stays queued until
    // update() removes it.
    return advertisementShown() || rateShown_ || paused_;
}

// Tests the screens in the order draw() picks them. While one is up the press is taken even if it
// hits no button, so it cannot reach the game below.
bool Overlays::press(glm::vec2 point) {
    if (advertisementShown()) {
        if (closeButton_.contains(point))
            shows_.front().dismissed = true;
        return true;
    }
    if (rateShown_) {
        for (int k = 0; k < kStars; ++k)
            if (starButtons_[k].contains(point)) {
                // The array counts from 0 and the stars from 1: index 2 chooses three stars. The
                // pop-up stays open so the choice can be changed.
                rateStars_ = k + 1;
                return true;
            }
        // Works without a star chosen too; only the thanks differ.
        if (rateButton_.contains(point)) {
            rateShown_ = false;
            toast_ = rateStars_ > 0 ? "Thanks for the " + std::to_string(rateStars_) +
                                          (rateStars_ == 1 ? " star!" : " stars!")
                                    : "Thanks for rating!";
            toastUntil_ = now_ + 1.6;
        } else if (laterButton_.contains(point)) {
            rateShown_ = false;
        }
        return true;
    }
    if (paused_) {
        if (resumeButton_.contains(point))
            paused_ = false;
        return true;
    }
    return false;
}

// The pause screen is not handled here: with nothing else shown this returns false and the key is
// left to the caller.
bool Overlays::back() {
    if (advertisementShown()) {
        shows_.front().dismissed = true;
        return true;
    }
    if (rateShown_) {
        rateShown_ = false;
        return true;
    }
    return false;
}

glm::vec2 Overlays::rateStarCentre(int k) const {
    // A width of zero means the star has not been drawn yet. After that the last position stays,
    // even once the pop-up has closed.
    if (k < 1 || k > kStars || starButtons_[k - 1].w <= 0)
        return glm::vec2(-1.0f);
    return starButtons_[k - 1].centre();
}

void Overlays::drawJoystick(Painter2D& p, const engine::JoystickInput& stick, int height) {
    if (!stick.pressed())
        return;
    const float r = stick.radius();
    // The stick keeps y upward and the painter y downward, so the centre is flipped: y 200 in a
    // height of 1000 is drawn at 800. The direction's y is negated for the same reason.
    vec2 c(stick.centre().x, static_cast<float>(height) - stick.centre().y);
    glm::vec2 d = stick.direction();
    // At full deflection the knob's centre lies on the rim of the base.
    vec2 knob = c + vec2(d.x, -d.y) * r;
    p.circle(c + vec2(0, r * 0.06f), r * 1.02f, vec4(0.05f, 0.02f, 0.15f, 0.18f));
    p.circle(c, r, vec4(1, 1, 1, 0.22f));
    p.ring(c, r, 0.93f, vec4(1, 1, 1, 0.55f));
    p.circle(knob + vec2(0, r * 0.08f), r * 0.46f, vec4(0.05f, 0.02f, 0.15f, 0.25f));
    p.circle(knob, r * 0.44f, vec4(1, 1, 1, 0.92f));
    p.circle(knob, r * 0.3f, vec4(0.9f, 0.93f, 1.0f, 0.95f));
}

void Overlays::draw(Painter2D& p, int width, int height, float uiScale) {
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    // The floor keeps corners and card limits from vanishing in a very small window.
    const float u = std::max(0.35f, uiScale); // pixels per reference unit
    TextStyle title;
    title.bold = true;
    title.color = vec4(1, 1, 1, 1);
    title.shadow = true;

    if (advertisementShown()) {
        const Show& s = shows_.front();
        p.box({0, 0, w, h}, 0, vec4(0.08f, 0.05f, 0.2f, 0.94f), vec4(0.25f, 0.08f, 0.35f, 0.94f));
        // A card in the middle with the sponsor's stand-in.
        float cw = std::min(w * 0.86f, 900.0f * u), ch = std::min(h * 0.7f, 1000.0f * u);
        // Centred, and bounded by both the window and a fixed design size: with w 1080 and u 1 the
        // width is min(928.8, 900) = 900, leaving 90 on each side.
        PixelRect card{(w - cw) * 0.5f, (h - ch) * 0.5f, cw, ch};
        p.shadow(card.offset(0, 12 * u), 40 * u, 30 * u, vec4(0, 0, 0, 0.5f));
        p.box(card, 40 * u, vec4(0.98f, 0.98f, 1, 1), vec4(0.88f, 0.9f, 1, 1));
        PixelRect banner{card.x, card.y, card.w, card.h * 0.16f};
        p.box(banner, 40 * u, vec4(1.0f, 0.75f, 0.2f, 1), vec4(1.0f, 0.55f, 0.15f, 1));
        TextStyle t = title;
        t.size = banner.h * 0.42f;
        p.text("SIMULATED ADVERTISEMENT", banner.inset(banner.h * 0.12f), t);

        PixelRect iconBox{card.x + card.w * 0.5f - card.h * 0.13f, card.y + card.h * 0.21f, card.h * 0.26f,
                          card.h * 0.26f};
        drawAdBadge(p, iconBox.centre(), iconBox.w * 0.5f, 1.0f);
        TextStyle body;
        body.color = vec4(0.15f, 0.15f, 0.25f, 1);
        body.size = card.h * 0.055f;
        PixelRect line{card.x + card.w * 0.06f, card.y + card.h * 0.5f, card.w * 0.88f, card.h * 0.08f};
        body.bold = true;
        p.text(advertisementPurpose(s.placement, s.rewarded), line, body);
        body.bold = false;
        body.size = card.h * 0.042f;
        p.text(s.rewarded ? "A video stands in here for a real advertisement"
                          : "This card stands in for a real advertisement",
               line.offset(0, card.h * 0.08f), body);
        // Relies on the recorded call time and now_ sharing one clock. Rounding up keeps the count
        // above 0 until the time is over: 5 seconds long and 1.2 in, 3.8 are left and it reads 4.
        double left = std::max(0.0, adDuration_ - (now_ - s.started));
        int secs = static_cast<int>(std::ceil(left));
        std::string count = s.rewarded ? "Reward in " + std::to_string(secs) + " s — watch to the end"
                                       : "Closes in " + std::to_string(secs) + " s";
        body.color = vec4(0.45f, 0.2f, 0.7f, 1);
        body.bold = true;
        p.text(count, line.offset(0, card.h * 0.17f), body);
        // Progress bar.
        PixelRect bar{card.x + card.w * 0.1f, card.y + card.h * 0.83f, card.w * 0.8f, card.h * 0.04f};
        // The share already played: 3.8 left of 5 gives 0.24. A duration of zero would divide by
        // zero, so it counts as finished.
        float k = adDuration_ > 0 ? static_cast<float>(std::clamp(1.0 - left / adDuration_, 0.0, 1.0)) : 1.0f;
        p.box(bar, bar.h * 0.5f, vec4(0.8f, 0.82f, 0.92f, 1));
        // The fill is at least as wide as it is high, so its rounded ends keep their shape at the
        // start.
        p.box({bar.x, bar.y, std::max(bar.h, bar.w * k), bar.h}, bar.h * 0.5f, vec4(0.7f, 0.4f, 1, 1),
              vec4(0.5f, 0.25f, 0.9f, 1));
        // The close button in the card's corner.
        float cb = std::max(44.0f, card.h * 0.075f);
        // Just under the banner, a quarter of its size in from the card's right edge. Storing it
        // here is what lets press() find it.
        closeButton_ = {card.x + card.w - cb * 1.25f, card.y + banner.h + cb * 0.25f, cb, cb};
        p.circle(closeButton_.centre(), cb * 0.5f, vec4(0.15f, 0.12f, 0.25f, 0.85f));
        vec2 cc = closeButton_.centre();
        float x = cb * 0.2f;
        p.line(cc + vec2(-x, -x), cc + vec2(x, x), std::max(2.0f, cb * 0.09f), vec4(1, 1, 1, 1));
        p.line(cc + vec2(-x, x), cc + vec2(x, -x), std::max(2.0f, cb * 0.09f), vec4(1, 1, 1, 1));
    } else if (rateShown_) {
        p.box({0, 0, w, h}, 0, vec4(0, 0, 0, 0.45f));
        float cw = std::min(w * 0.8f, 760.0f * u), ch = std::min(h * 0.5f, 560.0f * u);
        PixelRect card{(w - cw) * 0.5f, (h - ch) * 0.5f, cw, ch};
        p.shadow(card.offset(0, 10 * u), 36 * u, 24 * u, vec4(0, 0, 0, 0.45f));
        p.box(card, 36 * u, vec4(1, 1, 1, 1), vec4(0.92f, 0.94f, 1, 1));
        TextStyle t;
        t.bold = true;
        t.color = vec4(0.15f, 0.15f, 0.25f, 1);
        t.size = ch * 0.12f;
        p.text("Enjoying Orbit?", {card.x, card.y + ch * 0.06f, cw, ch * 0.16f}, t);
        t.bold = false;
        t.size = ch * 0.07f;
        p.text("Rate the game (simulated pop-up)", {card.x, card.y + ch * 0.22f, cw, ch * 0.1f}, t);
        // Five stars, chosen up to the one tapped (gold), the rest pale.
        const float r = ch * 0.075f;
        // Each of the five points is two triangles on a shared base, one to the tip and one to the
        // centre. The first tip is at -90 degrees, which is up because y runs down, and the others
        // follow in steps of 72. The inner corners lie about 36 degrees to either side at 0.42 of
        // the radius.
        auto star = [&p](vec2 c, float radius, vec4 colour) {
            for (int k = 0; k < 5; ++k) {
                float a0 = -1.5708f + 1.2566f * static_cast<float>(k);
                vec2 tip = c + vec2(std::cos(a0), std::sin(a0)) * radius;
                vec2 l = c + vec2(std::cos(a0 - 0.63f), std::sin(a0 - 0.63f)) * radius * 0.42f;
                vec2 rr = c + vec2(std::cos(a0 + 0.63f), std::sin(a0 + 0.63f)) * radius * 0.42f;
                p.triangle(tip, l, rr, colour);
                p.triangle(c, l, rr, colour);
            }
        };
        for (int i = 0; i < kStars; ++i) {
            // The centres fall at 20, 35, 50, 65 and 80 percent of the card's width.
            float sx = card.x + cw * (0.2f + 0.15f * static_cast<float>(i));
            vec2 c(sx, card.y + ch * 0.45f);
            // The tap area: the star's column, a finger wide at least.
            float half = std::max(cw * 0.075f, 22.0f);
            // Half a column is 7.5 percent of the card and the stars are 15 percent apart, so
            // above the 22 pixel minimum neighbouring areas meet without a gap.
            starButtons_[i] = {c.x - half, c.y - std::max(r * 1.3f, 22.0f), half * 2,
                               std::max(r * 2.6f, 44.0f)};
            // With three stars chosen, indices 0, 1 and 2 are gold.
            const bool chosen = i < rateStars_;
            star(c + vec2(0, r * 0.08f), r * 1.08f, vec4(0.05f, 0.02f, 0.15f, chosen ? 0.22f : 0.12f));
            star(c, r, chosen ? vec4(1.0f, 0.78f, 0.15f, 1) : vec4(0.78f, 0.8f, 0.88f, 1));
        }
        t.size = ch * 0.06f;
        t.color = vec4(0.45f, 0.2f, 0.7f, 1);
        p.text(rateStars_ > 0 ? std::to_string(rateStars_) + (rateStars_ == 1 ? " star" : " stars")
                              : "Tap a star",
               {card.x, card.y + ch * 0.54f, cw, ch * 0.09f}, t);
        // The two buttons span 8 to 48 and 52 to 92 percent of the card, so they are centred as a
        // pair.
        rateButton_ = {card.x + cw * 0.08f, card.y + ch * 0.66f, cw * 0.4f, ch * 0.22f};
        laterButton_ = {card.x + cw * 0.52f, card.y + ch * 0.66f, cw * 0.4f, ch * 0.22f};
        dialogButton(p, rateButton_, "RATE", vec4(0.45f, 0.9f, 0.45f, 1), vec4(0.2f, 0.7f, 0.35f, 1), u);
        dialogButton(p, laterButton_, "LATER", vec4(0.65f, 0.68f, 0.8f, 1), vec4(0.45f, 0.48f, 0.62f, 1), u);
    } else if (paused_) {
        p.box({0, 0, w, h}, 0, vec4(0.05f, 0.03f, 0.15f, 0.55f));
        TextStyle t = title;
        t.size = std::min(w, h) * 0.12f;
        p.text("PAUSED", {0, h * 0.3f, w, h * 0.16f}, t);
        float bw = std::min(w * 0.6f, 560.0f * u), bh = std::max(48.0f, 140.0f * u);
        resumeButton_ = {(w - bw) * 0.5f, h * 0.55f, bw, bh};
        dialogButton(p, resumeButton_, "RESUME", vec4(0.45f, 0.9f, 0.45f, 1), vec4(0.2f, 0.7f, 0.35f, 1), u);
    }

    // Drawn last and outside the choice of screens, so a toast shows over any of them. It ends by
    // time alone; the old text stays stored but hidden.
    if (!toast_.empty() && now_ < toastUntil_) {
        TextStyle t = title;
        // A slim strip at the top edge, above every screen's title.
        t.size = std::max(18.0f, 44.0f * u);
        glm::vec2 m = p.measure(toast_, t.size * 0.9f, true);
        // One text size of padding on each side of the measured width.
        PixelRect r{(w - m.x) * 0.5f - t.size, 6.0f * u, m.x + t.size * 2, t.size * 1.4f};
        p.box(r, r.h * 0.5f, vec4(0.15f, 0.1f, 0.3f, 0.85f));
        p.text(toast_, r, t);
    }
}

} // namespace render
