#pragma once
// The engine system that plays every tween and sequence. Once a frame, after
// the routines, it advances each playing tween by the frame's game time (or
// real time for tweens set to unscaled time), in the order the tweens were
// made; tweens made during that pass start advancing on the next frame.
// Tweens set drawn-only advance only while the world's frames are drawn
// (World::framesDrawn): headless, they stand still.
//
// Game code never needs to add it: TweenSystem::get() (and every function of
// Tweens.h) creates it in the current World on first use.
//
// Lifetime rules:
//   - a tween tied to an object (setTarget, or any transform tween) is dropped
//     as soon as the object has been destroyed, without another setter call;
//   - when a scene is unloaded every tween goes, except those tied to an
//     object that survives scene loads (a tween without a target usually
//     writes into scene objects through its setter);
//   - killing, completing or making tweens from inside any tween callback is
//     safe, killAll included; a killed tween's slot is only reused after the
//     frame's pass has finished.
//
// Storage: tweens live in slots that are kept and reused, so steady play
// allocates nothing. setCapacity reserves slots up front; going past the
// capacity logs one warning and grows.
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <vector>

#include "platform/core/World.h"
#include "platform/tween/CatmullRomPath.h"
#include "platform/tween/Tween.h"

namespace engine {

namespace tween_detail {
struct TweenCore;
struct Entry;
} // namespace tween_detail

class TweenSystem : public System {
public:
    static constexpr int kDefaultTweenCapacity = 200;
    static constexpr int kDefaultSequenceCapacity = 50;

    TweenSystem();
    ~TweenSystem() override;

    // The system of the current World, created there on first use.
    static TweenSystem& get();
    // The system of the current World, or nullptr when none was made.
    static TweenSystem* find();

    // ---- System ----
    void frameUpdate(float deltaTime, float unscaledDeltaTime) override;
    void sceneUnloading() override;

    // Reserves room for this many tweens and sequences alive at once.
    void setCapacity(int tweens, int sequences);
    int tweenCapacity() const { return tweenCapacity_; }
    int sequenceCapacity() const { return sequenceCapacity_; }

    // Kills every tween and sequence (with complete: each first jumps to its
    // end and fires its completion). Returns how many were killed.
    int killAll(bool complete = false);
    // The same for the tweens tied to target.
    int killTweensOf(const Object* target, bool complete = false);

    // Tweens and sequences the system plays (tweens inside sequences not counted).
    int activeCount() const;
    int playingCount() const;
    // Slots held (used and free): grows only past the capacity.
    size_t slotCount() const { return cores_.size(); }

    // ---- construction (Tweens.h wraps these) ----
    TweenId makeFloat(std::function<float()> get, std::function<void(float)> set, float end, float duration,
                      const Object* target);
    TweenId makeVec3(std::function<glm::vec3()> get, std::function<void(const glm::vec3&)> set,
                     const glm::vec3& end, float duration, const Object* target);
    TweenId makeVec4(std::function<glm::vec4()> get, std::function<void(const glm::vec4&)> set,
                     const glm::vec4& end, float duration, const Object* target);
    TweenId makeQuat(std::function<glm::quat()> get, std::function<void(const glm::quat&)> set,
                     const glm::quat& end, float duration, const Object* target);
    // Tweens only the alpha of a colour; the colour's other components are
    // read back at every step, so a colour tween may run beside it.
    TweenId makeAlpha(std::function<glm::vec4()> get, std::function<void(const glm::vec4&)> set,
                      float endAlpha, float duration, const Object* target);
    // From the value at the start through the waypoints; the path is built
    // when the tween starts. Only the position changes (no turning along the path).
    TweenId makePath(std::function<glm::vec3()> get, std::function<void(const glm::vec3&)> set,
                     const std::vector<glm::vec3>& waypoints, float duration, PathType type, int resolution,
                     const Object* target);
    // A tween of nothing: an interval whose completion fires after duration.
    TweenId makeInterval(float duration);
    TweenId makeSequence();

    // ---- used by the handles ----
    tween_detail::TweenCore* resolve(TweenId id) const;
    tween_detail::TweenCore* slotCore(uint32_t slot) const;
    void kill(tween_detail::TweenCore& c, bool complete);
    void complete(tween_detail::TweenCore& c);
    void restart(tween_detail::TweenCore& c);
    void addToSequence(tween_detail::TweenCore& seq, tween_detail::TweenCore& tween, double atTime);
    void addCallback(tween_detail::TweenCore& seq, double atTime, std::function<void()> callback);
    double sequenceEnd(const tween_detail::TweenCore& seq) const;
    // One loop (a sequence not yet started: as far as it reaches now).
    double loopDuration(const tween_detail::TweenCore& c) const;
    // Delay and every loop; infinity for endless loops.
    double fullDuration(const tween_detail::TweenCore& c) const;

private:
    struct BusyScope;
    tween_detail::TweenCore& create(bool sequence);
    bool checkValue(bool ok, const char* what);
    void killCore(tween_detail::TweenCore& c);
    void freeCore(tween_detail::TweenCore& c);
    void reap();
    bool targetGone(const tween_detail::TweenCore& c) const;

    // Moves a tween to time newTime (delay included) and shows it there.
    // Returns false when the tween was killed on the way (by a callback).
    bool moveTo(tween_detail::TweenCore& c, double newTime, bool callbacks);
    bool startup(tween_detail::TweenCore& c);
    void show(tween_detail::TweenCore& c, double playTime);
    bool traverse(tween_detail::TweenCore& c, double from, double to, bool callbacks);
    bool renderTimeline(tween_detail::TweenCore& c, double from, double to, bool callbacks,
                        bool includeStart);
    // Notes where a pass left a sequence's tween (see Entry).
    void settle(tween_detail::Entry& e, const tween_detail::TweenCore& child) const;

    std::vector<std::unique_ptr<tween_detail::TweenCore>> cores_;
    std::vector<uint32_t> free_;
    std::vector<uint32_t> order_; // top-level tweens in the order they were made
    int busy_ = 0;
    bool needsReap_ = false;
    int tweenCapacity_ = 0, sequenceCapacity_ = 0;
    int liveTweens_ = 0, liveSequences_ = 0;
    bool warnedTweens_ = false, warnedSequences_ = false;
};

} // namespace engine
