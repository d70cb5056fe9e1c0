/*
 * Turns small records into JSON text and back, fixing both the exact stored form and the treatment
 * of bad input. Records list their fields through a macro or a hand-written tuple; toJson writes
 * them in that order, fromJson fills a fresh record and overwrite changes an existing one in
 * place. A value of the wrong type costs only its own field and a warning. Text that is not a JSON
 * object, or nests too deep, changes nothing, returns false and logs an error.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>

#include "platform/services/JsonRecord.h"
#include "platform/services/Log.h"
#include "platform/services/Random.h"

using engine::fromJson;
using engine::LogCapture;
using engine::LogLevel;
using engine::overwrite;
using engine::toJson;

namespace {

// The record stays an aggregate, so tests can write {"L", 2.f}. The default scale of 1 is what a
// list element gets when its JSON has no usable scale.
struct LevelNameAndScale {
    std::string name;
    float scale = 1.f;
    ORBIT_JSON_FIELDS(LevelNameAndScale, name, scale)
};

struct OpenedLevels {
    std::vector<LevelNameAndScale> openedLevels;
    ORBIT_JSON_FIELDS(OpenedLevels, openedLevels)
};

// These numbers are the stored form, so renumbering them would change the meaning of records
// already saved.
enum class eLevelGoal {
    collectPoints = 1,
    collectShrooms = 2,
    collectDigs = 3,
    collectSwords = 4,
    killAll = 5
};

struct LevelGoalWithPlayedTimes {
    int playedTimes = 0;
    eLevelGoal type = eLevelGoal::collectPoints;
    ORBIT_JSON_FIELDS(LevelGoalWithPlayedTimes, playedTimes, type)
};

// Each member starts with its own goal type, so even an untouched record writes the types 1 to 5
// in order.
struct PlayedGoalsCounter {
    LevelGoalWithPlayedTimes points{0, eLevelGoal::collectPoints};
    LevelGoalWithPlayedTimes shrooms{0, eLevelGoal::collectShrooms};
    LevelGoalWithPlayedTimes dig{0, eLevelGoal::collectDigs};
    LevelGoalWithPlayedTimes swords{0, eLevelGoal::collectSwords};
    LevelGoalWithPlayedTimes killAll{0, eLevelGoal::killAll};
    ORBIT_JSON_FIELDS(PlayedGoalsCounter, points, shrooms, dig, swords, killAll)
};

// Keys that differ from the members, and every supported kind of field.
struct Everything {
    // Most defaults differ from zero or empty, so a field that was kept can be told from one that
    // was merely cleared.
    bool flag = true;
    int count = 3;
    int64_t big = 1;
    uint8_t small = 2;
    float ratio = 0.5f;
    double precise = 0.25;
    std::string text = "t";
    std::vector<int> ints{1, 2};
    std::vector<bool> bools{true};
    std::vector<std::vector<float>> grid;
    std::vector<std::string> names;
    LevelNameAndScale level{"L", 2.f};
    // Pairs each JSON key with a member, and the order here is the order of output. The member
    // count is stored as "n", which lets the tests see that lookups and warnings go by the key and
    // not by the member's name.
    static constexpr auto jsonFields() {
        return std::make_tuple(
            engine::field("flag", &Everything::flag), engine::field("n", &Everything::count),
            engine::field("big", &Everything::big), engine::field("small", &Everything::small),
            engine::field("ratio", &Everything::ratio), engine::field("precise", &Everything::precise),
            engine::field("text", &Everything::text), engine::field("ints", &Everything::ints),
            engine::field("bools", &Everything::bools), engine::field("grid", &Everything::grid),
            engine::field("names", &Everything::names), engine::field("level", &Everything::level));
    }
};

// A single float, so that the text around the number has a known length for floatText.
struct Holder {
    float value = 0.f;
    ORBIT_JSON_FIELDS(Holder, value)
};

// Separate from Holder because a double has its own shortest text, with more digits to tell apart.
struct DoubleHolder {
    double value = 0.0;
    ORBIT_JSON_FIELDS(DoubleHolder, value)
};

// Twenty-six fields, to try the macro with a long argument list.
struct Alphabet {
    int a = 0, b = 0, c = 0, d = 0, e = 0, f = 0, g = 0, h = 0, i = 0, j = 0, k = 0, l = 0, m = 0, n = 0,
        o = 0, p = 0, q = 0, r = 0, s = 0, t = 0, u = 0, v = 0, w = 0, x = 0, y = 0, z = 0;
    ORBIT_JSON_FIELDS(Alphabet, a, b, c, d, e, f, g, h, i, j, k, l, m, n, o, p, q, r, s, t, u, v, w, x, y, z)
};

// The prefix {"value": has nine characters and the closing brace is one more, hence size minus
// ten. {"value":2.7} is 13 characters long, which leaves the three of 2.7.
std::string floatText(float f) {
    const std::string json = toJson(Holder{f});
    return json.substr(9, json.size() - 10); // {"value":...}
}

} // namespace

TEST(JsonRecord, WritesTheStoredFormsOfTheSavedRecords) {
    OpenedLevels levels;
    levels.openedLevels = {{"Apple_abstract", 1.f}, {"Banana_abstract", 1.f}};
    EXPECT_EQ(
        toJson(levels),
        R"({"openedLevels":[{"name":"Apple_abstract","scale":1.0},{"name":"Banana_abstract","scale":1.0}]})");
    EXPECT_EQ(toJson(PlayedGoalsCounter{}),
              R"({"points":{"playedTimes":0,"type":1},"shrooms":{"playedTimes":0,"type":2},)"
              R"("dig":{"playedTimes":0,"type":3},"swords":{"playedTimes":0,"type":4},)"
              R"("killAll":{"playedTimes":0,"type":5}})");
    // An empty list is written as [] and its key is not left out.
    EXPECT_EQ(toJson(OpenedLevels{}), R"({"openedLevels":[]})");
}

TEST(JsonRecord, ManyFieldsThroughTheMacro) {
    Alphabet abc;
    abc.z = 26;
    const std::string json = toJson(abc);
    // The first two fields and the last are checked as text; the tuple size below shows that none
    // in between was lost.
    EXPECT_EQ(json.substr(0, 12), R"({"a":0,"b":0)");
    EXPECT_EQ(json.substr(json.size() - 7), R"("z":26})");
    EXPECT_EQ(fromJson<Alphabet>(R"({"y":25})").y, 25);
    EXPECT_EQ(std::tuple_size_v<decltype(Alphabet::jsonFields())>, 26u);
}

TEST(JsonRecord, WritesEveryKindOfField) {
    Everything e;
    // The whole number 1.f must come out as 1.0 inside nested lists too, and the empty row must
    // stay as [].
    e.grid = {{1.f, 2.5f}, {}};
    e.names = {"a\"b", "line\nbreak"};
    EXPECT_EQ(toJson(e),
              R"({"flag":true,"n":3,"big":1,"small":2,"ratio":0.5,"precise":0.25,"text":"t",)"
              R"("ints":[1,2],"bools":[true],"grid":[[1.0,2.5],[]],"names":["a\"b","line\nbreak"],)"
              R"("level":{"name":"L","scale":2.0}})");
}

TEST(JsonRecord, RoundTrip) {
    Everything e;
    e.flag = false;
    e.count = -17;
    e.big = -9000000000000000000;
    // The largest uint8_t, which has to be written as a number and not as a character.
    e.small = 255;
    e.ratio = 2.7f;
    e.precise = 0.1;
    e.text = "Ünïcödé \\ / \t";
    // A fresh record starts with {1, 2}, so reading [] has to empty the list and not leave the
    // default.
    e.ints = {};
    e.bools = {false, true, false};
    e.grid = {{0.1f}, {1e-7f, 3e38f}};
    e.names = {"", "x"};
    e.level = {"Duck_abstract", 1.5f};
    bool ok = false;
    const Everything back = fromJson<Everything>(toJson(e), &ok);
    EXPECT_TRUE(ok);
    // Comparing texts covers all fields at once. The member comparisons below catch a loss that
    // would look the same in both texts.
    EXPECT_EQ(toJson(back), toJson(e));
    EXPECT_EQ(back.text, e.text);
    EXPECT_EQ(back.grid, e.grid);
    EXPECT_EQ(back.bools, e.bools);
    EXPECT_EQ(back.big, e.big);
}

// The text is the shortest that reads back as the same float: 0.1f gives 0.1, not the
// 0.10000000149 its exact value starts with. Whole numbers get .0 added, but a text with an
// exponent needs none. Negative zero keeps its sign.
TEST(JsonRecord, FloatTextIsShortestAndAlwaysReadsAsAFloat) {
    EXPECT_EQ(floatText(1.f), "1.0");
    EXPECT_EQ(floatText(2.7f), "2.7");
    EXPECT_EQ(floatText(0.1f), "0.1");
    EXPECT_EQ(floatText(3.3f), "3.3");
    EXPECT_EQ(floatText(0.f), "0.0");
    EXPECT_EQ(floatText(-0.f), "-0.0");
    EXPECT_EQ(floatText(-4.f), "-4.0");
    EXPECT_EQ(floatText(1e-7f), "1e-07");
    EXPECT_EQ(floatText(16777216.f), "16777216.0");
    EXPECT_EQ(floatText(1e20f), "1e+20");
    EXPECT_EQ(floatText(3.4028235e38f), "3.4028235e+38");
    // The smallest positive float. One digit is enough, since 1e-45 still rounds to it.
    EXPECT_EQ(floatText(1.4e-45f), "1e-45");
    EXPECT_EQ(engine::toJsonNumber(2.7f), "2.7");
    EXPECT_EQ(engine::toJsonNumber(2.7), "2.7");
    EXPECT_EQ(toJson(DoubleHolder{0.1}), R"({"value":0.1})");
    EXPECT_EQ(toJson(DoubleHolder{2.0}), R"({"value":2.0})");
}

TEST(JsonRecord, FloatsRoundTripBitExactly) {
    // A fixed seed makes a failing value come up again on the next run.
    engine::RandomGenerator g(99);
    const float special[] = {1.f,      2.7f,       0.1f, 1e-7f, 3.4028235e38f, 1.17549435e-38f,
                             1.4e-45f, 123456.79f, -0.f};
    for (float f : special) {
        const Holder back = fromJson<Holder>(toJson(Holder{f}));
        // Compares bits because 0.0 == -0.0 is true and would hide a lost sign.
        EXPECT_EQ(std::bit_cast<uint32_t>(back.value), std::bit_cast<uint32_t>(f)) << toJson(Holder{f});
    }
    int checked = 0;
    while (checked < 20000) {
        // Random bit patterns reach all magnitudes, including very small and very large ones that
        // a uniform range would hardly ever hit.
        const float f = std::bit_cast<float>(g.next());
        // NaN and infinities are replaced when written and cannot round-trip. They are skipped
        // without counting, so 20000 finite values are really checked.
        if (!std::isfinite(f))
            continue;
        ++checked;
        const std::string text = toJson(Holder{f});
        const Holder back = fromJson<Holder>(text);
        ASSERT_EQ(std::bit_cast<uint32_t>(back.value), std::bit_cast<uint32_t>(f)) << text;
    }
}

TEST(JsonRecord, NonFiniteFloatsAreWrittenHarmlesslyWithAWarning) {
    LogCapture capture;
    // JSON has no notation for these values. NaN becomes zero and an infinity becomes the largest
    // finite float of the same sign, so the text still parses.
    EXPECT_EQ(toJson(Holder{NAN}), R"({"value":0.0})");
    EXPECT_EQ(toJson(Holder{INFINITY}), R"({"value":3.4028235e+38})");
    EXPECT_EQ(toJson(Holder{-INFINITY}), R"({"value":-3.4028235e+38})");
    EXPECT_EQ(capture.count(LogLevel::Warning), 3u);
    EXPECT_TRUE(capture.contains(LogLevel::Warning, "\"value\""));
    OpenedLevels levels;
    levels.openedLevels = {{"a", 1.f}, {"b", NAN}};
    capture.clear();
    toJson(levels);
    // Inside a list the warning gives the whole path with a zero-based index, so the bad element
    // can be found.
    EXPECT_TRUE(capture.contains(LogLevel::Warning, "openedLevels[1].scale"));
}

TEST(JsonRecord, OverwriteReplacesPresentKeysKeepsAbsentIgnoresUnknown) {
    LogCapture capture;
    Everything e;
    EXPECT_TRUE(overwrite(e, R"({"n":10,"text":"new","unknown":{"deep":[1,2,3]},"level":{"scale":4.5}})"));
    EXPECT_EQ(e.count, 10);
    EXPECT_EQ(e.text, "new");
    EXPECT_TRUE(e.flag);            // absent: kept
    EXPECT_EQ(e.ratio, 0.5f);       // absent: kept
    EXPECT_EQ(e.level.name, "L");   // absent inside the nested record: kept
    EXPECT_EQ(e.level.scale, 4.5f); // present inside the nested record
    EXPECT_EQ(e.ints, (std::vector<int>{1, 2}));
    // Unknown keys, even nested ones, are skipped without a message.
    EXPECT_EQ(capture.size(), 0u);

    // An empty object is valid input: it succeeds and leaves the earlier 10 in place.
    EXPECT_TRUE(overwrite(e, "{}"));
    EXPECT_EQ(e.count, 10);
    EXPECT_TRUE(overwrite(e, R"({"ints":[7]})"));
    EXPECT_EQ(e.ints, (std::vector<int>{7})); // a list is replaced as a whole
}

TEST(JsonRecord, WrongTypeKeepsTheFieldAndWarnsNamingTheKey) {
    LogCapture capture;
    Everything e;
    // Seven values have the wrong type and the good one comes last, so reading must carry on after
    // each refusal. null is not treated like an absent key, and 1 is not accepted as true. The
    // call still returns true because the text itself is a valid object.
    EXPECT_TRUE(overwrite(e, R"({"n":"ten","flag":1,"ratio":"x","text":5,"precise":null,"ints":{},)"
                             R"("level":[1],"big":2})"));
    EXPECT_EQ(e.count, 3);
    EXPECT_TRUE(e.flag);
    EXPECT_EQ(e.ratio, 0.5f);
    EXPECT_EQ(e.text, "t");
    EXPECT_EQ(e.precise, 0.25);
    EXPECT_EQ(e.ints, (std::vector<int>{1, 2}));
    EXPECT_EQ(e.level.name, "L");
    EXPECT_EQ(e.big, 2); // the good key still applies
    EXPECT_EQ(capture.count(LogLevel::Warning), 7u);
    for (const char* key :
         {"\"n\"", "\"flag\"", "\"ratio\"", "\"text\"", "\"precise\"", "\"ints\"", "\"level\""})
        EXPECT_TRUE(capture.contains(LogLevel::Warning, key)) << key;
    EXPECT_EQ(capture.count(LogLevel::Error), 0u);
}

TEST(JsonRecord, ListElementOfTheWrongTypeKeepsTheWholeList) {
    LogCapture capture;
    OpenedLevels levels;
    levels.openedLevels = {{"Apple_abstract", 1.f}};
    // The first element is fine, yet it must not replace anything: the list changes only if every
    // element has the right type.
    EXPECT_TRUE(overwrite(levels, R"({"openedLevels":[{"name":"Banana_abstract"},3]})"));
    ASSERT_EQ(levels.openedLevels.size(), 1u);
    EXPECT_EQ(levels.openedLevels[0].name, "Apple_abstract");
    EXPECT_TRUE(capture.contains(LogLevel::Warning, "openedLevels[1]"));

    // A wrongly typed field inside an element only keeps that element's field
    // (its fresh default).
    capture.clear();
    EXPECT_TRUE(overwrite(levels, R"({"openedLevels":[{"name":"Cola_abstract","scale":"big"}]})"));
    ASSERT_EQ(levels.openedLevels.size(), 1u);
    EXPECT_EQ(levels.openedLevels[0].name, "Cola_abstract");
    EXPECT_EQ(levels.openedLevels[0].scale, 1.f);
    EXPECT_TRUE(capture.contains(LogLevel::Warning, "openedLevels[0].scale"));
}

TEST(JsonRecord, IntegersFromJsonNumbers) {
    LogCapture capture;
    Everything e;
    EXPECT_TRUE(overwrite(e, R"({"n":2.0})"));
    EXPECT_EQ(e.count, 2); // integral: accepted
    EXPECT_EQ(capture.size(), 0u);
    EXPECT_TRUE(overwrite(e, R"({"n":2.5})"));
    EXPECT_EQ(e.count, 2);
    // Above 2147483647, the largest 32-bit int.
    EXPECT_TRUE(overwrite(e, R"({"n":3000000000})"));
    EXPECT_EQ(e.count, 2);
    // The range must be checked before converting, since casting a double this large to an integer
    // is undefined in C++.
    EXPECT_TRUE(overwrite(e, R"({"n":1e300})"));
    EXPECT_EQ(e.count, 2);
    // Unchecked narrowing would turn 256 into 0, and -1 below into 255.
    EXPECT_TRUE(overwrite(e, R"({"small":256})"));
    EXPECT_EQ(e.small, 2);
    EXPECT_TRUE(overwrite(e, R"({"small":-1})"));
    EXPECT_EQ(e.small, 2);
    // The refusals are 2.5, 3000000000, 1e300, 256 and -1; the accepted 2.0 gave no warning.
    EXPECT_EQ(capture.count(LogLevel::Warning), 5u);
    // The limits themselves are within range.
    EXPECT_TRUE(overwrite(e, R"({"n":-2147483648,"big":-9223372036854775808,"small":255})"));
    EXPECT_EQ(e.count, INT32_MIN);
    EXPECT_EQ(e.big, INT64_MIN);
    EXPECT_EQ(e.small, 255);
    // Floats accept integers.
    EXPECT_TRUE(overwrite(e, R"({"ratio":3,"precise":-1})"));
    EXPECT_EQ(e.ratio, 3.f);
    EXPECT_EQ(e.precise, -1.0);
    // A float beyond the 32-bit range is refused.
    capture.clear();
    // A valid double, but above the float maximum of about 3.4e38, so it is refused and not turned
    // into infinity.
    EXPECT_TRUE(overwrite(e, R"({"ratio":1e39})"));
    EXPECT_EQ(e.ratio, 3.f);
    EXPECT_TRUE(capture.contains(LogLevel::Warning, "\"ratio\""));
}

TEST(JsonRecord, EnumsAreTheirIntegers) {
    LevelGoalWithPlayedTimes g;
    // The keys come in the opposite order to the declaration. Reading goes by key, and writing
    // returns to the declared order.
    EXPECT_TRUE(overwrite(g, R"({"type":5,"playedTimes":2})"));
    EXPECT_EQ(g.type, eLevelGoal::killAll);
    EXPECT_EQ(g.playedTimes, 2);
    EXPECT_EQ(toJson(g), R"({"playedTimes":2,"type":5})");
    LogCapture capture;
    // The enumerator's name is not accepted, only its integer, so the type set above stays.
    EXPECT_TRUE(overwrite(g, R"({"type":"killAll"})"));
    EXPECT_EQ(g.type, eLevelGoal::killAll);
    EXPECT_TRUE(capture.contains(LogLevel::Warning, "\"type\""));
}

TEST(JsonRecord, TextThatIsNotJsonLeavesTheRecordUnchanged) {
    // Covers broken syntax as well as valid JSON that is not an object, such as 42 and null. In
    // {"n":1,} the value of n is complete before the error, yet must not be applied.
    for (const char* text : {"", "not json", "{\"n\":", "{\"n\":1,}", "[1,2]", "42", "null", "{'n':1}"}) {
        LogCapture capture;
        Everything e;
        // Differs from the default 3, so a record reset to its defaults would fail as well.
        e.count = 77;
        EXPECT_FALSE(overwrite(e, text)) << text;
        EXPECT_EQ(e.count, 77) << text;
        EXPECT_EQ(capture.count(LogLevel::Error), 1u) << text;
    }
    // Starts as true, so fromJson has to clear it. The record returned then holds plain defaults.
    bool ok = true;
    const Everything fresh = fromJson<Everything>("garbage", &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(fresh.count, 3);
}

TEST(JsonRecord, DeepNestingIsRefused) {
    // Depth 3 gives {"x":[[]],"n":5}. The known key follows the nested value, so its being applied
    // shows that reading got past it.
    auto nested = [](int depth) {
        // An object (depth 1) holding an unknown key with depth - 1 nested arrays.
        return "{\"x\":" + std::string(depth - 1, '[') + std::string(depth - 1, ']') + ",\"n\":5}";
    };
    {
        LogCapture capture;
        Everything e;
        EXPECT_TRUE(overwrite(e, nested(64)));
        EXPECT_EQ(e.count, 5);
    }
    // 65 is the first depth over the limit. 100000 could overflow the stack if the text were
    // parsed recursively before its depth was checked.
    for (int depth : {65, 100000}) {
        LogCapture capture;
        Everything e;
        EXPECT_FALSE(overwrite(e, nested(depth)));
        EXPECT_EQ(e.count, 3);
        EXPECT_TRUE(capture.contains(LogLevel::Error, "deeper than 64"));
    }
    // Brackets inside strings do not count.
    LogCapture capture;
    Everything e;
    EXPECT_TRUE(overwrite(e, "{\"text\":\"" + std::string(1000, '[') + "\"}"));
    EXPECT_EQ(e.text, std::string(1000, '['));
}

TEST(JsonRecord, StringsAreEscapedAndInvalidUtf8StillGivesValidJson) {
    Everything e;
    // The space after each hex escape matters: a hex escape takes as many hex digits as follow, so
    // \xffend would swallow the e.
    e.text = std::string("quote\" back\\ ctrl\x01 tab\t \xff end");
    const std::string json = toJson(e);
    // The expected text stops before the invalid byte, whose replacement is checked after reading
    // back.
    EXPECT_NE(json.find(R"(quote\" back\\ ctrl\u0001 tab\t )"), std::string::npos) << json;
    LogCapture capture;
    bool ok = false;
    const Everything back = fromJson<Everything>(json, &ok);
    EXPECT_TRUE(ok);
    // The byte 0xff comes back as U+FFFD, three bytes in UTF-8, so text that was not valid UTF-8
    // does not round-trip unchanged.
    EXPECT_EQ(back.text, "quote\" back\\ ctrl\x01 tab\t \xEF\xBF\xBD end");
}
