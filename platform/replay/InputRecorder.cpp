/*
 * Gathers outside input as events stamped with a frame number, and keeps one hash per frame. The
 * observers set up by the constructor and the comparisons in frameBegin both feed note, which
 * appends to the recording. The number of hashes kept serves as the frame number, so an event
 * belongs to the frame whose hash endOfFrame stores next.
 */
#include "platform/replay/InputRecorder.h"

#include <cstdio>

#include "platform/core/GameObject.h"
#include "platform/graphics/Camera.h"
#include "platform/input/Joystick.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"

namespace engine::replay {

using ojson = nlohmann::ordered_json;

namespace {

// Nine significant digits are enough to restore any finite float exactly: 0.1f is written as
// 0.100000001.
ojson exact(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
    return ojson::parse(buf, nullptr, false);
}

} // namespace

InputRecorder::InputRecorder(World& world, bool recordFrameSeconds, std::function<uint32_t()> frameHash)
    : world_(world), recordFrameSeconds_(recordFrameSeconds), frameHash_(std::move(frameHash)) {
    clickObserver_ = Button::addClickObserver([this](Button& b) {
        note("click", {{"id", b.gameObject().instanceId()}, {"name", b.gameObject().name()}});
    });
    InputField::setEditObserver([this](InputField& f, bool ended) {
        if (ended)
            note("endEdit", {{"id", f.gameObject().instanceId()}});
        else
            note("text", {{"id", f.gameObject().instanceId()}, {"value", f.text()}});
    });
    // The destructor does not take the pause handler back. Once the recorder is gone the weak
    // pointer has expired, and the handler returns without touching this.
    std::weak_ptr<bool> alive = alive_;
    world_.addPauseHandler([this, alive](bool paused) {
        if (alive.lock())
            note("pause", {{"on", paused}});
    });
}

InputRecorder::~InputRecorder() {
    // Both observers capture this, so they must not outlive the recorder.
    Button::removeClickObserver(clickObserver_);
    InputField::setEditObserver(nullptr);
}

int64_t InputRecorder::frame() const {
    return static_cast<int64_t>(recording_.frameHashes.size());
}

void InputRecorder::note(const std::string& kind, ojson data) {
    if (suspended_)
        return;
    recording_.events.push_back(Event{frame(), kind, std::move(data)});
}

void InputRecorder::frameBegin(double frameSeconds) {
    if (recordFrameSeconds_)
        recording_.frameSeconds.push_back(frameSeconds);
    // The device stick (pointer, keys, pad, the protocol's joystick command)
    // is an input; a source that steers by itself (the autopilot) is not.
    const glm::vec2 d = JoystickInput::shared().direction();
    if (d != stick_) {
        stick_ = d;
        note("stick", {{"x", exact(d.x)}, {"y", exact(d.y)}});
    }
    // The stored sizes start at -1, so the first frame notes the screen.
    if (Camera::screenWidth() != screenW_ || Camera::screenHeight() != screenH_) {
        screenW_ = Camera::screenWidth();
        screenH_ = Camera::screenHeight();
        note("screen", {{"w", screenW_}, {"h", screenH_}});
    }
    if (world_.activeScene().handle() != sceneHandle_) {
        sceneHandle_ = world_.activeScene().handle();
        lastSceneFrame_ = frame();
        note("scene", {{"name", world_.activeScene().name()}});
    }
}

void InputRecorder::endOfFrame() {
    // Storing the hash advances the frame number, so an event noted by an action below belongs to
    // the next frame.
    recording_.frameHashes.push_back(frameHash_ ? frameHash_() : 0u);
    std::vector<std::function<void()>> actions;
    // Swapped out first, so an action may call atFrameEnd without disturbing the loop; what it
    // adds runs at the end of the next frame.
    actions.swap(atFrameEnd_);
    for (auto& action : actions)
        action();
}

Recording InputRecorder::copyWithEnd(ojson end) const {
    Recording copy = recording_;
    copy.end = std::move(end);
    return copy;
}

} // namespace engine::replay
