#pragma once
// Where a press goes: to an overlay that covers the game, to the topmost
// shown button or text field under it, or else to the floating joystick,
// whose base appears where the press began and whose knob follows the drag
// (direction = offset / radius, clamped to 1; screen up is stick up).
// Points are window pixels with y down, as SDL reports them.
#include <glm/vec2.hpp>

#include "platform/core/Object.h"

namespace engine {
class Button;
class InputField;
class JoystickInput;
} // namespace engine

namespace render {

class Overlays;
class UiRenderer;
struct UiState;

class InputRouter {
public:
    InputRouter(UiRenderer& ui, Overlays& overlays, engine::JoystickInput& stick, UiState& state)
        : ui_(ui), overlays_(overlays), stick_(stick), state_(state) {}

    // The window's size in pixels (for the joystick's y and radius).
    void setScreen(int width, int height);

    void press(glm::vec2 point);
    void move(glm::vec2 point);
    void release(glm::vec2 point);
    // Lets go of everything (the window lost focus, the game paused).
    void cancel();

    bool pointerDown() const { return down_; }
    bool onJoystick() const { return onJoystick_; }
    engine::InputField* focusedField() const { return focused_.get(); }
    // Ends typing into the focused field (its end-edit runs).
    void unfocus() { focus(nullptr); }
    // True when the overlays' pause screen was closed by the last press.
    bool resumedByPress() const { return resumed_; }

    // Joystick radius as a share of the window's shorter side.
    static constexpr float kRadiusShare = 0.1f;

private:
    void focus(engine::InputField* field);

    UiRenderer& ui_;
    Overlays& overlays_;
    engine::JoystickInput& stick_;
    UiState& state_;
    int width_ = 1, height_ = 1;
    bool down_ = false;
    bool onJoystick_ = false;
    bool resumed_ = false;
    engine::Ref<engine::Button> pressed_;
    engine::Ref<engine::InputField> focused_;
};

} // namespace render
