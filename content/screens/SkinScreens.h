#pragma once
// The skins' interface of a level scene: the skins shop screen (a preview of
// the worn skin and a grid of the eleven tiles), the offer window of a skin
// won by progress, and the win screen's progress display toward the next
// skin. Laid out for portrait and landscape screens alike.
#include <vector>

#include "ui/SkinData.h"

class UISkinsShop;
class UISkinOpenWindow;
class UISkinOpening;

namespace engine {
class GameObject;
}

namespace skins_tuning {
// Levels per newly reachable skin.
inline constexpr int kOpenEachLvl = 5;
// Seconds on the win screen before the progress starts to fill, and how long it fills.
inline constexpr float kProgressDelay = 0.6f;
inline constexpr float kProgressDuration = 1.2f;
} // namespace skins_tuning

// The shop's skins in display order (the order of the "SS_DATA" digits):
// the plain coloured worm first, worn on a fresh install.
const std::vector<SkinData>& ShopSkins();

// Fills the shop screen (built hidden by the screens) with the shop; the
// screen is switched on so that the shop's first frame runs, and starts fully
// transparent: the shop makes it opaque and hides it at that first frame.
UISkinsShop* addSkinsShop(engine::GameObject* shopScreen);
// The offer window, over every screen of the canvas.
UISkinOpenWindow* addSkinOpenWindow(engine::GameObject* canvas);
// The progress display on the win screen, at the given height (a fraction of the screen).
UISkinOpening* addSkinProgress(engine::GameObject* winScreen, UISkinsShop* shop, UISkinOpenWindow* window,
                               float y);
