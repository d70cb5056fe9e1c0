#pragma once
// The screens of every level scene, built from code as a scene editor would
// have laid them out: one canvas with the screen switcher and its screens
// (menu with the goal windows, in-game display with the leaderboard, win,
// lose, booster offer, second chance, countdown with the timed booster offer,
// shop, tutorial panel with its two windows, creatives panel), and the
// level's booster controller, tutorial and task window controller.
//
// Layout is on the portrait reference of 1080 × 1920 canvas units; elements
// are anchored to the edges and centre of their screens so that the
// landscape reference (1920 × 1080) works too.
#include <string>

struct LevelSceneObjects;
class CanvasController;
class LevelBoosterController;
class Leaderboard;
class TaskWindowController;
class TutorialController;
class EventsSender;

namespace engine {
class GameObject;
}

struct LevelScreensObjects {
    engine::GameObject* canvas = nullptr;
    CanvasController* screens = nullptr;
    Leaderboard* leaderboard = nullptr;
    TaskWindowController* taskWindows = nullptr;
    TutorialController* tutorial = nullptr;
    LevelBoosterController* boosters = nullptr;
};

// Picture names the screens use (the renderer maps them to pictures).
namespace screen_pictures {
inline constexpr const char* kButton = "button";
inline constexpr const char* kButtonAd = "button_ad";
inline constexpr const char* kPanel = "panel";
inline constexpr const char* kBarBack = "bar_back";
inline constexpr const char* kBarFill = "bar_fill";
inline constexpr const char* kRow = "leaderboard_row";
} // namespace screen_pictures

// Adds the screens to a level scene. Call it from the level scene's builder
// (inside the scene load's construction scope), after the common contents and
// the player's side.
LevelScreensObjects addScreensToLevel(const LevelSceneObjects& level, const std::string& sceneName);

// Adds the persistent analytics and advertisement bridge to the boot scene.
EventsSender* addEventsSenderToBoot();
