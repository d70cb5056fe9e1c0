/*
 * Turns a booster button's pick into an advertisement request, and the request's result into an
 * effect on the player. The pick arrives through the subscription made in OnEnable;
 * SetLevelBooster stores it in chosenBooster and raises the request with a handler, and the
 * handler's answer runs ActivateBooster, which reads that field back. The static activeBoosters
 * list decides whether a pick is new, so it must be emptied before the first pick of a scene.
 */
#include "ui/LevelBoosterController.h"

#include <algorithm>

#include "actors/Player.h"
#include "flow/LevelManager.h"
#include "platform/services/Log.h"
#include "ui/BoosterButton.h"

void LevelBoosterController::Awake() {
    Instance = this;
    // The list is static and outlives the controller. Left filled, it would make IsActive turn
    // down boosters picked in an earlier scene.
    activeBoosters.clear();
    activeBoosters.reserve(2);
}

void LevelBoosterController::OnEnable() {
    // The handler keeps a Ref instead of this and tests it at each pick, so a destroyed controller
    // is skipped.
    engine::Ref<LevelBoosterController> self(this);
    pickSubscription_ = BoosterButton::onPickBooster.add([self](eBoosterType booster) {
        if (LevelBoosterController* c = self.get())
            c->SetLevelBooster(booster);
    });
}

void LevelBoosterController::OnDisable() {
    BoosterButton::onPickBooster.remove(pickSubscription_);
    pickSubscription_ = 0;
}

void LevelBoosterController::OnDestroy() {
    // A newer controller may have taken Instance in its Awake already; only the current holder
    // clears it.
    if (Instance.get() == this)
        Instance.reset();
}

bool LevelBoosterController::IsActive(eBoosterType boosterType) {
    return std::find(activeBoosters.begin(), activeBoosters.end(), boosterType) != activeBoosters.end();
}

void LevelBoosterController::SetLevelBooster(eBoosterType boosterType) {
    if (IsActive(boosterType)) {
        onPressSameBoosterSecondTime.raise();
        if (LevelManager* level = LevelManager::Instance())
            level->ResumeGameAfterPause();
        return;
    }
    // Stored before the request is raised, because the handler brings back only a bool and may be
    // called before raise returns.
    chosenBooster = boosterType;
    engine::Ref<LevelBoosterController> self(this);
    onActivateBoosterCallback.raise(BoosterButton::boosterName(boosterType), [self](bool activate) {
        // The result of an advertisement that outlived its level scene has nothing to apply to.
        if (LevelBoosterController* c = self.get())
            c->ActivateBooster(activate);
    });
}

void LevelBoosterController::ActivateBooster(bool activate) {
    // Two picks of one booster while its first advertisement is still on screen
    // must not count it twice.
    if (activate && !IsActive(chosenBooster)) {
        activeBoosters.push_back(chosenBooster);
        ApplyToPlayer(chosenBooster);
    }
    // Reached for a refused advertisement too: the level has to start or resume whether or not a
    // booster was granted.
    LevelManager* level = LevelManager::Instance();
    if (!level)
        return;
    if (level->LevelStage() == eLevelStage::menu)
        level->StartLevel();
    else
        level->ResumeGameAfterPause();
}

void LevelBoosterController::ApplyToPlayer(eBoosterType boosterType) {
    Player* player = Player::Instance.get();
    if (!player) {
        engine::Log::warning("LevelBoosterController: no player to take the booster", this);
        return;
    }
    switch (boosterType) {
    case eBoosterType::magnet:
        player->SetEatTriggerRadius(kMagnetRadiusMultiplier);
        break;
    case eBoosterType::sword:
        player->EnableSwordBooster();
        break;
    case eBoosterType::length:
        player->AddTailParts(kLengthBoosterParts);
        break;
    case eBoosterType::secondLife:
        player->EnableHelmet(true);
        break;
    default:
        break;
    }
}
