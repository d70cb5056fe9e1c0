#pragma once
// The one component that lives for the whole run. It sits in the boot scene,
// survives every scene load, waits for the publisher SDK, decodes the level
// table, the level order and the plume tuning, keeps the two level counters
// and the rate-pop-up flag, and is the only place that loads level scenes. It
// also holds the money balance operations.
//
// The level index (currentLevel, 0-based) selects scene and scale in the level
// order and wraps after the last level; the level number
// (CurrentLevelForSDKAndPlayer, 1-based) never wraps, is what the player sees
// and what selects the tuning row.
//
// Store keys: "currentLevel" (index, default 0), "currLvlSdk" (number,
// default 1), "SDK_showRatePopUpActivated" (1 once the rate pop-up was shown),
// "Money" (balance, default 0).
#include <string>

#include "config/LevelOrderAndScale.h"
#include "config/PlumeModeConfig.h"
#include "config/ProgressionByLevelNumberSO.h"
#include "foundation/Notification.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

struct OrbitGameConfig;

class GameManager : public engine::Component {
public:
    static constexpr const char* kCurrentLevelKey = "currentLevel";
    static constexpr const char* kLevelNumberKey = "currLvlSdk";
    // The level number never passes this (a million levels): a stored number
    // beyond it, or below 1, is repaired when read.
    static constexpr int kMaxLevelNumber = 1000000;
    static constexpr const char* kRatePopUpKey = "SDK_showRatePopUpActivated";
    static constexpr const char* kMoneyKey = "Money";
    static constexpr const char* kCreatedOnLevelName = "GM_Created_On_Level";
    // Frame rate used when the display reports no refresh rate.
    static constexpr int kFallbackFrameRate = 60;
    // What a rewarded money advertisement grants.
    static constexpr int kRewardedMoney = 1000;

    // ---- class-wide state ----
    // Raised with the amount before a rewarded money grant / before money is spent.
    static inline Kelp::Notification<int> onAddMoney;
    static inline Kelp::Notification<int> onMinusMoney;
    // Level index; persisted under "currentLevel".
    static inline int currentLevel = 0;
    // The current level was entered through a restart.
    static inline bool currentLevelRestarted = false;
    // The current level is the first one loaded since the application started.
    static inline bool firstLevelOnSession = false;
    // The rate-the-app pop-up has been shown once on this device.
    static inline bool SDK_showRatePopUpActivated = false;
    // Level number; read through CurrentLevelForSDKAndPlayer().
    static inline int _currentLevelForSdkAndPlayer = 1;

    // The refresh rate of the display's current mode, set by the program
    // before the boot scene loads (0: unknown, as on a headless run).
    static inline int displayRefreshRate = 0;
    // The frame rate the program should aim at; set when the manager is
    // created (the display's refresh rate, or 60 when it reports none).
    static inline int targetFrameRate = 0;
    // The screen is kept awake (set at the manager's first frame).
    static inline bool screenNeverSleeps = false;

    // Why the boot could not load a level (empty when it did or is still
    // waiting). The boot screen shows it; the game stays on the boot scene.
    static inline std::string bootError;

    // ---- per-instance state ----
    LevelOrderAndScale levelOrderAndScale;
    ProgressionByLevelNumberSO levelSettingsByNumber;
    PlumeModeConfig plumeModeConfig;
    // The screen switcher shows the creatives panel when set.
    bool useUIDisabler = false;
    // Created on demand inside a level scene instead of coming from the boot scene.
    bool isCreatedOnLevel = false;

    // ---- access ----
    // The live manager. When there is none (a level scene opened without the
    // boot scene) one is created at once on a new object "GM_Created_On_Level",
    // with the built-in documents decoded so that the level has its records
    // straight away; it plays as level number 3.
    static GameManager* Instance();
    static void setInstance(GameManager* manager);
    // The live manager, or nullptr; never creates one.
    static GameManager* InstanceOrNull();

    // The last valid level index of the level order (-1 when it is empty).
    static int maxLevels();
    static int CurrentLevelForSDKAndPlayer() { return _currentLevelForSdkAndPlayer; }
    // Sets the level number in memory only.
    static void IncreaseCurrentLevelForEditor(int levelToTest);

    // 0 boot, 1 next level, 2 restart, -1 previous level; other values do nothing.
    void SetLevel(int nextLevel);
    // Stores the level number and index and flushes the store.
    void SaveLevel();

    // ---- money ----
    static void AddMoney(int amountToAdd);
    static void MinusMoney(int amountToMinus);
    // Result handler of a rewarded money advertisement.
    static void AddMoneyForRewarded(bool add);
    static int GetMoney();

    // Puts every class-wide value back as at the start of the application
    // (tests that run several sessions in one process).
    static void ResetForNewRun();

    // ---- engine moments ----
    void Awake() override;
    void Start() override;

    // Decodes the three documents of the given game config into fresh records.
    void DecodeDocuments(const OrbitGameConfig& config);

private:
    engine::Routine InitRoutine();
    // The creation step; runs once, from Awake or at once from Instance().
    void OnCreated();
    void LoadSceneOfCurrentIndex();

    static inline engine::Ref<GameManager> _instance;
    bool created_ = false;
    bool sdkWaitLogged_ = false;
};
