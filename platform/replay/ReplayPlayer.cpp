/*
 * Drives a replay through two hooks of the world's frame: frameBegin applies the events that are
 * due, and endOfFrame hashes the result, compares it and moves the frame counter on. That counter
 * links the two, as it selects both the events and the recorded hash. The world is held by
 * reference and must outlive the player.
 */
#include "platform/replay/ReplayPlayer.h"

#include <set>

#include "platform/core/GameObject.h"
#include "platform/graphics/Camera.h"
#include "platform/services/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"

namespace engine::replay {

ReplayPlayer::ReplayPlayer(World& world, Recording recording, std::function<uint32_t()> frameHash,
                           std::function<bool(const Event&)> onEvent)
    : world_(world), recording_(std::move(recording)), frameHash_(std::move(frameHash)),
      onEvent_(std::move(onEvent)) {
    // The stick is shared by the whole program, so a direction left from before must not leak into
    // the replay.
    JoystickInput::shared().reset();
}

ReplayPlayer::~ReplayPlayer() {
    JoystickInput::shared().reset();
}

template <class T> T* ReplayPlayer::componentOnObject(uint64_t id) const {
    for (T* c : world_.findObjectsOfType<T>(true))
        if (c->gameObject().instanceId() == id)
            return c;
    return nullptr;
}

void ReplayPlayer::apply(const Event& e) {
    const auto id = [&] { return e.data.value("id", uint64_t{0}); };
    if (e.kind == "click") {
        Button* b = componentOnObject<Button>(id());
        if (!b || !b->click()) {
            // Only the first problem is kept, since later ones may merely follow from it.
            if (problem_.empty())
                problem_ = "frame " + std::to_string(e.frame) + ": the button " +
                           e.data.value("name", std::string()) + " could not be pressed";
        }
    } else if (e.kind == "text") {
        if (InputField* f = componentOnObject<InputField>(id()))
            f->setText(e.data.value("value", std::string()));
    } else if (e.kind == "endEdit") {
        if (InputField* f = componentOnObject<InputField>(id()))
            f->endEdit();
    } else if (e.kind == "pause") {
        world_.setApplicationPaused(e.data.value("on", false));
    } else if (e.kind == "stick") {
        JoystickInput::shared().setDirection({e.data.value("x", 0.f), e.data.value("y", 0.f)});
    } else if (e.kind == "screen") {
        Camera::setScreenSize(e.data.value("w", 1080), e.data.value("h", 1920));
    } else if (e.kind == "scene") {
        // Only a mark on the timeline: the scene loads by itself.
    } else if (!onEvent_ || !onEvent_(e)) {
        // The set is static, so a kind is reported once per program run, even across several
        // players.
        static std::set<std::string> warned;
        if (warned.insert(e.kind).second)
            Log::warning("Replay: events of kind " + e.kind + " are not known here");
    }
}

void ReplayPlayer::frameBegin(double) {
    while (nextEvent_ < recording_.events.size() && recording_.events[nextEvent_].frame <= frame_)
        apply(recording_.events[nextEvent_++]);
}

void ReplayPlayer::endOfFrame() {
    const uint32_t h = frameHash_ ? frameHash_() : 0u;
    // Only the first difference is stored, and frames beyond the recorded hashes are not compared.
    if (!firstDifference_ && static_cast<size_t>(frame_) < recording_.frameHashes.size() &&
        recording_.frameHashes[static_cast<size_t>(frame_)] != h)
        firstDifference_ = frame_;
    ++frame_;
    // The counter has already moved on: with an end frame of 250 this fires after frame 249.
    // Testing for equality makes it fire once.
    if (frame_ == recording_.endFrame() && onFinished_)
        onFinished_();
}

} // namespace engine::replay
