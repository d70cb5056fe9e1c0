/*
 * Tests single tweens from creation to their end: reading the start, easing, loops, delays,
 * pausing, completing and killing, also from inside callbacks. Probes count reads and writes, so a
 * test can tell a tween that stopped from one that writes the same value again. The tween
 * functions are not handed a world; they work on the one the fixture has made, and a value moves
 * when frames run or when a call such as complete() or restart() moves it. A Tween is only a
 * handle: dropping it does not stop the tween.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/World.h"
#include "platform/services/Log.h"
#include "platform/tween/Tweens.h"

using namespace engine;

namespace {

constexpr double kFrame = 0.1; // ten frames a second keep the arithmetic readable

// A float that counts how often a tween reads and writes it.
struct Probe {
    float value = 0;
    int gets = 0;
    int sets = 0;
    // The returned functions keep a pointer to this probe, so it must neither move nor die while a
    // tween using it can still run.
    std::function<float()> getter() {
        return [this] {
            ++gets;
            return value;
        };
    }
    std::function<void(float)> setter() {
        return [this](float v) {
            ++sets;
            value = v;
        };
    }
};

// The test framework builds a new fixture for each test, so no tween is carried over from one test
// to the next.
class TweenTest : public ::testing::Test {
protected:
    void frames(int n) { world.runFrames(n, kFrame); }
    World world;
};

TEST_F(TweenTest, ValueTweenReachesItsEndOverItsDurationAndCompletesOnce) {
    Probe p;
    int completions = 0;
    Tween t = tweens::to(p.getter(), p.setter(), 10.0f, 1.0f).setEase(Ease::Linear).onComplete([&] {
        ++completions;
    });
    EXPECT_TRUE(t.isActive());
    EXPECT_TRUE(t.isPlaying());
    EXPECT_EQ(p.gets, 0) << "the start value is read when the tween first advances";
    frames(5);
    EXPECT_NEAR(p.value, 5.0f, 1e-4f);
    frames(4);
    EXPECT_NEAR(p.value, 9.0f, 1e-4f);
    EXPECT_EQ(completions, 0);
    frames(1);
    EXPECT_FLOAT_EQ(p.value, 10.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(t.isActive());
    // Taken after the end, to show that further frames add no write even of the same value.
    const int sets = p.sets;
    frames(5);
    EXPECT_EQ(p.sets, sets) << "an ended tween writes nothing more";
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(p.gets, 1);
}

TEST_F(TweenTest, StartValueIsTheValueWhenTheTweenFirstAdvances) {
    Probe p;
    tweens::to(p.getter(), p.setter(), 10.0f, 1.0f).setEase(Ease::Linear);
    p.value = 4.0f; // set after the tween was made, in the same frame
    // The start is 4, not the 0 at creation: halfway is 4 + 0.5 * (10 - 4) = 7.
    frames(5);
    EXPECT_NEAR(p.value, 7.0f, 1e-4f);
}

TEST_F(TweenTest, CompleteJumpsToTheEndAndFiresCompletionOnce) {
    Probe p;
    int completions = 0;
    Tween t = tweens::to(p.getter(), p.setter(), 8.0f, 2.0f).onComplete([&] { ++completions; });
    frames(3);
    t.complete();
    EXPECT_FLOAT_EQ(p.value, 8.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(t.isActive());
    const int sets = p.sets;
    // The handle is dead after the first complete(), so neither call may fire the callback or
    // write again.
    t.complete();
    t.kill(true);
    frames(3);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(p.sets, sets);

    // Completing before the first frame still starts from the current value.
    Probe q;
    q.value = 3.0f;
    // The handle is a temporary. Completing at once still reads the start value, once, before
    // writing the end.
    tweens::to(q.getter(), q.setter(), -1.0f, 1.0f).complete();
    EXPECT_FLOAT_EQ(q.value, -1.0f);
    EXPECT_EQ(q.gets, 1);
}

TEST_F(TweenTest, KillStopsWithoutCompletingOrWritingAgain) {
    Probe p;
    int completions = 0;
    Tween t = tweens::to(p.getter(), p.setter(), 10.0f, 1.0f).setEase(Ease::Linear).onComplete([&] {
        ++completions;
    });
    frames(3);
    const float at = p.value;
    // Compared after 20 more frames, twice the tween's duration, so a tween that was only held
    // back would have written.
    const int sets = p.sets;
    t.kill();
    EXPECT_FALSE(t.isActive());
    frames(20);
    EXPECT_EQ(p.sets, sets);
    EXPECT_FLOAT_EQ(p.value, at);
    EXPECT_EQ(completions, 0);

    Probe q;
    // Shares the counter with the killed tween above. A final count of 1 means that only this one
    // completed.
    tweens::to(q.getter(), q.setter(), 2.0f, 1.0f).onComplete([&] { ++completions; }).kill(true);
    EXPECT_FLOAT_EQ(q.value, 2.0f) << "kill(true) completes first";
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, TweenOfADestroyedTargetIsDroppedWithoutTouchingIt) {
    GameObject* holder = world.createObject("holder");
    Probe p;
    int completions = 0;
    Tween t = tweens::to(p.getter(), p.setter(), 10.0f, 1.0f, holder).onComplete([&] { ++completions; });
    frames(2);
    destroy(holder);
    // The tween may still write during this frame, so the count is taken after it.
    frames(1); // the object lives to the end of this frame
    const int sets = p.sets;
    frames(20);
    EXPECT_EQ(p.sets, sets);
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(t.isActive());
    t.complete(); // a dead handle does nothing
    EXPECT_EQ(p.sets, sets);

    // Transform tweens are tied to their object without being told.
    GameObject* mover = world.createObject("mover");
    Tween m = tweens::move(mover->transform(), glm::vec3(5, 0, 0), 1.0f);
    // Move tweens take their target from the transform, so this one goes with the object although
    // no target was named.
    destroy(mover);
    frames(2);
    EXPECT_FALSE(m.isActive());

    // A tween tied to an object destroyed before it started never reads it either.
    GameObject* late = world.createObject("late");
    Probe q;
    // The delay would end at frame 5, long after the object is gone. Ten frames pass that moment
    // and must leave the probe unread.
    tweens::to(q.getter(), q.setter(), 1.0f, 1.0f).setTarget(late).setDelay(0.5f);
    destroy(late);
    frames(10);
    EXPECT_EQ(q.gets + q.sets, 0);
}

TEST_F(TweenTest, PauseHoldsTheTweenAndPlayGoesOn) {
    Probe p;
    Tween t = tweens::to(p.getter(), p.setter(), 10.0f, 1.0f).setEase(Ease::Linear);
    frames(4);
    t.pause();
    EXPECT_TRUE(t.isActive());
    EXPECT_FALSE(t.isPlaying());
    const float held = p.value;
    // The 10 paused frames equal the whole duration, yet only the 4 before and the 6 after them
    // count.
    frames(10);
    EXPECT_FLOAT_EQ(p.value, held);
    t.play();
    EXPECT_TRUE(t.isPlaying());
    frames(5);
    EXPECT_NEAR(p.value, 9.0f, 1e-4f);
    frames(1);
    EXPECT_FALSE(t.isActive());
    EXPECT_FLOAT_EQ(p.value, 10.0f);
}

TEST_F(TweenTest, DelayWaitsBeforeReadingTheStart) {
    Probe p;
    tweens::to(p.getter(), p.setter(), 10.0f, 1.0f).setEase(Ease::Linear).setDelay(0.5f);
    frames(4);
    // At 0.4 s the 0.5 s delay still runs, so the value set next becomes the start.
    EXPECT_EQ(p.gets + p.sets, 0);
    p.value = 2.0f;
    // One frame ends the delay and five play half the tween: 2 + 0.5 * (10 - 2) = 6.
    frames(1 + 5);
    EXPECT_NEAR(p.value, 6.0f, 1e-4f);
}

TEST_F(TweenTest, UnscaledTweenPlaysWhileGameTimeStands) {
    Probe scaled, unscaled;
    tweens::to(scaled.getter(), scaled.setter(), 1.0f, 1.0f);
    tweens::to(unscaled.getter(), unscaled.setter(), 1.0f, 1.0f).setUnscaledTime();
    // Only scaled time stops. The frames still run, so the scaled tween starts and writes its
    // start value once without moving on.
    world.time().setTimeScale(0);
    frames(10);
    EXPECT_FLOAT_EQ(unscaled.value, 1.0f);
    EXPECT_EQ(scaled.sets, 1) << "shown once at its start, then held";
    EXPECT_FLOAT_EQ(scaled.value, 0.0f);
    // At double speed 5 frames of 0.1 s count as the full second.
    world.time().setTimeScale(2);
    frames(5);
    EXPECT_FLOAT_EQ(scaled.value, 1.0f);
}

TEST_F(TweenTest, DefaultEaseIsTheSmoothEaseOut) {
    Probe eased, linear;
    tweens::to(eased.getter(), eased.setter(), 1.0f, 1.0f);
    tweens::to(linear.getter(), linear.setter(), 1.0f, 1.0f).setEase(Ease::Linear);
    frames(5);
    EXPECT_NEAR(eased.value, easeValue(kDefaultEase, 0.5f), 1e-4f);
    EXPECT_GT(eased.value, linear.value);
}

TEST_F(TweenTest, CurveEaseFollowsTheCurveOverItsKeyTimes) {
    Probe p;
    // Keys from 2 to 4 s: the curve is read over its own time span.
    AnimationCurve curve({{2.0f, 0.0f, 0.0f, 0.0f}, {3.0f, 2.0f, 0.0f, 0.0f}, {4.0f, 1.0f, 0.0f, 0.0f}});
    tweens::to(p.getter(), p.setter(), 10.0f, 1.0f).setEase(curve);
    // Progress 0.5 reads the curve at 3, where it is 2, so the value is 2 * 10 = 20. The last key
    // is 1 and brings it back to 10.
    frames(5);
    EXPECT_NEAR(p.value, 20.0f, 1e-3f) << "the curve may overshoot the end value";
    frames(5);
    EXPECT_FLOAT_EQ(p.value, 10.0f);
}

TEST_F(TweenTest, RestartLoopsRepeatAndYoyoLoopsComeBack) {
    struct Case {
        LoopType type;
        int loops;
        float endValue;
    };
    // Restart ends at the end value. Yoyo ends at the start after an even number of loops and at
    // the end after an odd one.
    const Case cases[] = {{LoopType::Restart, 3, 1.0f}, {LoopType::Yoyo, 2, 0.0f}, {LoopType::Yoyo, 3, 1.0f}};
    for (const Case& c : cases) {
        Probe p;
        int steps = 0, completions = 0;
        Tween t = tweens::to(p.getter(), p.setter(), 1.0f, 1.0f)
                      .setEase(Ease::Linear)
                      .setLoops(c.loops, c.type)
                      .onStepComplete([&] { ++steps; })
                      .onComplete([&] { ++completions; });
        frames(15);
        EXPECT_NEAR(p.value, 0.5f, 1e-4f) << "halfway through the second loop, either way";
        EXPECT_EQ(t.completedLoops(), 1);
        // The rest of the loops after the 15 frames already run: 15 more for three loops, 5 more
        // for two.
        frames(10 * c.loops - 15);
        EXPECT_FLOAT_EQ(p.value, c.endValue) << c.loops << " loops";
        EXPECT_EQ(steps, c.loops);
        EXPECT_EQ(completions, 1);
        EXPECT_FALSE(t.isActive());
    }

    Probe endless;
    Tween e = tweens::to(endless.getter(), endless.setter(), 1.0f, 1.0f).setLoops(-1, LoopType::Yoyo);
    frames(100);
    e.complete();
    EXPECT_TRUE(e.isPlaying()) << "complete does nothing to endless loops";
    // With true the loops are included, and -1 stands for a length that never ends.
    EXPECT_EQ(e.duration(true), -1.0f);
}

TEST_F(TweenTest, RestartGoesBackToTheStartAndPlaysAgain) {
    Probe p;
    p.value = 1.0f;
    int completions = 0;
    Tween t = tweens::to(p.getter(), p.setter(), 3.0f, 1.0f)
                  .setEase(Ease::Linear)
                  .setAutoKill(false)
                  .onComplete([&] { ++completions; });
    frames(10);
    EXPECT_TRUE(t.isActive()) << "autoKill off keeps the tween at its end";
    EXPECT_TRUE(t.isComplete());
    EXPECT_FALSE(t.isPlaying());
    t.restart();
    // Checked before any frame runs: restart() itself writes the start value back.
    EXPECT_FLOAT_EQ(p.value, 1.0f);
    EXPECT_TRUE(t.isPlaying());
    frames(5);
    EXPECT_NEAR(p.value, 2.0f, 1e-4f);
    frames(5);
    // The completion callback fires again for the second run.
    EXPECT_EQ(completions, 2);
    t.kill();
    EXPECT_FALSE(t.isActive());
}

TEST_F(TweenTest, DeadHandlesAreHarmless) {
    // Default handles refer to no tween. The setters still return a handle, so a whole chain on
    // one runs through without effect.
    Tween none;
    Sequence noSequence;
    none.kill();
    none.complete();
    none.pause();
    none.play();
    none.restart();
    none.setEase(Ease::InQuad).setDelay(1).setLoops(3).onComplete([] {});
    noSequence.append(none).appendInterval(1).appendCallback([] {});
    EXPECT_FALSE(none.isActive());
    EXPECT_FALSE(none.isPlaying());
    EXPECT_EQ(none.duration(), 0.0f);
    EXPECT_FALSE(noSequence.isActive());

    // A handle from a world that is gone finds nothing in the next world.
    Tween old;
    {
        World other;
        Probe p;
        // The handle is kept outside the block and so outlives both its world and the probe. It
        // must not reach either of them afterwards.
        old = tweens::to(p.getter(), p.setter(), 1.0f, 1.0f);
        EXPECT_TRUE(old.isActive());
    }
    EXPECT_FALSE(old.isActive());
    old.complete();
}

TEST_F(TweenTest, KillAllFromInsideACompletionCallback) {
    Probe a, b, c, fresh;
    int completions = 0;
    Tween made;
    // This tween is made first and is the first to end, at frame 5, while the other two are only
    // halfway.
    Tween ta = tweens::to(a.getter(), a.setter(), 1.0f, 0.5f).onComplete([&] {
        ++completions;
        EXPECT_EQ(tweens::killAll(), 3) << "the completing tween counts too";
        // Made while the pass that killed the others is still running. The kill covers only what
        // existed when it was called.
        made = tweens::to(fresh.getter(), fresh.setter(), 1.0f, 0.5f);
    });
    Tween tb = tweens::to(b.getter(), b.setter(), 1.0f, 1.0f).onComplete([&] { ++completions; });
    Tween tc = tweens::to(c.getter(), c.setter(), 1.0f, 1.0f).onComplete([&] { ++completions; });
    frames(5);
    // Taken after the frame of the kill. Any later write would come from a tween that should be
    // gone.
    const int setsB = b.sets, setsC = c.sets;
    EXPECT_EQ(completions, 1);
    EXPECT_FLOAT_EQ(a.value, 1.0f);
    EXPECT_FALSE(ta.isActive());
    EXPECT_FALSE(tb.isActive());
    EXPECT_FALSE(tc.isActive());
    EXPECT_TRUE(made.isActive()) << "a tween made after the kill-all lives on";
    // Twice the new tween's length, and enough for b and c to have completed had they lived.
    frames(10);
    EXPECT_EQ(b.sets, setsB);
    EXPECT_EQ(c.sets, setsC) << "killed later in the same pass, before its turn";
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(made.isActive()) << "it played to its end";
}

TEST_F(TweenTest, CallbacksMayKillCompleteOrRemakeTweens) {
    Probe a, b;
    Tween tb = tweens::to(b.getter(), b.setter(), 5.0f, 1.0f);
    Tween ta;
    int updates = 0;
    // The handle is declared first and assigned here, so the callback can refer to the tween it
    // belongs to.
    ta = tweens::to(a.getter(), a.setter(), 1.0f, 1.0f).onUpdate([&] {
        ++updates;
        if (updates == 2) {
            ta.kill(); // itself, from its own update
            tb.complete();
        }
    });
    // The count stops at 2 because the kill takes effect at once. By itself b would need 10 frames
    // to reach 5, so its value comes from complete().
    frames(5);
    EXPECT_EQ(updates, 2);
    EXPECT_FALSE(ta.isActive());
    EXPECT_FLOAT_EQ(b.value, 5.0f);

    // The speed pattern: complete the running tween, then start the next from where it ended.
    Probe speed;
    speed.value = 1.0f;
    Tween running = tweens::to(speed.getter(), speed.setter(), 4.0f, 0.25f);
    // The first round completes the run to 4 and starts one to 2. The second completes that at 2
    // and starts one to 6, which has not advanced yet.
    for (float target : {2.0f, 6.0f}) {
        running.complete();
        running = tweens::to(speed.getter(), speed.setter(), target, 0.25f);
    }
    EXPECT_FLOAT_EQ(speed.value, 2.0f) << "each write completes the previous tween first";
    // 0.3 s covers the 0.25 s of the last tween.
    frames(3);
    EXPECT_FLOAT_EQ(speed.value, 6.0f);
}

TEST_F(TweenTest, GoingPastTheCapacityWarnsOnceAndGrows) {
    LogCapture log;
    // Room for 2 tweens and 1 sequence. The third tween and the second sequence go past it, while
    // the fourth tween must not warn again.
    tweens::setCapacity(2, 1);
    // Sized at once, since growing the vector later would move the probes away from the pointers
    // their tweens hold.
    std::vector<Probe> probes(4);
    for (Probe& p : probes)
        tweens::to(p.getter(), p.setter(), 1.0f, 0.5f);
    tweens::sequence();
    tweens::sequence();
    EXPECT_EQ(log.count(LogLevel::Warning), 2u) << "one for the tweens, one for the sequences";
    // Empty sequences count as active too: 4 tweens + 2 sequences.
    EXPECT_EQ(tweens::activeCount(), 6);
    frames(5);
    for (const Probe& p : probes)
        EXPECT_FLOAT_EQ(p.value, 1.0f);
}

TEST_F(TweenTest, SteadyPlayReusesSlots) {
    TweenSystem& system = TweenSystem::get();
    Probe p;
    // Warm-up: lets the store grow to what 50 tweens at a time need. Each batch ends within its 3
    // frames, as a tween lasts 0.2 s.
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 50; ++i)
            tweens::to(p.getter(), p.setter(), 1.0f, 0.2f);
        frames(3);
    }
    const size_t slots = system.slotCount();
    for (int round = 0; round < 20; ++round) {
        for (int i = 0; i < 50; ++i)
            tweens::to(p.getter(), p.setter(), 1.0f, 0.2f);
        frames(3);
    }
    // A thousand more tweens went through without one new slot, so the slots of ended tweens were
    // taken again.
    EXPECT_EQ(system.slotCount(), slots);
    EXPECT_EQ(tweens::activeCount(), 0);
}

TEST_F(TweenTest, SceneLoadEndsTheSceneTweensOnly) {
    world.registerScene("a", "scenes/a", nullptr);
    world.registerScene("b", "scenes/b", nullptr);
    world.loadSceneNow("a");
    GameObject* keeper = world.createObject("keeper");
    // Keeps this object, and so the tween tied to it, alive across the scene change.
    dontDestroyOnLoad(keeper);
    GameObject* local = world.createObject("local");
    Probe free, kept;
    Tween loose = tweens::to(free.getter(), free.setter(), 1.0f, 1.0f);
    Tween onLocal = tweens::scale(local->transform(), 2.0f, 1.0f);
    Tween onKeeper = tweens::to(kept.getter(), kept.setter(), 1.0f, 1.0f, keeper);
    frames(2);
    // The load takes place while the next frame runs, unlike loadSceneNow() above, so one frame is
    // needed before the checks.
    world.loadScene("b");
    frames(1);
    // A tween without a target counts as part of the scene and ends with it.
    EXPECT_FALSE(loose.isActive());
    EXPECT_FALSE(onLocal.isActive());
    EXPECT_TRUE(onKeeper.isActive());
    frames(10);
    EXPECT_FLOAT_EQ(kept.value, 1.0f);
}

TEST_F(TweenTest, TransformAndColourTweensReachTheirEnds) {
    GameObject* parent = world.createObject("parent");
    parent->transform().setPosition(glm::vec3(10, 0, 0));
    GameObject* g = world.createObject("g", parent);
    glm::vec4 colour(1, 0, 0, 1);
    float alpha = 1, fillAmount = 0;
    auto getColour = [&] { return colour; };
    auto setColour = [&](const glm::vec4& c) { colour = c; };

    // A target in world space: under a parent at x = 10 the local x must end at -9. The local move
    // below ends at local (1, 2, 3), which is x = 11 in the world.
    tweens::move(g->transform(), glm::vec3(1, 2, 3), 0.5f);
    GameObject* h = world.createObject("h", parent);
    tweens::localMove(h->transform(), glm::vec3(1, 2, 3), 0.5f);
    tweens::scale(g->transform(), 3.0f, 0.5f);
    const glm::quat turned = rotations::euler(glm::vec3(0, 90, 0));
    tweens::rotate(h->transform(), turned, 0.5f);
    tweens::color(getColour, setColour, glm::vec4(0, 1, 0, 1), 0.5f);
    // Both tweens write the same colour and end in the same frame. The red, green and blue come
    // from the first and the alpha from this one, although the first one's own end has alpha 1.
    tweens::fade(getColour, setColour, 0.25f, 0.5f); // alpha only, beside the colour tween
    tweens::fade([&] { return alpha; }, [&](float a) { alpha = a; }, 0.0f, 0.5f);
    tweens::fill([&] { return fillAmount; }, [&](float f) { fillAmount = f; }, 1.5f, 0.5f);
    frames(5);

    const float e = 1e-5f;
    EXPECT_NEAR(glm::distance(g->transform().position(), glm::vec3(1, 2, 3)), 0, e);
    EXPECT_NEAR(glm::distance(h->transform().localPosition(), glm::vec3(1, 2, 3)), 0, e);
    EXPECT_NEAR(glm::distance(g->transform().localScale(), glm::vec3(3)), 0, e);
    EXPECT_NEAR(rotations::angle(h->transform().rotation(), turned), 0, 0.01f);
    EXPECT_NEAR(glm::distance(colour, glm::vec4(0, 1, 0, 0.25f)), 0, e);
    EXPECT_FLOAT_EQ(alpha, 0.0f);
    EXPECT_FLOAT_EQ(fillAmount, 1.0f) << "fill ends are clamped to 0..1";
}

TEST_F(TweenTest, DelayedCallFiresOnceAfterItsTime) {
    int calls = 0;
    tweens::delayedCall(0.35f, [&] { ++calls; });
    // 0.3 s is short of 0.35 s. The call comes in the fourth frame, at 0.4 s, the first to reach
    // its time.
    frames(3);
    EXPECT_EQ(calls, 0);
    frames(1);
    EXPECT_EQ(calls, 1);
    frames(5);
    EXPECT_EQ(calls, 1);
}

TEST_F(TweenTest, KillByTargetEndsOnlyThatObjectsTweens) {
    GameObject* a = world.createObject("a");
    GameObject* b = world.createObject("b");
    Tween ta1 = tweens::move(a->transform(), glm::vec3(1), 1.0f);
    Tween ta2 = tweens::scale(a->transform(), 2.0f, 1.0f);
    Tween tb = tweens::move(b->transform(), glm::vec3(1), 1.0f);
    // With true the tweens are completed before they go, so the scale is already 2 although no
    // frame has run. The result is the number of tweens ended.
    EXPECT_EQ(tweens::kill(a, true), 2);
    EXPECT_FALSE(ta1.isActive());
    EXPECT_FALSE(ta2.isActive());
    EXPECT_TRUE(tb.isActive());
    EXPECT_NEAR(glm::distance(a->transform().localScale(), glm::vec3(2)), 0, 1e-6f);
}

} // namespace
