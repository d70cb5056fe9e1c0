/*
 * Checks how a settings asset held as a singleton is found, created on demand or refused, as seen
 * through the returned pointer, the asset registry and the captured log. A test first registers
 * assets, or leaves the registry empty, and then asks a type for its instance, since that first
 * request settles which asset is used. Path and create-on-demand come from the type's own
 * declaration where it gives them and otherwise from EngineSingletonSettings, which is itself such
 * a singleton. The two small types declared here cover a missing declaration and a partial one.
 */
#include <gtest/gtest.h>

#include "foundation/FoundationTestKit.h"
#include "foundation/herald/HeraldSettings.h"
#include "foundation/keepsake/KeepsakeSettings.h"
#include "foundation/singleton/EngineSingletonSettings.h"
#include "foundation/singleton/ScriptableSingleton.h"

using namespace engine;
using Kelp::EngineSingleton::AssetRegistry;
using Kelp::EngineSingleton::EngineSingletonSettings;
using Kelp::EngineSingleton::ScriptableSingleton;
using Kelp::EngineSingleton::ScriptableSingletonAttribute;
using Kelp::Herald::HeraldSettings;
using Kelp::Keepsake::ESaveType;
using Kelp::Keepsake::KeepsakeSettings;

using foundation_test::countMessage;
using foundation_test::messages;

namespace {

// No declaration: options come from EngineSingletonSettings.
struct PlainAsset : ScriptableSingleton<PlainAsset> {
    // Not zero, so a created asset that reads 7 shows that its field initialiser ran.
    int level = 7;
};

// A declaration without a path: the path comes from the settings, create-on-demand from the declaration.
struct PathlessAsset : ScriptableSingleton<PathlessAsset> {
    static constexpr ScriptableSingletonAttribute engineSingletonDeclaration{false};
};

class ScriptableSingletonTest : public foundation_test::FoundationTest {
protected:
    void TearDown() override {
        // The chosen instance is kept per type between calls. Without a reset one test's
        // PlainAsset could reach the next, and one test here expects null where another expects a
        // created asset.
        PlainAsset::ResetInstance();
        PathlessAsset::ResetInstance();
    }
};

TEST_F(ScriptableSingletonTest, MissingSettingsAssetGivesAnInMemoryOneWithFieldDefaults) {
    KeepsakeSettings* settings = KeepsakeSettings::Instance();
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->SaveType(), ESaveType::OnPause);
    EXPECT_EQ(countMessage(log,
                           "Engine Singleton: Instance of KeepsakeSettings didnt found, instance created "
                           "automatically!"),
              1u);
    EXPECT_TRUE(KeepsakeSettings::IsAutoCreate());
    EXPECT_EQ(KeepsakeSettings::DefaultPath(), "Kelp/Shared/Resources/");
    EXPECT_EQ(AssetRegistry::size(), 0u) << "the in-memory asset is not written anywhere";

    EXPECT_EQ(KeepsakeSettings::Instance(), settings) << "chosen once";
    // The one warning is the creation message counted above; the second Instance call adds none.
    EXPECT_EQ(messages(log, LogLevel::Warning).size(), 1u);
}

TEST_F(ScriptableSingletonTest, FreshAssetsHoldTheirFieldDefaults) {
    HeraldSettings* herald = HeraldSettings::Instance();
    ASSERT_NE(herald, nullptr);
    EXPECT_FALSE(herald->IsLogging());
    EXPECT_FALSE(herald->ShowHelper());

    EngineSingletonSettings* engineSettings = EngineSingletonSettings::Instance();
    ASSERT_NE(engineSettings, nullptr);
    EXPECT_EQ(engineSettings->DefaultCreationPath(), "Resources/");
    EXPECT_FALSE(engineSettings->AutoCreationScriptable());
    EXPECT_TRUE(engineSettings->Persistent());
    EXPECT_FALSE(engineSettings->AutoCreationBehaviour());
    // Two different paths: "Resources/" above is what these settings hand to types that name no
    // path, while this one belongs to the settings asset itself.
    EXPECT_EQ(EngineSingletonSettings::DefaultPath(), "Kelp/Shared/Resources/");
}

TEST_F(ScriptableSingletonTest, RegisteredAssetIsUsedWithoutWarnings) {
    auto shipped = AssetRegistry::create<KeepsakeSettings>("KeepsakeSettings");
    shipped->saveType = ESaveType::Instant;
    EXPECT_EQ(KeepsakeSettings::Instance(), shipped.get());
    EXPECT_EQ(KeepsakeSettings::CurrentSaveType(), ESaveType::Instant);
    // An empty log rules out both the creation message and the one about several instances.
    EXPECT_EQ(log.size(), 0u);
}

TEST_F(ScriptableSingletonTest, ExtraAssetCopiesOnlyWarnAndTheFirstIsUsed) {
    // Creation order decides the main instance, so Primary has to be made before Spare.
    auto primary = AssetRegistry::create<KeepsakeSettings>("Primary");
    auto spare = AssetRegistry::create<KeepsakeSettings>("Spare");
    primary->saveType = ESaveType::ByMethod;
    EXPECT_EQ(KeepsakeSettings::Instance(), primary.get());
    EXPECT_EQ(
        countMessage(log, "Engine Singleton: More then 1 instance of KeepsakeSettings found! Primary will be "
                          "using as main instance."),
        1u);
    EXPECT_EQ(AssetRegistry::getAll<KeepsakeSettings>().size(), 2u) << "nothing is destroyed";
}

TEST_F(ScriptableSingletonTest, UndeclaredAssetIsNotCreatedWithFreshSettings) {
    EXPECT_EQ(PlainAsset::Instance(), nullptr);
    EXPECT_FALSE(PlainAsset::IsAutoCreate());
    EXPECT_EQ(PlainAsset::DefaultPath(), "Resources/");
    // The closing exclamation mark tells this refusal from the creation message, which goes on
    // with a comma. The two option queries above log no further copy.
    EXPECT_EQ(countMessage(log, "Engine Singleton: Instance of PlainAsset didnt found!"), 1u);
}

TEST_F(ScriptableSingletonTest, UndeclaredAssetFollowsRegisteredSettings) {
    auto settings = AssetRegistry::create<EngineSingletonSettings>("EngineSingletonSettings");
    // Both options must be set before PlainAsset is first asked for, because that request decides
    // whether it is created.
    settings->autoCreationScriptable = true;
    settings->defaultCreationPath = "Game/Data/";
    PlainAsset* made = PlainAsset::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->level, 7);
    EXPECT_EQ(PlainAsset::DefaultPath(), "Game/Data/");
    EXPECT_TRUE(log.contains(
        LogLevel::Warning,
        "Engine Singleton: Instance of PlainAsset didnt found, instance created automatically!"));
}

TEST_F(ScriptableSingletonTest, DeclarationWithoutPathTakesThePathFromTheSettings) {
    auto settings = AssetRegistry::create<EngineSingletonSettings>("EngineSingletonSettings");
    // True here, so that the null below can come only from the declaration's false.
    settings->autoCreationScriptable = true;
    settings->defaultCreationPath = "Game/Data/";
    EXPECT_EQ(PathlessAsset::Instance(), nullptr) << "the declaration says no create-on-demand";
    EXPECT_FALSE(PathlessAsset::IsAutoCreate());
    EXPECT_EQ(PathlessAsset::DefaultPath(), "Game/Data/");
    EXPECT_EQ(countMessage(log, "Engine Singleton: Instance of PathlessAsset didnt found!"), 1u);
}

TEST_F(ScriptableSingletonTest, CreateAssetMakesAFreshUnregisteredAsset) {
    auto made = KeepsakeSettings::CreateAsset();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->SaveType(), ESaveType::OnPause);
    EXPECT_EQ(AssetRegistry::size(), 0u);
    // Instance does not adopt the loose asset, which was never registered, but comes up with
    // another object.
    EXPECT_NE(KeepsakeSettings::Instance(), made.get());
}

} // namespace
