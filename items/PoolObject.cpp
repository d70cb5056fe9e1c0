#include "items/PoolObject.h"

#include "actors/BaseActor.h"
#include "items/BasePowerUp.h"
#include "items/ObjectPooler.h"
#include "platform/core/GameObject.h"
#include "platform/services/Random.h"
#include "platform/tween/Tweens.h"

void PoolObject::StartBounceSequence() {
    if (type != ePoolObjType::point) return;
    engine::Transform& tr = transform();
    const glm::vec3 lift = tr.up() * engine::Random::range(rangeOfRndYBounceMove.x, rangeOfRndYBounceMove.y);
    mySequence.kill(false);
    const glm::vec3 here = tr.localPosition();
    const float upDuration = engine::Random::range(rndBounceDuration.x, rndBounceDuration.y);
    const float downDuration = engine::Random::range(rndBounceDuration.x, rndBounceDuration.y);
    mySequence = engine::tweens::sequence();
    mySequence.append(engine::tweens::localMove(tr, here + lift, upDuration))
        .append(engine::tweens::localMove(tr, here - lift * 0.5f, downDuration));
    mySequence.setLoops(-1, engine::LoopType::Yoyo);
    mySequence.play();
}

void PoolObject::PauseBounceSequence() {
    if (type != ePoolObjType::point) return;
    mySequence.pause();
}

void PoolObject::MoveToActorThenAddScore(const glm::vec3& pos, BaseActor* actor, int score, int tailPartsCount) {
    if (moving) return;
    moving = true;
    engine::Transform& tr = transform();
    engine::tweens::scale(tr, 1.f, magnetMoveDuration - 0.05f);
    engine::tweens::move(tr, pos, magnetMoveDuration).setEase(engine::Ease::InQuad);
    startRoutine(PointFlight(engine::Ref<BaseActor>(actor), score, tailPartsCount));
}

engine::Routine PoolObject::PointFlight(engine::Ref<BaseActor> actor, int score, int tailPartsCount) {
    co_await engine::WaitSeconds{magnetMoveDuration};
    if (actor) actor->AddScoreAndTail(score, tailPartsCount);
    moving = false;
    transform().setLocalScale(1.f);
    if (ObjectPooler* pool = ObjectPooler::Instance.get()) pool->ReturnToPool(&gameObject());
}

void PoolObject::MoveToActorThenActivatePowerUp(const glm::vec3& pos, BaseActor* actor, BasePowerUp* powerUp) {
    if (moving) return;
    moving = true;
    engine::tweens::move(transform(), pos, magnetMoveDuration).setEase(engine::Ease::InQuad);
    startRoutine(PowerUpFlight(engine::Ref<BaseActor>(actor), engine::Ref<BasePowerUp>(powerUp)));
}

engine::Routine PoolObject::PowerUpFlight(engine::Ref<BaseActor> actor, engine::Ref<BasePowerUp> powerUp) {
    co_await engine::WaitSeconds{magnetMoveDuration};
    moving = false;
    if (!powerUp) co_return;
    if (actor)
        powerUp->PrepareAction(actor.get());
    else if (ObjectPooler* pool = ObjectPooler::Instance.get())
        pool->ReturnToPool(&gameObject()); // the taker is gone: nobody gets it
}

// A flight cut short (the object deactivated on the way) must not leave the
// object refusing every later flight.
void PoolObject::OnDisable() { moving = false; }
