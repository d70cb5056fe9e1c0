/*
 * Runs the shared life of a power-up, from pick-up through its timed effect to its return to the
 * pool. PrepareAction either passes this one's duration to a power-up of the same kind or attaches
 * this one, and Update then carries it on through two flags: active means attached, inited means
 * the effect has begun. ResetThis clears both flags and forgets the actor, so the object has to be
 * out of the actor's ActivePowerUps before it runs. OnEnable and OnDisable maintain the static
 * powerUps list that GetClosestPowerUp searches.
 */
#include "items/BasePowerUp.h"

#include <algorithm>
#include <typeinfo>

#include "actors/ActorLinks.h"
#include "actors/BaseActor.h"
#include "actors/PowerUpTypes.h"
#include "config/CurrentLevel.h"
#include "items/ObjectPooler.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/graphics/Renderers.h"
#include "platform/physics/Colliders.h"
#include "platform/services/Random.h"

namespace {

// The power-up kind a collection goal asks for (any other goal: any kind, and
// the answer is not used).
PowerUpKind kindForGoal(eLevelGoal goal) {
    switch (goal) {
    case eLevelGoal::collectShrooms:
        return PowerUpKind::shroom;
    case eLevelGoal::collectDigs:
        return PowerUpKind::dig;
    // collectSwords lands here too, and for that goal the answer does count; GetClosestPowerUp
    // ignores it only for goals outside the three kinds.
    default:
        return PowerUpKind::sword;
    }
}

} // namespace

double BasePowerUp::Now() {
    return engine::World::current().time().time();
}

std::vector<BasePowerUp*> BasePowerUp::EnabledPowerUps() {
    std::vector<BasePowerUp*> out;
    out.reserve(powerUps.size());
    for (const engine::Ref<BasePowerUp>& p : powerUps)
        if (BasePowerUp* live = p.get())
            out.push_back(live);
    return out;
}

void BasePowerUp::OnEnable() {
    // Entries of a world that has gone are dropped on the way.
    std::erase_if(powerUps, [this](const engine::Ref<BasePowerUp>& p) { return !p || p.get() == this; });
    // Its own old entry was removed just above, so the object is listed once, and one that is
    // enabled again moves to the end.
    powerUps.emplace_back(this);
}

void BasePowerUp::OnDisable() {
    std::erase_if(powerUps, [this](const engine::Ref<BasePowerUp>& p) { return !p || p.get() == this; });
}

void BasePowerUp::Start() {
    ReadTuning(ActorLinks::powerUps());
}

void BasePowerUp::DisableThisGO() {
    if (mRenderer)
        mRenderer->setEnabled(false);
    if (mCollider)
        mCollider->setEnabled(false);
    if (mContinuousFX)
        mContinuousFX->setActive(false);
}

void BasePowerUp::ResetThis() {
    active = false;
    inited = false;
    actorToManipulate.reset();
    endTime = 0.0;
    if (mRenderer)
        mRenderer->setEnabled(true);
    if (mCollider)
        mCollider->setEnabled(true);
    if (mContinuousFX)
        mContinuousFX->setActive(true);
}

void BasePowerUp::CountForGoal(BaseActor* actor, eLevelGoal goal) {
    CurrentLevel::creditGoal(actor, goal, 1);
}

void BasePowerUp::PrepareAction(BaseActor* actor) {
    if (!actor) {
        ResetThis();
        ReturnToPool();
        return;
    }
    // Counted before the duplicate check, so a pick-up that is then absorbed still earns its unit.
    CountForGoal(actor, PickUpGoal());
    if (AbsorbedBy(*actor)) {
        ResetThis();
        ReturnToPool();
        return;
    }
    Attach(*actor);
}

bool BasePowerUp::AbsorbedBy(BaseActor& actor) {
    BasePowerUp* running = SameKindOn(actor);
    if (!running)
        return false;
    // The extension is added to the end time, not to the current time: a running end of 20 and a
    // duration of 5 give 25.
    running->endTime += boostDuration;
    return true;
}

void BasePowerUp::Attach(BaseActor& actor) {
    actorToManipulate = &actor;
    actor.ActivePowerUps.push_back(this);
    active = true;
}

BasePowerUp* BasePowerUp::SameKindOn(const BaseActor& actor) const {
    // Every power-up an actor holds is one of these.
    for (HeldPowerUp* held : actor.ActivePowerUps)
        if (auto* p = static_cast<BasePowerUp*>(held); p && p != this && typeid(*p) == typeid(*this))
            return p;
    return nullptr;
}

void BasePowerUp::Detach(BaseActor& actor) {
    std::erase(actor.ActivePowerUps, this);
}

void BasePowerUp::ReturnToPool() {
    if (destroyWhenDone) {
        gameObject().setActive(false);
        engine::destroy(&gameObject());
        return;
    }
    if (ObjectPooler* pool = ObjectPooler::Instance.get())
        pool->ReturnToPool(&gameObject());
}

void BasePowerUp::Update() {
    if (!active)
        return;
    if (!inited) {
        BaseActor* actor = actorToManipulate.get();
        // An actor that died (or went) before the effect could start never
        // gets it; the power-up goes back to its pool instead of lying there
        // attached to nobody.
        if (!actor || actor->IsDead()) {
            if (actor)
                Detach(*actor);
            ResetThis();
            ReturnToPool();
            return;
        }
        if (!actor->isActiveAndEnabled())
            return;
        inited = true;
        StartEffect(*actor);
        // StartEffect may leave the power-up reset. Without this check the code below would see
        // endTime 0 and return the object to its pool a second time.
        if (!active)
            return;
    }
    // During a pause the end moves along with the clock, so the remaining time stands still: end
    // 12 at time 10 becomes 12.5 at 10.5 after a half-second frame, still 2 seconds.
    if (CurrentLevel::stage() == eLevelStage::pause)
        endTime += engine::World::current().time().deltaTime();
    // An end equal to the current time counts as reached. The dig relies on this: it sets endTime
    // to Now() and, outside a pause, ends in the frame it starts.
    if (Now() >= endTime) {
        // The actor is passed on before ResetThis clears the reference, as EndEffect needs it to
        // detach; it is null when the actor has gone.
        EndEffect(actorToManipulate.get());
        ResetThis();
        ReturnToPool();
    }
}

glm::vec3 BasePowerUp::GetClosestPowerUp(eLevelGoal type, const glm::vec3& pos) {
    const PowerUpKind kind = kindForGoal(type);
    const bool anyKind = type != eLevelGoal::collectSwords && type != eLevelGoal::collectShrooms &&
                         type != eLevelGoal::collectDigs;
    const BasePowerUp* best = nullptr;
    float bestDistance = 0.f;
    for (const engine::Ref<BasePowerUp>& ref : powerUps) {
        const BasePowerUp* p = ref.get();
        if (!p)
            continue;
        if (!anyKind && p->kind() != kind)
            continue;
        const float d = glm::distance(p->transform().position(), pos);
        if (!best || d < bestDistance) {
            best = p;
            bestDistance = d;
        }
    }
    if (best)
        return best->transform().position();
    return pos + engine::Random::onUnitSphere() * 5.f;
}
