/*
 * Feeds two timers from one ribbon check per frame: the first leads to the start of the loss, the
 * second spaces the lost segments. Init must supply the worm before Update does anything, which
 * AddTo takes care of.
 */
#include "actors/LosePartsFromPlume.h"

#include "actors/BaseActor.h"
#include "actors/PlumeController.h"
#include "config/CurrentLevel.h"
#include "config/PlumeModeConfig.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

void LosePartsFromPlume::Init(BaseActor* worm) {
    actor = worm;
    inited = true;
}

LosePartsFromPlume* LosePartsFromPlume::AddTo(BaseActor& worm) {
    auto* loss = worm.gameObject().addComponent<LosePartsFromPlume>();
    loss->Init(&worm);
    return loss;
}

void LosePartsFromPlume::Start() {
    PlumeModeConfig tuning;
    // Without a plume config the defaults of PlumeModeConfig apply.
    if (const PlumeModeConfig* plume = CurrentLevel::plumeMode())
        tuning = *plume;
    width = tuning.plumeWidth;
    losingPartsInterval = tuning.losingPartsInterval;
    timeToStartLosing = tuning.timeOnPlumeToStartLosingParts;
}

bool LosePartsFromPlume::OnOtherRibbon() {
    const BaseActor* self = actor.get();
    otherPlumes.clear();
    for (const engine::Ref<PlumeController>& ref : PlumeController::PlumeControllers)
        if (PlumeController* c = ref.get(); c && c->actor.get() != self)
            otherPlumes.push_back(c);
    if (otherPlumes.empty() || !self)
        return false;
    PlumeRibbonIndex* index = PlumeRibbonIndex::find();
    if (!index)
        return false;
    const glm::vec3 here = self->transform().position();
    // The cheapest question comes first: the last hit is tested again, then its neighbourhood, and
    // only if both fail is the whole index searched.
    if (hasLastHit_ && (index->stillOther(lastHit_, self, here, width) ||
                        index->nearOther(lastHit_, self, here, width, &lastHit_)))
        return true;
    hasLastHit_ = index->findOtherPoint(self, here, width, &lastHit_);
    return hasLastHit_;
}

void LosePartsFromPlume::Update() {
    // Outside play the timers are held, not reset.
    if (!inited || CurrentLevel::stage() != eLevelStage::game)
        return;
    BaseActor* worm = actor.get();
    if (!worm || worm->IsDead())
        return;
    if (!OnOtherRibbon()) {
        alreadyLoosing = false;
        timeWhileLoosing = 0.f;
        timeOnOtherColor = 0.f;
        return;
    }
    const float dt = engine::World::current().time().deltaTime();
    timeOnOtherColor += dt;
    // With a start time of 1 and an interval of 0.2, the first segment goes after about 1.2
    // seconds.
    if (timeToStartLosing <= timeOnOtherColor)
        alreadyLoosing = true;
    else if (!alreadyLoosing)
        return;
    timeWhileLoosing += dt;
    if (losingPartsInterval <= timeWhileLoosing) {
        // Set to zero rather than reduced by the interval, so a long frame costs one segment at
        // most.
        timeWhileLoosing = 0.f;
        worm->KillLastTailPart();
    }
}
