/*
 * Decides on enabling whether the skip offer stays visible, and on a press records the level as
 * played before raising skipLevel.
 */
#include "ui/SkipLevelForRewardedButton.h"

#include "flow/GameManager.h"
#include "flow/LevelManager.h"
#include "platform/core/GameObject.h"
#include "platform/sdk/PublisherSdk.h"

void SkipLevelForRewardedButton::OnEnable() {
    RegisterClick();
    engine::PublisherSdk* sdk = engine::PublisherSdk::current();
    if (GameManager::CurrentLevelForSDKAndPlayer() != 1 && sdk && sdk->isRewardedAvailable(kPlacement))
        sdk->reportRewardedOfferShown(kPlacement);
    else
        gameObject().setActive(false);
}

void SkipLevelForRewardedButton::OnClick() {
    // A press during a pending scene load is dropped: nothing is saved and skipLevel is not
    // raised.
    if (sceneLoadPending())
        return;
    if (LevelManager* level = LevelManager::Instance())
        level->SaveThisLevelAsPlayedOnDebugMode();
    skipLevel.raise();
}
