#include "bots/CloudBot.h"

#include <algorithm>

#include "actors/Player.h"
#include "config/CurrentLevel.h"
#include "items/PointsGenerator.h"
#include "items/PoolObject.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/Renderers.h"
#include "platform/nav/NavGraph.h"
#include "platform/nav/PathAgent.h"
#include "platform/physics/Colliders.h"
#include "platform/services/Log.h"
#include "platform/services/Random.h"
#include "platform/tween/Tweens.h"

namespace {

float randomBetween(const glm::vec2& bounds) {
    return engine::Random::range(bounds.x, bounds.y);
}

} // namespace

void CloudBot::Awake() {
    Instance = this;
    player = Player::Instance;
    camera = engine::Camera::main();
    collider = getComponent<engine::Collider>();
    if (!collider)
        collider = getComponentInChildren<engine::Collider>();
}

void CloudBot::OnDestroy() {
    if (Instance.get() == this)
        Instance = nullptr;
}

void CloudBot::Start() {
    // The player and the camera may have been made after the cloud.
    if (!player)
        player = Player::Instance;
    if (!camera)
        camera = engine::Camera::main();
    if (!playOnStart)
        return;
    const CurrentLevel* level = CurrentLevel::get();
    StartMoving(startCenter, startDistance * (level ? level->scale() : 1.f));
}

bool CloudBot::IsSolid() const {
    const engine::MaterialPtr material = renderer ? renderer->sharedMaterial() : nullptr;
    return !material || material->color.a == 1.f;
}

void CloudBot::StartMoving(const glm::vec3& orbitCenter, float distance) {
    engine::Transform& tr = transform();
    glm::vec3 outward = tr.position() - orbitCenter;
    // A cloud placed on the centre itself goes up.
    outward = glm::length(outward) > 1e-5f ? glm::normalize(outward) : glm::vec3(0.f, 1.f, 0.f);
    tr.setPosition(orbitCenter + outward * distance);
    center = orbitCenter;
    StopMoving();
    dropRoutine_ = startRoutine(DropRoutine());
    speedRoutine_ = startRoutine(SpeedRoutine());
    axisRoutine_ = startRoutine(AxisRoutine());
    isMoving_ = true;
}

void CloudBot::StopMoving() {
    stopRoutine(dropRoutine_);
    stopRoutine(speedRoutine_);
    stopRoutine(axisRoutine_);
    isMoving_ = false;
}

void CloudBot::Update() {
    // A point that is eaten while it glides flies to its eater instead; one
    // that went back to its pool must not be moved on (it may be handed out
    // again elsewhere).
    std::erase_if(glides_, [](Glide& glide) {
        PoolObject* point = glide.point.get();
        if (glide.tween.isActive() && (!point || !point->isActiveAndEnabled() || point->moving))
            glide.tween.kill(false);
        return !glide.tween.isActive();
    });

    if (!isMoving_)
        return;
    engine::Transform& tr = transform();
    const glm::vec3 worldAxis = tr.transformDirection(axis);
    if (glm::length(worldAxis) < 1e-6f)
        return;
    const float degrees = currentSpeed * engine::World::current().time().deltaTime();
    const glm::quat turn = glm::angleAxis(glm::radians(degrees), glm::normalize(worldAxis));
    tr.setPositionAndRotation(center + turn * (tr.position() - center), turn * tr.rotation());
}

void CloudBot::FixedUpdate() {
    if (!player || !camera || !collider)
        return;
    // Only whether the cloud's own collider is in the capsule matters: the
    // query looks at the cloud's layer alone (the level object and the worms
    // in the capsule would only cost time).
    engine::Physics::overlapCapsule(player->transform().position(), camera->transform().position(),
                                    checkRadius, overlapScratch_,
                                    engine::layerBit(collider->gameObject().layer()), true);
    const bool hidesPlayer =
        std::find(overlapScratch_.begin(), overlapScratch_.end(), collider) != overlapScratch_.end();
    const bool solid = IsSolid();
    if (hidesPlayer && solid)
        FadeTo(alpha);
    else if (!hidesPlayer && !solid)
        FadeTo(1.f);
}

void CloudBot::FadeTo(float targetAlpha) {
    engine::MaterialPtr material = renderer ? renderer->sharedMaterial() : nullptr;
    if (!material)
        return;
    // A fade already on its way to this alpha is left to finish: started
    // afresh every physics step it would only creep toward its end.
    if (fadeTween_.isActive() && fadeTargetAlpha_ == targetAlpha)
        return;
    fadeTween_.kill(false);
    fadeTargetAlpha_ = targetAlpha;
    std::weak_ptr<engine::Material> weak = material;
    fadeTween_ = engine::tweens::fade(
        [weak] {
            auto m = weak.lock();
            return m ? m->color : glm::vec4(1.f);
        },
        [weak](const glm::vec4& c) {
            if (auto m = weak.lock())
                m->color = c;
        },
        targetAlpha, fadeDuration, this);
}

engine::Routine CloudBot::SpeedRoutine() {
    for (;;) {
        currentSpeed = randomBetween(speed);
        co_await engine::WaitSeconds{randomBetween(speedChangeDelay)};
    }
}

engine::Routine CloudBot::AxisRoutine() {
    for (;;) {
        axis.x = engine::Random::range(-1.f, 1.f);
        axis.z = engine::Random::range(-1.f, 1.f);
        // Both drawn as 0 with a zero y would leave no axis: keep the last one.
        if (glm::length(axis) > 1e-6f)
            axis = glm::normalize(axis);
        co_await engine::WaitSeconds{randomBetween(rotationChangeDelay)};
    }
}

engine::Routine CloudBot::DropRoutine() {
    for (;;) {
        co_await engine::WaitSeconds{randomBetween(spawnDelay)};
        for (int i = 0; i < spawnCount; ++i)
            DropOnePoint();
    }
}

void CloudBot::DropOnePoint() {
    PointsGenerator* generator = PointsGenerator::Instance.get();
    if (!generator || !collider)
        return;
    const engine::Bounds box = collider->bounds();
    const glm::vec3 from = PointsGenerator::RandomPointInBounds(box);
    // Forget the last point first: when the pool has none left, nothing new
    // is placed, and an older point must not be taken for this drop.
    generator->currentPoint = nullptr;
    generator->PlacePointOnPosition(from, transform().rotation());
    engine::GameObject* point = generator->GetLatest();
    if (!point)
        return;
    PoolObject* pooled = point->getComponent<PoolObject>();
    if (pooled)
        pooled->PauseBounceSequence();

    glm::vec3 target = from;
    const engine::NavGraph* graph = engine::PathAgent::graph();
    const engine::NavHit nearest = graph ? graph->nearestPoint(from) : engine::NavHit{};
    if (nearest.valid())
        target = nearest.point;
    else
        engine::Log::warning(
            "CloudBot: no path graph to drop food onto; the point stays where it was dropped", this);

    engine::Ref<engine::GameObject> dropped(point);
    engine::Ref<PoolObject> bouncer(pooled);
    engine::Tween glide = engine::tweens::move(point->transform(), target, transitionDuration);
    glide.setEase(transitionCurve).onComplete([dropped, bouncer] {
        if (dropped && dropped->activeInHierarchy() && bouncer && !bouncer->moving)
            bouncer->StartBounceSequence();
    });
    glides_.push_back(Glide{glide, bouncer});
}

int CloudBot::glidingCount() const {
    int count = 0;
    for (const Glide& glide : glides_)
        if (glide.tween.isActive())
            ++count;
    return count;
}
