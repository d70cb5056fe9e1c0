/*
 * Checks the text the bus writes to the log when logging is on, and that it writes nothing when it
 * is off. The first fixture switches logging on through a settings asset before any test uses the
 * bus, and busLines() picks the bus lines and the callbacks' notes out of the captured log.
 * Keeping both in one list lets a test compare their order. The fixture at the end leaves the
 * settings fresh and also calls the logger directly to see how it wraps callbacks.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/FoundationTestKit.h"
#include "foundation/herald/EventLogCallbackData.h"
#include "foundation/herald/HeraldEngineExtension.h"
#include "foundation/herald/HeraldManager.h"
#include "foundation/herald/HeraldSettings.h"
#include "foundation/herald/LoggerLine.h"

using namespace engine;
using namespace Kelp::Herald;
using Kelp::EngineSingleton::AssetRegistry;
using Kelp::Herald::Core::ELogAction;
using Kelp::Herald::Core::ELogType;
using Kelp::Herald::Core::LoggerLine;

using foundation_test::countMessage;
using foundation_test::messages;

namespace {

// An empty component whose class name is what the log lines show after the object's name, as in
// [Hearer:Listener].
struct Listener : Component {};

using Lines = std::vector<std::string>;

// Tests must subscribe after this fixture is set up, because a callback gets its receive line only
// if logging was on when it was subscribed.
class HeraldLoggingTest : public foundation_test::FoundationTest {
protected:
    HeraldLoggingTest() {
        AssetRegistry::create<HeraldSettings>("HeraldSettings")->isLogging = true;
        // Forgets the settings chosen so far, so that the next use picks up the asset created
        // above.
        HeraldSettings::ResetInstance();
    }
    Listener* make(const std::string& name) { return GameObject::create(name)->addComponent<Listener>(); }
    // The bus lines and the callbacks' own notes, in the order written.
    Lines busLines() {
        Lines out;
        // Only Info entries with one of the two prefixes are kept, which leaves out others such as
        // the warning about the automatically created manager.
        for (const auto& e : log.entries())
            if (e.level == LogLevel::Info &&
                (e.message.rfind("HERALD: ", 0) == 0 || e.message.rfind("note: ", 0) == 0))
                out.push_back(e.message);
        return out;
    }
    // The prefix is what makes busLines() keep the entry.
    void note(const std::string& text) { Log::info("note: " + text); }
};

TEST_F(HeraldLoggingTest, SubscribeSendAndReceiveLines) {
    Listener* hearer = make("Hearer");
    Listener* second = make("Second");
    Listener* shouter = make("Shouter");
    HeraldEngineExtension::Subscribe(hearer, "Ping", HeraldEmptyCallback([&] { note("hearer called"); }));
    HeraldEngineExtension::Subscribe(second, "Ping", HeraldEmptyCallback([&] { note("second called"); }),
                                     true);
    // The send line comes before the first callback, while each receive line follows its
    // callback's note, so it is written after the callback has returned.
    HeraldEngineExtension::OnEvent(shouter, "Ping");

    EXPECT_EQ(busLines(), (Lines{
                              "HERALD: [Hearer:Listener] [Subscribe:Done] [\"Ping\"] [DISABLE-RECEIVE:FALSE]",
                              "HERALD: [Second:Listener] [Subscribe:Done] [\"Ping\"] [DISABLE-RECEIVE:TRUE]",
                              "HERALD: [Shouter:Listener] [Send:Done] [\"Ping\"] [PARAM:NULL]",
                              "note: hearer called",
                              "HERALD: [Hearer:Listener] [Receive:Done] [\"Ping\"] ",
                              "note: second called",
                              "HERALD: [Second:Listener] [Receive:Done] [\"Ping\"] ",
                          }));
}

TEST_F(HeraldLoggingTest, LinesHaveTheirComponentAsContext) {
    Listener* hearer = make("Hearer");
    HeraldEngineExtension::Subscribe(hearer, "Ping", HeraldEmptyCallback([] {}));
    auto entries = log.entries();
    ASSERT_FALSE(entries.empty());
    // The subscribe line is the last entry written, so its context must be the subscribing
    // component's object.
    EXPECT_EQ(entries.back().contextName, "Hearer");
}

// The lines report the request and not its effect: the second subscription and the second
// unsubscription change nothing but still read Done.
TEST_F(HeraldLoggingTest, IgnoredSecondSubscriptionAndUnsubscriptionsStillWriteTheirLines) {
    Listener* hearer = make("Hearer");
    HeraldEngineExtension::Subscribe(hearer, "Ping", HeraldEmptyCallback([] {}));
    HeraldEngineExtension::Subscribe(hearer, "Ping", HeraldSemiCallback([](Component*) {}));
    HeraldEngineExtension::Unsubscribe(hearer, "Ping", HeraldEmptyCallback());
    HeraldEngineExtension::Unsubscribe(hearer, "Ping", HeraldEmptyCallback());
    EXPECT_EQ(busLines(), (Lines{
                              "HERALD: [Hearer:Listener] [Subscribe:Done] [\"Ping\"] [DISABLE-RECEIVE:FALSE]",
                              "HERALD: [Hearer:Listener] [Subscribe:Done] [\"Ping\"] [DISABLE-RECEIVE:FALSE]",
                              "HERALD: [Hearer:Listener] [Unsubscribe:Done] [\"Ping\"] ",
                              "HERALD: [Hearer:Listener] [Unsubscribe:Done] [\"Ping\"] ",
                          }));
}

// The description is the last bracket of the send line, compared literally.
struct ParamCase {
    const char* label;
    HeraldParam param;
    const char* description;
};

// Combines the logging fixture with the parameter cases, so each case starts with a new world and
// an empty log.
class SendParamTextTest : public HeraldLoggingTest, public ::testing::WithParamInterface<ParamCase> {};

TEST_P(SendParamTextTest, SendLineShowsTheParametersText) {
    Listener* shouter = make("Shouter");
    HeraldEngineExtension::OnEvent(shouter, "Ping", GetParam().param);
    EXPECT_EQ(busLines(), (Lines{std::string("HERALD: [Shouter:Listener] [Send:Done] [\"Ping\"] ") +
                                 GetParam().description}));
}

// A missing parameter reads NULL while an empty string leaves nothing after the colon, so the two
// can be told apart. The bool is written True with a capital letter.
INSTANTIATE_TEST_SUITE_P(Params, SendParamTextTest,
                         ::testing::Values(ParamCase{"none", HeraldParam(), "[PARAM:NULL]"},
                                           ParamCase{"int", HeraldParam(5), "[PARAM:5]"},
                                           ParamCase{"negativeInt", HeraldParam(-12), "[PARAM:-12]"},
                                           ParamCase{"text", HeraldParam("hello"), "[PARAM:hello]"},
                                           ParamCase{"emptyText", HeraldParam(std::string()), "[PARAM:]"},
                                           ParamCase{"float", HeraldParam(1.5f), "[PARAM:1.5]"},
                                           ParamCase{"bool", HeraldParam(true), "[PARAM:True]"}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(HeraldLoggingTest, ComponentParameterShowsItsObjectAndClass) {
    Listener* shouter = make("Shouter");
    Listener* target = make("Target");
    // The cast makes the parameter hold a plain Component pointer; the line still names Listener,
    // so the class is taken from the object itself.
    HeraldEngineExtension::OnEvent(shouter, "Ping", static_cast<Component*>(target));
    EXPECT_EQ(busLines(),
              (Lines{"HERALD: [Shouter:Listener] [Send:Done] [\"Ping\"] [PARAM:Target (Listener)]"}));
}

TEST_F(HeraldLoggingTest, SendWithoutSenderIsDeliveredButNotLogged) {
    Listener* hearer = make("Hearer");
    int calls = 0;
    HeraldEngineExtension::Subscribe(hearer, "Ping", HeraldEmptyCallback([&] { ++calls; }));
    // Drops the subscribe line so that only what the send writes is compared.
    log.clear();
    // Without a sender there is no component to name in a send line, but delivery and the receive
    // line do not depend on one.
    HeraldEngineExtension::OnEvent(nullptr, "Ping");
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(busLines(), (Lines{"HERALD: [Hearer:Listener] [Receive:Done] [\"Ping\"] "}));
}

TEST_F(HeraldLoggingTest, LoggerLineCopyHasTheSameTextAndAFreshTime) {
    Listener* hearer = make("Hearer");
    LoggerLine line(ELogAction::Receive, ELogType::Warning, hearer, "Ping", "[X]");
    LoggerLine copy = line.GetCopy();
    EXPECT_EQ(copy.ToString(), "HERALD: [Hearer:Listener] [Receive:Warning] [\"Ping\"] [X]");
    EXPECT_EQ(copy.ToString(), line.ToString());
    // Not strictly greater, because the copy may be made within the same clock tick.
    EXPECT_GE(copy.Time.Ticks(), line.Time.Ticks());
    EXPECT_EQ(copy.Time.Kind(), Kelp::DateTimeKind::Local);
}

// Creates no settings asset, so logging stays at its default, which is off.
class HeraldLoggingOffTest : public foundation_test::FoundationTest {};

TEST_F(HeraldLoggingOffTest, FreshSettingsWriteNoLinesAndWrapNothing) {
    Listener* hearer = GameObject::create("Hearer")->addComponent<Listener>();
    int calls = 0;
    HeraldEngineExtension::Subscribe(hearer, "Ping", HeraldEmptyCallback([&] { ++calls; }));
    HeraldEngineExtension::OnEvent(hearer, "Ping", 3);
    HeraldEngineExtension::Unsubscribe(hearer, "Ping", HeraldEmptyCallback());
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(messages(log, LogLevel::Info, "HERALD").empty());
}

// Whether receive lines are written is decided at subscription: a logger that is off hands back
// the same callback object, and one that is on returns a wrapper around it.
TEST_F(HeraldLoggingOffTest, OnlySubscriptionsMadeWhileLoggingCarryReceiveLines) {
    Listener* hearer = GameObject::create("Hearer")->addComponent<Listener>();
    HeraldManager* manager = HeraldManager::Instance();
    auto logger = Core::HeraldLogger::GetLogger();
    ASSERT_FALSE(logger->IsLogging());
    auto plain = std::make_shared<Core::EventCallbackData>(HeraldEmptyCallback([] {}));
    // Compares the pointers, so the very same object must come back and not an equal copy.
    EXPECT_EQ(logger->LogSubscribe(hearer, plain, "Ping", false), plain);

    auto on = std::make_shared<Core::HeraldLogger>(true);
    auto wrapped = on->LogSubscribe(hearer, plain, "Ping", false);
    EXPECT_NE(std::dynamic_pointer_cast<Core::EventLogCallbackData>(wrapped), nullptr);
    // Removes whatever subscribing wrote, leaving only the line from the call below.
    log.clear();
    on.reset(); // the wrapper keeps its logger
    // The shared logger is still off, so the receive line can only come from the logger that the
    // wrapper holds on to.
    wrapped->Call(manager, {});
    EXPECT_EQ(messages(log, LogLevel::Info, "HERALD"),
              (Lines{"HERALD: [Hearer:Listener] [Receive:Done] [\"Ping\"] "}));
}

} // namespace
