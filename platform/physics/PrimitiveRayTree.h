#pragma once
// The tree through which rays find the primitive colliders (spheres, capsules,
// boxes): a compact bounding-volume tree over world-space copies of the
// shapes, kept by id (the collision world's collider index).
//
// The worms' short rays skim a surface crowded with tail segments; a compact
// tree walked nearer child first and cut at the nearest hit so far answers
// them several times faster than the broadphase's pointer tree.
//
// Changes are cheap and lazy: an added shape waits in a short list until the
// next rebuild, a removed one is blanked in place, a moved one is refitted
// along its path to the root at the next ray. A shape that moves is given a
// box a little larger than itself in the tree, so that a crawling segment's
// next few moves stay inside it and cost no refit at all. The tree is rebuilt
// at the next ray when the waiting list or the blanks grow too long, or after
// many moves.
// Each node knows the layers of the shapes below it, so a ray that looks for
// a few layers (the power-ups only) passes over the rest of the tree.
// In steady play nothing is allocated.
#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <vector>

namespace engine {

enum class RayShapeKind : uint8_t { Sphere, Capsule, Box };

struct RayShape {
    glm::vec3 a{0.0f};   // sphere and box centre, capsule end
    float radius = 0.0f; // sphere, capsule
    glm::vec3 b{0.0f};   // capsule's other end, box half extents
    uint32_t layerBit = 0;
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f}; // box
    RayShapeKind kind = RayShapeKind::Sphere;
    bool trigger = false;
};

struct RayTreeHit {
    uint32_t id = 0;
    float distance = 0.0f;
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
};

class PrimitiveRayTree {
public:
    // lo/hi: the shape's world box.
    void insert(uint32_t id, const RayShape& shape, const glm::vec3& lo, const glm::vec3& hi);
    void update(uint32_t id, const RayShape& shape, const glm::vec3& lo, const glm::vec3& hi);
    void erase(uint32_t id);
    bool contains(uint32_t id) const;
    size_t size() const { return m_count; }

    // The nearest shape on the mask's layers (triggers when asked) that the
    // ray (unit direction) enters within maxDistance. On a hit, out holds it
    // and the result is true.
    bool raycast(const glm::vec3& origin, const glm::vec3& dir, float maxDistance, uint32_t layerMask,
                 bool hitTriggers, RayTreeHit& out) const;

    // Appends to out the ids of the shapes on the mask's layers (triggers
    // when asked) whose boxes touch the box lo..hi, in no particular order.
    void overlapBox(const glm::vec3& lo, const glm::vec3& hi, uint32_t layerMask, bool hitTriggers,
                    std::vector<int>& out) const;
    // Whether any shape on the mask's layers has a box that touches lo..hi
    // (the first found ends the search).
    bool anyInBox(const glm::vec3& lo, const glm::vec3& hi, uint32_t layerMask, bool hitTriggers) const;

    // For tests: rebuilds now if anything is waiting.
    void flush() const { refresh(); }
    size_t waitingCount() const { return m_extras.size(); }

private:
    // What a refit and a move read of a shape, in one cache line; the
    // shape itself lies in m_treeShapes while it is in the tree, and in
    // m_shapes while it waits for a rebuild.
    struct alignas(64) Item {
        glm::vec3 lo{0.0f};
        glm::vec3 hi{0.0f};
        // The box the tree holds: the shape's own after an insert or a
        // rebuild, widened on every side once it moves out of it.
        glm::vec3 treeLo{0.0f};
        glm::vec3 treeHi{0.0f};
        int32_t treePos = -1;  // index into m_treeShapes
        int32_t extraPos = -1; // index into m_extras
        bool present = false;
        bool queued = false;
    };
    struct Node {
        glm::vec3 lo{0.0f};
        uint32_t first = 0; // leaf: first tree shape; inner: second child
        glm::vec3 hi{0.0f};
        uint32_t count = 0; // shapes of a leaf; 0 for an inner node
        uint32_t left = 0;  // inner: first child
        uint32_t parent = 0;
        // Layer bits of the shapes below (a removed shape's bits linger
        // until the next refit): a ray whose mask misses them skips the node.
        uint32_t layers = 0;
    };
    struct BuildItem {
        glm::vec3 centre;
        uint32_t id;
    };
    struct BuildTask {
        uint32_t node, begin, end, parent;
    };

    // Visits the shapes whose boxes touch lo..hi until visit(id) returns true;
    // returns whether it did.
    template <class Visit>
    bool visitBox(const glm::vec3& lo, const glm::vec3& hi, uint32_t layerMask, bool hitTriggers,
                  Visit&& visit) const;
    void refresh() const;
    void rebuild() const;
    void fitLeaf(uint32_t node) const;
    void fitInner(uint32_t node) const;

    mutable std::vector<Item> m_items;      // by id
    mutable std::vector<RayShape> m_shapes; // by id: the shapes not in the tree
    size_t m_count = 0;

    mutable std::vector<Node> m_nodes;
    mutable std::vector<RayShape> m_treeShapes; // in leaf order
    mutable std::vector<uint32_t> m_treeIds;    // id of each tree shape
    mutable std::vector<uint32_t> m_treeLeaf;   // leaf node of each tree shape
    mutable std::vector<uint32_t> m_extras;     // ids added since the last rebuild
    mutable std::vector<uint32_t> m_moved;      // ids in the tree moved since the last ray
    mutable std::vector<BuildItem> m_buildItems;
    mutable std::vector<BuildTask> m_buildTasks;
    mutable bool m_rebuild = false;
    mutable size_t m_blanks = 0;          // removed shapes still in the tree
    mutable size_t m_movesSinceBuild = 0; // the tree loosens as shapes travel
};

} // namespace engine
