#include <gtest/gtest.h>

#include <string>

#include "ConfigTestSupport.h"
#include "config/DefaultDocuments.h"
#include "config/OrbitApp.h"
#include "config/OrbitGameConfig.h"
#include "config/PowerUpsSO.h"
#include "config/SettingsSO.h"
#include "config/TuningDecoding.h"
#include "platform/sdk/SdkStandIn.h"
#include "platform/services/TempDir.h"

using engine::LogLevel;
using engine::PublisherSdk;
using engine::SdkStandIn;

namespace {

class OrbitGameConfigTest : public orbit_test::ConfigTest {
protected:
    OrbitGameConfigTest() { PublisherSdk::setCurrent(&sdk); }
    // The current SDK is a plain pointer to a member. It is cleared in the destructor body, which
    // runs before sdk is destroyed, so it does not outlive its target.
    ~OrbitGameConfigTest() override { PublisherSdk::setCurrent(nullptr); }
    SdkStandIn sdk;
};

TEST_F(OrbitGameConfigTest, StartUpHandsTheBuiltInDocumentsAndTheAppKeyToTheSdk) {
    OrbitApp::init();
    EXPECT_TRUE(sdk.started());
    EXPECT_EQ(sdk.appKey(), OrbitApp::AppKey());
    EXPECT_FALSE(std::string(OrbitApp::AppKey()).empty());
    const auto documents = sdk.gameConfig();
    ASSERT_EQ(documents.size(), 6u);
    EXPECT_EQ(documents.at("generalSettings"), BuiltInDocuments().generalSettings);
    EXPECT_EQ(documents.at("progressionBySceneAndGoals"), BuiltInDocuments().progressionBySceneAndGoals);
    EXPECT_FALSE(sdk.isInitialized());
    world.runSeconds(0.5);
    EXPECT_TRUE(sdk.isInitialized());
}

// The remote file gives one document as a JSON object and the other as a string holding JSON; both
// forms must work. Replacement is by whole document, not key by key.
TEST_F(OrbitGameConfigTest, ARemoteDocumentReplacesOnlyItsOwnBuiltInText) {
    orbit_test::TempDir dir;
    orbit_test::writeFile(dir / "remote.json",
                          R"({"generalSettings": {"playerSpeed": 5, "showTaskWindow": false},
        "powerUpSettings": "{\"shroomsDuration\": 3}"})");
    OrbitApp::init();
    ASSERT_TRUE(sdk.loadRemoteConfig(dir / "remote.json"));
    const OrbitGameConfig config = OrbitGameConfig::Current();
    EXPECT_EQ(config.settingsByNumber, BuiltInDocuments().settingsByNumber);

    const auto general = DecodeDocument<SettingsSO>(config);
    EXPECT_FLOAT_EQ(general.playerSpeed, 5.f);
    EXPECT_FALSE(general.showTaskWindow);
    EXPECT_EQ(general.levelToStartShowTimeUI, 0)
        << "a remote document misses keys: the record defaults apply";
    EXPECT_EQ(general.pointsPrefabName, "berry");
    const auto powerUps = DecodeDocument<PowerUpsSO>(config);
    EXPECT_FLOAT_EQ(powerUps.shroomsDuration, 3.f);
    EXPECT_FLOAT_EQ(powerUps.swordDuration, 0.f);
}

TEST_F(OrbitGameConfigTest, WithoutAnSdkTheBuiltInTextsAreUsed) {
    PublisherSdk::setCurrent(nullptr);
    const OrbitGameConfig config = OrbitGameConfig::Current();
    EXPECT_EQ(config.levelsSettings, BuiltInDocuments().levelsSettings);
    EXPECT_TRUE(log.contains(LogLevel::Warning, "no publisher SDK"));
    OrbitApp::init();
    EXPECT_TRUE(log.contains(LogLevel::Error, "no publisher SDK to start"));
}

TEST_F(OrbitGameConfigTest, DocumentsTheSdkLacksKeepTheirBuiltInText) {
    // A name that matches no document is dropped, so the count stays at six.
    const OrbitGameConfig config =
        OrbitGameConfig::FromDocuments({{"levelsSettings", "{}"}, {"notADocument", "{\"x\":1}"}});
    EXPECT_EQ(config.levelsSettings, "{}");
    EXPECT_EQ(config.generalSettings, BuiltInDocuments().generalSettings);
    EXPECT_EQ(config.ToDocuments().size(), 6u);
}

} // namespace
