#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/World.h"
#include "platform/sdk/PublisherSdkSystem.h"
#include "platform/sdk/SdkStandIn.h"
#include "platform/services/Log.h"
#include "platform/services/TempDir.h"

using namespace engine;
using orbit_test::TempDir;

namespace {

// getline drops the newline and yields nothing after a final one, so "a\nb\n" gives two entries. A
// blank line in the middle would still be an entry and upset the counts the tests compare.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Reduces the record to its names in call order, so that a whole sequence can be compared in one
// assertion.
std::vector<std::string> callNames(const SdkStandIn& sdk) {
    std::vector<std::string> names;
    for (const auto& call : sdk.calls())
        names.push_back(call.call);
    return names;
}

class SdkStandInTest : public ::testing::Test {
protected:
    World world;
    LogCapture log;
};

// ---------------------------------------------------------------- start-up

TEST_F(SdkStandInTest, InitialisedAfterHalfASecondOfRealTimeEvenWithGameTimeStopped) {
    SdkStandIn sdk;
    world.time().setTimeScale(0); // only real time may count
    EXPECT_FALSE(sdk.isInitialized()) << "not started";
    sdk.start("key");
    // 29/60 s is about 0.483 s, just short of the delay. The next frame reaches 0.5 s, so the
    // boundary itself must count as initialised even though the time is a sum of thirty rounded
    // steps.
    world.runFrames(29);
    EXPECT_FALSE(sdk.isInitialized()) << "29 frames of 1/60 s";
    world.runFrames(1);
    EXPECT_TRUE(sdk.isInitialized()) << "30 frames of 1/60 s are 0.5 s";
    // Game time still at zero shows that the scale held throughout, so the delay cannot have been
    // measured with it.
    EXPECT_EQ(world.time().time(), 0.0);
}

TEST_F(SdkStandInTest, TheDelayCountsFromStartAndIsConfigurable) {
    SdkStandIn sdk;
    sdk.setInitializationDelay(2.0);
    world.runSeconds(5.0);
    EXPECT_FALSE(sdk.isInitialized()) << "real time before start does not count";
    sdk.start("key");
    // 1.9 s and then 2.1 s bracket the 2.0 s delay with a margin of 0.1 s on either side, which
    // keeps frame rounding from deciding the result. Had the five seconds before start counted,
    // the first check would already fail.
    world.runSeconds(1.9);
    EXPECT_FALSE(sdk.isInitialized());
    world.runSeconds(0.2);
    EXPECT_TRUE(sdk.isInitialized());
}

TEST_F(SdkStandInTest, ZeroDelayIsInitialisedAtOnceAndASecondStartIsIgnored) {
    SdkStandIn sdk;
    // No frame runs between start and the check below, so a zero delay has to take effect inside
    // start itself.
    sdk.setInitializationDelay(0);
    sdk.start("first");
    EXPECT_TRUE(sdk.isInitialized());
    sdk.start("second");
    // The key of the first start stays in force; the second call changes nothing and leaves only a
    // warning.
    EXPECT_EQ(sdk.appKey(), "first");
    EXPECT_TRUE(log.contains(LogLevel::Warning, "already started"));
}

TEST_F(SdkStandInTest, CurrentIsClearedWhenTheSdkGoes) {
    // Held by pointer so that the destructor can run in the middle of the test.
    auto sdk = std::make_unique<SdkStandIn>();
    PublisherSdk::setCurrent(sdk.get());
    EXPECT_EQ(PublisherSdk::current(), sdk.get());
    // The registration is a plain pointer that does not own the object. Unless destruction cleared
    // it, current() would go on returning a dangling address.
    sdk.reset();
    EXPECT_EQ(PublisherSdk::current(), nullptr);
}

// ---------------------------------------------------------------- game config

struct RemoteCase {
    const char* name;
    const char* file;            // written to the remote-config file; nullptr: no file
    bool loads;                  // loadRemoteConfig's answer
    const char* generalSettings; // the text of "generalSettings" afterwards
    const char* levelsSettings;  // the text of "levelsSettings" afterwards
    // The level and a fragment of the message that must appear together in the log; other messages
    // may be there as well.
    LogLevel logged;
    const char* logText;
};

// The defaults "GENERAL" and "LEVELS" are not JSON, so a surviving default cannot be mistaken for
// a loaded document. An object member is written out again in compact form, [1, 2] becoming [1,2],
// while a string member keeps its own spacing. A skipped member still counts as a successful load;
// an unreadable file, invalid JSON or a top level that is not an object does not.
TEST_F(SdkStandInTest, RemoteConfigOverlaysTheDefaultDocuments) {
    const RemoteCase cases[] = {
        {"object member, keys keep their order", R"({"generalSettings": {"playerSpeed": 4.5, "a": [1, 2]}})",
         true, R"({"playerSpeed":4.5,"a":[1,2]})", "LEVELS", LogLevel::Info, "applied: generalSettings"},
        {"string member is the text itself", R"({"levelsSettings": "{\"defaultLevels\": []}"})", true,
         "GENERAL", R"({"defaultLevels": []})", LogLevel::Info, "applied: levelsSettings"},
        {"a string need not be valid JSON: the game judges it", R"({"generalSettings": "not json"})", true,
         "not json", "LEVELS", LogLevel::Info, "applied"},
        {"wrong member type is skipped, the others apply",
         R"({"generalSettings": 5, "levelsSettings": {"defaultLevels": []}})", true, "GENERAL",
         R"({"defaultLevels":[]})", LogLevel::Warning, "\"generalSettings\" is a JSON number"},
        {"array member is skipped", R"({"generalSettings": [1]})", true, "GENERAL", "LEVELS",
         LogLevel::Warning, "\"generalSettings\" is a JSON array"},
        {"not JSON", R"({"generalSettings": {)", false, "GENERAL", "LEVELS", LogLevel::Error,
         "is not valid JSON"},
        {"not an object", R"([{"generalSettings": {}}])", false, "GENERAL", "LEVELS", LogLevel::Error,
         "is a JSON array"},
        {"empty file", "", false, "GENERAL", "LEVELS", LogLevel::Error, "is not valid JSON"},
        {"missing file", nullptr, false, "GENERAL", "LEVELS", LogLevel::Error, "cannot read"},
        {"unknown document is kept with a warning", R"({"generalSetings": {}})", true, "GENERAL", "LEVELS",
         LogLevel::Warning, "\"generalSetings\" is not one of the game's documents"},
    };
    for (const RemoteCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        // nullptr leaves the file absent, whereas an empty string creates an empty file. The two
        // cases expect different errors.
        if (c.file)
            orbit_test::writeFile(dir / "remote.json", c.file);
        SdkStandIn sdk;
        sdk.setGameConfigDefaults({{"generalSettings", "GENERAL"}, {"levelsSettings", "LEVELS"}});
        // Drops what earlier cases logged, which could otherwise satisfy this case's check.
        log.clear();
        EXPECT_EQ(sdk.loadRemoteConfig(dir / "remote.json"), c.loads);
        EXPECT_TRUE(log.contains(c.logged, c.logText));
        auto config = sdk.gameConfig();
        EXPECT_EQ(config["generalSettings"], c.generalSettings);
        EXPECT_EQ(config["levelsSettings"], c.levelsSettings);
    }
}

TEST_F(SdkStandInTest, RemoteConfigNestingTooDeepIsRejectedWhole) {
    TempDir dir;
    // The valid levelsSettings member stands ahead of the deep one. Its default must survive all
    // the same, which shows that nothing is applied from a file that is refused.
    std::string deep = R"({"levelsSettings": {"defaultLevels": [1]}, "generalSettings": )";
    for (int i = 0; i < 100000; ++i)
        deep += '[';
    // As many closing brackets as opening ones keep the text well formed, so depth is the only
    // reason to refuse it. A parser that recursed without a limit could exhaust the stack here.
    for (int i = 0; i < 100000; ++i)
        deep += ']';
    deep += '}';
    orbit_test::writeFile(dir / "remote.json", deep);
    SdkStandIn sdk;
    sdk.setGameConfigDefaults({{"generalSettings", "GENERAL"}, {"levelsSettings", "LEVELS"}});
    EXPECT_FALSE(sdk.loadRemoteConfig(dir / "remote.json"));
    EXPECT_TRUE(log.contains(LogLevel::Error, "nests deeper"));
    EXPECT_EQ(sdk.gameConfig()["levelsSettings"], "LEVELS");
}

TEST_F(SdkStandInTest, DefaultsHandedInLaterDoNotHideTheRemoteDocuments) {
    TempDir dir;
    orbit_test::writeFile(dir / "remote.json", R"({"generalSettings": {"x": 1}})");
    SdkStandIn sdk;
    // Loads before any defaults exist, the reverse of the order in the table test. The remote
    // document must win in either order, and a document the file lacks must still fall back to its
    // default.
    ASSERT_TRUE(sdk.loadRemoteConfig(dir / "remote.json"));
    sdk.setGameConfigDefaults({{"generalSettings", "GENERAL"}, {"levelsSettings", "LEVELS"}});
    auto config = sdk.gameConfig();
    EXPECT_EQ(config["generalSettings"], R"({"x":1})");
    EXPECT_EQ(config["levelsSettings"], "LEVELS");
}

// ---------------------------------------------------------------- advertisements

struct AdCase {
    const char* name;
    // The inputs for the three switches. The rewarded result is true only if the advertisement is
    // available and watched; the interstitial result follows availability alone. Closed early
    // therefore gives false for rewarded and true for interstitial.
    bool rewardedAvailable, interstitialAvailable, watched;
    bool rewardedResult, interstitialResult;
};

TEST_F(SdkStandInTest, AdSwitchesDecideAvailabilityAndOutcome) {
    const AdCase cases[] = {
        {"available and watched", true, true, true, true, true},
        {"available, closed early", true, true, false, false, true},
        {"nothing available", false, false, true, false, false},
        {"only interstitials", false, true, true, false, true},
    };
    for (const AdCase& c : cases) {
        SCOPED_TRACE(c.name);
        SdkStandIn sdk;
        sdk.setRewardedAvailable(c.rewardedAvailable);
        sdk.setInterstitialAvailable(c.interstitialAvailable);
        sdk.setRewardWatched(c.watched);
        EXPECT_EQ(sdk.isRewardedAvailable("ad_rewarded_level_skip"), c.rewardedAvailable);
        EXPECT_EQ(sdk.isInterstitialAvailable("ad_interstitial_win"), c.interstitialAvailable);
        // Lists instead of single flags, so that a handler called twice or not at all is noticed.
        std::vector<bool> rewarded, interstitial;
        sdk.showRewarded("ad_rewarded_level_skip", [&](bool r) { rewarded.push_back(r); });
        sdk.showInterstitial("ad_interstitial_win", [&](bool r) { interstitial.push_back(r); });
        EXPECT_EQ(rewarded, std::vector<bool>{c.rewardedResult}) << "delivered once, inside the show call";
        EXPECT_EQ(interstitial, std::vector<bool>{c.interstitialResult});
    }
}

TEST_F(SdkStandInTest, AResultAfterASimulatedDurationArrivesInALaterFrame) {
    world.addSystem(std::make_unique<PublisherSdkSystem>());
    SdkStandIn sdk;
    PublisherSdk::setCurrent(&sdk);
    sdk.setAdDuration(1.0);
    world.time().setTimeScale(0); // an advertisement runs on real time
    std::vector<bool> results;
    sdk.showRewarded("ad_rewarded_second_chance", [&](bool r) {
        // The handler captures sdk and results by reference. Both are locals that outlive the
        // frames in which it runs.
        results.push_back(r);
        // A handler may show the next advertisement; it waits its own second.
        sdk.showRewarded("ad_rewarded_booster", [&](bool again) { results.push_back(again); });
    });
    sdk.showInterstitial("ad_interstitial_timer_screen"); // no handler
    EXPECT_TRUE(results.empty());
    // An advertisement shown without a handler is still pending, so both count.
    EXPECT_EQ(sdk.pendingResultCount(), 2u);
    world.runSeconds(0.9);
    EXPECT_TRUE(results.empty());
    // At 1.1 s both advertisements are over, but the handler has shown another, which leaves one
    // pending. That one is due about 2.0 s in and is therefore delivered by 2.1 s. If it did not
    // wait its own second, two results would already be here.
    world.runSeconds(0.2);
    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_EQ(sdk.pendingResultCount(), 1u);
    world.runSeconds(1.0);
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ(results, (std::vector<bool>{true, true}));
    EXPECT_EQ(sdk.pendingResultCount(), 0u);

    sdk.setRewardedAvailable(false);
    sdk.showRewarded("ad_rewarded_skin_shop", [&](bool r) { results.push_back(r); });
    // The one second duration is still set and no frame has run, so the failure does not wait for
    // the simulated advertisement.
    EXPECT_EQ(results.back(), false) << "an advertisement that is not there fails at once";
    PublisherSdk::setCurrent(nullptr);
}

// ---------------------------------------------------------------- recording

TEST_F(SdkStandInTest, EveryCallIsAppendedToAnalyticsAsOneJsonLine) {
    TempDir dir;
    world.step(0.5);
    {
        SdkStandIn sdk(dir.path());
        ASSERT_TRUE(sdk.analyticsFileOpen());
        // Recorded although start has not been called yet.
        sdk.trackLevelStarted(3);
        world.step(0.25);
        sdk.start("key");
        sdk.isInitialized();
        // Handed in as b, a but recorded as a, b: the document names are logged in sorted order.
        sdk.setGameConfigDefaults({{"b", "{}"}, {"a", "{}"}});
        sdk.gameConfig();
        sdk.isInterstitialAvailable("ad_interstitial_win");
        sdk.showInterstitial("ad_interstitial_win");
        sdk.isRewardedAvailable("ad_rewarded_level_skip");
        // An empty handler is accepted. With no advertisement duration set, the result is recorded
        // directly after the show call.
        sdk.showRewarded("ad_rewarded_level_skip", {});
        sdk.reportRewardedOfferShown("ad_rewarded_second_chance");
        sdk.trackLevelCompleted(3, 0);
        sdk.trackLevelFailed(4, 0);
        sdk.trackEvent("Level_Skip", "Apple_abstract");
        sdk.trackItem("magnet");
        sdk.showRatePopUp();

        // Fifteen calls give seventeen records, since each of the two show calls adds a result.
        // Asking whether the file is open is not recorded.
        EXPECT_EQ(callNames(sdk), (std::vector<std::string>{
                                      "trackLevelStarted", "start", "isInitialized", "setGameConfigDefaults",
                                      "gameConfig", "isInterstitialAvailable", "showInterstitial",
                                      "interstitialResult", "isRewardedAvailable", "showRewarded",
                                      "rewardedResult", "rewardedOfferShown", "trackLevelCompleted",
                                      "trackLevelFailed", "trackEvent", "trackItem", "showRatePopUp"}));

        const auto lines = linesOf(orbit_test::readFile(dir / SdkStandIn::kAnalyticsFileName));
        ASSERT_EQ(lines.size(), sdk.calls().size());
        for (std::size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(lines[i], sdk.calls()[i].line);
            const auto parsed = nlohmann::json::parse(lines[i]);
            EXPECT_EQ(parsed["call"], sdk.calls()[i].call);
            EXPECT_TRUE(parsed["args"].is_object());
        }
        // Comparing raw text also fixes the key order time, call, args, which a comparison of
        // parsed JSON would not notice.
        EXPECT_EQ(lines[0], R"({"time":0.5,"call":"trackLevelStarted","args":{"level":3}})");
        EXPECT_EQ(lines[1], R"({"time":0.75,"call":"start","args":{"appKey":"key"}})");
        EXPECT_EQ(lines[2], R"({"time":0.75,"call":"isInitialized","args":{"initialized":false}})");
        EXPECT_EQ(lines[3], R"({"time":0.75,"call":"setGameConfigDefaults","args":{"documents":["a","b"]}})");
        EXPECT_EQ(
            lines[5],
            R"({"time":0.75,"call":"isInterstitialAvailable","args":{"placement":"ad_interstitial_win","available":true}})");
        EXPECT_EQ(
            lines[10],
            R"({"time":0.75,"call":"rewardedResult","args":{"placement":"ad_rewarded_level_skip","watched":true}})");
        EXPECT_EQ(lines[12], R"({"time":0.75,"call":"trackLevelCompleted","args":{"level":3,"score":0}})");
        EXPECT_EQ(
            lines[14],
            R"({"time":0.75,"call":"trackEvent","args":{"name":"Level_Skip","parameter":"Apple_abstract"}})");
        // Skips the first fifteen of seventeen records, leaving trackItem and showRatePopUp.
        EXPECT_EQ(sdk.callsSince(15).size(), 2u);
    }
    {
        SdkStandIn next(dir.path());
        next.trackItem("sword");
    }
    const auto lines = linesOf(orbit_test::readFile(dir / SdkStandIn::kAnalyticsFileName));
    ASSERT_EQ(lines.size(), 18u) << "a later run appends";
    EXPECT_EQ(lines.back(), R"({"time":0.75,"call":"trackItem","args":{"name":"sword"}})");
}

TEST_F(SdkStandInTest, TextsThatAreNotUtf8StillMakeLinesThatParse) {
    TempDir dir;
    SdkStandIn sdk(dir.path());
    // The byte 0xff never occurs in UTF-8, and nlohmann's default dump throws on such text. The
    // newline has to be escaped, or this one call would take up two lines of the file.
    sdk.trackEvent("bad\xff", "quote\"and\nnewline");
    const auto lines = linesOf(orbit_test::readFile(dir / SdkStandIn::kAnalyticsFileName));
    ASSERT_EQ(lines.size(), 1u);
    const auto parsed = nlohmann::json::parse(lines[0]);
    EXPECT_EQ(parsed["args"]["parameter"], "quote\"and\nnewline");
}

TEST_F(SdkStandInTest, AnUnwritableDataFolderKeepsTheCallsInMemory) {
    TempDir dir;
    SdkStandIn sdk(dir / "missing-folder");
    EXPECT_FALSE(sdk.analyticsFileOpen());
    EXPECT_TRUE(log.contains(LogLevel::Error, "in memory only"));
    sdk.trackItem("magnet");
    ASSERT_EQ(sdk.calls().size(), 1u);
    EXPECT_EQ(sdk.calls()[0].args["name"], "magnet");
}

} // namespace
