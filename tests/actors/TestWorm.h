#pragma once
// A stand-in for another worm (the bots come later): a BaseActor that
// records what the contact rules do to it, with a head and tail segments
// tagged and layered as a bot's are.
#include <string>
#include <vector>

#include "actors/ActorTailPart.h"
#include "actors/BaseActor.h"
#include "items/PoolObject.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Colliders.h"

namespace orbit_test {

class TestWorm : public BaseActor {
public:
    int deaths = 0;
    std::vector<engine::GameObject*> splits;
    // Its tail segments; like a bot's they go when it dies or is cut.
    std::vector<engine::GameObject*> segments;
    int credited = 0;
    int score = 0;

    float actorSpeed() const override { return 0.f; }
    void setActorSpeed(float) override {}
    bool IsDigging() const override { return false; }
    void setIsDigging(bool) override {}
    bool IsDead() const override { return deaths > 0; }
    void setIsDead(bool) override {}
    int levelGoalScore() const override { return score; }
    void setLevelGoalScore(int value) override { score = value; }
    float detectCollisionsRange() const override { return 0.35f; }
    void setDetectCollisionsRange(float) override {}
    int GetScore() override { return score; }
    void SetScale(float) override {}
    void Die() override {
        ++deaths;
        for (engine::GameObject* s : segments)
            s->setActive(false);
        gameObject().setActive(false);
    }
    void AddScoreAndTail(int s, int) override { credited += s; }
    void SplitTail(engine::GameObject* part) override {
        splits.push_back(part);
        if (part)
            part->setActive(false);
    }
    void KillLastTailPart() override {}
    void StartColorBlending(float) override {}
    void EnableSpeedFX(bool) override {}
    void EnableCrown(bool) override {}
    void Dig() override {}
    void ChangeSkin(int) override {}
    void ActivateEatAnim() override {}

    // Eats like a bot: a point ahead of its head flies to it.
    void OnTriggerEnter(engine::Collider& other) override {
        if (!other.gameObject().compareTag("Point"))
            return;
        if (PoolObject* po = other.gameObject().getComponent<PoolObject>())
            po->MoveToActorThenAddScore(transform().position(), this, 1, 1);
    }
};

// A bot-like head at a world position: tag "EnemyHead", its layer, a trigger sphere.
inline TestWorm* makeTestWorm(const glm::vec3& at, int layer = 11, float radius = 0.15f) {
    engine::GameObject* head = engine::GameObject::create("TestWorm");
    head->setTag("EnemyHead");
    head->setLayer(layer);
    head->transform().setPosition(at);
    auto* collider = head->addComponent<engine::SphereCollider>();
    collider->setRadius(radius);
    collider->setTrigger(true);
    return head->addComponent<TestWorm>();
}

// A tail segment of owner at a world position: tag "EnemyTail", the owner's layer.
inline engine::GameObject* makeTestSegment(TestWorm* owner, const glm::vec3& at, float radius = 0.15f) {
    engine::GameObject* segment = engine::GameObject::create("TestSegment");
    segment->setTag("EnemyTail");
    segment->setLayer(owner ? owner->gameObject().layer() : 11);
    segment->transform().setPosition(at);
    auto* collider = segment->addComponent<engine::SphereCollider>();
    collider->setRadius(radius);
    collider->setTrigger(true);
    auto* part = segment->addComponent<ActorTailPart>();
    part->thisActor = owner;
    if (owner)
        owner->segments.push_back(segment);
    return segment;
}

} // namespace orbit_test
