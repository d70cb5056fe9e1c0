#include "platform/physics/PrimitiveRayTree.h"

#include "platform/physics/ShapeRays.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <gtest/gtest.h>
#include <map>
#include <random>

namespace engine {
namespace {

struct Placed {
    RayShape shape;
    glm::vec3 lo, hi;
};

Placed makeShape(std::mt19937& rng, uint32_t layer) {
    std::uniform_real_distribution<float> coord(-20.0f, 20.0f);
    std::uniform_real_distribution<float> size(0.1f, 1.5f);
    std::uniform_int_distribution<int> kind(0, 2);
    Placed p;
    p.shape.layerBit = 1u << layer;
    p.shape.trigger = (layer % 3) == 0;
    const glm::vec3 c(coord(rng), coord(rng), coord(rng));
    switch (kind(rng)) {
    case 0:
        p.shape.kind = RayShapeKind::Sphere;
        p.shape.a = c;
        p.shape.radius = size(rng);
        p.lo = c - p.shape.radius;
        p.hi = c + p.shape.radius;
        break;
    case 1: {
        p.shape.kind = RayShapeKind::Capsule;
        const glm::vec3 half = glm::vec3(size(rng), size(rng), size(rng));
        p.shape.a = c - half;
        p.shape.b = c + half;
        p.shape.radius = size(rng) * 0.5f;
        p.lo = glm::min(p.shape.a, p.shape.b) - p.shape.radius;
        p.hi = glm::max(p.shape.a, p.shape.b) + p.shape.radius;
        break;
    }
    default: {
        p.shape.kind = RayShapeKind::Box;
        p.shape.a = c;
        p.shape.b = glm::vec3(size(rng), size(rng), size(rng));
        p.shape.rotation = glm::angleAxis(size(rng) * 3.0f, glm::normalize(glm::vec3(1, 2, 3)));
        const glm::mat3 m = glm::mat3_cast(p.shape.rotation);
        glm::vec3 e(0.0f);
        for (int col = 0; col < 3; ++col) {
            e += glm::abs(m[col]) * p.shape.b[col];
        }
        p.lo = c - e;
        p.hi = c + e;
        break;
    }
    }
    return p;
}

// The nearest hit by testing every shape.
bool bruteForce(const std::map<uint32_t, Placed>& shapes, const glm::vec3& o, const glm::vec3& d,
                float maxDistance, uint32_t mask, bool triggers, RayTreeHit& out) {
    bool found = false;
    float best = maxDistance;
    for (const auto& [id, p] : shapes) {
        if (!(mask & p.shape.layerBit) || (p.shape.trigger && !triggers)) {
            continue;
        }
        ShapeRayHit hit;
        bool h = false;
        switch (p.shape.kind) {
        case RayShapeKind::Sphere:
            h = raySphere(o, d, best, p.shape.a, p.shape.radius, hit);
            break;
        case RayShapeKind::Capsule:
            h = rayCapsule(o, d, best, p.shape.a, p.shape.b, p.shape.radius, hit);
            break;
        case RayShapeKind::Box:
            h = rayBox(o, d, best, p.shape.a, p.shape.rotation, p.shape.b, hit);
            break;
        }
        if (h) {
            best = hit.distance;
            out = {id, hit.distance, hit.normal};
            found = true;
        }
    }
    return found;
}

// Adds, removes and moves shapes at random between rays, and checks every
// ray against testing each shape: the tree's waiting list, blanks, refits
// and rebuilds must never lose or invent a hit.
TEST(PrimitiveRayTree, RaysAndBoxQueriesAgreeWithTestingEveryShapeThroughChanges) {
    std::mt19937 rng(2024);
    std::uniform_real_distribution<float> coord(-25.0f, 25.0f);
    std::uniform_int_distribution<uint32_t> layer(0, 5);
    std::uniform_int_distribution<uint32_t> anyId(0, 399);
    std::uniform_int_distribution<int> action(0, 9);
    std::normal_distribution<float> gauss;

    PrimitiveRayTree tree;
    std::map<uint32_t, Placed> shapes;
    for (uint32_t id = 0; id < 300; ++id) {
        const Placed p = makeShape(rng, layer(rng));
        tree.insert(id, p.shape, p.lo, p.hi);
        shapes[id] = p;
    }
    int hits = 0;
    size_t boxFinds = 0;
    for (int round = 0; round < 3000; ++round) {
        // A burst of changes of one kind, as a frame would bring.
        const int a = action(rng);
        const int burst = a < 2 ? 1 : (a < 4 ? 5 : (a < 5 ? 120 : 0));
        for (int k = 0; k < burst; ++k) {
            const uint32_t id = anyId(rng);
            const int what = action(rng);
            if (what < 3) {
                tree.erase(id);
                shapes.erase(id);
            } else if (what < 6 || !shapes.count(id)) {
                const Placed p = makeShape(rng, layer(rng));
                if (shapes.count(id)) {
                    tree.update(id, p.shape, p.lo, p.hi);
                } else {
                    tree.insert(id, p.shape, p.lo, p.hi);
                }
                shapes[id] = p;
            } else {
                // A small move, as a crawling segment makes.
                Placed p = shapes[id];
                const glm::vec3 step(gauss(rng) * 0.2f, gauss(rng) * 0.2f, gauss(rng) * 0.2f);
                p.shape.a += step;
                if (p.shape.kind == RayShapeKind::Capsule) {
                    p.shape.b += step;
                }
                p.lo += step;
                p.hi += step;
                tree.update(id, p.shape, p.lo, p.hi);
                shapes[id] = p;
            }
        }
        ASSERT_EQ(shapes.size(), tree.size());
        for (int r = 0; r < 4; ++r) {
            const glm::vec3 o(coord(rng), coord(rng), coord(rng));
            glm::vec3 d = glm::normalize(glm::vec3(gauss(rng), gauss(rng), gauss(rng)));
            uint32_t mask = std::uniform_int_distribution<uint32_t>(1, 63)(rng);
            float length = r == 3 ? 1000.0f : 15.0f;
            if (r < 2 && !shapes.empty()) {
                // Aimed at a shape (first ray: on a layer the mask sees), past
                // whatever lies in front of it.
                auto it = shapes.lower_bound(anyId(rng));
                if (it == shapes.end()) {
                    it = shapes.begin();
                }
                d = glm::normalize(it->second.shape.a + glm::vec3(0.01f, 0.02f, 0.03f) - o);
                length = 100.0f;
                if (r == 0) {
                    mask |= it->second.shape.layerBit;
                }
            }
            const bool triggers = r != 1;
            if (r == 2) {
                // A box query (an overlap's candidates) finds every shape
                // whose box touches it, each once.
                const glm::vec3 c(coord(rng), coord(rng), coord(rng));
                const glm::vec3 half(std::uniform_real_distribution<float>(0.1f, 6.0f)(rng));
                std::vector<int> wanted, got;
                for (const auto& [id, p] : shapes)
                    if ((mask & p.shape.layerBit) && (triggers || !p.shape.trigger) &&
                        !glm::any(glm::lessThan(p.hi, c - half)) &&
                        !glm::any(glm::greaterThan(p.lo, c + half)))
                        wanted.push_back(int(id));
                tree.overlapBox(c - half, c + half, mask, triggers, got);
                std::sort(got.begin(), got.end());
                ASSERT_EQ(wanted, got) << "round " << round;
                boxFinds += wanted.size();
            }
            RayTreeHit expected, actual;
            const bool e = bruteForce(shapes, o, d, length, mask, triggers, expected);
            const bool t = tree.raycast(o, d, length, mask, triggers, actual);
            ASSERT_EQ(e, t) << "round " << round;
            if (e) {
                ++hits;
                ASSERT_NEAR(expected.distance, actual.distance, 1e-5f) << "round " << round;
                if (expected.id != actual.id) {
                    // Two shapes met at the same distance.
                    ASSERT_NEAR(expected.distance, actual.distance, 1e-6f);
                }
            }
        }
    }
    EXPECT_GT(hits, 4000);
    EXPECT_GT(boxFinds, 2000u);
}

// A ray that looks for one rare layer through a crowd of others (the
// power-up rays among tail segments) passes over the crowd, yet must still
// find a shape that has just moved onto that layer, and must not find one
// that has just left it or been removed.
TEST(PrimitiveRayTree, RayForOneLayerFollowsLayerChanges) {
    constexpr uint32_t kCrowd = 1u << 0;
    constexpr uint32_t kRare = 1u << 4;
    PrimitiveRayTree tree;
    // A row of spheres along +x on the crowd's layer, one rare sphere at the
    // far end.
    auto sphere = [](float x, uint32_t layer) {
        Placed p;
        p.shape.kind = RayShapeKind::Sphere;
        p.shape.a = glm::vec3(x, 0.0f, 0.0f);
        p.shape.radius = 0.4f;
        p.shape.layerBit = layer;
        p.lo = p.shape.a - 0.4f;
        p.hi = p.shape.a + 0.4f;
        return p;
    };
    for (uint32_t id = 0; id < 200; ++id) {
        const Placed p = sphere(float(id), kCrowd);
        tree.insert(id, p.shape, p.lo, p.hi);
    }
    const Placed rare = sphere(199.0f, kRare);
    tree.update(199, rare.shape, rare.lo, rare.hi);
    const glm::vec3 origin(-1.0f, 0.0f, 0.0f), dir(1.0f, 0.0f, 0.0f);

    struct Case {
        const char* what;
        uint32_t id;    // the shape changed before the ray
        uint32_t layer; // its new layer (0: removed)
        bool few;       // one change (a path refit) or many (a whole refit)
        bool hit;
        uint32_t hitId;
    };
    const Case cases[] = {
        {"the rare shape at the end", 199, kRare, true, true, 199},
        {"a near shape joins the rare layer", 20, kRare, true, true, 20},
        {"it leaves again", 20, kCrowd, true, true, 199},
        {"a middle shape joins, among many moves", 120, kRare, false, true, 120},
        {"it leaves, among many moves", 120, kCrowd, false, true, 199},
        {"the rare shape is removed", 199, 0, true, false, 0},
    };
    for (const Case& c : cases) {
        if (c.layer == 0) {
            tree.erase(c.id);
        } else {
            const Placed p = sphere(float(c.id), c.layer);
            tree.update(c.id, p.shape, p.lo, p.hi);
        }
        if (!c.few) {
            // Enough other shapes touched (in place) for a refit of the whole
            // tree.
            for (uint32_t id = 0; id < 100; ++id) {
                if (id != c.id) {
                    const Placed p = sphere(float(id), kCrowd);
                    tree.update(id, p.shape, p.lo, p.hi);
                }
            }
        }
        RayTreeHit hit;
        ASSERT_EQ(c.hit, tree.raycast(origin, dir, 500.0f, kRare, true, hit)) << c.what;
        if (c.hit) {
            EXPECT_EQ(c.hitId, hit.id) << c.what;
        }
        // Every layer: the first sphere of the row.
        ASSERT_TRUE(tree.raycast(origin, dir, 500.0f, ~0u, true, hit)) << c.what;
        EXPECT_EQ(0u, hit.id) << c.what;
    }
}

TEST(PrimitiveRayTree, NewShapesWaitUntilTheListIsLong) {
    PrimitiveRayTree tree;
    std::mt19937 rng(3);
    for (uint32_t id = 0; id < 100; ++id) {
        const Placed p = makeShape(rng, 1);
        tree.insert(id, p.shape, p.lo, p.hi);
    }
    tree.flush();
    EXPECT_EQ(0u, tree.waitingCount());
    for (uint32_t id = 100; id < 110; ++id) {
        const Placed p = makeShape(rng, 1);
        tree.insert(id, p.shape, p.lo, p.hi);
    }
    tree.flush();
    EXPECT_EQ(10u, tree.waitingCount());
    for (uint32_t id = 110; id < 200; ++id) {
        const Placed p = makeShape(rng, 1);
        tree.insert(id, p.shape, p.lo, p.hi);
    }
    tree.flush();
    EXPECT_EQ(0u, tree.waitingCount());
    EXPECT_EQ(200u, tree.size());
    // Removing a waiting shape or one in the tree, and asking twice.
    tree.erase(150);
    tree.erase(150);
    tree.erase(5000);
    EXPECT_EQ(199u, tree.size());
    EXPECT_FALSE(tree.contains(150));
    EXPECT_TRUE(tree.contains(149));
}

TEST(PrimitiveRayTree, EmptyTreeHitsNothing) {
    PrimitiveRayTree tree;
    RayTreeHit hit;
    EXPECT_FALSE(tree.raycast({0, 0, 0}, {1, 0, 0}, 10, ~0u, true, hit));
    RayShape s;
    s.layerBit = 1;
    tree.insert(7, s, glm::vec3(-1), glm::vec3(1));
    tree.erase(7);
    EXPECT_FALSE(tree.raycast({0, 0, 5}, {0, 0, -1}, 10, ~0u, true, hit));
}

} // namespace
} // namespace engine
