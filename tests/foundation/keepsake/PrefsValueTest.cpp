/*
 * Exercises the stored preference values against the shared Store: when a default is written,
 * which save type carries a change to the database file, how values with one key find a common
 * root, and the kinds and text forms in storage. The usual path is to create a value, touch it
 * through Value() or SetValue(), flush the store and compare what inFile() reads back, written as
 * kind and text such as "int:7". The store, the settings and the manager are reached through
 * static accessors, so a test picks its save type before the change that type should govern. A
 * registered value enters the manager at its first use and not at Create, so the order of first
 * uses decides who becomes the root.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/FoundationTestKit.h"
#include "foundation/keepsake/KeepsakeManager.h"
#include "foundation/keepsake/PrefsBool.h"
#include "foundation/keepsake/PrefsDateTime.h"
#include "foundation/keepsake/PrefsFloat.h"
#include "foundation/keepsake/PrefsInt.h"
#include "foundation/keepsake/PrefsQuaternion.h"
#include "foundation/keepsake/PrefsString.h"
#include "foundation/keepsake/PrefsVector3.h"

using namespace engine;
using namespace Kelp::Keepsake;
using foundation_test::fileValue;
using foundation_test::useSaveType;

using foundation_test::countMessage;
using foundation_test::messages;

namespace {

Store& store() {
    return Store::shared();
}

class PrefsValueTest : public foundation_test::FoundationTest {
protected:
    // Looks in the file and not in the store's memory, so a change that is still pending shows its
    // old text. Callers therefore flush first, unless the step under test has to commit by itself.
    // A key that is not in the file gives nullopt.
    std::optional<std::string> inFile(const std::string& key) { return fileValue(dir.path(), key); }
};

// ---------------------------------------------------------------- first use

class FirstUseTest : public PrefsValueTest, public ::testing::WithParamInterface<ESaveType> {};

TEST_P(FirstUseTest, FreshInstallWritesTheDefaultAtFirstReadInEverySaveType) {
    // Storing the default is not treated as a change: even ByMethod, which otherwise waits for an
    // explicit save, must let the first read put it in the store.
    useSaveType(GetParam());
    auto coins = PrefsInt::Create("COINS", 0);
    auto lives = PrefsInt::Create("LIVES", 3);
    EXPECT_FALSE(store().hasKey("COINS")) << "nothing is read or written before the first use";

    EXPECT_EQ(coins->Value(), 0);
    EXPECT_EQ(lives->Value(), 3);
    ASSERT_TRUE(store().flush());
    EXPECT_EQ(inFile("COINS"), "int:0");
    EXPECT_EQ(inFile("LIVES"), "int:3");
}

TEST_P(FirstUseTest, StoredValueWinsOverTheDefault) {
    useSaveType(GetParam());
    // Writing through the store puts the key there before the value object exists. The first read
    // has to take 8, and the default 3 must neither be returned nor written over it.
    store().setInt("LIVES", 8);
    auto lives = PrefsInt::Create("LIVES", 3);
    EXPECT_EQ(lives->Value(), 8);
    EXPECT_EQ(store().getInt("LIVES"), 8);
}

INSTANTIATE_TEST_SUITE_P(SaveTypes, FirstUseTest,
                         ::testing::Values(ESaveType::OnPause, ESaveType::Instant, ESaveType::ByMethod));

// ---------------------------------------------------------------- save types

struct SaveCase {
    const char* label;
    ESaveType type;
    // The three expectations describe successive points of a single run, so they build on each
    // other: once a save type has let 7 through, the later columns stay at "int:7".
    const char* afterChange; // in the file after the change and a flush
    const char* afterPause;  // after the application paused
    const char* afterSave;   // after an explicit KeepsakeManager::Save() and a flush
};

class SaveTypeTest : public PrefsValueTest, public ::testing::WithParamInterface<SaveCase> {};

TEST_P(SaveTypeTest, ChangeReachesTheDatabaseFileWhenTheSaveTypeSays) {
    const SaveCase& c = GetParam();
    useSaveType(c.type);
    auto score = PrefsInt::Create("SCORE", 1);
    // This read stores the default, which gives the file a known "int:1". Without it the save
    // types that hold the change back would have no old text to compare with.
    ASSERT_EQ(score->Value(), 1);
    ASSERT_TRUE(store().flush());

    score->SetValue(7);
    EXPECT_EQ(score->Value(), 7) << "the value in memory changes at once";
    // The flush commits whatever has reached the store. An "int:1" after it shows that the change
    // was held back in the value object and was not merely pending in the store.
    ASSERT_TRUE(store().flush());
    EXPECT_EQ(inFile("SCORE"), c.afterChange);

    world.setApplicationPaused(true); // the manager commits the store itself
    EXPECT_EQ(inFile("SCORE"), c.afterPause);

    KeepsakeManager::Instance()->Save();
    ASSERT_TRUE(store().flush());
    EXPECT_EQ(inFile("SCORE"), c.afterSave);
}

// Traced for OnPause: SetValue(7) leaves "int:1" in the file, the pause turns it into "int:7", and
// the explicit save finds nothing more to change. ByMethod lets the pause go by, so 7 appears only
// in its last column.
INSTANTIATE_TEST_SUITE_P(SaveTypes, SaveTypeTest,
                         ::testing::Values(SaveCase{"Instant", ESaveType::Instant, "int:7", "int:7", "int:7"},
                                           SaveCase{"OnPause", ESaveType::OnPause, "int:1", "int:7", "int:7"},
                                           SaveCase{"ByMethod", ESaveType::ByMethod, "int:1", "int:1",
                                                    "int:7"}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(PrefsValueTest, OnPauseSavesWhenTheApplicationPausesResumesAndQuits) {
    useSaveType(ESaveType::OnPause);
    auto name = PrefsString::Create("PlayerName", "Worm");
    ASSERT_EQ(name->Value(), "Worm");

    name->SetValue("Ann");
    world.setApplicationPaused(true);
    EXPECT_EQ(inFile("PlayerName"), "string:Ann");

    name->SetValue("Bob");
    // Resuming is a save point of its own, and like pausing it must commit without a flush from
    // the test.
    world.setApplicationPaused(false);
    EXPECT_EQ(inFile("PlayerName"), "string:Bob");

    name->SetValue("Cid");
    // Confirms that the third change is still held in memory, so the "Cid" found after quit() can
    // only have been written by quitting.
    EXPECT_EQ(inFile("PlayerName"), "string:Bob");
    world.quit();
    EXPECT_EQ(inFile("PlayerName"), "string:Cid");
}

TEST_F(PrefsValueTest, SaveTypeIsReadAtEveryChange) {
    useSaveType(ESaveType::ByMethod);
    auto score = PrefsInt::Create("SCORE", 0);
    score->SetValue(1);
    EXPECT_EQ(store().getInt("SCORE"), 0);
    // The setting is switched while the value is in use, without creating it again. The 1 set
    // under ByMethod stays out of the store, which therefore reads 0 and then 2.
    KeepsakeSettings::Instance()->saveType = ESaveType::Instant;
    score->SetValue(2);
    EXPECT_EQ(store().getInt("SCORE"), 2);
}

TEST_F(PrefsValueTest, WritingTheHeldValueNotifiesNothingAndWritesNothing) {
    useSaveType(ESaveType::Instant);
    auto score = PrefsInt::Create("SCORE", 5);
    int notified = 0;
    score->OnValueChanged().add([&](const std::string&, const int&) { ++notified; });
    // The first read may itself write the default. Reading and flushing here brings the pending
    // count to zero, so the counts below measure the SetValue calls alone.
    ASSERT_EQ(score->Value(), 5);
    ASSERT_TRUE(store().flush());

    score->SetValue(5);
    EXPECT_EQ(notified, 0);
    EXPECT_EQ(store().pendingChanges(), 0u);

    score->SetValue(6);
    EXPECT_EQ(notified, 1);
    EXPECT_EQ(store().pendingChanges(), 1u);
}

TEST_F(PrefsValueTest, ChangeNotificationCarriesKeyAndNewValue) {
    auto pos = PrefsVector3::Create("SPAWN");
    std::vector<std::pair<std::string, glm::vec3>> seen;
    pos->OnValueChanged().add([&](const std::string& key, const glm::vec3& v) { seen.emplace_back(key, v); });
    // The value has not been read before, so SetValue is its first use here. The new vector
    // differs from the zero default, which makes this one change and one notification.
    pos->SetValue(glm::vec3(1, 2, 3));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].first, "SPAWN");
    EXPECT_EQ(seen[0].second, glm::vec3(1, 2, 3));
}

// ---------------------------------------------------------------- shared keys

TEST_F(PrefsValueTest, TwoValuesWithOneKeyShareOneValueAndBothNotifyOnce) {
    useSaveType(ESaveType::Instant);
    auto first = PrefsInt::Create("SHARED", 3);
    auto second = PrefsInt::Create("SHARED", 9);
    int firstNotified = 0, secondNotified = 0;
    int lastSeenBySecond = -1;
    first->OnValueChanged().add([&](const std::string&, const int&) { ++firstNotified; });
    second->OnValueChanged().add([&](const std::string& key, const int& v) {
        ++secondNotified;
        lastSeenBySecond = v;
        EXPECT_EQ(key, "SHARED");
    });

    // This read has to come before the second value is touched: first use registers a value, and a
    // later one with the same key then finds it and delegates to it.
    EXPECT_EQ(first->Value(), 3);
    EXPECT_EQ(second->Value(), 3)
        << "the second delegates to the registered first; its own default is not used";
    EXPECT_TRUE(second->HasRoot());
    // The delegating value adds no entry of its own, so two objects with one key count once.
    EXPECT_EQ(KeepsakeManager::Instance()->Count(), 1u);

    // The change is made at the root first and at the delegating value further down. Each time
    // both subscribers must be called exactly once, so a delegating value that notified by itself
    // and again through its root would show up as an extra count.
    first->SetValue(4);
    EXPECT_EQ(second->Value(), 4);
    EXPECT_EQ(firstNotified, 1);
    EXPECT_EQ(secondNotified, 1);

    second->SetValue(5);
    EXPECT_EQ(first->Value(), 5);
    EXPECT_EQ(firstNotified, 2);
    EXPECT_EQ(secondNotified, 2);
    EXPECT_EQ(lastSeenBySecond, 5);
    EXPECT_EQ(store().getInt("SHARED"), 5);

    second->SetValue(5);
    EXPECT_EQ(firstNotified + secondNotified, 4) << "the value already held notifies nobody";
}

TEST_F(PrefsValueTest, TheValueUsedFirstBecomesTheRoot) {
    auto made = PrefsInt::Create("SHARED", 1);
    auto usedFirst = PrefsInt::Create("SHARED", 2);
    // Reading this one first registers it, although the other object is older. Its default 2 is
    // what gets stored, and the default 1 of the older object is never used.
    EXPECT_EQ(usedFirst->Value(), 2);
    EXPECT_EQ(made->Value(), 2);
    EXPECT_TRUE(made->HasRoot());
    EXPECT_FALSE(usedFirst->HasRoot());
}

TEST_F(PrefsValueTest, SavingTheDelegatingValueStoresTheSharedValue) {
    useSaveType(ESaveType::ByMethod);
    auto first = PrefsInt::Create("SHARED", 3);
    auto second = PrefsInt::Create("SHARED", 0);
    // Makes the first value the root and stores its default 3. Under ByMethod the 8 set through
    // the second value then stays out of the store until Save(), which must reach through to the
    // root.
    first->Value();
    second->SetValue(8);
    ASSERT_EQ(store().getInt("SHARED"), 3);

    second->Save();
    ASSERT_TRUE(store().flush());
    EXPECT_EQ(inFile("SHARED"), "int:8") << "not the delegating value's own (never loaded) copy";
}

TEST_F(PrefsValueTest, DelegatingValueMayGoAwayBeforeItsRoot) {
    auto first = PrefsInt::Create("SHARED", 1);
    first->Value(); // first used, so first registered: the root
    int secondNotified = 0;
    {
        auto second = PrefsInt::Create("SHARED", 1);
        second->OnValueChanged().add([&](const std::string&, const int&) { ++secondNotified; });
        second->SetValue(2);
    }
    // The second value and its handler are gone by now. The root must no longer call into it: the
    // count stays at the 1 that came from SetValue(2), while the root itself goes on to 3.
    first->SetValue(3);
    EXPECT_EQ(secondNotified, 1);
    EXPECT_EQ(first->Value(), 3);
}

TEST_F(PrefsValueTest, SharedKeyOfAnotherTypeIsAnErrorAndTheValueWorksOnItsOwn) {
    useSaveType(ESaveType::Instant);
    auto count = PrefsInt::Create("CLASH", 4);
    ASSERT_EQ(count->Value(), 4);
    auto text = PrefsString::Create("CLASH", "x");
    EXPECT_EQ(text->Value(), "") << "the key is present (as an integer), so no default is written";
    EXPECT_FALSE(text->HasRoot());
    // The message names the type that asked, not the one registered, and must appear once. The
    // mismatch leaves the integer value registered and unchanged.
    EXPECT_EQ(foundation_test::countMessage(log, "CLASH value didnt match to type PrefsString!"), 1u);
    EXPECT_EQ(count->Value(), 4);
}

TEST_F(PrefsValueTest, UnregisteredValueIsStoredOnlyByItsOwnSave) {
    useSaveType(ESaveType::OnPause);
    // The third argument keeps the value out of the manager, so neither the pause nor the
    // manager's Save() reaches it. The first read still stores the default, which is why the file
    // holds "int:1" until the value saves itself.
    auto loner = PrefsInt::Create("LONER", 1, false);
    ASSERT_EQ(loner->Value(), 1);
    loner->SetValue(2);
    EXPECT_EQ(KeepsakeManager::Instance()->Count(), 0u);

    world.setApplicationPaused(true);
    EXPECT_EQ(inFile("LONER"), "int:1");
    KeepsakeManager::Instance()->Save();
    ASSERT_TRUE(store().flush());
    EXPECT_EQ(inFile("LONER"), "int:1");

    loner->Save();
    ASSERT_TRUE(store().flush());
    EXPECT_EQ(inFile("LONER"), "int:2");
}

// ---------------------------------------------------------------- reset, delete, manager

TEST_F(PrefsValueTest, ResetWritesTheDefaultAndDeleteRemovesTheKeyButKeepsTheValue) {
    useSaveType(ESaveType::Instant);
    auto score = PrefsInt::Create("SCORE", 10);
    score->SetValue(25);
    int notified = 0;
    score->OnValueChanged().add([&](const std::string&, const int&) { ++notified; });

    // Reset works on the store and not on the value objects. From here the store holds 10 while
    // memory holds 25, and since memory did not change, no subscriber is called.
    KeepsakeManager::Instance()->ResetPrefs();
    EXPECT_EQ(store().getInt("SCORE"), 10);
    EXPECT_EQ(score->Value(), 25) << "the value in memory is left alone";
    EXPECT_EQ(notified, 0);

    KeepsakeManager::Instance()->Delete();
    ASSERT_TRUE(store().flush());
    EXPECT_EQ(inFile("SCORE"), std::nullopt);
    EXPECT_EQ(score->Value(), 25);

    // Deleting the key left the value registered with its 25, so a later save by the manager
    // brings the key back with that number and not with the default.
    KeepsakeManager::Instance()->Save();
    ASSERT_TRUE(store().flush());
    EXPECT_EQ(inFile("SCORE"), "int:25");
}

TEST_F(PrefsValueTest, ManagerReportsUnknownDoubleAndMistypedKeys) {
    auto score = PrefsInt::Create("SCORE", 1);
    // Reading registers the value; until then the manager would not know this key, and the lookups
    // below depend on it.
    score->Value();
    KeepsakeManager* manager = KeepsakeManager::Instance();

    EXPECT_EQ(manager->GetPrefsValue("NOPE"), nullptr);
    EXPECT_TRUE(log.contains(LogLevel::Error, "NOPE value unregistred in KeepsakeManager!"));

    // A second object under a taken key is refused with an error. It must not replace the first
    // one, whose users would otherwise lose touch with the manager.
    manager->RegisterPrefsValue(PrefsInt::Create("SCORE", 2));
    EXPECT_TRUE(log.contains(LogLevel::Error, "SCORE value already registred in KeepsakeManager!"));
    EXPECT_EQ(manager->GetPrefsValue("SCORE"), score) << "the first registration stays";

    EXPECT_EQ(manager->GetPrefsValueAs<PrefsFloat>("SCORE"), nullptr);
    EXPECT_TRUE(log.contains(LogLevel::Error, "SCORE value didnt match to type PrefsFloat!"));
    EXPECT_EQ(manager->GetPrefsValueAs<PrefsInt>("SCORE"), score);
}

TEST_F(PrefsValueTest, UntypedAccessGoesThroughTheValueType) {
    useSaveType(ESaveType::Instant);
    auto score = PrefsInt::Create("SCORE", 1);
    IPrefsValue& untyped = *score;
    // any_cast throws unless the held type matches exactly, so this line also fixes the type that
    // GetValue() wraps as int32_t.
    EXPECT_EQ(std::any_cast<int32_t>(untyped.GetValue()), 1);
    untyped.SetValue(std::any(int32_t{6}));
    EXPECT_EQ(score->Value(), 6);
    // A wrong type inside the any must not escape as an exception. The call logs an error that
    // names the key and leaves the 6 in place.
    untyped.SetValue(std::any(std::string("six")));
    EXPECT_EQ(score->Value(), 6);
    EXPECT_TRUE(log.contains(LogLevel::Error, "SCORE"));
    EXPECT_EQ(untyped.ToString(), "6");
}

// ---------------------------------------------------------------- storage forms

TEST_F(PrefsValueTest, VectorAndRotationAreStoredAsUnderscoreJoinedText) {
    useSaveType(ESaveType::Instant);
    auto spawn = PrefsVector3::Create("SPAWN");
    auto facing = PrefsQuaternion::Create("FACING");
    spawn->SetValue(glm::vec3(1.5f, 0.f, -2.25f));
    glm::quat q;
    // The parts are set by name because glm's quaternion constructor by default takes w first,
    // whereas the stored text puts w last: x, y, z, w gives "0.5_-0.5_0.25_1E+07".
    q.x = 0.5f;
    q.y = -0.5f;
    q.z = 0.25f;
    q.w = 1e7f;
    facing->SetValue(q);
    ASSERT_TRUE(store().flush());
    EXPECT_EQ(inFile("SPAWN"), "string:1.5_0_-2.25");
    EXPECT_EQ(inFile("FACING"), "string:0.5_-0.5_0.25_1E+07");
}

TEST_F(PrefsValueTest, FreshVectorAndRotationStoreTheirZeroValues) {
    auto spawn = PrefsVector3::Create("SPAWN");
    auto facing = PrefsQuaternion::Create("FACING");
    EXPECT_EQ(spawn->Value(), glm::vec3(0.f));
    glm::quat zero = facing->Value();
    // A sum of zero could also come from parts that cancel out; the stored text checked below pins
    // each of the four to 0. This default differs from the identity rotation, whose w is 1.
    EXPECT_EQ(zero.x + zero.y + zero.z + zero.w, 0.f) << "the all-zero rotation";
    EXPECT_EQ(store().getString("SPAWN"), "0_0_0");
    EXPECT_EQ(store().getString("FACING"), "0_0_0_0");
}

TEST_F(PrefsValueTest, EmptyTextReadsAsZeroVectorAndIdentityRotation) {
    store().setString("SPAWN", "");
    store().setString("FACING", "");
    // The nonzero default shows that a key which is present, even with empty text, keeps the
    // default out.
    auto spawn = PrefsVector3::Create("SPAWN", glm::vec3(9.f));
    auto facing = PrefsQuaternion::Create("FACING");
    EXPECT_EQ(spawn->Value(), glm::vec3(0.f));
    glm::quat q = facing->Value();
    EXPECT_EQ(q.x, 0.f);
    EXPECT_EQ(q.y, 0.f);
    EXPECT_EQ(q.z, 0.f);
    EXPECT_EQ(q.w, 1.f);
    // Empty text is accepted quietly for vectors and rotations. A date-time treats it as
    // unparsable and warns, as the dateEmpty case further down expects.
    EXPECT_TRUE(messages(log, LogLevel::Warning, "Keepsake").empty());
}

TEST_F(PrefsValueTest, StoredRotationIsNotNormalisedAndExtraPartsAreIgnored) {
    // The length of this rotation is the square root of 8, about 2.83, so normalising would turn
    // each 2 into about 0.707.
    store().setString("FACING", "2_0_0_2");
    // A fourth part does not make the vector unparsable, whereas a missing third part does.
    store().setString("SPAWN", "1_2_3_4");
    glm::quat q = PrefsQuaternion::Create("FACING")->Value();
    EXPECT_EQ(q.x, 2.f);
    EXPECT_EQ(q.w, 2.f);
    EXPECT_EQ(PrefsVector3::Create("SPAWN")->Value(), glm::vec3(1, 2, 3));
}

struct BoolCase {
    int stored;
    bool reads;
};

class PrefsBoolReadTest : public PrefsValueTest, public ::testing::WithParamInterface<BoolCase> {};

TEST_P(PrefsBoolReadTest, TrueExactlyWhenTheIntegerIsOne) {
    store().setInt("FLAG", GetParam().stored);
    // With true as the default, the false results for 0, 2 and -1 can only come from the stored
    // integer.
    EXPECT_EQ(PrefsBool::Create("FLAG", true)->Value(), GetParam().reads);
}

INSTANTIATE_TEST_SUITE_P(StoredIntegers, PrefsBoolReadTest,
                         ::testing::Values(BoolCase{1, true}, BoolCase{0, false}, BoolCase{2, false},
                                           BoolCase{-1, false}));

TEST_F(PrefsValueTest, BoolFloatAndStringUseTheirStoreKinds) {
    useSaveType(ESaveType::Instant);
    // Under Instant each SetValue has handed its value to the store before the statement ends, so
    // the flush below does not depend on the temporary handles living on.
    PrefsBool::Create("FLAG")->SetValue(true);
    PrefsFloat::Create("SPEED")->SetValue(2.5f);
    PrefsString::Create("SS_DATA")->SetValue("0120");
    ASSERT_TRUE(store().flush());
    EXPECT_EQ(inFile("FLAG"), "int:1");
    EXPECT_EQ(inFile("SPEED"), "float:2.5");
    EXPECT_EQ(inFile("SS_DATA"), "string:0120");
}

TEST_F(PrefsValueTest, ValuesSurviveANewStoreOnTheSameFolder) {
    useSaveType(ESaveType::Instant);
    auto when = Kelp::DateTime::FromCivil(2021, 6, 1, 12, 30, 0, Kelp::DateTimeKind::Utc);
    PrefsDateTime::Create("LAST_PLAY")->SetValue(when);
    // The three numbers cover different text forms: 0.1 stays plain, -3e-5 takes a two-digit
    // exponent, and 1234567 just fits seven digits without one.
    PrefsVector3::Create("SPAWN")->SetValue(glm::vec3(0.1f, -3e-5f, 1234567.f));
    ASSERT_TRUE(store().flush());

    // A separate store opened on the same folder has none of the first one's memory, so its
    // answers come from what the flush wrote.
    Store second;
    ASSERT_TRUE(second.open(dir.path()));
    EXPECT_EQ(second.getString("LAST_PLAY"), std::to_string(when.ToBinary()));
    EXPECT_EQ(second.getString("SPAWN"), "0.1_-3E-05_1234567");
}

struct BadTextCase {
    const char* label;
    const char* key;
    const char* text;
};

class UnparsableTextTest : public PrefsValueTest, public ::testing::WithParamInterface<BadTextCase> {};

TEST_P(UnparsableTextTest, ReadsAsTheEmptyValueWithAWarning) {
    const BadTextCase& c = GetParam();
    store().setString(c.key, c.text);
    std::string key = c.key;
    // The key also picks the value type. A case with a new key would fall through to the date-time
    // branch unless it gets a branch here.
    if (key == "SPAWN") {
        // The default 5 must not come back: unparsable text gives the type's empty value and not
        // the caller's default.
        EXPECT_EQ(PrefsVector3::Create(key, glm::vec3(5.f))->Value(), glm::vec3(0.f));
    } else if (key == "FACING") {
        glm::quat q = PrefsQuaternion::Create(key)->Value();
        EXPECT_EQ(q.w, 1.f);
        EXPECT_EQ(q.x + q.y + q.z, 0.f);
    } else {
        EXPECT_EQ(PrefsDateTime::Create(key)->Value().Ticks(), 0);
    }
    EXPECT_EQ(messages(log, LogLevel::Warning, "Keepsake: " + key).size(), 1u);
    EXPECT_EQ(store().getString(key), c.text) << "reading leaves the stored text alone";
}

// Some texts fail on range and not on form: 1e39 is above the largest float, about 3.4e38, and
// 4611686018427387903 is 2^62 - 1, which leaves the two kind bits clear but holds more ticks than
// a date-time allows. "1__3" does have three parts, but the middle one holds no number.
INSTANTIATE_TEST_SUITE_P(Texts, UnparsableTextTest,
                         ::testing::Values(BadTextCase{"vectorTooFewParts", "SPAWN", "1_2"},
                                           BadTextCase{"vectorNotANumber", "SPAWN", "1_x_3"},
                                           BadTextCase{"vectorCommaDecimal", "SPAWN", "1,5_0_0"},
                                           BadTextCase{"vectorEmptyPart", "SPAWN", "1__3"},
                                           BadTextCase{"rotationTooFewParts", "FACING", "0_0_1"},
                                           BadTextCase{"rotationOutOfRange", "FACING", "0_0_0_1e39"},
                                           BadTextCase{"dateNotAnInteger", "LAST_PLAY", "12abc"},
                                           BadTextCase{"dateEmpty", "LAST_PLAY", ""},
                                           BadTextCase{"dateTicksOutOfRange", "LAST_PLAY",
                                                       "4611686018427387903"}),
                         [](const auto& info) { return std::string(info.param.label); });

} // namespace
