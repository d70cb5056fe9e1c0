/*
 * Steps tweens and sequences through time and applies their values through stored setters. Tweens
 * live in numbered slots; the order list names the top-level ones that frameUpdate walks, and a
 * handle finds its slot by number and serial. moveTo is the centre: it starts a tween once its
 * delay is over, then shows a value, or for a sequence goes through traverse and renderTimeline,
 * which call moveTo again for the children. Callbacks can kill, create or restart tweens in the
 * middle of a pass, so killing only marks a slot, and reap frees marked slots once no BusyScope is
 * open.
 */
#include "platform/tween/TweenSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/services/Log.h"

namespace engine {

namespace tween_detail {

// The kind picks which getter, setter and end values startup and show use. Alpha borrows the vec4
// accessors but keeps its two ends in f0 and f1, as Float does.
enum class Kind : uint8_t { Float, Vec3, Vec4, Quat, Alpha, Path, Interval, Sequence };

// Doubles as "no slot": the owner of a top-level tween and the child of a callback entry.
constexpr uint32_t kNoOwner = std::numeric_limits<uint32_t>::max();

// One entry of a sequence's timeline: a tween or a callback.
struct Entry {
    // Seconds on the sequence's timeline. Entries are kept sorted by it, and entries with equal
    // times stay in the order they were added.
    double time = 0;
    uint32_t child = kNoOwner; // slot of the tween; kNoOwner for a callback
    // Where the sequence last left its started tween (the tween's time) and
    // that tween's full duration then; settled < 0: not known. A tween in a
    // sequence moves only when the sequence moves it, so a pass that would
    // put it where it already is skips it without reading it (a looping
    // sequence of a few tweens, as a bouncing food point has, reads only the
    // one playing).
    double settled = -1;
    // Valid only while settled is 0 or more; lets a pass clamp its target time without reading the
    // child's slot.
    double full = 0;
    std::function<void()> callback;
};

// A tween or a sequence. What a frame's pass reads comes first, so that
// stepping a playing tween touches few cache lines of its slot; the accessors
// and the callbacks (looked at only when callbacks is set), the curve and the
// path come after.
struct TweenCore {
    // Taken from a counter that only goes up, so a handle to an earlier tween in this slot no
    // longer matches.
    uint64_t serial = 0; // 0: free slot
    uint32_t slot = 0;
    Kind kind = Kind::Interval;
    // Ended, but still in its slot until reap() clears it; lookups treat it as gone.
    bool killed = false;
    // Sits in a sequence, which then moves it: the frame pass and the control calls leave it
    // alone.
    bool nested = false;
    bool paused = false;
    // The start value has been read and, for a sequence, the duration fixed. Delay and timeline
    // can no longer change after this.
    bool started = false;
    // Reached its end. Cleared again when a pass moves it back, so that a looping sequence can
    // complete the same child once per loop.
    bool completed = false;
    bool autoKill = true;
    bool unscaled = false;
    bool drawnOnly = false; // changes only what is drawn: still while nothing draws
    bool hasTarget = false;
    bool useCurve = false;
    bool fresh = true;      // the next forward pass begins at the very start
    bool callbacks = false; // one of onComplete, onStepComplete, onUpdate is set
    LoopType loopType = LoopType::Restart;
    Ease ease = kDefaultEase;
    int loops = 1;
    // Slot of the sequence that holds this tween; set together with nested.
    uint32_t owner = kNoOwner;
    ObjectHandle targetHandle;
    double duration = 0; // one loop
    double delay = 0;
    // Seconds, kept as a double because small frame steps add up here. With a delay of 0.5, a time
    // of 0.8 means 0.3 seconds played.
    double time = 0; // since the start, delay included
    std::vector<Entry> entries;
    // Start and end value. The start is filled in by startup(), not when the tween is made.
    glm::vec3 v0{0.0f}, v1{0.0f};
    float f0 = 0, f1 = 0;
    // The sequence's last pass ended at play time splitTime, which lies at
    // splitPos in loop splitLoop (for that duration and loop count).
    double splitTime = -1, splitDuration = 0, splitPos = 0;
    int splitLoops = 0, splitLoop = 0;
    std::function<void(const glm::vec3&)> setV3;
    std::function<void(float)> setF;

    std::function<void()> onComplete, onStepComplete, onUpdate;
    glm::vec4 c0{0.0f}, c1{0.0f};
    glm::quat q0{1, 0, 0, 0}, q1{1, 0, 0, 0};
    // Kept for comparing and for the type test at scene unload. It may dangle once the object is
    // destroyed, so targetHandle is asked first before it is followed.
    const Object* target = nullptr;
    double lastInsert = 0; // where join() puts the next tween
    // A lower bound for the sequence's length: an interval raises it without adding an entry, so
    // trailing empty time still counts.
    double end = 0;        // how far appended intervals reach
    std::function<float()> getF;
    std::function<glm::vec3()> getV3;
    std::function<glm::vec4()> getV4;
    std::function<void(const glm::vec4&)> setV4;
    std::function<glm::quat()> getQ;
    std::function<void(const glm::quat&)> setQ;
    AnimationCurve curve;
    std::vector<glm::vec3> waypoints;
    CatmullRomPath path;
    PathType pathType = PathType::CatmullRom;
    int resolution = 10;

    bool isSequence() const { return kind == Kind::Sequence; }
};

namespace {
// Still the same tween and not killed (a callback may have killed it).
bool alive(const TweenCore& c, uint64_t serial) {
    // Both tests are needed: a killed slot keeps its serial until it is freed, and a freed slot
    // has lost its serial.
    return c.serial == serial && !c.killed;
}
} // namespace

} // namespace tween_detail

using tween_detail::Entry;
using tween_detail::Kind;
using tween_detail::TweenCore;

namespace {

// Forgives rounding in summed frame steps: with a full duration of 1, a time of 0.9999995 counts
// as the end instead of costing one more frame.
constexpr double kTimeEpsilon = 1e-6;
// Shared by all systems and incremented before use, so the first serial is 1 and 0 stays free to
// mean "no tween".
uint64_t nextSerial = 0;
// The system found last and its world, so that handle calls need not look the system up again.
World* cachedWorld = nullptr;
TweenSystem* cachedSystem = nullptr;

// Clears a slot for reuse, keeping the capacity of its vectors.
void clearCore(TweenCore& c) {
    // What is not reset here (start and end values, curve, path) is written again before it is
    // read, or is switched off by a flag such as useCurve.
    c.serial = 0;
    c.kind = Kind::Interval;
    c.killed = c.nested = c.paused = c.started = c.completed = false;
    c.autoKill = true;
    c.unscaled = c.drawnOnly = c.hasTarget = c.useCurve = false;
    c.fresh = true;
    c.loops = 1;
    c.loopType = LoopType::Restart;
    c.duration = c.delay = c.time = 0;
    c.ease = kDefaultEase;
    c.target = nullptr;
    c.targetHandle = ObjectHandle{};
    c.owner = tween_detail::kNoOwner;
    c.callbacks = false;
    // Emptying the functions also destroys whatever they captured, which is why this must not run
    // while one of them is executing.
    c.onComplete = nullptr;
    c.onStepComplete = nullptr;
    c.onUpdate = nullptr;
    c.getF = nullptr;
    c.setF = nullptr;
    c.getV3 = nullptr;
    c.setV3 = nullptr;
    c.getV4 = nullptr;
    c.setV4 = nullptr;
    c.getQ = nullptr;
    c.setQ = nullptr;
    c.waypoints.clear();
    c.entries.clear();
    c.lastInsert = c.end = 0;
    // Enough to disable the whole stored split, since its other fields count only when splitTime
    // matches.
    c.splitTime = -1;
}

// Loop index and time inside that loop for a play time (delay excluded). At a
// loop boundary the next loop begins; the very end belongs to the last loop.
void split(const TweenCore& c, double t, int& loop, double& pos) {
    // With duration 2 and 3 loops, time 5 gives loop 2 at position 1, and time 4 gives loop 2 at
    // 0. Time 6 gives loop 2 at 2, where plain division would name a loop 3 that does not exist.
    const double d = c.duration;
    if (d <= 0) {
        loop = c.loops > 0 ? c.loops - 1 : 0;
        pos = 0;
        return;
    }
    if (c.loops > 0 && t >= d * c.loops - kTimeEpsilon) {
        loop = c.loops - 1;
        pos = d;
        return;
    }
    if (t >= 0 && t < d - kTimeEpsilon && d <= 1e6) {
        // Inside the first loop (what the division below gives there, without it).
        loop = 0;
        pos = t;
        return;
    }
    double l = std::floor(t / d);
    // Capped before the cast, because a double beyond the range of int has no defined conversion.
    // An endless tween with a tiny duration could get there.
    loop = static_cast<int>(std::min(l, 1e9));
    pos = t - l * d;
    if (pos < 0)
        pos = 0;
}

// Time on the timeline (0..duration) of a loop and a time in it.
double timelineAt(const TweenCore& c, int loop, double pos) {
    // Odd loops of a yoyo run backwards: with duration 2, position 0.5 in loop 1 lies at 1.5 on
    // the timeline.
    return (c.loopType == LoopType::Yoyo && (loop & 1)) ? c.duration - pos : pos;
}

// Counts loop ends at or before t. With duration 2, time 4 gives 2 although split() already places
// it in the third loop. The epsilon counts a loop whose end was missed by rounding.
int completedLoopsAt(const TweenCore& c, double t) {
    if (c.duration <= 0)
        return 0;
    double l = std::floor((t + kTimeEpsilon) / c.duration);
    if (c.loops > 0)
        l = std::min(l, static_cast<double>(c.loops));
    return static_cast<int>(std::min(l, 1e9));
}

// Maps linear progress to eased progress. A curve with keys from 2 to 4 is read at 3 for progress
// 0.5; its result is not clamped, so a curve may overshoot the end value. An empty curve falls
// back to the ease.
float easedProgress(const TweenCore& c, float t) {
    if (c.useCurve && !c.curve.empty()) {
        float t0 = c.curve.firstTime(), t1 = c.curve.lastTime();
        return c.curve.evaluate(t0 + (t1 - t0) * std::clamp(t, 0.0f, 1.0f));
    }
    return easeValue(c.ease, t);
}

} // namespace

// While set, no slot is freed (a callback's own storage may be running).
struct TweenSystem::BusyScope {
    // Scopes nest, for example when a callback calls complete() during frameUpdate(), so a counter
    // is used and only the outermost scope reaps.
    explicit BusyScope(TweenSystem& s) : sys(s) { ++sys.busy_; }
    ~BusyScope() {
        if (--sys.busy_ == 0 && sys.needsReap_)
            sys.reap();
    }
    TweenSystem& sys;
};

TweenSystem::TweenSystem() {
    setCapacity(kDefaultTweenCapacity, kDefaultSequenceCapacity);
}

TweenSystem::~TweenSystem() {
    // Without this, a later world at the same address would match the cache and get a destroyed
    // system.
    if (cachedSystem == this) {
        cachedSystem = nullptr;
        cachedWorld = nullptr;
    }
}

// Returns null when there is no world or the world has no tween system yet; it does not create
// one. Only a successful lookup is cached, so a system added later is still found.
TweenSystem* TweenSystem::find() {
    World* w = World::currentOrNull();
    if (!w)
        return nullptr;
    if (w == cachedWorld && cachedSystem)
        return cachedSystem;
    TweenSystem* s = w->system<TweenSystem>();
    if (s) {
        cachedWorld = w;
        cachedSystem = s;
    }
    return s;
}

// Adds the system to the current world on first use.
TweenSystem& TweenSystem::get() {
    if (TweenSystem* s = find())
        return *s;
    World& w = World::current();
    TweenSystem& s = w.addSystem(std::make_unique<TweenSystem>());
    cachedWorld = &w;
    cachedSystem = &s;
    return s;
}

// ---------------------------------------------------------------- storage

void TweenSystem::setCapacity(int tweens, int sequences) {
    // Capacity only reserves slots and sets the warning threshold; it is no limit. Lowering it
    // removes no slots, and either warning may then be logged once more.
    tweenCapacity_ = std::max(0, tweens);
    sequenceCapacity_ = std::max(0, sequences);
    warnedTweens_ = warnedSequences_ = false;
    const size_t total = static_cast<size_t>(tweenCapacity_) + sequenceCapacity_;
    // Tweens and sequences share one pool of slots, so the total is what matters here.
    while (cores_.size() < total) {
        cores_.push_back(std::make_unique<TweenCore>());
        cores_.back()->slot = static_cast<uint32_t>(cores_.size() - 1);
        free_.push_back(cores_.back()->slot);
    }
    // A slot is in each list at most once, so with this room neither list allocates until the pool
    // itself grows.
    free_.reserve(cores_.size());
    order_.reserve(cores_.size());
}

// Hands out a cleared slot with a new serial and puts it at the end of the order list. The caller
// sets kind, accessors and duration.
TweenCore& TweenSystem::create(bool sequence) {
    // Killed slots are recycled before the pool grows, but not inside a pass, where the killed
    // tween's own callback may be running.
    if (free_.empty() && needsReap_ && busy_ == 0)
        reap();
    uint32_t slot;
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else {
        slot = static_cast<uint32_t>(cores_.size());
        // Each core has its own allocation, so references to cores held by a running pass stay
        // valid when a callback creates a tween and this vector grows.
        cores_.push_back(std::make_unique<TweenCore>());
        cores_.back()->slot = slot;
    }
    TweenCore& c = *cores_[slot];
    c.serial = ++nextSerial;
    if (sequence) {
        c.kind = Kind::Sequence;
        // A sequence's timeline runs evenly; the easing belongs to the tweens in it.
        c.ease = Ease::Linear;
        if (++liveSequences_ > sequenceCapacity_ && !warnedSequences_) {
            warnedSequences_ = true;
            Log::warning("Tweens: more than " + std::to_string(sequenceCapacity_) +
                         " sequences alive at once; growing (raise the capacity with setCapacity)");
        }
    } else if (++liveTweens_ > tweenCapacity_ && !warnedTweens_) {
        warnedTweens_ = true;
        Log::warning("Tweens: more than " + std::to_string(tweenCapacity_) +
                     " tweens alive at once; growing (raise the capacity with setCapacity)");
    }
    order_.push_back(slot);
    return c;
}

// Marks a tween as dead without freeing it and without calling its callbacks or setter. Children
// go with their sequence. A second call does nothing, which keeps the live counts right.
void TweenSystem::killCore(TweenCore& c) {
    if (c.serial == 0 || c.killed)
        return;
    c.killed = true;
    if (c.isSequence())
        --liveSequences_;
    else
        --liveTweens_;
    for (Entry& e : c.entries)
        if (e.child != tween_detail::kNoOwner)
            killCore(*cores_[e.child]);
    needsReap_ = true;
}

// Frees children first, since only their sequence's entries still lead to them once they have left
// the order list.
void TweenSystem::freeCore(TweenCore& c) {
    if (c.serial == 0)
        return;
    for (Entry& e : c.entries)
        if (e.child != tween_detail::kNoOwner)
            freeCore(*cores_[e.child]);
    // Also puts the slot up for reuse, so no reference to this core may be used as the same tween
    // afterwards.
    uint32_t slot = c.slot;
    clearCore(c);
    free_.push_back(slot);
}

// Compacts the order list in place, keeping its order, and frees killed top-level tweens. It must
// run only while busy_ is 0, because it destroys callbacks and shifts the indexes that the passes
// walk by.
void TweenSystem::reap() {
    needsReap_ = false;
    size_t w = 0;
    for (size_t i = 0; i < order_.size(); ++i) {
        TweenCore& c = *cores_[order_[i]];
        // A child whose sequence was freed earlier in this same loop.
        if (c.serial == 0)
            continue;
        if (c.killed && !c.nested) {
            freeCore(c);
            continue;
        }
        if (c.nested)
            continue; // its sequence plays it now
        order_[w++] = order_[i];
    }
    order_.resize(w);
}

// Lookup by slot alone, for following owner links; a handle must go through resolve(), which also
// compares the serial.
TweenCore* TweenSystem::slotCore(uint32_t slot) const {
    if (slot >= cores_.size())
        return nullptr;
    TweenCore* c = cores_[slot].get();
    return (c->serial != 0 && !c->killed) ? c : nullptr;
}

TweenCore* TweenSystem::resolve(TweenId id) const {
    if (id.serial == 0 || id.slot >= cores_.size())
        return nullptr;
    TweenCore* c = cores_[id.slot].get();
    return (c->serial == id.serial && !c->killed) ? c : nullptr;
}

// A tween that was not tied to an object is never gone by this test.
bool TweenSystem::targetGone(const TweenCore& c) const {
    return c.hasTarget && !c.targetHandle.alive();
}

int TweenSystem::activeCount() const {
    int n = 0;
    for (uint32_t s : order_) {
        const TweenCore& c = *cores_[s];
        if (c.serial != 0 && !c.killed && !c.nested)
            ++n;
    }
    return n;
}

// Paused and completed tweens are left out. A sequence counts as one, whatever it holds.
int TweenSystem::playingCount() const {
    int n = 0;
    for (uint32_t s : order_) {
        const TweenCore& c = *cores_[s];
        if (c.serial != 0 && !c.killed && !c.nested && !c.paused && !c.completed)
            ++n;
    }
    return n;
}

// ---------------------------------------------------------------- construction

bool TweenSystem::checkValue(bool ok, const char* what) {
    if (!ok)
        Log::warning(std::string("Tweens: ") + what +
                     " tween needs a getter and a setter; nothing is tweened");
    return ok;
}

namespace {
double validDuration(float duration) {
    // Written as a negated comparison so that NaN, which fails every comparison, is caught too.
    if (!(duration >= 0.0f)) {
        Log::warning("Tweens: a negative or invalid duration counts as 0");
        return 0.0;
    }
    return duration;
}

void tie(TweenCore& c, const Object* target) {
    // Pointer and handle are set together: the pointer says which object, the handle whether it
    // still exists. Null unties the tween.
    c.target = target;
    c.hasTarget = target != nullptr;
    c.targetHandle = target ? target->handle() : ObjectHandle{};
}
} // namespace

TweenId TweenSystem::makeFloat(std::function<float()> get, std::function<void(float)> set, float end,
                               float duration, const Object* target) {
    // Checked before create(), so a refused tween takes no slot; the caller gets a dead handle.
    if (!checkValue(get && set, "A value"))
        return {};
    TweenCore& c = create(false);
    c.kind = Kind::Float;
    c.getF = std::move(get);
    c.setF = std::move(set);
    c.f1 = end;
    c.duration = validDuration(duration);
    tie(c, target);
    return {c.slot, c.serial};
}

TweenId TweenSystem::makeVec3(std::function<glm::vec3()> get, std::function<void(const glm::vec3&)> set,
                              const glm::vec3& end, float duration, const Object* target) {
    if (!checkValue(get && set, "A vector"))
        return {};
    TweenCore& c = create(false);
    c.kind = Kind::Vec3;
    c.getV3 = std::move(get);
    c.setV3 = std::move(set);
    c.v1 = end;
    c.duration = validDuration(duration);
    tie(c, target);
    return {c.slot, c.serial};
}

TweenId TweenSystem::makeVec4(std::function<glm::vec4()> get, std::function<void(const glm::vec4&)> set,
                              const glm::vec4& end, float duration, const Object* target) {
    if (!checkValue(get && set, "A colour"))
        return {};
    TweenCore& c = create(false);
    c.kind = Kind::Vec4;
    c.getV4 = std::move(get);
    c.setV4 = std::move(set);
    c.c1 = end;
    c.duration = validDuration(duration);
    tie(c, target);
    return {c.slot, c.serial};
}

TweenId TweenSystem::makeQuat(std::function<glm::quat()> get, std::function<void(const glm::quat&)> set,
                              const glm::quat& end, float duration, const Object* target) {
    if (!checkValue(get && set, "A rotation"))
        return {};
    TweenCore& c = create(false);
    c.kind = Kind::Quat;
    c.getQ = std::move(get);
    c.setQ = std::move(set);
    // startup() compares its direction with the start rotation and show() slerps to it, which both
    // need unit length.
    c.q1 = glm::normalize(end);
    c.duration = validDuration(duration);
    tie(c, target);
    return {c.slot, c.serial};
}

TweenId TweenSystem::makeAlpha(std::function<glm::vec4()> get, std::function<void(const glm::vec4&)> set,
                               float endAlpha, float duration, const Object* target) {
    if (!checkValue(get && set, "A fade"))
        return {};
    TweenCore& c = create(false);
    c.kind = Kind::Alpha;
    c.getV4 = std::move(get);
    c.setV4 = std::move(set);
    c.f1 = endAlpha;
    c.duration = validDuration(duration);
    tie(c, target);
    return {c.slot, c.serial};
}

TweenId TweenSystem::makePath(std::function<glm::vec3()> get, std::function<void(const glm::vec3&)> set,
                              const std::vector<glm::vec3>& waypoints, float duration, PathType type,
                              int resolution, const Object* target) {
    if (!checkValue(get && set, "A path"))
        return {};
    TweenCore& c = create(false);
    c.kind = Kind::Path;
    c.getV3 = std::move(get);
    c.setV3 = std::move(set);
    // Holds only the given points for now; startup() puts the current position in front of them.
    c.waypoints.assign(waypoints.begin(), waypoints.end());
    c.pathType = type;
    c.resolution = std::max(1, resolution);
    c.ease = kDefaultEase;
    c.duration = validDuration(duration);
    tie(c, target);
    return {c.slot, c.serial};
}

TweenId TweenSystem::makeInterval(float duration) {
    TweenCore& c = create(false);
    // Has no accessors and shows nothing, but runs through moveTo() like any tween, so its
    // callbacks still fire.
    c.kind = Kind::Interval;
    c.ease = Ease::Linear;
    c.duration = validDuration(duration);
    return {c.slot, c.serial};
}

TweenId TweenSystem::makeSequence() {
    TweenCore& c = create(true);
    return {c.slot, c.serial};
}

// ---------------------------------------------------------------- sequences

double TweenSystem::loopDuration(const TweenCore& c) const {
    // A sequence's own duration is filled in at startup, so before that it is worked out from the
    // entries.
    return (c.isSequence() && !c.started) ? sequenceEnd(c) : c.duration;
}

double TweenSystem::fullDuration(const TweenCore& c) const {
    // The delay counts once, not per loop: delay 0.5, duration 2 and 3 loops give 6.5.
    return c.loops < 0 ? std::numeric_limits<double>::infinity() : c.delay + loopDuration(c) * c.loops;
}

// The latest of the appended intervals, the callbacks and the ends of the children, delays and
// loops included. Children are asked afresh, so one that was given more loops after it was added
// still counts in full until the sequence starts.
double TweenSystem::sequenceEnd(const TweenCore& seq) const {
    double end = seq.end;
    for (const Entry& e : seq.entries) {
        if (e.child == tween_detail::kNoOwner)
            end = std::max(end, e.time);
        else
            end = std::max(end, e.time + fullDuration(*cores_[e.child]));
    }
    return end;
}

void TweenSystem::addToSequence(TweenCore& seq, TweenCore& tween, double atTime) {
    if (!seq.isSequence()) {
        Log::warning("Tweens: only a sequence takes other tweens");
        return;
    }
    // A started sequence has its duration fixed and may be walking its entries. Refusing nested
    // ones also rules out cycles: once A is in B, B can no longer go into A.
    if (seq.started || seq.nested) {
        Log::warning(
            "Tweens: a sequence that has started or sits in another sequence cannot take more tweens");
        return;
    }
    if (&seq == &tween || tween.nested || tween.started) {
        Log::warning("Tweens: a tween goes into one sequence only, before it has started");
        return;
    }
    // An endless child would give the sequence an infinite length, and nothing could be appended
    // after it.
    if (tween.loops < 0) {
        Log::warning("Tweens: endless loops are not allowed inside a sequence; the tween plays once");
        tween.loops = 1;
    }
    tween.nested = true;
    tween.owner = seq.slot;
    // Nothing could resume it later, as play() ignores nested tweens.
    tween.paused = false;
    atTime = std::max(0.0, atTime);
    Entry e;
    e.time = atTime;
    e.child = tween.slot;
    // Finds the place after entries with the same time, so of two tweens on one value that start
    // together, the one added later is applied last and wins going forward.
    auto pos = std::upper_bound(seq.entries.begin(), seq.entries.end(), atTime,
                                [](double t, const Entry& x) { return t < x.time; });
    seq.entries.insert(pos, std::move(e));
    // Callbacks and intervals leave this alone, so join() after either still lines up with the
    // last tween.
    seq.lastInsert = atTime;
    seq.end = std::max(seq.end, atTime + fullDuration(tween));
    needsReap_ = true; // drops the tween from the top-level list
}

void TweenSystem::addCallback(TweenCore& seq, double atTime, std::function<void()> callback) {
    if (!seq.isSequence()) {
        Log::warning("Tweens: only a sequence takes callbacks");
        return;
    }
    if (seq.started || seq.nested) {
        Log::warning(
            "Tweens: a sequence that has started or sits in another sequence cannot take more callbacks");
        return;
    }
    atTime = std::max(0.0, atTime);
    Entry e;
    e.time = atTime;
    e.callback = std::move(callback);
    // Same ordering as for tweens: a callback added at the time of an existing entry runs after it
    // going forward.
    auto pos = std::upper_bound(seq.entries.begin(), seq.entries.end(), atTime,
                                [](double t, const Entry& x) { return t < x.time; });
    seq.entries.insert(pos, std::move(e));
    seq.end = std::max(seq.end, atTime);
}

// ---------------------------------------------------------------- playing

bool TweenSystem::startup(TweenCore& c) {
    switch (c.kind) {
    case Kind::Float:
        c.f0 = c.getF();
        break;
    case Kind::Vec3:
        c.v0 = c.getV3();
        break;
    case Kind::Vec4:
        c.c0 = c.getV4();
        break;
    case Kind::Alpha:
        c.f0 = c.getV4().a;
        break;
    case Kind::Quat:
        c.q0 = glm::normalize(c.getQ());
        // q and -q are the same rotation, but a negative dot product would send the slerp the long
        // way, so the end is negated.
        if (glm::dot(c.q0, c.q1) < 0)
            c.q1 = -c.q1; // the short way round
        break;
    case Kind::Path:
        // The path begins where the object is now, ahead of the first given point.
        c.waypoints.insert(c.waypoints.begin(), c.getV3());
        c.path.build(c.waypoints, c.resolution, c.pathType);
        break;
    case Kind::Interval:
        break;
    case Kind::Sequence:
        // From here on the length is fixed.
        c.duration = sequenceEnd(c);
        break;
    }
    // An endless tween has an infinite full duration, so with no length it would be advanced each
    // frame and never complete.
    if (c.loops < 0 && c.duration <= 0) {
        Log::warning("Tweens: endless loops of nothing (duration 0); the tween plays once");
        c.loops = 1;
    }
    c.started = true;
    c.fresh = true;
    return true;
}

// Applies the value for a play time (delay excluded). Nothing is kept from earlier frames, so
// jumps and backward moves work like normal steps.
void TweenSystem::show(TweenCore& c, double playTime) {
    int loop;
    double pos;
    split(c, playTime, loop, pos);
    const double tl = timelineAt(c, loop, pos);
    // A duration of 0 goes straight to the end value, and the division by zero is avoided.
    const float t = c.duration > 0 ? static_cast<float>(tl / c.duration) : 1.0f;
    const float e = easedProgress(c, t);
    switch (c.kind) {
    case Kind::Float:
        // Progress outside 0..1 is let through here, so an overshooting curve goes past the end
        // value.
        c.setF(c.f0 + (c.f1 - c.f0) * e);
        break;
    case Kind::Vec3:
        c.setV3(c.v0 + (c.v1 - c.v0) * e);
        break;
    case Kind::Vec4:
        c.setV4(c.c0 + (c.c1 - c.c0) * e);
        break;
    case Kind::Alpha: {
        // Reads the colour again so that changes made to red, green and blue meanwhile are kept.
        glm::vec4 colour = c.getV4();
        colour.a = c.f0 + (c.f1 - c.f0) * e;
        c.setV4(colour);
        break;
    }
    case Kind::Quat:
        // The ends are set exactly, and progress outside 0..1 stops at them: rotations do not
        // overshoot.
        c.setQ(e <= 0.0f ? c.q0 : e >= 1.0f ? c.q1 : glm::normalize(glm::slerp(c.q0, c.q1, e)));
        break;
    case Kind::Path:
        c.setV3(c.path.pointAt(e));
        break;
    case Kind::Interval:
    case Kind::Sequence:
        break;
    }
}

// Moves a tween to newTime (seconds from its start, delay included), forward or back, and fires
// the callbacks on the way if asked. Returns false when the tween was killed meanwhile; the caller
// must then leave it alone. Run it inside a BusyScope, so that its slot cannot be freed underneath
// it.
bool TweenSystem::moveTo(TweenCore& c, double newTime, bool callbacks) {
    const uint64_t serial = c.serial;
    if (newTime < 0)
        newTime = 0;
    if (!c.started) {
        // Still waiting: the time is recorded, but nothing is read or set.
        if (newTime < c.delay) {
            c.time = newTime;
            return true;
        }
        startup(c);
    }
    const double full = fullDuration(c);
    // Snapping to the exact end makes the last value exact and gives the completion test below a
    // clean comparison. Endless tweens have an infinite end and are not affected.
    if (newTime >= full - kTimeEpsilon)
        newTime = full;
    const double oldTime = c.time;
    // Stored before any callback runs, so a callback that asks for elapsed() sees the new time.
    c.time = newTime;
    const double a = std::max(0.0, oldTime - c.delay);
    const double b = std::max(0.0, newTime - c.delay);

    if (c.isSequence()) {
        if (!traverse(c, a, b, callbacks))
            return false;
    } else {
        show(c, b);
    }
    // The setter or a timeline callback may have killed it, so this is asked again after each call
    // into outside code.
    if (!tween_detail::alive(c, serial))
        return false;

    if (callbacks && c.callbacks) {
        if (c.onUpdate) {
            c.onUpdate();
            if (!tween_detail::alive(c, serial))
                return false;
        }
        if (b > a && c.onStepComplete) {
            // One call per loop end passed: with duration 1, a step from 0.9 to 3.2 makes three.
            // Moving back makes none.
            for (int k = completedLoopsAt(c, b) - completedLoopsAt(c, a); k > 0; --k) {
                c.onStepComplete();
                if (!tween_detail::alive(c, serial))
                    return false;
            }
        }
    }
    if (newTime >= full) {
        if (!c.completed) {
            // Set before the callback, so complete() called from within it does not fire
            // onComplete again, and restart() called from within it can clear the flag and keep
            // the tween alive.
            c.completed = true;
            if (callbacks && c.callbacks && c.onComplete) {
                c.onComplete();
                if (!tween_detail::alive(c, serial))
                    return false;
            }
        }
    } else {
        c.completed = false;
    }
    return tween_detail::alive(c, serial);
}

// Plays the sequence's timeline from play time a to play time b, loop by loop.
bool TweenSystem::traverse(TweenCore& c, double a, double b, bool callbacks) {
    const double d = c.duration;
    if (d <= 0) {
        // Only callbacks at 0 (or nothing): they fire once, when the sequence starts.
        bool first = c.fresh;
        c.fresh = false;
        return renderTimeline(c, 0, 0, callbacks && first, first);
    }
    int la, lb;
    double pa, pb;
    // A pass starts where the last one ended: that split is kept.
    if (a == c.splitTime && d == c.splitDuration && c.loops == c.splitLoops) {
        la = c.splitLoop;
        pa = c.splitPos;
    } else {
        split(c, a, la, pa);
    }
    split(c, b, lb, pb);
    c.splitTime = b;
    c.splitDuration = d;
    c.splitLoops = c.loops;
    c.splitLoop = lb;
    c.splitPos = pb;
    if (b >= a) {
        // From loop 0 to loop 5, the children jump to the start of loop 4, then loops 4 and 5 play
        // normally. Timeline callbacks in the skipped loops do not fire, which bounds the work of
        // one long frame.
        if (lb - la > 2) {
            // A frame longer than whole loops: jump (silently) to the loop before the last.
            int l = lb - 1;
            if (!renderTimeline(c, timelineAt(c, la, pa), timelineAt(c, l, 0), false, false))
                return false;
            la = l;
            pa = 0;
            // For restarting loops, callbacks at time 0 of the loop jumped to still have to fire.
            c.fresh = c.loopType == LoopType::Restart;
        }
        // Loop by loop, so that each turn or restart is reached exactly. With duration 2, a step
        // from 1.5 to 2.5 plays 1.5 to 2 and then 0 to 0.5 (or 2 to 1.5 in a yoyo).
        for (int l = la; l <= lb; ++l) {
            const double from = l == la ? pa : 0.0;
            const double to = l == lb ? pb : d;
            bool includeStart = false;
            if (l > la) {
                if (c.loopType == LoopType::Restart) {
                    // Back to the start of the timeline, without the callbacks on the way.
                    if (!renderTimeline(c, d, 0, false, false))
                        return false;
                    // Yoyo loops do not need this: a callback at a turning point fires on arrival
                    // and is excluded on leaving, so it fires once.
                    includeStart = true;
                }
            } else {
                includeStart = c.fresh && from == 0.0;
            }
            // Cleared even if the pass stops at 0, as when a frame ends exactly on a loop
            // boundary; the next pass must not fire the callbacks at 0 again.
            c.fresh = false;
            if (!renderTimeline(c, timelineAt(c, l, from), timelineAt(c, l, to), callbacks, includeStart))
                return false;
        }
    } else {
        // Going back happens on a restart, or for a nested sequence when the outer one plays
        // backwards or returns to its start.
        for (int l = la; l >= lb; --l) {
            const double from = l == la ? pa : d;
            const double to = l == lb ? pb : 0.0;
            if (l < la && c.loopType == LoopType::Restart) {
                // The earlier loop was left at its end.
                if (!renderTimeline(c, 0, d, false, false))
                    return false;
            }
            if (!renderTimeline(c, timelineAt(c, l, from), timelineAt(c, l, to), callbacks, false))
                return false;
        }
    }
    return true;
}

// Records where a child stands after a move. A child still in its delay has not read its start
// value, so it is not settled and is looked at again next pass.
void TweenSystem::settle(Entry& e, const TweenCore& child) const {
    if (child.serial != 0 && child.started) {
        e.settled = child.time;
        e.full = fullDuration(child);
    } else {
        e.settled = -1;
    }
}

// Moves every entry of the timeline from `from` to `to`. Going forward the
// entries go in start order, going back in reverse, so that of two tweens of
// the same value the one that comes later on the timeline wins forward and the
// earlier one wins backward. Callbacks fire when passed: forward those in
// (from, to] (and at `from` itself with includeStart), backward those in [to, from).
bool TweenSystem::renderTimeline(TweenCore& c, double from, double to, bool callbacks, bool includeStart) {
    const uint64_t serial = c.serial;
    // Count and references stay valid through callbacks: a started sequence takes no new entries,
    // and the open BusyScope keeps its slot from being cleared.
    const size_t n = c.entries.size();
    if (to >= from) {
        for (size_t i = 0; i < n; ++i) {
            Entry& e = c.entries[i];
            if (e.child == tween_detail::kNoOwner) {
                // The open start and closed end let neighbouring passes share a boundary: 0 to 0.5
                // and then 0.5 to 1 fire a callback at 0.5 once.
                bool passed = (e.time > from || (includeStart && e.time == from)) && e.time <= to;
                if (callbacks && passed && e.callback) {
                    e.callback();
                    if (!tween_detail::alive(c, serial))
                        return false;
                }
                continue;
            }
            if (to < e.time)
                continue; // not reached yet
            // A child at time 1 that lasts 0.5 is settled at 0.5; moving on from 2 to 2.1 clamps
            // to 0.5 again, so its slot is not read.
            if (e.settled >= 0 && std::clamp(to - e.time, 0.0, e.full) == e.settled)
                continue;
            TweenCore& child = *cores_[e.child];
            // Only this child is skipped; the rest of the sequence plays on.
            if (targetGone(child))
                continue;
            const double target = std::clamp(to - e.time, 0.0, fullDuration(child));
            // The started test matters at target 0: a child that has not started must still go
            // through moveTo() to read its start value.
            if (child.started && child.time == target)
                continue;
            moveTo(child, target, callbacks);
            // The child's own result is not needed, since a nested tween cannot be killed alone;
            // what counts is whether the sequence survived the callbacks.
            if (!tween_detail::alive(c, serial))
                return false;
            settle(e, child);
        }
    } else {
        for (size_t i = n; i-- > 0;) {
            Entry& e = c.entries[i];
            if (e.child == tween_detail::kNoOwner) {
                bool passed = e.time >= to && e.time < from;
                if (callbacks && passed && e.callback) {
                    e.callback();
                    if (!tween_detail::alive(c, serial))
                        return false;
                }
                continue;
            }
            if (from < e.time)
                continue; // still at its start
            if (e.settled >= 0 && std::clamp(to - e.time, 0.0, e.full) == e.settled)
                continue;
            TweenCore& child = *cores_[e.child];
            // A child that never started has changed nothing, so there is nothing to take back.
            if (!child.started || targetGone(child))
                continue;
            const double target = std::clamp(to - e.time, 0.0, fullDuration(child));
            if (child.time == target)
                continue;
            moveTo(child, target, callbacks);
            if (!tween_detail::alive(c, serial))
                return false;
            settle(e, child);
        }
    }
    return true;
}

void TweenSystem::frameUpdate(float deltaTime, float unscaledDeltaTime) {
    BusyScope busy(*this);
    const World* world = World::currentOrNull();
    const bool drawn = world && world->framesDrawn();
    // Taken before the loop: tweens created by callbacks are appended behind it and first advance
    // in the next frame. Indexes are used because the list may reallocate while growing.
    const size_t n = order_.size();
    for (size_t i = 0; i < n; ++i) {
        TweenCore& c = *cores_[order_[i]];
        if (c.serial == 0 || c.killed || c.nested)
            continue;
        // Checked before the pause test, so a paused tween is dropped too when its object is
        // destroyed.
        if (targetGone(c)) {
            killCore(c);
            continue;
        }
        if (c.paused || c.completed || (c.drawnOnly && !drawn))
            continue;
        const double step = c.unscaled ? unscaledDeltaTime : deltaTime;
        // With the time scale at 0 a running tween rests, but a new one still gets one pass, which
        // reads its start value if it has no delay.
        if (step <= 0 && c.started)
            continue;
        const uint64_t serial = c.serial;
        // completed is read after the callbacks: a tween restarted by its own onComplete has it
        // cleared and is kept.
        if (moveTo(c, c.time + step, true) && tween_detail::alive(c, serial) && c.completed && c.autoKill)
            killCore(c);
    }
}

// Kills all top-level tweens except those tied to an object that outlives the scene. No completion
// callbacks run. A sequence is judged by its own target, not by those of its children.
void TweenSystem::sceneUnloading() {
    BusyScope busy(*this);
    for (uint32_t s : order_) {
        TweenCore& c = *cores_[s];
        if (c.serial == 0 || c.killed || c.nested)
            continue;
        bool survives = false;
        // The handle is asked before the pointer is used, as the casts below read the object
        // itself.
        if (c.hasTarget && !targetGone(c)) {
            if (auto* g = dynamic_cast<const GameObject*>(c.target))
                survives = g->survivesSceneLoads();
            else if (auto* comp = dynamic_cast<const Component*>(c.target))
                survives = comp->gameObject().survivesSceneLoads();
        }
        if (!survives)
            killCore(c);
    }
}

// ---------------------------------------------------------------- control

void TweenSystem::complete(TweenCore& c) {
    // An endless tween has no end to jump to, and a nested one is moved by its sequence.
    if (c.nested || c.loops < 0)
        return;
    if (targetGone(c)) {
        killCore(c);
        return;
    }
    BusyScope busy(*this);
    const uint64_t serial = c.serial;
    // The full duration includes the delay, so a tween still waiting starts up here and lands on
    // its end in one step. Paused tweens complete as well.
    if (moveTo(c, fullDuration(c), true) && tween_detail::alive(c, serial) && c.completed && c.autoKill)
        killCore(c);
}

void TweenSystem::kill(TweenCore& c, bool complete) {
    if (c.nested)
        return;
    const uint64_t serial = c.serial;
    if (complete)
        this->complete(c);
    // complete() may have killed the tween and, on closing its scope, freed the slot; the serial
    // kept above tells. Endless tweens and those with autoKill off are still alive here and are
    // killed now.
    if (tween_detail::alive(c, serial))
        killCore(c);
}

void TweenSystem::restart(TweenCore& c) {
    if (c.nested)
        return;
    if (targetGone(c)) {
        killCore(c);
        return;
    }
    BusyScope busy(*this);
    const uint64_t serial = c.serial;
    // Moves back to the start value without callbacks. A tween that has not started has set
    // nothing yet, so only its fields are reset.
    if (c.started && !moveTo(c, 0, false))
        return;
    if (!tween_detail::alive(c, serial))
        return;
    c.time = 0;
    c.completed = false;
    c.paused = false;
    // Set after the move, which may itself clear it; callbacks at time 0 of a sequence then fire
    // again.
    c.fresh = true;
}

int TweenSystem::killAll(bool complete) {
    BusyScope busy(*this);
    int count = 0;
    // The count is fixed first, so tweens created by completion callbacks are not killed along
    // with the old ones.
    for (size_t i = 0, n = order_.size(); i < n; ++i) {
        TweenCore& c = *cores_[order_[i]];
        if (c.serial == 0 || c.killed || c.nested)
            continue;
        const uint64_t serial = c.serial;
        if (complete)
            this->complete(c);
        if (c.serial == serial) {
            killCore(c); // harmless when complete() already killed it
            ++count;
        }
    }
    return count;
}

// Matches top-level tweens by the object they are tied to. A tween inside a sequence is not
// touched, even when its own target matches.
int TweenSystem::killTweensOf(const Object* target, bool complete) {
    if (!target)
        return 0;
    BusyScope busy(*this);
    int count = 0;
    for (size_t i = 0, n = order_.size(); i < n; ++i) {
        TweenCore& c = *cores_[order_[i]];
        if (c.serial == 0 || c.killed || c.nested || c.target != target)
            continue;
        const uint64_t serial = c.serial;
        if (complete)
            this->complete(c);
        // The open scope keeps the slot from being reused, so tweens that complete() already
        // killed are counted as well.
        if (c.serial == serial) {
            killCore(c);
            ++count;
        }
    }
    return count;
}

// ---------------------------------------------------------------- handles

namespace tween_detail {

namespace {
TweenCore* core(TweenId id) {
    // Uses find(), not get(): a call on a dead handle must not create a system.
    TweenSystem* s = TweenSystem::find();
    return s ? s->resolve(id) : nullptr;
}

// Sets one of the tween's callbacks and keeps its flag of having any.
void setCallback(TweenId id, std::function<void()> TweenCore::*which, std::function<void()> callback) {
    if (TweenCore* c = core(id)) {
        // An empty function removes the callback. The flag is then worked out from all three, so
        // the other two keep firing.
        c->*which = std::move(callback);
        c->callbacks = c->onComplete || c->onStepComplete || c->onUpdate;
    }
}
} // namespace

bool isActive(TweenId id) {
    return core(id) != nullptr;
}

bool isPlaying(TweenId id) {
    const TweenCore* c = core(id);
    if (!c)
        return false;
    // A tween inside a sequence plays while its outermost sequence does.
    TweenSystem* s = TweenSystem::find();
    // Nested sequences are climbed until the top-level one, since pausing and completion are
    // decided there.
    while (c && c->nested)
        c = s->slotCore(c->owner);
    return c && !c->paused && !c->completed;
}

bool isComplete(TweenId id) {
    TweenCore* c = core(id);
    return c && c->completed;
}

bool isNested(TweenId id) {
    TweenCore* c = core(id);
    return c && c->nested;
}

float elapsed(TweenId id) {
    TweenCore* c = core(id);
    return c ? static_cast<float>(std::max(0.0, c->time - c->delay)) : 0.0f;
}

float duration(TweenId id, bool includeLoops) {
    TweenCore* c = core(id);
    if (!c)
        return 0.0f;
    // For a sequence that has not started this is its length so far, and it grows as entries are
    // added.
    double d = TweenSystem::find()->loopDuration(*c);
    if (!includeLoops)
        return static_cast<float>(d);
    return c->loops < 0 ? -1.0f : static_cast<float>(d * c->loops);
}

int completedLoops(TweenId id) {
    TweenCore* c = core(id);
    return c ? completedLoopsAt(*c, std::max(0.0, c->time - c->delay)) : 0;
}

void kill(TweenId id, bool complete) {
    if (TweenCore* c = core(id))
        TweenSystem::find()->kill(*c, complete);
}

void complete(TweenId id) {
    if (TweenCore* c = core(id))
        TweenSystem::find()->complete(*c);
}

void pause(TweenId id) {
    if (TweenCore* c = core(id); c && !c->nested)
        c->paused = true;
}

void play(TweenId id) {
    if (TweenCore* c = core(id); c && !c->nested)
        c->paused = false;
}

void restart(TweenId id) {
    if (TweenCore* c = core(id))
        TweenSystem::find()->restart(*c);
}

void setEase(TweenId id, Ease ease) {
    // Sequences are left out: their timeline is walked without any easing.
    if (TweenCore* c = core(id); c && !c->isSequence()) {
        c->ease = ease;
        c->useCurve = false;
    }
}

void setEase(TweenId id, const AnimationCurve& curve) {
    if (TweenCore* c = core(id); c && !c->isSequence()) {
        c->curve = curve;
        c->useCurve = true;
    }
}

void setDelay(TweenId id, float seconds) {
    // Fixed once started, because the time already played is measured from the end of the delay.
    // Negative values and NaN count as 0.
    if (TweenCore* c = core(id); c && !c->started)
        c->delay = std::max(0.0f, seconds);
}

void setLoops(TweenId id, int loops, LoopType type) {
    TweenCore* c = core(id);
    if (!c)
        return;
    if (loops < 0 && c->nested) {
        Log::warning("Tweens: endless loops are not allowed inside a sequence; the tween plays once");
        loops = 1;
    }
    // Any negative count becomes -1 and 0 becomes 1.
    c->loops = loops < 0 ? -1 : std::max(1, loops);
    c->loopType = type;
    // Its full duration changed: its sequence reads it again at the next pass.
    if (c->nested && c->owner != tween_detail::kNoOwner)
        if (TweenCore* seq = TweenSystem::find()->slotCore(c->owner))
            for (tween_detail::Entry& e : seq->entries)
                e.settled = -1;
}

void setUnscaledTime(TweenId id, bool unscaled) {
    // Read only in the frame pass for top-level tweens; a nested tween follows the clock of its
    // sequence.
    if (TweenCore* c = core(id))
        c->unscaled = unscaled;
}

void setDrawnOnly(TweenId id, bool drawnOnly) {
    if (TweenCore* c = core(id))
        c->drawnOnly = drawnOnly;
}

void setTarget(TweenId id, const Object* target) {
    if (TweenCore* c = core(id))
        tie(*c, target);
}

void setAutoKill(TweenId id, bool autoKill) {
    // Matters for top-level tweens; a nested one stays in place at its end so that the sequence
    // can play it again.
    if (TweenCore* c = core(id))
        c->autoKill = autoKill;
}

void onComplete(TweenId id, std::function<void()> callback) {
    setCallback(id, &TweenCore::onComplete, std::move(callback));
}

void onStepComplete(TweenId id, std::function<void()> callback) {
    setCallback(id, &TweenCore::onStepComplete, std::move(callback));
}

void onUpdate(TweenId id, std::function<void()> callback) {
    setCallback(id, &TweenCore::onUpdate, std::move(callback));
}

void append(TweenId sequence, TweenId tween) {
    TweenCore* s = core(sequence);
    TweenCore* t = core(tween);
    if (!s || !t)
        return;
    // The end is worked out at this moment: after a tween of 1 second with a delay of 0.5, the
    // next one starts at 1.5.
    TweenSystem::find()->addToSequence(*s, *t, TweenSystem::find()->sequenceEnd(*s));
}

void join(TweenId sequence, TweenId tween) {
    TweenCore* s = core(sequence);
    TweenCore* t = core(tween);
    if (!s || !t)
        return;
    // In a sequence without tweens this is 0.
    TweenSystem::find()->addToSequence(*s, *t, s->lastInsert);
}

void insert(TweenId sequence, float atTime, TweenId tween) {
    TweenCore* s = core(sequence);
    TweenCore* t = core(tween);
    if (!s || !t)
        return;
    TweenSystem::find()->addToSequence(*s, *t, atTime);
}

void appendInterval(TweenId sequence, float seconds) {
    TweenCore* s = core(sequence);
    if (!s || !s->isSequence() || s->started)
        return;
    // Adds no entry, just moves the end: with the end at 1, an interval of 0.5 makes the next
    // append start at 1.5.
    s->end = TweenSystem::find()->sequenceEnd(*s) + std::max(0.0f, seconds);
}

void appendCallback(TweenId sequence, std::function<void()> callback) {
    TweenCore* s = core(sequence);
    if (!s)
        return;
    // Placed at the current end. If nothing longer is added later, it fires in the pass that
    // finishes the loop, before the sequence's own onComplete.
    TweenSystem::find()->addCallback(*s, TweenSystem::find()->sequenceEnd(*s), std::move(callback));
}

void insertCallback(TweenId sequence, float atTime, std::function<void()> callback) {
    TweenCore* s = core(sequence);
    if (!s)
        return;
    TweenSystem::find()->addCallback(*s, atTime, std::move(callback));
}

} // namespace tween_detail

} // namespace engine
