/*
 * Checks the text and number forms behind stored floats, vectors and date-times, in both
 * directions. Floats are written with seven significant digits and read back strictly; a date-time
 * packs its kind and ticks into one signed 64-bit number, which is stored as decimal text. Local
 * times are converted through the machine's zone both when packing and when unpacking, so those
 * tests fix the zone with a ZoneScope. The closing tests send date-times through PrefsDateTime
 * and, for the stored form, on to the shared store and its file.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <optional>
#include <string>

#include "foundation/DateTime.h"
#include "foundation/FoundationTestKit.h"
#include "foundation/keepsake/PrefsDateTime.h"
#include "foundation/keepsake/PrefsValueText.h"

using namespace Kelp;
using namespace Kelp::Keepsake;

using foundation_test::countMessage;
using foundation_test::messages;

namespace {

struct FloatCase {
    float value;
    const char* text;
};

class FloatTextTest : public ::testing::TestWithParam<FloatCase> {};

TEST_P(FloatTextTest, SevenSignificantDigitsAndTheExponentForms) {
    const FloatCase& c = GetParam();
    EXPECT_EQ(formatPrefsFloat(c.value), c.text);
    std::optional<float> back = parsePrefsFloat(c.text);
    ASSERT_TRUE(back.has_value());
    // The round trip is compared as text because seven digits need not give back the same float:
    // 12345678 is written as 1.234568E+07, which reads as 12345680 and is then written the same
    // way again.
    if (std::isnan(c.value))
        EXPECT_TRUE(std::isnan(*back));
    else
        EXPECT_EQ(formatPrefsFloat(*back), c.text) << "reading the text gives the same text again";
}

// The pairs mark where the exponent form begins: 1e6 is still plain and 1e7 is not, 0.0001 is
// plain and 0.00001 is not. The largest float is cut to 3.402823E+38; rounded up in the last
// digit, it would be out of range when read back.
INSTANTIATE_TEST_SUITE_P(Values, FloatTextTest,
                         ::testing::Values(FloatCase{1.5f, "1.5"}, FloatCase{0.f, "0"},
                                           FloatCase{-2.25f, "-2.25"}, FloatCase{0.1f, "0.1"},
                                           FloatCase{1.f / 3.f, "0.3333333"}, FloatCase{1234567.f, "1234567"},
                                           FloatCase{999999.9f, "999999.9"}, FloatCase{1e6f, "1000000"},
                                           FloatCase{1e7f, "1E+07"}, FloatCase{12345678.f, "1.234568E+07"},
                                           FloatCase{0.0001f, "0.0001"}, FloatCase{0.00012345f, "0.00012345"},
                                           FloatCase{0.00001f, "1E-05"}, FloatCase{-2.5e-7f, "-2.5E-07"},
                                           FloatCase{3.4028235e38f, "3.402823E+38"},
                                           FloatCase{std::numeric_limits<float>::infinity(), "Infinity"},
                                           FloatCase{-std::numeric_limits<float>::infinity(), "-Infinity"},
                                           FloatCase{std::numeric_limits<float>::quiet_NaN(), "NaN"}));

TEST(PrefsFloatParseTest, AcceptsOnlyWholeNumbers) {
    EXPECT_EQ(parsePrefsFloat(" 2.5 "), 2.5f);
    EXPECT_EQ(parsePrefsFloat("+2.5"), 2.5f);
    EXPECT_EQ(parsePrefsFloat("1E+07"), 1e7f);
    // Blanks around a number are accepted, but a blank alone holds no number. 1e39 is well formed
    // and fails because it overflows a float.
    for (const char* bad : {"", " ", "2.5x", "2,5", "+-1", "1e39", "x", "1_2"})
        EXPECT_FALSE(parsePrefsFloat(bad).has_value()) << bad;
}

TEST(PrefsVectorTextTest, TheExampleVector) {
    EXPECT_EQ(formatVector3(glm::vec3(1.5f, 0.f, -2.25f)), "1.5_0_-2.25");
    EXPECT_EQ(parseVector3("1.5_0_-2.25"), glm::vec3(1.5f, 0.f, -2.25f));
}

// ---------------------------------------------------------------- date-time packing

// Sets the machine's zone for the life of the object.
class ZoneScope {
public:
    explicit ZoneScope(const char* tz) {
        // The old setting is copied into a string because a later setenv may invalidate the
        // pointer that getenv returned.
        const char* old = std::getenv("TZ");
        if (old)
            previous_ = old;
        setenv("TZ", tz, 1);
        tzset();
    }
    ~ZoneScope() {
        // An unset TZ differs from an empty one, so the optional records its absence and the
        // variable is then removed. The tzset call that follows makes the C library take up the
        // restored zone.
        if (previous_)
            setenv("TZ", previous_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    std::optional<std::string> previous_;
};

// This is 737424 days of 864000000000 ticks each, a tick being 100 nanoseconds, counted from the
// start of year 1.
constexpr int64_t kNewYear2020Ticks = 637134336000000000LL;

TEST(DateTimePackingTest, KindSitsInTheTopTwoBits) {
    EXPECT_EQ(DateTime::FromCivil(2020, 1, 1).Ticks(), kNewYear2020Ticks);
    EXPECT_EQ(DateTime::FromCivil(2020, 1, 1, 0, 0, 0, DateTimeKind::Unspecified).ToBinary(),
              kNewYear2020Ticks);
    // The ticks fit in the lower 62 bits, so the kind can simply be added above them: nothing for
    // Unspecified, bit 62 for Utc, and bit 63, the sign bit, for Local.
    EXPECT_EQ(DateTime::FromCivil(2020, 1, 1, 0, 0, 0, DateTimeKind::Utc).ToBinary(),
              kNewYear2020Ticks + (1LL << 62));
    auto back = DateTime::FromBinary(kNewYear2020Ticks + (1LL << 62));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Kind(), DateTimeKind::Utc);
    EXPECT_EQ(back->Ticks(), kNewYear2020Ticks);
}

TEST(DateTimePackingTest, LocalTimePacksAsItsUtcInstantAndIsNegative) {
    ZoneScope zone("UTC-3"); // POSIX: three hours east of Greenwich
    // Three o'clock in this zone is midnight in Greenwich, so the tick part of the packed number
    // must equal the New Year constant.
    DateTime local = DateTime::FromCivil(2020, 1, 1, 3, 0, 0, DateTimeKind::Local);
    int64_t packed = local.ToBinary();
    EXPECT_LT(packed, 0);
    EXPECT_EQ(static_cast<uint64_t>(packed),
              static_cast<uint64_t>(kNewYear2020Ticks) | 0x8000000000000000ULL);

    auto back = DateTime::FromBinary(packed);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Kind(), DateTimeKind::Local);
    EXPECT_EQ(*back, local);
}

TEST(DateTimePackingTest, ReadingUsesTheZoneInForceWhenRead) {
    int64_t packed;
    {
        ZoneScope zone("UTC-3");
        packed = DateTime::FromCivil(2020, 1, 1, 3, 0, 0, DateTimeKind::Local).ToBinary();
    }
    // The packed number stands for midnight UTC on 1 January. "UTC+2" lies two hours west in POSIX
    // notation, so the same number now reads as 22:00 on the day before.
    ZoneScope zone("UTC+2");
    auto back = DateTime::FromBinary(packed);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Ticks(), DateTime::FromCivil(2019, 12, 31, 22, 0, 0).Ticks());
}

TEST(DateTimePackingTest, OutOfRangeTicksDoNotUnpack) {
    EXPECT_FALSE(DateTime::FromBinary(DateTime::MaxTicks + 1).has_value());
    EXPECT_TRUE(DateTime::FromBinary(DateTime::MaxTicks).has_value());
}

class PrefsDateTimeTest : public foundation_test::FoundationTest {};

TEST_F(PrefsDateTimeTest, StoredAsSignedDecimalTextOfThePackedForm) {
    ZoneScope zone("UTC-3");
    foundation_test::useSaveType(ESaveType::Instant);
    auto lastPlay = PrefsDateTime::Create("LAST_PLAY");
    EXPECT_EQ(lastPlay->Value().Ticks(), 0) << "the zero date-time by default";
    EXPECT_EQ(engine::Store::shared().getString("LAST_PLAY"), "0");

    DateTime local = DateTime::FromCivil(2020, 1, 1, 3, 0, 0, DateTimeKind::Local);
    lastPlay->SetValue(local);
    ASSERT_TRUE(engine::Store::shared().flush());
    // The sign bit makes the number negative: 637134336000000000 - 2^63 = -8586237700854775808.
    EXPECT_EQ(foundation_test::fileValue(dir.path(), "LAST_PLAY"), "string:-8586237700854775808");

    // Passing false keeps this value out of the manager, so it parses the stored text itself and
    // does not delegate to the first value, which already holds the answer in memory.
    auto reread = PrefsDateTime::Create("LAST_PLAY", DateTime(), false);
    EXPECT_EQ(reread->Value(), local);
    EXPECT_EQ(reread->Value().Kind(), DateTimeKind::Local);
}

TEST_F(PrefsDateTimeTest, EqualTicksOfAnotherKindAreNoChange) {
    auto when = PrefsDateTime::Create("WHEN", DateTime(kNewYear2020Ticks, DateTimeKind::Utc));
    int notified = 0;
    when->OnValueChanged().add([&](const std::string&, const DateTime&) { ++notified; });
    // The comparison that decides whether SetValue changes anything goes by ticks, so a different
    // kind alone does not count.
    when->SetValue(DateTime(kNewYear2020Ticks, DateTimeKind::Local));
    EXPECT_EQ(notified, 0);
}

} // namespace
