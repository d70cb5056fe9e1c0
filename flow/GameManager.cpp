#include "flow/GameManager.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "config/CurrentLevel.h"
#include "config/OrbitGameConfig.h"
#include "config/TuningDecoding.h"
#include "flow/RemoteDocuments.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/sdk/PublisherSdk.h"
#include "platform/services/JsonRecord.h"
#include "platform/services/Log.h"
#include "platform/services/Store.h"

namespace {

// Money sums saturate at the ends of the stored integer instead of wrapping.
int32_t saturatingSum(int64_t a, int64_t b) {
    const int64_t sum = a + b;
    return static_cast<int32_t>(
        std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// The document lists levels (its "defaultLevels" is not an array, or holds
// entries) but the decoded order has none: every entry was unreadable.
bool listsLevelsItCannotRead(const std::string& text, const LevelOrderAndScale& decoded) {
    if (!decoded.defaultLevels.empty())
        return false;
    const nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
    if (!document.is_object())
        return false;
    auto levels = document.find("defaultLevels");
    if (levels == document.end())
        return false;
    return !levels->is_array() || !levels->empty();
}

// The game-wide values the level's parts ask through config/CurrentLevel.h.
[[maybe_unused]] const bool kGameAnswersTheLevelsParts = [] {
    CurrentLevel::game.levelNumber = [] { return GameManager::CurrentLevelForSDKAndPlayer(); };
    CurrentLevel::game.restarted = [] { return GameManager::currentLevelRestarted; };
    CurrentLevel::game.plumeMode = []() -> const PlumeModeConfig* {
        GameManager* manager = GameManager::Instance();
        return manager ? &manager->plumeModeConfig : nullptr;
    };
    CurrentLevel::game.createdOnLevel = [](bool make) {
        GameManager* manager = make ? GameManager::Instance() : GameManager::InstanceOrNull();
        return manager && manager->isCreatedOnLevel;
    };
    return true;
}();

} // namespace

// ---------------------------------------------------------------- access

GameManager* GameManager::Instance() {
    if (GameManager* live = _instance.get())
        return live;
    // A level scene was opened without the boot scene: make a manager here.
    engine::GameObject* object = engine::GameObject::create(kCreatedOnLevelName);
    GameManager* manager = object->addComponent<GameManager>();
    manager->OnCreated();
    manager->isCreatedOnLevel = true;
    _instance = manager;
    manager->useUIDisabler = true;
    IncreaseCurrentLevelForEditor(3);
    // The level manager asks for its records during its own creation, before
    // the SDK could answer: the built-in documents serve until it does.
    manager->DecodeDocuments(OrbitGameConfig());
    engine::Log::info("GameManager: created on the level scene; the built-in documents are used until the "
                      "SDK is initialised");
    return manager;
}

void GameManager::setInstance(GameManager* manager) {
    _instance = manager;
}

GameManager* GameManager::InstanceOrNull() {
    return _instance.get();
}

int GameManager::maxLevels() {
    return Instance()->levelOrderAndScale.GetMaximumLevels();
}

void GameManager::IncreaseCurrentLevelForEditor(int levelToTest) {
    _currentLevelForSdkAndPlayer = levelToTest;
}

void GameManager::ResetForNewRun() {
    onAddMoney.clear();
    onMinusMoney.clear();
    currentLevel = 0;
    currentLevelRestarted = false;
    firstLevelOnSession = false;
    SDK_showRatePopUpActivated = false;
    _currentLevelForSdkAndPlayer = 1;
    displayRefreshRate = 0;
    targetFrameRate = 0;
    screenNeverSleeps = false;
    bootError.clear();
    _instance.reset();
}

// ---------------------------------------------------------------- moments

void GameManager::Awake() {
    OnCreated();
}

void GameManager::OnCreated() {
    if (created_)
        return;
    created_ = true;
    _instance = this;
    targetFrameRate = displayRefreshRate > 0 ? displayRefreshRate : kFallbackFrameRate;
    engine::dontDestroyOnLoad(&gameObject());
}

void GameManager::Start() {
    if (!isCreatedOnLevel)
        LevelOrderAndScale::bootScene = engine::World::current().activeScene().name();
    screenNeverSleeps = true;
    SDK_showRatePopUpActivated = engine::Store::shared().getInt(kRatePopUpKey, 0) == 1;
    startRoutine(InitRoutine());
}

engine::Routine GameManager::InitRoutine() {
    // 1. The records as this manager holds them before decoding.
    LogRecordBeforeDecoding(levelOrderAndScale);
    LogRecordBeforeDecoding(levelSettingsByNumber);
    LogRecordBeforeDecoding(plumeModeConfig);

    // 2. The SDK's start-up; there is no time-out.
    co_await engine::WaitUntil{[this] {
        engine::PublisherSdk* sdk = engine::PublisherSdk::current();
        if (!sdk) {
            if (!sdkWaitLogged_)
                engine::Log::warning("GameManager: no publisher SDK is set; waiting for one", this);
            sdkWaitLogged_ = true;
            return false;
        }
        return sdk->isInitialized();
    }};

    // 3, 4. The documents, each over a fresh record.
    DecodeDocuments(OrbitGameConfig::Current());

    // 5.
    co_await engine::NextFrame{};

    // 6.
    if (!isCreatedOnLevel)
        SetLevel(0);
}

void GameManager::DecodeDocuments(const OrbitGameConfig& config) {
    levelSettingsByNumber = DecodeOrBuiltIn<ProgressionByLevelNumberSO>(config);
    bool builtIn = false;
    levelOrderAndScale = DecodeOrBuiltIn<LevelOrderAndScale>(config, &builtIn);
    if (!builtIn && listsLevelsItCannotRead(config.levelsSettings, levelOrderAndScale)) {
        engine::Log::error(std::string(LevelOrderAndScale::kLogPrefix) +
                               "the remote level order cannot be read; the built-in level order is used",
                           this);
        levelOrderAndScale = engine::fromJson<LevelOrderAndScale>(OrbitGameConfig().levelsSettings);
    } else if (!builtIn && LevelOrderAndScale::PlayableLevels(levelOrderAndScale.defaultLevels).empty()) {
        // Only level scenes are played: an order naming the boot scene would
        // reload it for ever, one naming nothing known would play nothing.
        engine::Log::error(std::string(LevelOrderAndScale::kLogPrefix) + "the document \"" +
                               LevelOrderAndScale::kDocumentName +
                               "\" names no level scene of this build; the built-in level order is used",
                           this);
        levelOrderAndScale = engine::fromJson<LevelOrderAndScale>(OrbitGameConfig().levelsSettings);
    }
    plumeModeConfig = DecodeOrBuiltIn<PlumeModeConfig>(config);
}

// ---------------------------------------------------------------- levels

void GameManager::SetLevel(int nextLevel) {
    engine::Store& store = engine::Store::shared();
    currentLevel = store.getInt(kCurrentLevelKey, 0);
    _currentLevelForSdkAndPlayer = store.getInt(kLevelNumberKey, 1);
    const int last = levelOrderAndScale.GetMaximumLevels();
    // An index past the last level starts over at 0. The same repair keeps a
    // stored index the order does not have (the order shrank since it was
    // stored, or the stored value is garbage) from naming no scene on a
    // restart or a move back.
    auto repairIndex = [&] {
        if (currentLevel > last || currentLevel < 0)
            currentLevel = 0;
    };
    // Stored numbers out of their range (an older build, a hand-edited file)
    // are repaired as they are read, before anything counts on from them.
    if (last >= 0 && (currentLevel < 0 || currentLevel > last))
        engine::Log::warning("GameManager: the stored \"" + std::string(kCurrentLevelKey) + "\" " +
                                 std::to_string(currentLevel) + " is outside the level order (0 to " +
                                 std::to_string(last) + "); the first level is played",
                             this);
    if (_currentLevelForSdkAndPlayer < 1 || _currentLevelForSdkAndPlayer > kMaxLevelNumber) {
        const int repaired = _currentLevelForSdkAndPlayer < 1 ? 1 : kMaxLevelNumber;
        engine::Log::warning("GameManager: the stored \"" + std::string(kLevelNumberKey) + "\" " +
                                 std::to_string(_currentLevelForSdkAndPlayer) + " is outside 1 to " +
                                 std::to_string(kMaxLevelNumber) + "; " + std::to_string(repaired) +
                                 " is used",
                             this);
        _currentLevelForSdkAndPlayer = repaired;
    }

    switch (nextLevel) {
    case 0:
        repairIndex();
        firstLevelOnSession = true;
        if (last < 0) {
            // Nothing to play: the order names no scene of the build. Loading
            // "the active scene" would reload the boot scene for ever.
            bootError = "No level to play: the level order names no scene of this build.";
            engine::Log::error("GameManager: the level order is empty; the game stays on the boot scene",
                               this);
            return;
        }
        bootError.clear();
        LoadSceneOfCurrentIndex();
        return;
    case 1:
        firstLevelOnSession = false;
        currentLevelRestarted = false;
        // Past the last level (or from an index the order does not have) the
        // index starts over at 0; never counted past the largest int.
        currentLevel = currentLevel >= 0 && currentLevel < last ? currentLevel + 1 : 0;
        if (_currentLevelForSdkAndPlayer < kMaxLevelNumber)
            ++_currentLevelForSdkAndPlayer;
        SaveLevel();
        LoadSceneOfCurrentIndex();
        return;
    case 2: {
        repairIndex();
        currentLevelRestarted = true;
        engine::World& world = engine::World::current();
        world.loadScene(world.activeScene().buildIndex());
        return;
    }
    case -1:
        repairIndex();
        if (currentLevel >= 2)
            --currentLevel;
        SaveLevel();
        LoadSceneOfCurrentIndex();
        return;
    default:
        return;
    }
}

void GameManager::LoadSceneOfCurrentIndex() {
    engine::World::current().loadScene(levelOrderAndScale.GetCurrentSceneName(currentLevel));
}

void GameManager::SaveLevel() {
    engine::Store& store = engine::Store::shared();
    if (!store.hasKey(kCurrentLevelKey)) {
        store.setInt(kCurrentLevelKey, 0);
        store.setInt(kLevelNumberKey, 1);
    }
    store.setInt(kLevelNumberKey, _currentLevelForSdkAndPlayer);
    store.setInt(kCurrentLevelKey, currentLevel);
    store.flush();
}

// ---------------------------------------------------------------- money

void GameManager::AddMoney(int amountToAdd) {
    if (amountToAdd < 0)
        return;
    engine::Store& store = engine::Store::shared();
    store.setInt(kMoneyKey, saturatingSum(store.getInt(kMoneyKey, 0), amountToAdd));
}

void GameManager::MinusMoney(int amountToMinus) {
    onMinusMoney.raise(amountToMinus);
    engine::Store& store = engine::Store::shared();
    store.setInt(kMoneyKey, saturatingSum(store.getInt(kMoneyKey, 0), -static_cast<int64_t>(amountToMinus)));
}

void GameManager::AddMoneyForRewarded(bool add) {
    if (!add)
        return;
    onAddMoney.raise(kRewardedMoney);
    AddMoney(kRewardedMoney);
}

int GameManager::GetMoney() {
    return engine::Store::shared().getInt(kMoneyKey, 0);
}
