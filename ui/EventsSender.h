#pragma once
// The one bridge between the game and the publisher SDK's advertising and
// analytics. It turns level starts and ends into level tracking, shows the
// level-start interstitials (at most one per interDelay seconds) and the
// countdown screen's interstitial, runs every rewarded advertisement (second
// chance, level skip, booster, skins) and hands the result back to the part
// that asked, and shows the rate-the-app pop-up once.
//
// It sits in the boot scene and survives scene loads, so its subscriptions
// to the class-wide notifications last the whole run.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"

class EventsSender : public engine::Component {
public:
    // Placements.
    static constexpr const char* kInterstitialWin = "ad_interstitial_win";
    static constexpr const char* kInterstitialLose = "ad_interstitial_lose";
    static constexpr const char* kInterstitialTimerScreen = "ad_interstitial_timer_screen";
    static constexpr const char* kRewardedSecondChance = "ad_rewarded_second_chance";
    static constexpr const char* kRewardedLevelSkip = "ad_rewarded_level_skip";
    static constexpr const char* kRewardedBooster = "ad_rewarded_booster";
    static constexpr const char* kRewardedSkinShop = "ad_rewarded_skin_shop";
    static constexpr const char* kRewardedSkinWin = "ad_rewarded_skin_win";
    // Events and store keys.
    static constexpr const char* kLevelSkipEvent = "Level_Skip";
    static constexpr const char* kRatePopUpKey = "SDK_showRatePopUpActivated";

    using ResultHandler = std::function<void(bool)>;

    // ---- editor values ----
    // False: subscribes to nothing, so nothing of this bridge happens.
    bool sendEvents = true;
    // Allows the level-start interstitials.
    bool showInterstitial = true;
    // Minimum real seconds between two level-start interstitials.
    float interDelay = 35.f;

    // Real time (seconds since start-up) of the last level-start interstitial.
    float lastInter = 0.f;

    void LevelStartedEvent(int level, bool isRestart, bool showAds);
    void LevelEndEvent(int level, bool isComplete);
    void ShowPopUpWIthRateUs(int, bool, bool);
    void SkipLevelForRewarded();
    void BoosterForRewarded(const std::string& boosterName, const ResultHandler& handler);
    void SecondChanceForRewarded();
    void UnlockSkinForRewardedFromShop(const std::string& skinName, const ResultHandler& handler);
    void UnlockSkinForRewardedFromWinScreen(const std::string& skinName, const ResultHandler& handler);
    void ShowInterstitialOnTimerUI();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void ShowLevelStartInterstitial(const char* placement);
    void Subscribe();
    void Unsubscribe();

    // Undo actions of the subscriptions made in OnEnable.
    std::vector<std::function<void()>> unsubscribe_;
};
