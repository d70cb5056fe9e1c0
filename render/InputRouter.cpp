/*
 * Turns pointer events into one gesture at a time: a held button, a joystick drag, or a press used
 * up at once by an overlay or text field. press() picks the owner, and move() and release() act on
 * it only while down_ is set. The ids in state_ are kept in step with the held button and focused
 * field.
 */
#include "render/InputRouter.h"

#include <SDL.h>

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/input/Joystick.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "render/Overlays.h"
#include "render/UiRenderer.h"

namespace render {

// At least 1, so a minimised window gives no zero size.
void InputRouter::setScreen(int width, int height) {
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
}

void InputRouter::focus(engine::InputField* field) {
    engine::InputField* old = focused_.get();
    if (old == field)
        return;
    if (old)
        old->endEdit();
    focused_ = field;
    state_.focusedField = field ? field->gameObject().instanceId() : 0;
    // The platform's text input (an on-screen keyboard on phones) follows.
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        if (field)
            SDL_StartTextInput();
        else if (SDL_IsTextInputActive())
            SDL_StopTextInput();
    }
}

void InputRouter::press(glm::vec2 point) {
    resumed_ = false;
    down_ = true;
    onJoystick_ = false;
    pressed_.reset();
    state_.pressedButton = 0;
    if (overlays_.blocking()) {
        const bool wasPaused = overlays_.paused();
        overlays_.press(point);
        resumed_ = wasPaused && !overlays_.paused();
        // The press is spent, so the move and release that follow are ignored.
        down_ = false;
        return;
    }
    if (const UiTarget* target = ui_.hit(point)) {
        if (engine::Button* b = target->button.get()) {
            focus(nullptr);
            pressed_ = b;
            state_.pressedButton = b->gameObject().instanceId();
        } else if (engine::InputField* f = target->field.get()) {
            focus(f);
            down_ = false;
        }
        return;
    }
    focus(nullptr);
    onJoystick_ = true;
    // A tenth of the shorter side, at least 30 pixels: 1080 by 1920 gives 108.
    stick_.setRadius(std::max(30.0f, kRadiusShare * static_cast<float>(std::min(width_, height_))));
    // The stick's y runs upward: y 1800 in a window 1920 high becomes 120.
    stick_.press({point.x, static_cast<float>(height_) - point.y});
}

void InputRouter::move(glm::vec2 point) {
    if (down_ && onJoystick_)
        stick_.drag({point.x, static_cast<float>(height_) - point.y});
}

void InputRouter::release(glm::vec2 point) {
    if (!down_)
        return;
    down_ = false;
    if (onJoystick_) {
        stick_.release();
        onJoystick_ = false;
    }
    // The held button is cleared before click(), so the click's own code sees no press in
    // progress.
    engine::Button* b = pressed_.get();
    pressed_.reset();
    state_.pressedButton = 0;
    if (!b)
        return;
    // A click counts when the release is still on the button that was pressed.
    const UiTarget* target = ui_.hit(point);
    if (target && target->button.get() == b)
        b->click();
}

// Unlike release(), this clicks nothing, and it leaves the text focus alone.
void InputRouter::cancel() {
    if (onJoystick_)
        stick_.release();
    down_ = onJoystick_ = false;
    pressed_.reset();
    state_.pressedButton = 0;
}

} // namespace render
