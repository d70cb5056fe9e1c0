#include "content/screens/PauseScreens.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <utility>

#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "ui/PauseMenu.h"
#include "ui/SettingsWindow.h"

using engine::GameObject;
using glm::vec2;
using glm::vec4;
namespace ui = engine::ui;

namespace {

const vec4 kDim{0.f, 0.f, 0.f, 0.7f};
const vec4 kWhite{1.f, 1.f, 1.f, 1.f};
const vec2 kPauseButton{120.f, 120.f};
const vec2 kCornerButton{300.f, 100.f};
const vec2 kMenuButton{560.f, 130.f};
const vec2 kSettingButton{820.f, 92.f};
// Vertical places (fractions of the screen) of the settings' rows.
constexpr float kFirstRow = 0.76f;
constexpr float kRowStep = 0.095f;

GameObject* centre(GameObject* object) {
    ui::layoutOf(*object).pivot = vec2(0.5f);
    return object;
}

// A full-canvas screen that takes every press its buttons miss (so nothing
// under it is pressed), hidden until shown.
GameObject* dialog(const char* name, GameObject* canvas) {
    GameObject* panel = ui::createPanel(name, canvas);
    panel->addComponent<engine::Image>()->color = kDim;
    panel->addComponent<engine::Button>();
    panel->setActive(false);
    return panel;
}

void title(GameObject* parent, const char* text, float y) {
    engine::Text* label = ui::createText("Title", parent, text, vec2(0.5f, y), vec2(1000.f, 150.f), 96.f);
    centre(&label->gameObject());
    label->bold = true;
    label->color = kWhite;
}

template <class F>
engine::Button* button(const char* name, GameObject* parent, const char* label, vec2 anchor, vec2 size,
                       F action) {
    engine::Button* b = ui::createButton(name, parent, label, anchor, size);
    centre(&b->gameObject());
    b->onClick.add(std::move(action));
    return b;
}

// A button in a corner of its screen (corner: (1, 1) top right), pushed in by offset.
template <class F>
engine::Button* cornerButton(const char* name, GameObject* parent, const char* label, vec2 corner,
                             vec2 offset, vec2 size, F action) {
    engine::Button* b = ui::createButton(name, parent, label, corner, size, "button", offset);
    ui::layoutOf(b->gameObject()).pivot = corner;
    b->onClick.add(std::move(action));
    return b;
}

PauseMenu* pauseMenu() {
    return PauseMenu::Instance.get();
}

} // namespace

PauseMenu* addPauseAndSettings(GameObject* canvas, GameObject* menuScreen, GameObject* inGameScreen) {
    // The pause screen.
    GameObject* pause = dialog("PauseUI", canvas);
    title(pause, "PAUSED", 0.8f);
    button("PauseResumeButton", pause, "RESUME", vec2(0.5f, 0.62f), kMenuButton, [] {
        if (PauseMenu* p = pauseMenu())
            p->Resume();
    });
    button("PauseRestartButton", pause, "RESTART", vec2(0.5f, 0.48f), kMenuButton, [] {
        if (PauseMenu* p = pauseMenu())
            p->Restart();
    });
    button("PauseSettingsButton", pause, "SETTINGS", vec2(0.5f, 0.34f), kMenuButton, [] {
        if (PauseMenu* p = pauseMenu())
            p->OpenSettings();
    });
    button("PauseMenuButton", pause, "MENU", vec2(0.5f, 0.2f), kMenuButton, [] {
        if (PauseMenu* p = pauseMenu())
            p->ToMenu();
    });

    // The settings screen.
    GameObject* settingsScreen = dialog("SettingsUI", canvas);
    title(settingsScreen, "SETTINGS", 0.89f);
    auto* settings = settingsScreen->addComponent<SettingsWindow>();
    // The screen is built hidden (its component has not woken): the buttons hold it.
    engine::Ref<SettingsWindow> held(settings);
    struct Row {
        const char* name;
        engine::Text** label;
        void (SettingsWindow::*press)();
    };
    const Row rows[] = {
        {"SettingsVolumeButton", &settings->volumeLabel, &SettingsWindow::NextVolume},
        {"SettingsMusicButton", &settings->musicLabel, &SettingsWindow::ToggleMusic},
        {"SettingsRumbleButton", &settings->rumbleLabel, &SettingsWindow::ToggleRumble},
        {"SettingsSteeringButton", &settings->steeringLabel, &SettingsWindow::NextSteering},
        {"SettingsPaletteButton", &settings->paletteLabel, &SettingsWindow::TogglePalette},
        {"SettingsCameraButton", &settings->cameraLabel, &SettingsWindow::ToggleCamera},
    };
    float y = kFirstRow;
    for (const Row& row : rows) {
        auto press = row.press;
        engine::Button* b =
            button(row.name, settingsScreen, " ", vec2(0.5f, y), kSettingButton, [press, held] {
                if (SettingsWindow* s = held.get())
                    (s->*press)();
            });
        *row.label = b->gameObject().getComponent<engine::Text>();
        y -= kRowStep;
    }
    button("SettingsBackButton", settingsScreen, "BACK", vec2(0.5f, 0.12f), kMenuButton, [held] {
        if (SettingsWindow* s = held.get())
            s->Close();
    });
    settings->Refresh();

    // The resume countdown's number, over the match.
    engine::Text* countdown =
        ui::createText("PauseCountdown", canvas, "3", vec2(0.5f, 0.55f), vec2(400.f, 300.f), 240.f);
    centre(&countdown->gameObject());
    countdown->bold = true;
    countdown->color = kWhite;
    countdown->gameObject().setActive(false);

    // The corner buttons that open them.
    // The pause button in the top-right corner below the clock and the
    // match display's band (170 units from 96 down); the menu's settings
    // button in the lower-right corner (the title spans the top).
    engine::Button* pauseButton = cornerButton("PauseButton", inGameScreen, "II", vec2(1.f, 1.f),
                                               vec2(-24.f, -284.f), kPauseButton, [] {
                                                   if (PauseMenu* p = pauseMenu())
                                                       p->Pause();
                                               });
    GameObject* menu = menuScreen;
    cornerButton("MenuSettingsButton", menuScreen, "SETTINGS", vec2(1.f, 0.f), vec2(-24.f, 24.f),
                 kCornerButton, [menu, held] {
                     if (SettingsWindow* s = held.get())
                         s->Open(menu);
                 });

    // On an object that stays active whatever screen is shown.
    auto* pauseMenuComponent = canvas->addComponent<PauseMenu>();
    pauseMenuComponent->pauseScreen = pause;
    pauseMenuComponent->settings = settings;
    pauseMenuComponent->countdownText = countdown;
    pauseMenuComponent->pauseButton = &pauseButton->gameObject();
    return pauseMenuComponent;
}
