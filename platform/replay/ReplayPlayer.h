#pragma once
// Feeds a recording back into a world started as the recorded one was: at
// the start of each frame it applies the events that arrived before that
// frame (clicks and edits on the objects of the recorded ids, pauses, the
// device joystick (the shared stick input), the screen size; other kinds go to
// the program's handler), and at each frame's end compares the simulation's
// hash with the recorded one. The program steps the world with
// secondsOfNextFrame() until finished().
#include <cstdint>
#include <functional>
#include <optional>

#include "platform/core/World.h"
#include "platform/input/Joystick.h"
#include "platform/replay/Recording.h"

namespace engine::replay {

class ReplayPlayer : public System {
public:
    // onEvent: kinds the player does not know; returns false when it does not
    // know them either (reported as a warning, once per kind).
    ReplayPlayer(World& world, Recording recording, std::function<uint32_t()> frameHash,
                 std::function<bool(const Event&)> onEvent);
    ~ReplayPlayer() override;

    const Recording& recording() const { return recording_; }
    // Frames played so far.
    int64_t frame() const { return frame_; }
    bool finished() const { return frame_ >= recording_.endFrame(); }
    double secondsOfNextFrame() const { return recording_.secondsOfFrame(frame_); }
    // The first frame (0-based) whose hash differed, if any.
    std::optional<int64_t> firstDifference() const { return firstDifference_; }
    // Problems met while applying events (an object id that is not there):
    // the re-simulation has gone another way.
    const std::string& problem() const { return problem_; }

    // Runs at the end of the recording's last frame, where the recorded end
    // state was taken.
    void setOnFinished(std::function<void()> action) { onFinished_ = std::move(action); }

    void frameBegin(double frameSeconds) override;
    void endOfFrame() override;

private:
    void apply(const Event& e);
    template <class T> T* componentOnObject(uint64_t id) const;

    World& world_;
    Recording recording_;
    std::function<uint32_t()> frameHash_;
    std::function<bool(const Event&)> onEvent_;
    size_t nextEvent_ = 0;
    int64_t frame_ = 0;
    std::optional<int64_t> firstDifference_;
    std::string problem_;
    std::function<void()> onFinished_;
};

} // namespace engine::replay
