/*
 * Tests sequences, which place tweens, gaps and callbacks on one timeline and play them as a unit.
 * Most tests build a sequence, run a number of 0.1 s frames on the fixture's world and compare
 * plain floats with values worked out from the elapsed time. A tween takes part only if it is
 * added before it starts and before the sequence starts; from then on the sequence drives it. The
 * last test instead compares two sequences with each other, write by write, over frames of uneven
 * length.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/core/World.h"
#include "platform/services/Log.h"
#include "platform/tween/Tweens.h"

using namespace engine;

namespace {

// Ten frames make one second, so a frame count divided by ten is the time on the timeline.
constexpr double kFrame = 0.1;

class SequenceTest : public ::testing::Test {
protected:
    void frames(int n) { world.runFrames(n, kFrame); }
    // A linear tween of `value` to `end` over `duration`.
    static Tween line(float& value, float end, float duration) {
        // Both lambdas refer to the caller's float, which must outlive any frame in which the
        // tween can still run. The linear ease makes the value proportional to the time.
        return tweens::to([&value] { return value; }, [&value](float v) { value = v; }, end, duration)
            .setEase(Ease::Linear);
    }
    World world;
};

TEST_F(SequenceTest, AppendedTweensPlayOneAfterAnother) {
    float a = 0, b = 0;
    int completions = 0;
    Sequence s = tweens::sequence();
    s.append(line(a, 1, 1)).append(line(b, 1, 1)).onComplete([&] { ++completions; });
    EXPECT_FLOAT_EQ(s.duration(), 2.0f);
    // Frame 5 is 0.5 s, halfway through a; frame 15 is halfway through b; frame 20 is the end of
    // both.
    frames(5);
    EXPECT_NEAR(a, 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(b, 0.0f);
    frames(10);
    EXPECT_FLOAT_EQ(a, 1.0f);
    EXPECT_NEAR(b, 0.5f, 1e-4f);
    frames(5);
    EXPECT_FLOAT_EQ(b, 1.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(s.isActive());
}

TEST_F(SequenceTest, JoinInsertAndIntervalPlaceTweensOnTheTimeline) {
    std::map<std::string, double> startedAt;
    float va = 0, vb = 0, vc = 0, vd = 0;
    // Builds a tween whose getter notes the world time. A tween reads its start value once, when
    // it first advances, so the note is the moment it started. The name is captured by value
    // because the argument is a temporary string that is gone by then.
    auto timed = [&](const std::string& name, float& v, float duration) {
        return tweens::to(
            [&, name] {
                startedAt[name] = world.time().time();
                return v;
            },
            [&v](float x) { v = x; }, 1.0f, duration);
    };
    Sequence s = tweens::sequence();
    s.append(timed("a", va, 1.0f))          // 0 .. 1
        .join(timed("b", vb, 0.5f))         // with a: 0 .. 0.5
        .insert(0.5f, timed("c", vc, 1.0f)) // 0.5 .. 1.5
        .appendInterval(0.5f)               // the end moves from 1.5 to 2.0
        .append(timed("d", vd, 1.0f));      // 2.0 .. 3.0
    EXPECT_FLOAT_EQ(s.duration(), 3.0f);
    // One frame more than the 3.0 s timeline.
    frames(31);
    // The first two start at 0 but are first advanced by frame 1, at 0.1 s. The others start on a
    // frame boundary and are seen in that very frame.
    const std::map<std::string, double> expected{{"a", 0.1}, {"b", 0.1}, {"c", 0.5}, {"d", 2.0}};
    // Starts are seen in the frame that reaches them (frames of 0.1 s).
    for (const auto& [name, at] : expected) {
        ASSERT_TRUE(startedAt.count(name)) << name;
        EXPECT_NEAR(startedAt[name], at, 1e-6) << name;
    }
    EXPECT_FLOAT_EQ(va + vb + vc + vd, 4.0f);
    EXPECT_FALSE(s.isActive());
}

TEST_F(SequenceTest, EndlessYoyoGoesBackAndForth) {
    // The bounce of a food point: up by 1, then down to -0.5, forever back and forth.
    float y = 0;
    // Counts finished loops. One loop lasts 1 s, or 10 frames, so 42 frames finish 4 of them.
    int steps = 0;
    Sequence s = tweens::sequence();
    s.append(line(y, 1.0f, 0.5f))
        .append(line(y, -0.5f, 0.5f))
        .setLoops(-1, LoopType::Yoyo)
        .onStepComplete([&] { ++steps; });
    struct Sample {
        int frame;
        float y;
    };
    // Loop 0 forward, 1 backward, 2 forward, 3 backward; the second tween starts from 1.
    const Sample samples[] = {{5, 1.0f},   {10, -0.5f}, {15, 1.0f}, {20, 0.0f}, {25, 1.0f},
                              {30, -0.5f}, {35, 1.0f},  {40, 0.0f}, {42, 0.4f}};
    int frame = 0;
    float lowest = 0, highest = 0;
    for (const Sample& sample : samples) {
        while (frame < sample.frame) {
            frames(1);
            ++frame;
            // Tracked in every frame, not just the sampled ones, so an overshoot at a turn would
            // show.
            lowest = std::min(lowest, y);
            highest = std::max(highest, y);
        }
        EXPECT_NEAR(y, sample.y, 1e-4f) << "at frame " << sample.frame;
    }
    EXPECT_FLOAT_EQ(lowest, -0.5f);
    EXPECT_FLOAT_EQ(highest, 1.0f);
    EXPECT_EQ(steps, 4);
    EXPECT_TRUE(s.isPlaying());
    s.complete();
    EXPECT_TRUE(s.isPlaying()) << "endless loops cannot be completed";
    s.kill();
    EXPECT_FALSE(s.isActive());
}

TEST_F(SequenceTest, ADrawnOnlySequenceStandsStillWhileNothingDrawsTheWorld) {
    // Two bobs alike but for the flag; a drawn-only tween inside a plain
    // sequence follows the sequence.
    float look = 0, rule = 0, inner = 0;
    Sequence drawn = tweens::sequence();
    drawn.append(line(look, 1.0f, 1.0f)).setLoops(-1, LoopType::Yoyo).setDrawnOnly();
    Sequence plain = tweens::sequence();
    plain.append(line(rule, 1.0f, 1.0f)).setLoops(-1, LoopType::Yoyo);
    Sequence holder = tweens::sequence();
    // The flag sits on the child here, not on the sequence. The holder is not drawn-only, so the
    // child moves all the same.
    holder.append(line(inner, 1.0f, 1.0f).setDrawnOnly());
    ASSERT_FALSE(world.framesDrawn()) << "a world is not drawn until a window says so";
    frames(5);
    EXPECT_FLOAT_EQ(look, 0.0f);
    EXPECT_TRUE(drawn.isPlaying());
    EXPECT_NEAR(rule, 0.5f, 1e-4f);
    EXPECT_NEAR(inner, 0.5f, 1e-4f);
    // Once drawn it plays on from where it stood, in step with the frames.
    world.setFramesDrawn(true);
    // The 5 undrawn frames do not count for the drawn sequence: it is now at 0.5 s, while the
    // plain one is at 1.0 s.
    frames(5);
    EXPECT_NEAR(look, 0.5f, 1e-4f);
    // The drawn sequence is at 1.5 s, halfway back. The plain one is at 2.0 s, back at its start.
    frames(10);
    EXPECT_NEAR(look, 0.5f, 1e-4f); // up to 1 and half way back down
    EXPECT_NEAR(rule, 0.0f, 1e-4f);
    // Not drawn again: it stops where it is, and can still be killed.
    world.setFramesDrawn(false);
    frames(3);
    EXPECT_NEAR(look, 0.5f, 1e-4f);
    drawn.kill();
    EXPECT_FALSE(drawn.isActive());
}

TEST_F(SequenceTest, CallbacksFireWhereverTheTimelinePassesThem) {
    struct Case {
        LoopType type;
        int atStart, inMiddle, atEnd;
    };
    // Four loops of a 1 s timeline with callbacks at 0, 0.5 and 1.
    const Case cases[] = {{LoopType::Restart, 4, 4, 4}, {LoopType::Yoyo, 3, 4, 2}};
    for (const Case& c : cases) {
        int start = 0, middle = 0, end = 0;
        Sequence s = tweens::sequence();
        s.appendCallback([&] { ++start; })
            .appendInterval(0.5f)
            .appendCallback([&] { ++middle; })
            .appendInterval(0.5f)
            .appendCallback([&] { ++end; })
            .setLoops(4, c.type);
        // The loops take 4 s, so the extra half second would expose a callback that fired after
        // the end.
        frames(45);
        EXPECT_EQ(start, c.atStart);
        EXPECT_EQ(middle, c.inMiddle);
        EXPECT_EQ(end, c.atEnd);
        EXPECT_FALSE(s.isActive());
    }
}

TEST_F(SequenceTest, RestartLoopsStartEachLoopFromTheStartValues) {
    float x = 0;
    Sequence s = tweens::sequence();
    s.append(line(x, 2.0f, 1.0f)).setLoops(2, LoopType::Restart);
    frames(9);
    EXPECT_NEAR(x, 1.8f, 1e-4f);
    // Frame 11 is 0.1 s into the second loop, so the value is 0.2 again and does not continue from
    // 2.
    frames(2);
    EXPECT_NEAR(x, 0.2f, 1e-4f);
    frames(9);
    EXPECT_FLOAT_EQ(x, 2.0f);
    EXPECT_FALSE(s.isActive());
}

TEST_F(SequenceTest, CompletingJumpsEveryTweenToItsEndAndFiresEachCallbackOnce) {
    struct Case {
        int loops;
        LoopType type;
        float a, b;
    };
    // Two yoyo loops finish where they began, so both values end at 0.
    const Case cases[] = {{1, LoopType::Restart, 1.0f, 2.0f}, {2, LoopType::Yoyo, 0.0f, 0.0f}};
    for (const Case& c : cases) {
        float a = 0, b = 0;
        int called = 0, completions = 0;
        Sequence s = tweens::sequence();
        s.append(line(a, 1, 1)).appendCallback([&] { ++called; }).append(line(b, 2, 1));
        s.setLoops(c.loops, c.type).onComplete([&] { ++completions; });
        // At 0.2 s neither the callback at 1 s nor the second tween has been reached, so
        // complete() has to pass them itself.
        frames(2);
        s.complete();
        EXPECT_FLOAT_EQ(a, c.a);
        EXPECT_FLOAT_EQ(b, c.b);
        EXPECT_EQ(called, c.loops == 1 ? 1 : 2) << "passed on the way out and, in yoyo, on the way back";
        EXPECT_EQ(completions, 1);
        EXPECT_FALSE(s.isActive());
    }
}

TEST_F(SequenceTest, KillingASequenceStopsItsTweens) {
    float a = 0, b = 0;
    Tween ta = line(a, 1, 1);
    Sequence s = tweens::sequence();
    s.append(ta).join(line(b, 1, 1));
    frames(3);
    // Both stand at about 0.3. A kill leaves the values where they are and does not jump to the
    // end.
    const float heldA = a, heldB = b;
    s.kill();
    EXPECT_FALSE(ta.isActive());
    frames(10);
    EXPECT_FLOAT_EQ(a, heldA);
    EXPECT_FLOAT_EQ(b, heldB);
}

TEST_F(SequenceTest, TweensInsideASequenceFollowItsControls) {
    float a = 0;
    Tween inside = line(a, 1, 1);
    Sequence s = tweens::sequence();
    s.append(inside);
    // Pausing, killing or completing a tween through its own handle does nothing once it belongs
    // to a sequence.
    inside.pause();
    inside.kill();
    inside.complete();
    EXPECT_TRUE(inside.isActive()) << "the sequence owns it";
    frames(3);
    EXPECT_NEAR(a, 0.3f, 1e-4f);
    s.pause();
    // The child's handle reports the state of its sequence.
    EXPECT_FALSE(inside.isPlaying());
    frames(3);
    EXPECT_NEAR(a, 0.3f, 1e-4f);
    s.play();
    EXPECT_TRUE(inside.isPlaying());
    // 3 + 7 frames make the full second. The 3 paused frames do not count.
    frames(7);
    EXPECT_FLOAT_EQ(a, 1.0f);
    EXPECT_FALSE(inside.isActive());
}

TEST_F(SequenceTest, MisuseIsRefusedWithAWarning) {
    // Must exist before the calls that warn, as the checks below look for their messages in it.
    LogCapture log;
    float a = 0, b = 0, c = 0;
    Tween started = line(a, 1, 1);
    frames(1);
    Sequence s = tweens::sequence();
    // Refused: the tween keeps playing by itself, which is why a still reaches 1 at the end.
    s.append(started); // already playing on its own
    EXPECT_TRUE(log.contains(LogLevel::Warning, "before it has started"));
    Tween endless = line(b, 1, 1).setLoops(-1);
    // Accepted, but cut down to a single pass, because an endless child would give the sequence no
    // length.
    s.append(endless);
    EXPECT_TRUE(log.contains(LogLevel::Warning, "endless loops are not allowed"));
    Sequence other = tweens::sequence();
    // A tween can belong to one sequence only. It stays in s and plays there.
    other.append(endless); // already in s
    frames(1);
    s.append(line(c, 5, 1)); // s has started; the tween plays on its own
    EXPECT_TRUE(log.contains(LogLevel::Warning, "has started"));
    frames(20);
    EXPECT_FLOAT_EQ(a, 1.0f);
    EXPECT_FLOAT_EQ(c, 5.0f);
    EXPECT_FLOAT_EQ(b, 1.0f) << "the endless tween played once inside the sequence";
}

TEST_F(SequenceTest, SequencesNestInsideSequences) {
    float a = 0, b = 0;
    // The inner sequence takes a from 0 to 1 and back to 0 in 1 s. With b after it the outer loop
    // lasts 2 s, and the two yoyo loops 4 s.
    Sequence inner = tweens::sequence();
    inner.append(line(a, 1, 0.5f)).append(line(a, 0, 0.5f));
    Sequence outer = tweens::sequence();
    outer.append(inner).append(line(b, 1, 1)).setLoops(2, LoopType::Yoyo);
    frames(5);
    EXPECT_FLOAT_EQ(a, 1.0f);
    frames(10);
    EXPECT_FLOAT_EQ(a, 0.0f);
    EXPECT_NEAR(b, 0.5f, 1e-4f);
    // Frame 25 is 2.5 s: 0.5 s into the way back, so at 1.5 s on the timeline, halfway through b.
    frames(10);
    EXPECT_NEAR(b, 0.5f, 1e-4f) << "coming back";
    // Frame 35 is at 0.5 s on the timeline, where b is back at its start and a is at its peak.
    frames(10);
    EXPECT_FLOAT_EQ(b, 0.0f);
    EXPECT_FLOAT_EQ(a, 1.0f) << "the inner sequence halfway back";
    frames(5);
    EXPECT_FLOAT_EQ(a, 0.0f);
    EXPECT_FALSE(outer.isActive());
}

TEST_F(SequenceTest, KillAllFromASequenceCallbackStopsTheRestOfTheTimeline) {
    float a = 0, b = 0;
    Sequence s = tweens::sequence();
    // The callback sits at 0.5 s. Killing from within it has to stop the pass that is running, or
    // the frame's remaining time would start the second tween.
    s.append(line(a, 1, 0.5f)).appendCallback([] { tweens::killAll(); }).append(line(b, 1, 0.5f));
    float other = 0;
    Tween t = line(other, 1, 2);
    // One frame past the callback, enough for b to have moved if it were still alive.
    frames(6);
    EXPECT_FLOAT_EQ(a, 1.0f);
    EXPECT_FLOAT_EQ(b, 0.0f) << "never reached";
    EXPECT_FALSE(s.isActive());
    EXPECT_FALSE(t.isActive());
    const float heldOther = other;
    frames(5);
    EXPECT_FLOAT_EQ(other, heldOther);
}

} // namespace

// A sequence passes over a tween it left where the next pass would put it,
// without reading it. Two alike sequences, one of whose tweens are told
// their loops again before every frame (which makes the sequence read them
// all), must write the same values in the same order, whatever the frames'
// lengths, forward and back, with endless yoyo and restart loops, a nested
// sequence and a tween's own update callback.
TEST_F(SequenceTest, PassingOverSettledTweensWritesWhatReadingThemWould) {
    for (LoopType loops : {LoopType::Yoyo, LoopType::Restart}) {
        SCOPED_TRACE(loops == LoopType::Yoyo ? "yoyo" : "restart");
        std::vector<std::pair<int, float>> writes[2];
        std::vector<Tween> children[2];
        std::vector<Sequence> sequences;
        // Sequence 0 is left alone and sequence 1 is disturbed before every frame. Each logs to
        // its own list.
        for (int k = 0; k < 2; ++k) {
            auto logged = [&writes, k](int id, float end, float duration) {
                // Each tween owns its value through the shared pointer held by its two lambdas, as
                // a local float would be gone when this helper returns.
                auto value = std::make_shared<float>(0.f);
                return tweens::to([value] { return *value; },
                                  [&writes, k, id, value](float v) {
                                      *value = v;
                                      writes[k].push_back({id, v});
                                  },
                                  end, duration);
            };
            Tween a = logged(0, 1.0f, 0.35f), b = logged(1, -0.5f, 0.2f), c = logged(2, 2.0f, 0.5f);
            Tween d = logged(3, 3.0f, 0.15f);
            // The update callback logs under id 9, which no tween uses, so its place among the
            // writes is compared too.
            d.onUpdate([&writes, k] { writes[k].push_back({9, 0.f}); });
            Sequence inner = tweens::sequence();
            // The nested part lasts 0.65 s, which makes the whole loop 0.35 + 0.2 + 0.65 = 1.2 s.
            inner.append(c).append(d);
            Sequence s = tweens::sequence();
            s.append(a).append(b).append(inner).setLoops(-1, loops);
            children[k] = {a, b, c, d};
            sequences.push_back(s);
        }
        // A fixed seed gives both loop types the same frame lengths and makes a failure
        // repeatable.
        std::mt19937 rng(5);
        std::uniform_real_distribution<double> dt(0.004, 0.09);
        // Frames average 47 ms, so 600 of them cover about 28 s, or some 23 loops, with turns
        // falling at many different points inside a frame.
        for (int f = 0; f < 600; ++f) {
            for (Tween& t : children[1])
                t.setLoops(1, LoopType::Restart);
            // Both sequences live in the same world, so one step gives them exactly the same time.
            world.runFrames(1, dt(rng));
        }
        ASSERT_EQ(writes[0].size(), writes[1].size());
        EXPECT_TRUE(writes[0] == writes[1]);
        // Guards against two empty or nearly empty logs that would compare equal.
        EXPECT_GT(writes[0].size(), 600u);
        // These loops never end by themselves, and their setters refer to the lists of this round.
        // They must be gone before those lists are destroyed and the next round steps the world.
        for (Sequence& s : sequences)
            s.kill();
    }
}
