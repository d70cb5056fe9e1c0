/*
 * Lays the bar out afresh from the window size on each call and paints it back to front: band,
 * track, fill, knob, then the two texts.
 */
#include "render/ReplayBar.h"

#include <algorithm>

namespace render {

void drawReplayBar(Painter2D& painter, int width, int height, float done, const std::string& status) {
    // The timeline: the match from its start to its end.
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    // The 28-pixel floor takes over in windows under about 467 high; at 1000 high barH is 60 and
    // the band 114.
    const float barH = std::max(28.0f, h * 0.06f);
    const PixelRect band{0, h - barH * 1.9f, w, barH * 1.9f};
    painter.box(band, 0, {0, 0, 0, 0.55f});
    // Keeps the fill and the knob's centre within the track.
    done = std::clamp(done, 0.0f, 1.0f);
    const PixelRect track{w * 0.03f, h - barH * 0.8f, w * 0.94f, barH * 0.35f};
    painter.box(track, track.h * 0.5f, {1, 1, 1, 0.25f});
    painter.box({track.x, track.y, track.w * done, track.h}, track.h * 0.5f, {1.0f, 0.8f, 0.2f, 0.95f});
    // The radius is the track's full height, so the knob stands twice as tall as the track.
    painter.circle({track.x + track.w * done, track.y + track.h * 0.5f}, track.h, {1, 1, 1, 1});

    TextStyle style;
    style.size = barH * 0.55f;
    style.bold = true;
    style.h = HAlign::Left;
    style.wrap = false;
    painter.text(status, {w * 0.03f, h - barH * 1.85f, w * 0.5f, barH}, style);
    style.bold = false;
    style.size = barH * 0.42f;
    style.h = HAlign::Right;
    style.color = {1, 1, 1, 0.8f};
    // Ends at 0.97 of the width, level with the track's right end.
    painter.text("Space pause · 1-4 speed · ←/→ 5 s · Esc", {w * 0.45f, h - barH * 1.85f, w * 0.52f, barH},
                 style);
}

} // namespace render
