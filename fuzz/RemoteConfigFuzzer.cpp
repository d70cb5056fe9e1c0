// The remote configuration from file to tuning records: the input is the
// remote-configuration file the SDK stand-in reads; every one of the six
// documents is then decoded as the game does and its bounds applied. Nothing
// may crash, and every bounded value must come out inside its bounds.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>

#include "FuzzSupport.h"
#include "config/GoalAndProgressionSettings.h"
#include "config/LevelOrderAndScale.h"
#include "config/OrbitApp.h"
#include "config/OrbitGameConfig.h"
#include "config/PlumeModeConfig.h"
#include "config/PowerUpsSO.h"
#include "config/ProgressionByLevelNumberSO.h"
#include "config/SettingsSO.h"
#include "config/TuningBounds.h"
#include "content/Content.h"
#include "flow/RemoteDocuments.h"
#include "platform/core/World.h"
#include "platform/sdk/SdkStandIn.h"
#include "platform/services/Store.h"

namespace {

struct Session {
    engine::World world;
    Session() {
        fuzz::quietLog();
        engine::Store::shared().openInMemory();
        registerContent(world);
        LevelOrderAndScale::bootScene = world.sceneNameByBuildIndex(0);
    }
};

void checkRow(const LevelNumberAndSettings& row) {
    for (int amount : {row.swordsAmount, row.shroomsAmount, row.digAmount})
        fuzz::require(amount >= 0 && amount <= kMaxPowerUpPoolSize);
    fuzz::require(std::isfinite(row.botSpeed));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Session* session = new Session;
    (void)session;
    const std::filesystem::path file = fuzz::scratchFolder() / "remote-config.json";
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    engine::SdkStandIn sdk;
    OrbitApp::init(sdk);
    sdk.loadRemoteConfig(file);
    const OrbitGameConfig config = OrbitGameConfig::FromSdk(&sdk);

    auto byNumber = DecodeOrBuiltIn<ProgressionByLevelNumberSO>(config);
    for (const auto& row : byNumber.settingsList) checkRow(row);
    checkRow(byNumber.defaultForOtherLevelLaps);
    for (int number : {0, 1, 5, 1000, -1}) checkRow(byNumber.GetSettings(number));

    auto order = DecodeOrBuiltIn<LevelOrderAndScale>(config);
    for (const auto& level : LevelOrderAndScale::PlayableLevels(order.defaultLevels))
        // A scale that is no positive number plays unscaled; any other is in range.
        fuzz::require(level.scale <= 0.f || (level.scale >= kMinLevelScale && level.scale <= kMaxLevelScale));

    auto general = DecodeOrBuiltIn<SettingsSO>(config);
    fuzz::require(std::isfinite(general.playerSpeed) && std::isfinite(general.placePointsInterval));
    auto powerUps = DecodeDocument<PowerUpsSO>(config);
    fuzz::require(std::isfinite(powerUps.shroomsAmountOfBoost) && powerUps.shroomsAmountOfBoost <= kMaxLevelScale);
    auto plume = DecodeOrBuiltIn<PlumeModeConfig>(config);
    fuzz::require(std::isfinite(plume.boostMult) && plume.lineAlpha >= 0.f && plume.lineAlpha <= 1.f);

    auto progression = DecodeOrBuiltIn<GoalAndProgressionSettings>(config);
    for (int goal = 1; goal <= 5; ++goal)
        (void)progression.CalculateGoalAmount(static_cast<eLevelGoal>(goal));
    (void)progression.GetNextGoal();
    engine::Store::shared().deleteAll();
    return 0;
}
