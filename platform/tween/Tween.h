#pragma once
// Tween handles. A tween changes one value from where it is toward an end
// value over a duration, through a getter and a setter; a sequence plays
// tweens, intervals and callbacks on one timeline. Both are driven by the
// TweenSystem once a frame (see TweenSystem.h) and created through the
// functions in Tweens.h:
//
//     Tween t = tweens::scale(transform(), 2.0f, 0.25f).setEase(Ease::InQuad).onComplete([this] { ... });
//     Sequence s = tweens::sequence();
//     s.append(tweens::localMove(tr, up, 0.4f)).append(tweens::localMove(tr, down, 0.4f)).setLoops(-1,
//     LoopType::Yoyo);
//
// A handle is a small value (slot and serial number). It stays safe to use
// after its tween has ended or been killed: then isActive() is false and every
// control call does nothing. A default-constructed handle is such a dead handle.
//
// Defaults: ease OutQuad, 1 loop, no delay, game (scaled) time, playing at
// once, killed when complete (autoKill). The start value is read through the
// getter when the tween first advances (after its delay), so a value set in
// the same frame the tween was made is the one it starts from.
//
// Tweens put into a sequence belong to it: they cannot be paused, played,
// completed, killed or restarted on their own (those calls do nothing); the
// sequence controls them.
#include <cstdint>
#include <functional>

#include "platform/tween/Ease.h"

namespace engine {

class Object;

enum class LoopType {
    Restart, // every loop starts again from the start value
    Yoyo,    // every other loop plays backwards
};

struct TweenId {
    uint32_t slot = 0;
    uint64_t serial = 0; // 0: no tween
    friend bool operator==(const TweenId&, const TweenId&) = default;
};

// Implemented by the TweenSystem; handles forward to these.
namespace tween_detail {
bool isActive(TweenId id);
bool isPlaying(TweenId id);
bool isComplete(TweenId id);
bool isNested(TweenId id);
float elapsed(TweenId id);
float duration(TweenId id, bool includeLoops);
int completedLoops(TweenId id);
void kill(TweenId id, bool complete);
void complete(TweenId id);
void pause(TweenId id);
void play(TweenId id);
void restart(TweenId id);
void setEase(TweenId id, Ease ease);
void setEase(TweenId id, const AnimationCurve& curve);
void setDelay(TweenId id, float seconds);
void setLoops(TweenId id, int loops, LoopType type);
void setUnscaledTime(TweenId id, bool unscaled);
void setDrawnOnly(TweenId id, bool drawnOnly);
void setTarget(TweenId id, const Object* target);
void setAutoKill(TweenId id, bool autoKill);
void onComplete(TweenId id, std::function<void()> callback);
void onStepComplete(TweenId id, std::function<void()> callback);
void onUpdate(TweenId id, std::function<void()> callback);
// Sequences.
void append(TweenId sequence, TweenId tween);
void join(TweenId sequence, TweenId tween);
void insert(TweenId sequence, float atTime, TweenId tween);
void appendInterval(TweenId sequence, float seconds);
void appendCallback(TweenId sequence, std::function<void()> callback);
void insertCallback(TweenId sequence, float atTime, std::function<void()> callback);
} // namespace tween_detail

// The calls shared by tweens and sequences; the setters return the handle
// itself so that they chain.
template <class Self> class TweenControls {
public:
    // Alive: not yet ended or killed (a complete tween with autoKill off stays active).
    bool isActive() const { return tween_detail::isActive(id_); }
    // Active, not paused and not at its end.
    bool isPlaying() const { return tween_detail::isPlaying(id_); }
    // Reached its end (only observable with autoKill off).
    bool isComplete() const { return tween_detail::isComplete(id_); }
    // Seconds played, delay excluded, loops included.
    float elapsed() const { return tween_detail::elapsed(id_); }
    // One loop, or every loop (-1 for endless loops) with the delay excluded.
    float duration(bool includeLoops = false) const { return tween_detail::duration(id_, includeLoops); }
    int completedLoops() const { return tween_detail::completedLoops(id_); }
    explicit operator bool() const { return isActive(); }
    TweenId id() const { return id_; }

    // Stops at once; with complete, first jumps to the end as complete() does.
    void kill(bool complete = false) { tween_detail::kill(id_, complete); }
    // Jumps to the end value, fires onComplete once, then ends (autoKill).
    // Does nothing to endless loops.
    void complete() { tween_detail::complete(id_); }
    void pause() { tween_detail::pause(id_); }
    void play() { tween_detail::play(id_); }
    // Back to the start value (and its delay), then plays.
    void restart() { tween_detail::restart(id_); }

    Self& setEase(Ease ease) {
        tween_detail::setEase(id_, ease);
        return self();
    }
    // The curve is read over its own key times: its first key is the start, its last the end.
    Self& setEase(const AnimationCurve& curve) {
        tween_detail::setEase(id_, curve);
        return self();
    }
    // Seconds before the first loop begins.
    Self& setDelay(float seconds) {
        tween_detail::setDelay(id_, seconds);
        return self();
    }
    // loops: 1 or more, or -1 for endless.
    Self& setLoops(int loops, LoopType type = LoopType::Restart) {
        tween_detail::setLoops(id_, loops, type);
        return self();
    }
    // Advances by real time, so that it plays while the game's time scale is 0.
    Self& setUnscaledTime(bool unscaled = true) {
        tween_detail::setUnscaledTime(id_, unscaled);
        return self();
    }
    // The tween changes only what is drawn (a bob, a pulse), nothing a game
    // rule reads: while nothing draws the world's frames (headless) it stands
    // still, playing but not advancing. Set on a tween inside a sequence it
    // does nothing: the sequence's own setting counts.
    Self& setDrawnOnly(bool drawnOnly = true) {
        tween_detail::setDrawnOnly(id_, drawnOnly);
        return self();
    }
    // Ties the tween to an object: once the object is destroyed the tween is
    // dropped without another setter call. Move, rotate and scale tweens are
    // tied to their object already.
    Self& setTarget(const Object* target) {
        tween_detail::setTarget(id_, target);
        return self();
    }
    // Off: the tween stays at its end, active, until killed or restarted.
    Self& setAutoKill(bool autoKill) {
        tween_detail::setAutoKill(id_, autoKill);
        return self();
    }
    Self& onComplete(std::function<void()> callback) {
        tween_detail::onComplete(id_, std::move(callback));
        return self();
    }
    // At the end of every loop.
    Self& onStepComplete(std::function<void()> callback) {
        tween_detail::onStepComplete(id_, std::move(callback));
        return self();
    }
    // After every advance.
    Self& onUpdate(std::function<void()> callback) {
        tween_detail::onUpdate(id_, std::move(callback));
        return self();
    }

    friend bool operator==(const TweenControls& a, const TweenControls& b) { return a.id_ == b.id_; }

protected:
    TweenControls() = default;
    explicit TweenControls(TweenId id) : id_(id) {}
    Self& self() { return static_cast<Self&>(*this); }
    TweenId id_;
};

class Tween : public TweenControls<Tween> {
public:
    Tween() = default;
    explicit Tween(TweenId id) : TweenControls(id) {}
};

class Sequence : public TweenControls<Sequence> {
public:
    Sequence() = default;
    explicit Sequence(TweenId id) : TweenControls(id) {}
    // A sequence can go into another sequence.
    operator Tween() const { return Tween(id_); }

    // Adds the tween at the end of the timeline.
    Sequence& append(const Tween& tween) {
        tween_detail::append(id_, tween.id());
        return *this;
    }
    // Adds the tween at the start time of the tween added last.
    Sequence& join(const Tween& tween) {
        tween_detail::join(id_, tween.id());
        return *this;
    }
    Sequence& insert(float atTime, const Tween& tween) {
        tween_detail::insert(id_, atTime, tween.id());
        return *this;
    }
    Sequence& appendInterval(float seconds) {
        tween_detail::appendInterval(id_, seconds);
        return *this;
    }
    // Called when the timeline passes this point (either way, in yoyo loops).
    Sequence& appendCallback(std::function<void()> callback) {
        tween_detail::appendCallback(id_, std::move(callback));
        return *this;
    }
    Sequence& insertCallback(float atTime, std::function<void()> callback) {
        tween_detail::insertCallback(id_, atTime, std::move(callback));
        return *this;
    }
};

} // namespace engine
