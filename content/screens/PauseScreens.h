#pragma once
// The pause and settings screens of a level scene, over every other screen
// of its canvas: the pause button on the in-game display (top right), the
// settings button on the menu (bottom right), the pause screen (RESUME, RESTART,
// SETTINGS, MENU), the settings screen (one button per setting, BACK) and the
// resume countdown's number. Laid out to fit a screen 1080 units tall, so
// portrait and landscape both work.
class PauseMenu;

namespace engine {
class GameObject;
}

// Call after every other screen of the canvas is built (so these draw on top).
PauseMenu* addPauseAndSettings(engine::GameObject* canvas, engine::GameObject* menuScreen,
                               engine::GameObject* inGameScreen);
