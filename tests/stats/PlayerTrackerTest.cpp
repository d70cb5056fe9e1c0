/*
 * Drives player trackers through their public calls and checks the two sets of counts each one
 * keeps, per match and all time. A test takes a tracker under a name no other test uses, attaches
 * counting handlers, sends actions or writes, then compares whole sets with countsOf.
 * Notifications matter as much as values: a write that changes nothing must stay silent. All-time
 * counts reach the store only when the keepsake manager saves, and the data file only after the
 * store is flushed, so the persistence checks follow that order.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "foundation/FoundationTestKit.h"
#include "foundation/keepsake/KeepsakeManager.h"
#include "platform/input/RecordingHaptics.h"
#include "stats/PlayerTracker.h"

using namespace engine;
using foundation_test::fileValue;

using foundation_test::countMessage;
using foundation_test::messages;

namespace {

// The registry of trackers lives for the whole test program, so every test
// uses trackers of its own name; "PLAYER" is exercised in processes of its
// own (PlayerTrackerRestartTest).
class PlayerTrackerTest : public foundation_test::FoundationTest {
protected:
    // Fixed once per fixture object, so repeated tracker() calls within a test build the same
    // name, while a repeated run of that test gets a new one.
    PlayerTrackerTest() : serial(++runs) {}
    ~PlayerTrackerTest() override {
        // Trackers outlive the test: take its handlers (which see its locals) off them.
        for (auto& [notification, handle] : handlers)
            notification->remove(handle);
    }

    // A tracker of this test's own (plus a suffix), also when tests repeat.
    PlayerTracker& tracker(const std::string& suffix = "") {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name =
            std::string(info->test_suite_name()) + "." + info->name() + "#" + std::to_string(serial) + suffix;
        // Parameterised tests carry slashes in both names: Actions/TrackActionTest becomes
        // Actions.TrackActionTest, and the test name's slash before WormKilled turns into a dot
        // too.
        for (char& c : name)
            if (c == '/')
                c = '.';
        return PlayerTracker::GetTracker(name);
    }
    // Adds a handler to a tracker's set for the length of the test.
    void whenUpdated(IPlayerStats& stats, std::function<void()> handler) {
        // The pair keeps a raw pointer that the destructor uses after the test body has ended.
        // Pass only stats owned by a tracker here; a PlayerStats local to the test would be gone
        // by then.
        handlers.emplace_back(&stats.onUpdated(), stats.onUpdated().add(std::move(handler)));
    }

    RecordingHaptics haptics;
    int serial;
    std::vector<std::pair<Kelp::Notification<>*, int>> handlers;
    static inline int runs = 0;
};

// The member order is what the braces in the tests rely on: {1, 0, 0, 0, 1} means one kill and one
// dig.
struct Counts {
    int kills, food, swords, mushrooms, digs;
    friend bool operator==(const Counts&, const Counts&) = default;
};

// Must list the getters in the order of the members of Counts. All five are int, so a swap would
// compile and only show as wrong comparisons.
Counts countsOf(const IPlayerStats& s) {
    return {s.WormsKilled(), s.CollectedFood(), s.CollectedSword(), s.CollectedMushrooms(), s.CollectedDig()};
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Counts. Without it a failed comparison would print raw bytes.
void PrintTo(const Counts& c, std::ostream* os) {
    *os << "{kills " << c.kills << ", food " << c.food << ", swords " << c.swords << ", mushrooms "
        << c.mushrooms << ", digs " << c.digs << "}";
}

// The suffix joined to the tracker's name is the key of the all-time count; pulses is the expected
// number of Medium pulses.
struct ActionCase {
    const char* label;
    EActionType action;
    const char* suffix;
    Counts after;
    int pulses;
};

// Adds only the parameter interface, because the fixture already brings the GoogleTest base class;
// TestWithParam would bring a second one.
class TrackActionTest : public PlayerTrackerTest, public ::testing::WithParamInterface<ActionCase> {};

TEST_P(TrackActionTest, OneActionCountsOnceInBothSets) {
    const ActionCase& c = GetParam();
    PlayerTracker& t = tracker();
    int totalUpdates = 0, levelUpdates = 0;
    whenUpdated(t.TotalStats(), [&] { ++totalUpdates; });
    whenUpdated(t.LevelStats(), [&] { ++levelUpdates; });

    t.TrackAction(c.action);
    EXPECT_EQ(countsOf(t.LevelStats()), c.after);
    EXPECT_EQ(countsOf(t.TotalStats()), c.after);
    EXPECT_EQ(totalUpdates, 1);
    EXPECT_EQ(levelUpdates, 1);
    EXPECT_EQ(haptics.count(HapticPulse::Medium), c.pulses);
    // Together with the check above, this rules out pulses of any other strength: the total equals
    // the Medium count.
    EXPECT_EQ(haptics.pulses().size(), static_cast<std::size_t>(c.pulses));

    // Save hands the changed counts to the store and flush writes the store to disk. Reading the
    // file before both steps would not show the new value.
    Kelp::Keepsake::KeepsakeManager::Instance()->Save();
    ASSERT_TRUE(Store::shared().flush());
    EXPECT_EQ(fileValue(dir.path(), t.Name() + c.suffix), "int:1");
}

// The tracker is new in each case, so a single action leaves exactly one 1 in the set. Only a
// killed worm expects a pulse.
INSTANTIATE_TEST_SUITE_P(
    Actions, TrackActionTest,
    ::testing::Values(ActionCase{"WormKilled", EActionType::WormKilled, "_TWK", {1, 0, 0, 0, 0}, 1},
                      ActionCase{"FoodCollected", EActionType::FoodCollected, "_TFC", {0, 1, 0, 0, 0}, 0},
                      ActionCase{"SwordCollected", EActionType::SwordCollected, "_TSC", {0, 0, 1, 0, 0}, 0},
                      ActionCase{
                          "MushroomsCollected", EActionType::MushroomsCollected, "_TMC", {0, 0, 0, 1, 0}, 0},
                      ActionCase{"DigCollected", EActionType::DigCollected, "_TDC", {0, 0, 0, 0, 1}, 0}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(PlayerTrackerTest, UnknownActionDoesNothing) {
    PlayerTracker& t = tracker();
    int updates = 0;
    whenUpdated(t.LevelStats(), [&] { ++updates; });
    t.TrackAction(static_cast<EActionType>(9));
    EXPECT_EQ(countsOf(t.LevelStats()), (Counts{0, 0, 0, 0, 0}));
    EXPECT_EQ(updates, 0);
    EXPECT_TRUE(haptics.pulses().empty());
}

TEST_F(PlayerTrackerTest, ThreeFoodCreditsRaiseThePerMatchNotificationThreeTimes) {
    PlayerTracker& t = tracker();
    int updates = 0;
    whenUpdated(t.LevelStats(), [&] { ++updates; });
    for (int i = 0; i < 3; ++i)
        t.TrackAction(EActionType::FoodCollected);
    // Notifications are not merged: three credits in a row give three calls, one for each change.
    EXPECT_EQ(updates, 3);
    EXPECT_EQ(t.LevelStats().CollectedFood(), 3);
    EXPECT_EQ(t.TotalStats().CollectedFood(), 3);
}

TEST_F(PlayerTrackerTest, ResetClearsNonZeroCountsInOrderWithOneNotificationEach) {
    PlayerTracker& t = tracker();
    t.TrackAction(EActionType::WormKilled);
    t.TrackAction(EActionType::FoodCollected);
    t.TrackAction(EActionType::FoodCollected);
    t.TrackAction(EActionType::DigCollected);
    std::vector<Counts> seen;
    // Attached after the actions so that only the reset is recorded. The snapshot is taken inside
    // the notification and shows which count has just been cleared.
    whenUpdated(t.LevelStats(), [&] { seen.push_back(countsOf(t.LevelStats())); });

    t.ResetLevelStats();
    // From {1, 2, 0, 0, 1}, food drops from 2 to 0 in one write, then kills, then digs. Swords and
    // mushrooms were already 0 and raise nothing, which leaves three snapshots.
    EXPECT_EQ(seen, (std::vector<Counts>{{1, 0, 0, 0, 1}, {0, 0, 0, 0, 1}, {0, 0, 0, 0, 0}}))
        << "food first, then kills, dig last";
    EXPECT_EQ(countsOf(t.TotalStats()), (Counts{1, 2, 0, 0, 1})) << "the all-time counts stay";

    seen.clear();
    t.ResetLevelStats();
    EXPECT_TRUE(seen.empty()) << "all counts 0: nothing raised";
}

TEST_F(PlayerTrackerTest, ResetAllLevelStatsClearsEveryTracker) {
    PlayerTracker& one = tracker(".one");
    PlayerTracker& two = tracker(".two");
    one.TrackAction(EActionType::SwordCollected);
    two.TrackAction(EActionType::MushroomsCollected);
    // This also reaches trackers left by earlier tests, and clearing their counts raises
    // notifications. That is why the fixture's destructor must have removed their handlers.
    PlayerTracker::ResetAllLevelStats();
    EXPECT_EQ(countsOf(one.LevelStats()), (Counts{0, 0, 0, 0, 0}));
    EXPECT_EQ(countsOf(two.LevelStats()), (Counts{0, 0, 0, 0, 0}));
    EXPECT_EQ(one.TotalStats().CollectedSword(), 1);
}

TEST_F(PlayerTrackerTest, SameTrackerInALaterSceneWithTheLastMatchsCounts) {
    world.registerScene("Apple_abstract", "Scenes/Apple_abstract", [](Scene&) {});
    world.registerScene("Banana_abstract", "Scenes/Banana_abstract", [](Scene&) {});
    world.loadSceneNow("Apple_abstract");
    PlayerTracker& first = tracker();
    first.TrackAction(EActionType::WormKilled);
    first.TrackAction(EActionType::WormKilled);

    world.loadSceneNow("Banana_abstract");
    PlayerTracker& again = tracker();
    // Compares addresses: a reference taken in one scene has to stay valid after the next scene
    // has loaded.
    EXPECT_EQ(&again, &first);
    // A scene load alone does not clear the per-match counts; that takes an explicit reset.
    EXPECT_EQ(again.LevelStats().WormsKilled(), 2);
    again.TrackAction(EActionType::WormKilled);
    EXPECT_EQ(again.TotalStats().WormsKilled(), 3) << "the persistent values survived the scene load";
}

TEST_F(PlayerTrackerTest, CounterWritesIgnoreNegativeAndUnchangedValues) {
    PlayerStats match;
    int updates = 0;
    // Added directly, not through whenUpdated, since this object is destroyed at the end of the
    // test body, before the fixture's clean-up.
    match.onUpdated().add([&] { ++updates; });
    match.SetCollectedFood(4);
    match.SetCollectedFood(4);
    match.SetCollectedFood(-1);
    EXPECT_EQ(match.CollectedFood(), 4);
    // Only the step from 0 to 4 notifies; the repeated 4 and the -1 leave both value and handler
    // alone.
    EXPECT_EQ(updates, 1);

    // The extra suffix gives this set keys of its own, apart from those of the tracker whose name
    // it borrows.
    StoredPlayerStats stored(tracker().Name() + ".stored");
    int storedUpdates = 0;
    stored.onUpdated().add([&] { ++storedUpdates; });
    stored.SetWormsKilled(2);
    stored.SetWormsKilled(2);
    stored.SetWormsKilled(-5);
    EXPECT_EQ(stored.WormsKilled(), 2);
    EXPECT_EQ(storedUpdates, 1);
}

TEST_F(PlayerTrackerTest, CloneCopiesTheCountsWithoutNotifying) {
    PlayerStats source;
    // Five different values, so a clone that mixed up two counters would fail the comparison.
    source.SetWormsKilled(1);
    source.SetCollectedFood(2);
    source.SetCollectedSword(3);
    source.SetCollectedMushrooms(4);
    source.SetCollectedDig(5);
    PlayerTracker& t = tracker();
    int updates = 0;
    whenUpdated(t.LevelStats(), [&] { ++updates; });
    whenUpdated(t.TotalStats(), [&] { ++updates; });
    t.LevelStats().Clone(source);
    t.TotalStats().Clone(source);
    EXPECT_EQ(countsOf(t.LevelStats()), (Counts{1, 2, 3, 4, 5}));
    EXPECT_EQ(countsOf(t.TotalStats()), (Counts{1, 2, 3, 4, 5}));
    EXPECT_EQ(updates, 0);
    // The clone changed the live count to 4, but nothing has been saved yet, so the store still
    // answers 0.
    EXPECT_EQ(Store::shared().getInt(t.Name() + "_TMC"), 0) << "stored at the next save, as any change";
}

TEST_F(PlayerTrackerTest, PerMatchCounterAtTheLargestIntStaysThere) {
    PlayerTracker& t = tracker();
    PlayerStats full;
    full.SetCollectedFood(INT_MAX);
    // Clone sets the count without notifying and, unlike TrackAction, gets there in one step.
    t.LevelStats().Clone(full);
    int levelUpdates = 0, totalUpdates = 0;
    whenUpdated(t.LevelStats(), [&] { ++levelUpdates; });
    whenUpdated(t.TotalStats(), [&] { ++totalUpdates; });

    t.TrackAction(EActionType::FoodCollected);
    // Adding 1 to INT_MAX would overflow a signed int, which is undefined behaviour. The count
    // stays put, and as nothing changed, no notification is raised.
    EXPECT_EQ(t.LevelStats().CollectedFood(), INT_MAX);
    EXPECT_EQ(levelUpdates, 0);
    EXPECT_EQ(t.TotalStats().CollectedFood(), 1) << "the all-time count still counts";
    EXPECT_EQ(totalUpdates, 1);
}

TEST_F(PlayerTrackerTest, AllTimeCounterAtTheLargestIntStaysThere) {
    std::string name = tracker().Name() + ".full";
    // Stored before the first GetTracker for this name, so that the tracker's all-time kills start
    // at INT_MAX. The key uses the same suffix as the WormKilled case above.
    Store::shared().setInt(name + "_TWK", INT_MAX);
    PlayerTracker& t = PlayerTracker::GetTracker(name);
    int totalUpdates = 0;
    whenUpdated(t.TotalStats(), [&] { ++totalUpdates; });
    t.TrackAction(EActionType::WormKilled);
    EXPECT_EQ(t.TotalStats().WormsKilled(), INT_MAX);
    EXPECT_EQ(totalUpdates, 0);
    // The full all-time count does not block the per-match one, which goes from 0 to 1.
    EXPECT_EQ(t.LevelStats().WormsKilled(), 1);
}

} // namespace
