/*
 * Listens to notifications from the level flow and the interface and answers them with SDK calls:
 * tracking, interstitials and rewarded advertisements. Enabling the component subscribes its
 * handlers and keeps an undo action for each; disabling runs those actions. Rewarded requests
 * finish later in a callback, which passes the result to the handler or player captured when the
 * request was made. The level-start interstitials and the level skip share lastInter, which spaces
 * those interstitials out.
 */
#include "ui/EventsSender.h"

#include "actors/Player.h"
#include "flow/GameManager.h"
#include "flow/LevelManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/sdk/PublisherSdk.h"
#include "platform/services/Log.h"
#include "platform/services/Store.h"
#include "ui/LevelBoosterController.h"
#include "ui/NoThanksOnTimeUIButton.h"
#include "ui/SecondChanceButton.h"
#include "ui/SkipLevelForRewardedButton.h"
#include "ui/UISkinOpenWindow.h"
#include "ui/UISkinsShop.h"

namespace {

// May be null, so the callers here check the result before using it; logging and the store work
// without an SDK.
engine::PublisherSdk* sdk() {
    return engine::PublisherSdk::current();
}

std::string activeSceneName() {
    return engine::World::current().activeScene().name();
}

double realNow() {
    return engine::World::current().time().realtimeSinceStartup();
}

// Subscribes a handler through a reference that goes dead with the sender,
// and returns the undo action.
template <class Note, class F>
std::function<void()> subscribe(Note& note, engine::Ref<EventsSender> self, F call) {
    // The notification can outlive this component, so the stored function holds a Ref and does
    // nothing once the sender is gone.
    const int id = note.add([self, call](auto... args) {
        if (EventsSender* sender = self.get())
            call(*sender, args...);
    });
    // Holds the notification by reference and removes by id, so the notification must still exist
    // when the undo action runs.
    return [&note, id] { note.remove(id); };
}

} // namespace

void EventsSender::Awake() {
    engine::dontDestroyOnLoad(&gameObject());
}

void EventsSender::OnEnable() {
    // Read only at this moment: changing sendEvents while the component is enabled has no effect
    // until it is enabled again.
    if (sendEvents)
        Subscribe();
}

void EventsSender::OnDisable() {
    // Harmless when sendEvents was false, since the list of undo actions is then empty.
    Unsubscribe();
}

void EventsSender::Subscribe() {
    // Drops earlier subscriptions first, so that a second call cannot register the handlers twice
    // and send every event double.
    Unsubscribe();
    engine::Ref<EventsSender> self(this);
    unsubscribe_.push_back(
        subscribe(LevelManager::onLevelStarted, self, [](EventsSender& s, int level, bool restart, bool ads) {
            s.LevelStartedEvent(level, restart, ads);
        }));
    unsubscribe_.push_back(
        subscribe(LevelManager::onLevelEnd, self,
                  [](EventsSender& s, int level, bool complete) { s.LevelEndEvent(level, complete); }));
    unsubscribe_.push_back(
        subscribe(LevelManager::onNeedShowPopUp, self,
                  [](EventsSender& s, int a, bool b, bool c) { s.ShowPopUpWIthRateUs(a, b, c); }));
    unsubscribe_.push_back(subscribe(SkipLevelForRewardedButton::skipLevel, self,
                                     [](EventsSender& s) { s.SkipLevelForRewarded(); }));
    unsubscribe_.push_back(
        subscribe(LevelBoosterController::onActivateBoosterCallback, self,
                  [](EventsSender& s, std::string name, std::function<void(bool)> handler) {
                      s.BoosterForRewarded(name, handler);
                  }));
    unsubscribe_.push_back(subscribe(SecondChanceButton::onSecondChancePressed, self,
                                     [](EventsSender& s) { s.SecondChanceForRewarded(); }));
    unsubscribe_.push_back(
        subscribe(UISkinsShop::skinOpenAction, self,
                  [](EventsSender& s, std::string skin, std::function<void(bool)> handler) {
                      s.UnlockSkinForRewardedFromShop(skin, handler);
                  }));
    unsubscribe_.push_back(
        subscribe(UISkinOpenWindow::skinOpenAction, self,
                  [](EventsSender& s, std::string skin, std::function<void(bool)> handler) {
                      s.UnlockSkinForRewardedFromWinScreen(skin, handler);
                  }));
    unsubscribe_.push_back(subscribe(NoThanksOnTimeUIButton::onNoThanksOnTimeUI, self,
                                     [](EventsSender& s) { s.ShowInterstitialOnTimerUI(); }));
    // Pressing the same booster again leads to the same interstitial as the countdown screen's
    // refusal button.
    unsubscribe_.push_back(subscribe(LevelBoosterController::onPressSameBoosterSecondTime, self,
                                     [](EventsSender& s) { s.ShowInterstitialOnTimerUI(); }));
}

void EventsSender::Unsubscribe() {
    for (const auto& undo : unsubscribe_)
        undo();
    // Emptied after the undo actions have run, so a later call does not remove the same ids again.
    unsubscribe_.clear();
}

// ---------------------------------------------------------------- levels

void EventsSender::ShowLevelStartInterstitial(const char* placement) {
    engine::PublisherSdk* ads = sdk();
    if (!ads || !ads->isInterstitialAvailable(placement))
        return;
    const double now = realNow();
    // The win and lose placements share this one timer. With interDelay 35 and a last showing at
    // 100 s, the next is possible only after 135 s. Because lastInter starts at 0, none appears in
    // the first 35 s of the run either.
    if (now > static_cast<double>(lastInter) + static_cast<double>(interDelay)) {
        ads->showInterstitial(placement);
        // Set only when an interstitial was really requested; an attempt that came too early or
        // found none available does not push the next one back.
        lastInter = static_cast<float>(now);
    }
}

void EventsSender::LevelStartedEvent(int level, bool isRestart, bool showAds) {
    engine::PublisherSdk* tracker = sdk();
    if (showAds && showInterstitial) {
        // A restart in this branch is logged but not tracked as a level start; a fresh start is
        // both. The placement also differs: a restart follows a loss, a fresh start a win.
        if (isRestart) {
            ShowLevelStartInterstitial(kInterstitialLose);
            engine::Log::warning("RestartLevel_" + std::to_string(level), this);
        } else {
            ShowLevelStartInterstitial(kInterstitialWin);
            engine::Log::info("StartLevel_" + std::to_string(level), this);
            if (tracker)
                tracker->trackLevelStarted(level);
        }
    } else {
        // Reached when the caller or the editor value rules out interstitials. The start is
        // tracked here whether or not it is a restart.
        engine::Log::info("InitStartLevel_" + std::to_string(level), this);
        if (tracker)
            tracker->trackLevelStarted(level);
    }
}

void EventsSender::LevelEndEvent(int level, bool isComplete) {
    engine::PublisherSdk* tracker = sdk();
    if (isComplete) {
        engine::Log::info("Level_completed_" + std::to_string(level), this);
        if (tracker)
            tracker->trackLevelCompleted(level, 0);
    } else {
        engine::Log::info("Level_failed_" + std::to_string(level), this);
        if (tracker)
            tracker->trackLevelFailed(level, 0);
    }
}

void EventsSender::ShowPopUpWIthRateUs(int, bool, bool) {
    engine::Store& store = engine::Store::shared();
    // The flag is stored and flushed before the pop-up is requested, so it is kept even without an
    // SDK. This handler does not test the flag itself; each raise of the notification requests the
    // pop-up again.
    store.setInt(kRatePopUpKey, 1);
    store.flush();
    engine::Log::info("PopUp showed!", this);
    GameManager::SDK_showRatePopUpActivated = true;
    if (engine::PublisherSdk* ads = sdk())
        ads->showRatePopUp();
}

// ---------------------------------------------------------------- rewarded advertisements

void EventsSender::SkipLevelForRewarded() {
    engine::PublisherSdk* ads = sdk();
    if (!ads || !ads->isRewardedAvailable(kRewardedLevelSkip))
        return;
    // Tracked when the advertisement is requested, before it is known whether the player watches
    // it to the end.
    ads->trackEvent(kLevelSkipEvent, activeSceneName());
    engine::Ref<EventsSender> self(this);
    ads->showRewarded(kRewardedLevelSkip, [self](bool watched) {
        if (!watched)
            return;
        // The player has just watched an advertisement: the next level's
        // start shows no interstitial on top of it (the spacing starts now).
        if (EventsSender* sender = self.get())
            sender->lastInter = static_cast<float>(realNow());
        // Runs even if the sender has gone in the meantime; only the timer update depends on it.
        // The timer is set first, so a level start caused by this call already sees the new
        // spacing.
        GameManager::Instance()->SetLevel(1);
    });
}

void EventsSender::BoosterForRewarded(const std::string& boosterName, const ResultHandler& handler) {
    engine::PublisherSdk* ads = sdk();
    // Without an available advertisement the handler is not called at all, not even with false.
    if (!ads || !ads->isRewardedAvailable(kRewardedBooster))
        return;
    ads->trackItem(boosterName);
    // The handler is captured by copy because the parameter is only a reference and the result can
    // arrive after this function has returned. It hears both outcomes, false meaning not watched.
    ads->showRewarded(kRewardedBooster, [handler](bool watched) {
        if (handler)
            handler(watched);
    });
}

void EventsSender::SecondChanceForRewarded() {
    engine::PublisherSdk* ads = sdk();
    if (!ads || !ads->isRewardedAvailable(kRewardedSecondChance))
        return;
    ads->trackEvent(kRewardedSecondChance, activeSceneName());
    // The worm that asked; a result arriving after its level has gone is dropped.
    engine::Ref<Player> player = Player::Instance;
    ads->showRewarded(kRewardedSecondChance, [player](bool watched) {
        // Both outcomes are passed on, so Resurrect itself has to deal with an unwatched
        // advertisement.
        if (Player* p = player.get())
            p->Resurrect(watched);
    });
}

void EventsSender::UnlockSkinForRewardedFromShop(const std::string& skinName, const ResultHandler& handler) {
    engine::PublisherSdk* ads = sdk();
    if (!ads)
        return;
    ads->trackItem(skinName);
    // This path asks for no availability first: the request goes straight to the SDK, and the
    // handler learns the outcome from the callback.
    ads->showRewarded(kRewardedSkinShop, [handler](bool watched) {
        if (handler)
            handler(watched);
    });
}

void EventsSender::UnlockSkinForRewardedFromWinScreen(const std::string& skinName,
                                                      const ResultHandler& handler) {
    engine::PublisherSdk* ads = sdk();
    // Checked before trackItem, so a skin is tracked here only when its advertisement can be
    // requested.
    if (!ads || !ads->isRewardedAvailable(kRewardedSkinWin))
        return;
    ads->trackItem(skinName);
    ads->showRewarded(kRewardedSkinWin, [handler](bool watched) {
        if (handler)
            handler(watched);
    });
}

void EventsSender::ShowInterstitialOnTimerUI() {
    // Neither reads nor sets lastInter, so this interstitial can follow a level-start one at once
    // and does not delay the next.
    engine::PublisherSdk* ads = sdk();
    if (ads && ads->isInterstitialAvailable(kInterstitialTimerScreen))
        ads->showInterstitial(kInterstitialTimerScreen);
}
