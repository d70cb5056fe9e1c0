#pragma once
// Records what reaches the world from outside while the program runs: button
// clicks and text edits (by object id, which a re-simulation from the same
// start gives the same objects), application pauses, the device joystick's direction
// and the screen size as they are at the start of each frame, scene changes,
// each frame's real seconds and, after each frame, a hash of the simulation
// given by the program. The program adds events of its own with note().
//
// One recorder at a time: it installs itself as the click and edit observer
// and removes itself when destroyed. Frames are counted from the recorder's
// creation, which the program does before the first frame.
#include <cstdint>
#include <functional>
#include <glm/vec2.hpp>

#include "platform/core/World.h"
#include "platform/replay/Recording.h"

namespace engine::replay {

class InputRecorder : public System {
public:
    // recordFrameSeconds: keep each frame's time step (false when every frame
    // is of the header's fixed length). frameHash: the simulation's hash after
    // a frame (called at each frame's end).
    InputRecorder(World& world, bool recordFrameSeconds, std::function<uint32_t()> frameHash);
    ~InputRecorder() override;

    // An event of the program's own, at the current frame.
    void note(const std::string& kind, nlohmann::ordered_json data = nlohmann::ordered_json::object());

    // The header written with every copy (seed, store, documents, ...).
    nlohmann::ordered_json& header() { return recording_.header; }
    // Everything so far, with the given end line.
    Recording copyWithEnd(nlohmann::ordered_json end) const;
    // Frames completed since recording began.
    int64_t frames() const { return static_cast<int64_t>(recording_.frameHashes.size()); }
    // Frame of the most recent "scene" event.
    int64_t lastSceneFrame() const { return lastSceneFrame_; }

    // Runs once at the end of the current frame, after its hash is kept (the
    // program writes a match's file there, so that a re-simulation stopping
    // after that frame sees the same state).
    void atFrameEnd(std::function<void()> action) { atFrameEnd_.push_back(std::move(action)); }

    // Set while the program itself replays a command that already produced
    // events of its own (nothing is recorded meanwhile).
    void setSuspended(bool suspended) { suspended_ = suspended; }

    void frameBegin(double frameSeconds) override;
    void endOfFrame() override;

private:
    int64_t frame() const;

    World& world_;
    bool recordFrameSeconds_;
    std::function<uint32_t()> frameHash_;
    Recording recording_;
    glm::vec2 stick_{0.f};
    int screenW_ = -1, screenH_ = -1;
    int sceneHandle_ = -1;
    int64_t lastSceneFrame_ = 0;
    bool suspended_ = false;
    int clickObserver_ = 0;
    std::vector<std::function<void()>> atFrameEnd_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace engine::replay
