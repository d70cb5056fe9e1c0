#pragma once
// The in-match display's content of every level scene, as a scene editor
// would have laid it out on top of the screens:
//   - the off-screen locator: its manager, the arrow template and the
//     arrows' screen-sized parent on the in-game screen;
//   - the praise text over the match, the device clock in the in-game
//     screen's top-right corner;
//   - the recording switch and the tags of what it hides;
//   - the finish confetti on the player's worm ("FinishFX"), turned to face
//     the camera's way so it rises up the screen in either orientation;
//   - the pulsing NEXT and PLAY buttons and the turning rays of the win screen.
#include <string>
#include <vector>

struct LevelSceneObjects;
struct LevelActorObjects;
struct LevelScreensObjects;
class LocatorManager;
class UIDisablerForCreatives;
class UIWowText;
class ClockTime;

namespace engine {
class GameObject;
}

// Template name of the off-screen arrow.
inline constexpr const char* kLocatorArrowTemplate = "LocatorArrow";
// Picture names (the renderer maps them to pictures).
namespace widget_pictures {
inline constexpr const char* kLocatorArrow = "locator_arrow";
inline constexpr const char* kWinRays = "win_rays";
} // namespace widget_pictures

struct DisplayWidgetsObjects {
    LocatorManager* locator = nullptr;
    engine::GameObject* arrowParent = nullptr;
    UIWowText* praise = nullptr;
    ClockTime* clock = nullptr;
    UIDisablerForCreatives* recordingSwitch = nullptr;
    std::vector<engine::GameObject*> finishFx;
};

// Registers the arrow template (once; later calls do nothing).
void registerDisplayWidgetTemplates();

// Adds the widgets to a level scene. Call it from the level scene's builder
// after addScreensToLevel.
DisplayWidgetsObjects addDisplayWidgetsToLevel(const LevelSceneObjects& level,
                                               const LevelActorObjects& actors,
                                               const LevelScreensObjects& screens);
