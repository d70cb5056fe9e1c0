/*
 * Shows the game settings as labels and steps or flips them on a press. Each handler reads the
 * present value from GameSettings, writes the next one back and calls Refresh, which rewrites the
 * labels from there; the window keeps no copy that could go out of step. Open and Close swap the
 * window with the screen it was opened from.
 */
#include "ui/SettingsWindow.h"

#include <cmath>
#include <cstdio>

#include "config/GameSettings.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

namespace {

void show(engine::Text* label, const std::string& text) {
    if (label)
        label->text = text;
}

std::string onOff(bool on) {
    return on ? "ON" : "OFF";
}

} // namespace

void SettingsWindow::Awake() {
    Instance = engine::Ref<SettingsWindow>(this);
}

void SettingsWindow::OnDestroy() {
    if (Instance.get() == this)
        Instance = {};
}

void SettingsWindow::Open(engine::GameObject* from) {
    // The screen to return to is remembered before it is hidden. With null nothing is hidden, and
    // Close then only hides the window.
    returnTo_ = engine::Ref<engine::GameObject>(from);
    if (from)
        from->setActive(false);
    // The labels are rewritten before the window shows, since a setting may have changed while it
    // was closed.
    Refresh();
    gameObject().setActive(true);
}

void SettingsWindow::Close() {
    gameObject().setActive(false);
    if (engine::GameObject* back = returnTo_.get())
        back->setActive(true);
    // Forgotten after use, so that a second Close does not bring the old screen up again.
    returnTo_ = {};
}

bool SettingsWindow::IsOpen() const {
    // Also false when a parent object is inactive, even if the window itself is switched on.
    return gameObject().activeInHierarchy();
}

void SettingsWindow::NextVolume() {
    // Round to the step so that repeated float steps land on 0, 0.2 ... 1.
    const int steps = static_cast<int>(std::lround(1.f / kVolumeStep));
    // Works in whole steps and wraps past the top. With a step of 0.2 there are 5 steps: volume
    // 0.8 is step 4 and goes to 5, full volume; from there 6 % 6 gives 0, silence.
    int now = static_cast<int>(std::lround(GameSettings::SoundVolume() / kVolumeStep));
    GameSettings::SetSoundVolume(static_cast<float>((now + 1) % (steps + 1)) * kVolumeStep);
    Refresh();
}

void SettingsWindow::ToggleMusic() {
    GameSettings::SetMusicOn(!GameSettings::MusicOn());
    Refresh();
}

void SettingsWindow::ToggleRumble() {
    GameSettings::SetRumbleOn(!GameSettings::RumbleOn());
    Refresh();
}

void SettingsWindow::NextSteering() {
    const float now = GameSettings::SteeringSensitivity();
    // The first step above the present factor; past the last, the first.
    float next = kSteeringSteps[0];
    // The steps must be in ascending order for the first larger one to be the next. The small
    // margin keeps a stored value that rounding left just under its step from choosing that same
    // step again.
    for (float step : kSteeringSteps)
        if (step > now + 1e-3f) {
            next = step;
            break;
        }
    GameSettings::SetSteeringSensitivity(next);
    Refresh();
}

void SettingsWindow::TogglePalette() {
    GameSettings::SetSafePalette(!GameSettings::SafePalette());
    Refresh();
}

void SettingsWindow::ToggleCamera() {
    GameSettings::SetReducedCameraMotion(!GameSettings::ReducedCameraMotion());
    Refresh();
}

void SettingsWindow::Refresh() {
    char text[64];
    // Rounded rather than cut off, so a volume stored a hair under 0.6 still shows 60%.
    std::snprintf(text, sizeof text, "SOUND VOLUME: %d%%",
                  static_cast<int>(std::lround(GameSettings::SoundVolume() * 100.f)));
    show(volumeLabel, text);
    show(musicLabel, "MUSIC: " + onOff(GameSettings::MusicOn()));
    show(rumbleLabel, "RUMBLE: " + onOff(GameSettings::RumbleOn()));
    // Two significant digits without trailing zeros: 1 shows as x1 and 0.75 as x0.75.
    std::snprintf(text, sizeof text, "STEERING: x%.2g", GameSettings::SteeringSensitivity());
    show(steeringLabel, text);
    show(paletteLabel, GameSettings::SafePalette() ? "COLOURS: COLOUR-BLIND SAFE" : "COLOURS: STANDARD");
    show(cameraLabel, GameSettings::ReducedCameraMotion() ? "CAMERA MOTION: REDUCED" : "CAMERA MOTION: FULL");
}
