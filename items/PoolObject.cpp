#include "items/PoolObject.h"

#include "actors/BaseActor.h"
#include "items/BasePowerUp.h"
#include "items/ObjectPooler.h"
#include "platform/core/GameObject.h"
#include "platform/services/Random.h"
#include "platform/tween/Tweens.h"

void PoolObject::StartBounceSequence() {
    if (type != ePoolObjType::point)
        return;
    engine::Transform& root = transform();
    const glm::vec3 lift =
        root.up() * engine::Random::range(rangeOfRndYBounceMove.x, rangeOfRndYBounceMove.y);
    mySequence.kill(false);
    engine::Transform& tr = bounceBody ? bounceBody->transform() : root;
    glm::vec3 here = tr.localPosition();
    glm::vec3 localLift = lift;
    if (bounceBody) {
        // Every bounce starts from the body's rest, wherever the last one was
        // paused; the world lift along the object's up becomes a local one.
        if (!bounceRestKnown_) {
            bounceRest_ = here;
            bounceRestKnown_ = true;
        }
        here = bounceRest_;
        tr.setLocalPosition(here);
        if (engine::Transform* parent = tr.parent()) {
            const glm::vec3 scale = parent->lossyScale();
            const glm::vec3 inParent = glm::inverse(parent->rotation()) * lift;
            localLift = glm::vec3(scale.x != 0 ? inParent.x / scale.x : 0.f,
                                  scale.y != 0 ? inParent.y / scale.y : 0.f,
                                  scale.z != 0 ? inParent.z / scale.z : 0.f);
        }
    }
    const float upDuration = engine::Random::range(rndBounceDuration.x, rndBounceDuration.y);
    const float downDuration = engine::Random::range(rndBounceDuration.x, rndBounceDuration.y);
    mySequence = engine::tweens::sequence();
    mySequence.append(engine::tweens::localMove(tr, here + localLift, upDuration))
        .append(engine::tweens::localMove(tr, here - localLift * 0.5f, downDuration));
    mySequence.setLoops(-1, engine::LoopType::Yoyo);
    mySequence.setDrawnOnly(); // only the look bobs: the point and its collider stay still
    mySequence.play();
}

void PoolObject::PauseBounceSequence() {
    if (type != ePoolObjType::point)
        return;
    mySequence.pause();
    // The drawn part goes back to its rest, so a point handed out later
    // without a bounce is drawn where it lies.
    if (bounceBody && bounceRestKnown_)
        bounceBody->transform().setLocalPosition(bounceRest_);
}

void PoolObject::MoveToActorThenAddScore(const glm::vec3& pos, BaseActor* actor, int score,
                                         int tailPartsCount) {
    if (moving)
        return;
    moving = true;
    engine::Transform& tr = transform();
    engine::tweens::scale(tr, 1.f, magnetMoveDuration - 0.05f);
    engine::tweens::move(tr, pos, magnetMoveDuration).setEase(engine::Ease::InQuad);
    startRoutine(PointFlight(engine::Ref<BaseActor>(actor), score, tailPartsCount));
}

engine::Routine PoolObject::PointFlight(engine::Ref<BaseActor> actor, int score, int tailPartsCount) {
    co_await engine::WaitSeconds{magnetMoveDuration};
    if (actor)
        actor->AddScoreAndTail(score, tailPartsCount);
    moving = false;
    transform().setLocalScale(1.f);
    if (ObjectPooler* pool = ObjectPooler::Instance.get())
        pool->ReturnToPool(&gameObject());
}

void PoolObject::MoveToActorThenActivatePowerUp(const glm::vec3& pos, BaseActor* actor,
                                                BasePowerUp* powerUp) {
    if (moving)
        return;
    moving = true;
    engine::tweens::move(transform(), pos, magnetMoveDuration).setEase(engine::Ease::InQuad);
    startRoutine(PowerUpFlight(engine::Ref<BaseActor>(actor), engine::Ref<BasePowerUp>(powerUp)));
}

engine::Routine PoolObject::PowerUpFlight(engine::Ref<BaseActor> actor, engine::Ref<BasePowerUp> powerUp) {
    co_await engine::WaitSeconds{magnetMoveDuration};
    moving = false;
    if (!powerUp)
        co_return;
    if (actor)
        powerUp->PrepareAction(actor.get());
    else if (ObjectPooler* pool = ObjectPooler::Instance.get())
        pool->ReturnToPool(&gameObject()); // the taker is gone: nobody gets it
}

// A flight cut short (the object deactivated on the way) must not leave the
// object refusing every later flight.
void PoolObject::OnDisable() {
    moving = false;
}
