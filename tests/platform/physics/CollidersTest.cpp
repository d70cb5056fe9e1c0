#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "platform/physics/Colliders.h"
#include "platform/physics/Icosphere.h"

using namespace engine;

namespace {

struct ContactCounter : Component {
    int begins = 0;
    Collider* last = nullptr;
    void OnTriggerEnter(Collider& other) override {
        ++begins;
        last = &other;
    }
};

class CollidersTest : public ::testing::Test {
protected:
    GameObject* sphere(const char* name, glm::vec3 at, float radius, bool trigger, int layer = 0) {
        GameObject* g = world.createObject(name);
        g->transform().setPosition(at);
        g->setLayer(layer);
        auto* c = g->addComponent<SphereCollider>();
        c->setRadius(radius);
        c->setTrigger(trigger);
        return g;
    }
    World world;
};

TEST_F(CollidersTest, TriggerBeginReachesBothObjectsOncePerOverlapAndAgainAfterAHandOut) {
    GameObject* head = sphere("head", {0, 0, 0}, 0.5f, true);
    auto* headCounter = head->addComponent<ContactCounter>();
    GameObject* food = sphere("food", {5, 0, 0}, 0.3f, false);
    auto* foodCounter = food->addComponent<ContactCounter>();

    world.runFrames(3);
    EXPECT_EQ(headCounter->begins, 0);

    food->transform().setPosition({0.6f, 0, 0});
    world.runFrames(5);
    EXPECT_EQ(headCounter->begins, 1) << "once per start of an overlap, not every step";
    EXPECT_EQ(foodCounter->begins, 1);
    EXPECT_EQ(headCounter->last, food->getComponent<Collider>());
    EXPECT_EQ(foodCounter->last, head->getComponent<Collider>());

    // The pool takes the food back and hands it out again at the same place.
    food->setActive(false);
    world.runFrames(2);
    food->setActive(true);
    world.runFrames(2);
    EXPECT_EQ(headCounter->begins, 2);
    EXPECT_EQ(foodCounter->begins, 2);
}

TEST_F(CollidersTest, RaysSeeLayersTriggersAndTheNearestHit) {
    GameObject* level = world.createObject("level");
    auto* meshCollider = level->addComponent<MeshCollider>();
    meshCollider->setMesh(std::make_shared<Mesh>(buildIcosphere(4, 5.0f)));
    sphere("segment", {0, 7, 0}, 0.5f, false, 9);
    sphere("pickup", {0, 8, 0}, 0.5f, true, 10);
    world.runFrames(1);

    struct Case {
        uint32_t mask;
        bool triggers;
        const char* expected;
    };
    const Case cases[] = {{kAllLayers, true, "pickup"},
                          {kAllLayers, false, "segment"},
                          {layerBit(0), true, "level"},
                          {layerBit(10), false, nullptr},
                          {layerBit(9) | layerBit(0), false, "segment"}};
    for (const Case& k : cases) {
        RaycastHit hit;
        bool any = Physics::raycast({0, 20, 0}, {0, -1, 0}, hit, 30.0f, k.mask, k.triggers);
        if (!k.expected) {
            EXPECT_FALSE(any);
            continue;
        }
        ASSERT_TRUE(any) << k.expected;
        EXPECT_EQ(hit.gameObject()->name(), k.expected);
    }
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast({0, 20, 0}, {0, -1, 0}, hit, 30.0f, layerBit(0)));
    EXPECT_NEAR(hit.point.y, 5.0f, 0.05f);
    EXPECT_GT(hit.normal.y, 0.9f) << "outward normal";

    // Scaling the level object at run time scales what rays see.
    level->transform().setLocalScale(1.5f);
    world.runFrames(1);
    ASSERT_TRUE(Physics::raycast({20, 0, 0}, {-1, 0, 0}, hit, 30.0f, layerBit(0)));
    EXPECT_NEAR(hit.point.x, 7.5f, 0.08f);
}

TEST_F(CollidersTest, CapsuleOverlapFindsWhatLiesInItAndNotAnInactiveObject) {
    sphere("inside", {0, 1, 0}, 0.2f, false);
    sphere("outside", {3, 1, 0}, 0.2f, false);
    GameObject* hidden = sphere("hidden", {0, 2, 0}, 0.2f, false);
    hidden->setActive(false);
    world.runFrames(1);
    std::vector<Collider*> found;
    Physics::overlapCapsule({0, 0, 0}, {0, 3, 0}, 0.5f, found);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]->gameObject().name(), "inside");
}

// Colliders switched off and on in any order (a pool handing out and taking
// back) keep following their objects; a destroyed one leaves no trace.
TEST_F(CollidersTest, CollidersFollowTheirObjectsAcrossDisablesEnablesAndDestruction) {
    std::vector<GameObject*> balls;
    for (int i = 0; i < 6; ++i)
        balls.push_back(sphere("ball", {float(i) * 3.f, 0, 0}, 0.5f, false));
    world.runFrames(1);
    balls[0]->setActive(false);
    balls[2]->getComponent<SphereCollider>()->setEnabled(false);
    world.destroy(balls[4]);
    world.runFrames(1);
    // Every object moves up by 10; the live colliders follow at the next step.
    for (int i : {0, 1, 2, 3, 5})
        balls[size_t(i)]->transform().setPosition({float(i) * 3.f, 10, 0});
    world.runFrames(1);
    auto hitsAt = [](float x, float y) {
        RaycastHit hit;
        return Physics::raycast({x, y + 5.f, 0}, {0, -1, 0}, hit, 10.0f) && hit.point.y > y;
    };
    EXPECT_TRUE(hitsAt(3.f, 10.f));
    EXPECT_TRUE(hitsAt(9.f, 10.f));
    EXPECT_TRUE(hitsAt(15.f, 10.f));
    EXPECT_FALSE(hitsAt(0.f, 10.f)) << "inactive";
    EXPECT_FALSE(hitsAt(6.f, 10.f)) << "disabled";
    EXPECT_FALSE(hitsAt(12.f, 0.f)) << "destroyed";
    // Back on: they take their objects' poses at once and keep following.
    balls[0]->setActive(true);
    balls[2]->getComponent<SphereCollider>()->setEnabled(true);
    world.runFrames(1);
    EXPECT_TRUE(hitsAt(0.f, 10.f));
    EXPECT_TRUE(hitsAt(6.f, 10.f));
    for (int i : {0, 1, 2, 3, 5})
        balls[size_t(i)]->transform().setPosition({float(i) * 3.f, 20, 0});
    world.runFrames(1);
    for (float x : {0.f, 3.f, 6.f, 9.f, 15.f})
        EXPECT_TRUE(hitsAt(x, 20.f)) << x;
}

// Colliders on child objects are checked before every step rather than
// heard from; switching some off and on (which moves others to new places in
// the physics' list) must leave every live one following its parent.
TEST_F(CollidersTest, CollidersOnChildObjectsFollowTheirParentsAsOthersGoOffAndOn) {
    std::vector<GameObject*> holders, balls;
    for (int i = 0; i < 6; ++i) {
        holders.push_back(world.createObject("holder"));
        holders.back()->transform().setPosition({float(i) * 3.f, 0, 0});
        balls.push_back(sphere("ball", {float(i) * 3.f, 0, 0}, 0.5f, false));
        balls.back()->setParent(holders.back(), true);
    }
    // A root collider listed after them, heard from through its transform.
    GameObject* root = sphere("root", {18.f, 0, 0}, 0.5f, false);
    world.runFrames(2); // at least one step: the balls now count as on child objects
    auto hitsAt = [](float x, float y) {
        RaycastHit hit;
        return Physics::raycast({x, y + 5.f, 0}, {0, -1, 0}, hit, 10.0f) && hit.point.y > y;
    };
    auto moveAllTo = [&](float y) {
        for (int i = 0; i < 6; ++i)
            holders[size_t(i)]->transform().setPosition({float(i) * 3.f, y, 0});
        root->transform().setPosition({18.f, y, 0});
        world.runFrames(2);
    };
    balls[1]->getComponent<SphereCollider>()->setEnabled(false);
    balls[3]->setActive(false);
    // Newcomers take the places the entries that moved down had before.
    sphere("late", {30.f, 0, 0}, 0.5f, false);
    sphere("later", {33.f, 0, 0}, 0.5f, false);
    world.runFrames(2);
    moveAllTo(10.f);
    EXPECT_TRUE(hitsAt(30.f, 0.f) && hitsAt(33.f, 0.f)) << "newcomers";
    for (int i : {0, 2, 4, 5})
        EXPECT_TRUE(hitsAt(float(i) * 3.f, 10.f)) << i;
    EXPECT_TRUE(hitsAt(18.f, 10.f)) << "root";
    EXPECT_FALSE(hitsAt(3.f, 10.f));
    EXPECT_FALSE(hitsAt(9.f, 10.f));

    balls[1]->getComponent<SphereCollider>()->setEnabled(true);
    balls[0]->setActive(false);
    world.destroy(balls[5]);
    moveAllTo(20.f);
    for (int i : {1, 2, 4})
        EXPECT_TRUE(hitsAt(float(i) * 3.f, 20.f)) << i;
    EXPECT_TRUE(hitsAt(18.f, 20.f)) << "root";
    for (int i : {0, 3, 5})
        EXPECT_FALSE(hitsAt(float(i) * 3.f, 20.f)) << i;
}

// A collider's pose is set again only when something it depends on changed:
// its own transform, a parent's (moved, turned, scaled, or a new parent), or
// the centre written into its field. Each of those must still reach the
// world at the next step, and a collider nothing touched keeps its place.
// (Two frames after each change: a 1/60 s frame does not always hold one of
// the 0.02 s physics steps.)
TEST_F(CollidersTest, ACollidersPoseFollowsEveryChangeUpItsChainAndItsCentre) {
    GameObject* base = world.createObject("base");
    GameObject* arm = world.createObject("arm");
    arm->setParent(base, false);
    GameObject* ball = sphere("ball", {0, 0, 0}, 0.5f, false);
    ball->setParent(arm, false);
    GameObject* still = sphere("still", {-20, 0, 0}, 0.5f, false);
    GameObject* elsewhere = world.createObject("elsewhere");
    elsewhere->transform().setLocalPosition({0, 0, 40});
    world.runFrames(2);
    auto ballIsAt = [](const glm::vec3& at, float radius = 0.5f) {
        RaycastHit hit;
        return Physics::raycast(at + glm::vec3(0, 5, 0), {0, -1, 0}, hit, 10.0f) &&
               std::abs(hit.point.y - (at.y + radius)) < 1e-3f;
    };
    ASSERT_TRUE(ballIsAt({0, 0, 0}));

    struct Case {
        const char* what;
        std::function<void()> change;
        glm::vec3 expected;
        float radius;
    };
    SphereCollider* collider = ball->getComponent<SphereCollider>();
    const std::vector<Case> cases = {
        {"grandparent moved",
         [&] {
             base->transform().setLocalPosition({5, 0, 0});
         },
         {5, 0, 0},
         0.5f},
        {"parent moved",
         [&] {
             arm->transform().setLocalPosition({0, 0, 3});
         },
         {5, 0, 3},
         0.5f},
        {"grandparent turned",
         [&] {
             base->transform().setLocalRotation(rotations::euler({0, 90, 0}));
         },
         {8, 0, 0},
         0.5f},
        {"parent scaled", [&] { arm->transform().setLocalScale(2.f); }, {8, 0, 0}, 1.f},
        {"centre set", [&] { collider->setCenter(glm::vec3(0, 0, 1)); }, {10, 0, 0}, 1.f},
        {"another parent, local pose kept", [&] { arm->setParent(elsewhere, false); }, {0, 0, 45}, 1.f},
        {"own position",
         [&] {
             ball->transform().setPosition({1, 2, 3});
         },
         {1, 2, 5},
         1.f},
    };
    for (const Case& c : cases) {
        c.change();
        world.runFrames(2);
        EXPECT_TRUE(ballIsAt(c.expected, c.radius)) << c.what;
        EXPECT_TRUE(ballIsAt({-20, 0, 0})) << "untouched, after: " << c.what;
    }
    // The one left alone all along is posed again when it moves.
    still->transform().setPosition({-20, 7, 0});
    world.runFrames(2);
    EXPECT_TRUE(ballIsAt({-20, 7, 0}));
}

} // namespace

// A new size reaches the rays at once; a new centre of an object that does
// not move at the next step (and only then), for every kind of primitive.
TEST(CollidersSizeTest, ANewSizeTakesEffectAtOnceAndANewCentreAtTheNextStep) {
    World world;
    GameObject* g = world.createObject("ball");
    auto* ball = g->addComponent<SphereCollider>();
    GameObject* pill = world.createObject("pill");
    pill->transform().setPosition({0, 0, 40});
    auto* capsule = pill->addComponent<CapsuleCollider>();
    GameObject* crate = world.createObject("crate");
    crate->transform().setPosition({0, 0, 80});
    auto* box = crate->addComponent<BoxCollider>();
    world.runFrames(2);
    RaycastHit hit;
    auto hits = [&](glm::vec3 above) { return Physics::raycast(above, {0, -1, 0}, hit, 20.0f); };
    EXPECT_FALSE(hits({2, 10, 0}));
    EXPECT_FALSE(hits({2, 10, 40}));
    EXPECT_FALSE(hits({2, 10, 80}));

    ball->setRadius(3.0f);
    capsule->setRadius(3.0f);
    box->setSize(glm::vec3(6.0f));
    EXPECT_TRUE(hits({2, 10, 0})) << "sphere";
    EXPECT_TRUE(hits({2, 10, 40})) << "capsule";
    EXPECT_TRUE(hits({2, 10, 80})) << "box";
    capsule->setRadius(0.5f);
    capsule->setHeight(30.0f); // tip to tip along Y, so it reaches up past the ray's start
    EXPECT_FALSE(hits({2, 10, 40}));
    EXPECT_TRUE(Physics::raycast({5, 0, 40}, {-1, 0, 0}, hit, 20.0f));
    EXPECT_NEAR(hit.point.x, 0.5f, 1e-5f);

    ball->setCenter(glm::vec3(20, 0, 0));
    EXPECT_TRUE(hits({2, 10, 0})) << "the old centre until the step";
    world.runFrames(2);
    EXPECT_FALSE(hits({2, 10, 0}));
    EXPECT_TRUE(hits({20, 10, 0}));
    // Set again while the object moves in the same frame: both arrive.
    ball->setCenter(glm::vec3(0, 0, 0));
    g->transform().setPosition({0, 0, -20});
    world.runFrames(2);
    EXPECT_FALSE(hits({20, 10, 0}));
    EXPECT_TRUE(hits({2, 10, -20}));
}

namespace {

// Looks straight down at a point during each fixed update, before the step.
struct FixedUpdateProbe : Component {
    glm::vec3 at{0.0f};
    uint32_t mask = kAllLayers;
    GameObject* seen = nullptr;
    void FixedUpdate() override {
        RaycastHit hit;
        seen = Physics::raycast(at + glm::vec3(0, 5, 0), {0, -1, 0}, hit, 10.0f, mask, true)
                   ? hit.gameObject()
                   : nullptr;
    }
};

} // namespace

// What changes between steps (in an update or a late update) reaches the
// physics before the next fixed update's queries, whatever the change.
TEST(CollidersFixedUpdateTest, QueriesInAFixedUpdateSeeWhatChangedSinceTheLastStep) {
    World world;
    auto* probe = world.createObject("probe")->addComponent<FixedUpdateProbe>();
    auto ball = [&](const char* name, glm::vec3 at) {
        GameObject* g = world.createObject(name);
        g->transform().setPosition(at);
        g->addComponent<SphereCollider>()->setTrigger(true);
        return g;
    };
    GameObject* a = ball("a", {0, 0, 0});
    GameObject* b = ball("b", {10, 0, 0});
    GameObject* twin = ball("twin", {30, 0, 0});
    auto* second = twin->addComponent<SphereCollider>();
    second->setCenter(glm::vec3(0, 0, 4));
    GameObject* c = ball("c", {20, 0, 0}); // listed last
    GameObject* holder = world.createObject("holder");
    holder->transform().setPosition({0, 0, -30});
    world.step(1.0 / 50);

    struct Case {
        const char* what;
        std::function<void()> change;
        glm::vec3 look;
        GameObject* expected;
        uint32_t mask = kAllLayers;
    };
    const std::vector<Case> cases = {
        {"a root object moved",
         [&] {
             a->transform().setPosition({0, 0, 5});
         },
         {0, 0, 5},
         a},
        {"given a parent", [&] { a->setParent(holder); }, {0, 0, 5}, a},
        {"its parent moved",
         [&] {
             holder->transform().setPosition({0, 0, -20});
         },
         {0, 0, 15},
         a},
        {"its parent turned",
         [&] {
             holder->transform().setRotation(rotations::euler({0, 180, 0}));
         },
         {0, 0, -55},
         a},
        {"its parent left", [&] { a->setParent(nullptr); }, {0, 0, -55}, a},
        {"a root again, moved",
         [&] {
             a->transform().setPosition({0, 0, 50});
         },
         {0, 0, 50},
         a},
        {"a layer changed", [&] { b->setLayer(7); }, {10, 0, 0}, b, layerBit(7)},
        {"both colliders of one object",
         [&] {
             twin->transform().setPosition({30, 0, 10});
         },
         {30, 0, 14},
         twin},
        {"the first of them", [] {}, {30, 0, 10}, twin},
        {"the last listed takes a removed one's place", [&] { destroy(b); }, {20, 0, 0}, c},
        {"another listed after it",
         [&] {
             ball("d", {40, 0, 0});
         },
         {40, 0, 30},
         nullptr},
        {"and it still follows its object",
         [&] {
             c->transform().setPosition({20, 0, 8});
         },
         {20, 0, 8},
         c},
        {"switched off and on elsewhere",
         [&] {
             c->setActive(false);
             c->transform().setPosition({20, 0, 16});
             c->setActive(true);
         },
         {20, 0, 16},
         c},
    };
    for (const Case& k : cases) {
        k.change();
        probe->at = k.look;
        probe->mask = k.mask;
        probe->seen = nullptr;
        world.step(1.0 / 50);
        EXPECT_EQ(probe->seen, k.expected) << k.what;
    }
}
