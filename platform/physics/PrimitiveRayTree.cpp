#include "platform/physics/PrimitiveRayTree.h"

#include "platform/physics/ShapeRays.h"

#include <algorithm>
#include <cstddef>
#include <emmintrin.h>
#include <glm/vector_relational.hpp>
#include <limits>

namespace engine {

namespace {

constexpr uint32_t kLeafSize = 4;
constexpr size_t kMaxWaiting = 32;
constexpr int kStackSize = 96;
// How much wider than a moved shape its box in the tree is, on every side.
// A worm crawls about 0.06 units a step, so its segments leave such a box
// every five or so steps; wider boxes would make rays visit more of the tree.
constexpr float kMoveMargin = 0.3f;

bool rayShape(const RayShape& r, const glm::vec3& origin, const glm::vec3& dir, float maxDistance,
              ShapeRayHit& hit) {
    switch (r.kind) {
    case RayShapeKind::Sphere:
        return raySphere(origin, dir, maxDistance, r.a, r.radius, hit);
    case RayShapeKind::Capsule:
        return rayCapsule(origin, dir, maxDistance, r.a, r.b, r.radius, hit);
    case RayShapeKind::Box:
        return rayBox(origin, dir, maxDistance, r.a, r.rotation, r.b, hit);
    }
    return false;
}

} // namespace

void PrimitiveRayTree::insert(uint32_t id, const RayShape& shape, const glm::vec3& lo, const glm::vec3& hi) {
    if (id >= m_items.size()) {
        m_items.resize(size_t(id) + 1);
        m_shapes.resize(size_t(id) + 1);
    }
    Item& item = m_items[id];
    if (item.present) {
        update(id, shape, lo, hi);
        return;
    }
    m_shapes[id] = shape;
    item.lo = lo;
    item.hi = hi;
    item.treeLo = lo;
    item.treeHi = hi;
    item.present = true;
    item.treePos = -1;
    item.queued = false;
    ++m_count;
    if (!m_rebuild && !m_nodes.empty() && m_extras.size() < kMaxWaiting) {
        item.extraPos = int32_t(m_extras.size());
        m_extras.push_back(id);
    } else {
        item.extraPos = -1;
        m_rebuild = true;
    }
}

void PrimitiveRayTree::update(uint32_t id, const RayShape& shape, const glm::vec3& lo, const glm::vec3& hi) {
    if (!contains(id)) {
        return;
    }
    Item& item = m_items[id];
    item.lo = lo;
    item.hi = hi;
    if (item.treePos < 0) {
        m_shapes[id] = shape;
        return;
    }
    const bool inside =
        !glm::any(glm::lessThan(lo, item.treeLo)) && !glm::any(glm::greaterThan(hi, item.treeHi));
    if (!inside) {
        item.treeLo = lo - glm::vec3(kMoveMargin);
        item.treeHi = hi + glm::vec3(kMoveMargin);
    }
    RayShape& placed = m_treeShapes[size_t(item.treePos)];
    const bool relayered = placed.layerBit != shape.layerBit;
    placed = shape;
    if (item.queued) {
        return; // the next ray refits it, with its box as it is then
    }
    if (inside && !relayered) {
        // Still inside its box in the tree, on the same layer: no refit.
        ++m_movesSinceBuild;
        return;
    }
    item.queued = true;
    m_moved.push_back(id);
}

void PrimitiveRayTree::erase(uint32_t id) {
    if (!contains(id)) {
        return;
    }
    Item& item = m_items[id];
    if (item.treePos >= 0) {
        m_treeShapes[size_t(item.treePos)].layerBit = 0; // no mask sees it
        ++m_blanks;
        item.treePos = -1;
    }
    if (item.extraPos >= 0) {
        const uint32_t last = m_extras.back();
        m_extras[size_t(item.extraPos)] = last;
        m_items[last].extraPos = item.extraPos;
        m_extras.pop_back();
        item.extraPos = -1;
    }
    item.present = false;
    --m_count;
}

bool PrimitiveRayTree::contains(uint32_t id) const {
    return id < m_items.size() && m_items[id].present;
}

void PrimitiveRayTree::fitLeaf(uint32_t n) const {
    Node& node = m_nodes[n];
    node.lo = glm::vec3(std::numeric_limits<float>::max());
    node.hi = glm::vec3(-std::numeric_limits<float>::max());
    node.layers = 0;
    for (uint32_t i = node.first; i < node.first + node.count; ++i) {
        const Item& item = m_items[m_treeIds[i]];
        // A blanked shape keeps its place (and box) until the next rebuild.
        node.lo = glm::min(node.lo, item.treeLo);
        node.hi = glm::max(node.hi, item.treeHi);
        node.layers |= m_treeShapes[i].layerBit;
    }
}

void PrimitiveRayTree::fitInner(uint32_t n) const {
    Node& node = m_nodes[n];
    node.lo = glm::min(m_nodes[node.left].lo, m_nodes[node.first].lo);
    node.hi = glm::max(m_nodes[node.left].hi, m_nodes[node.first].hi);
    node.layers = m_nodes[node.left].layers | m_nodes[node.first].layers;
}

void PrimitiveRayTree::rebuild() const {
    // The shapes in the tree have moved there: take them back first.
    for (uint32_t i = 0; i < m_treeIds.size(); ++i) {
        const Item& item = m_items[m_treeIds[i]];
        if (item.present && item.treePos == int32_t(i)) {
            m_shapes[m_treeIds[i]] = m_treeShapes[i];
        }
    }
    m_rebuild = false;
    m_blanks = 0;
    m_movesSinceBuild = 0;
    m_nodes.clear();
    m_treeShapes.clear();
    m_treeIds.clear();
    m_treeLeaf.clear();
    m_extras.clear();
    m_moved.clear();
    m_buildItems.clear();
    m_buildTasks.clear();
    for (uint32_t id = 0; id < m_items.size(); ++id) {
        Item& item = m_items[id];
        item.treePos = -1;
        item.extraPos = -1;
        item.queued = false;
        item.treeLo = item.lo;
        item.treeHi = item.hi;
        if (item.present) {
            m_buildItems.push_back({(item.lo + item.hi) * 0.5f, id});
        }
    }
    if (m_buildItems.empty()) {
        return;
    }
    // Depth first: a node's first child follows it, every child comes after
    // its parent, so fitting from the back of the array works bottom-up.
    m_nodes.push_back({});
    m_buildTasks.push_back({0, 0, uint32_t(m_buildItems.size()), 0});
    while (!m_buildTasks.empty()) {
        const BuildTask task = m_buildTasks.back();
        m_buildTasks.pop_back();
        m_nodes[task.node].parent = task.parent;
        glm::vec3 cLo(std::numeric_limits<float>::max()), cHi(-std::numeric_limits<float>::max());
        for (uint32_t i = task.begin; i < task.end; ++i) {
            cLo = glm::min(cLo, m_buildItems[i].centre);
            cHi = glm::max(cHi, m_buildItems[i].centre);
        }
        const glm::vec3 extent = cHi - cLo;
        const int axis = extent.x >= extent.y && extent.x >= extent.z ? 0 : (extent.y >= extent.z ? 1 : 2);
        if (task.end - task.begin <= kLeafSize || !(extent[axis] > 0.0f)) {
            Node& leaf = m_nodes[task.node];
            leaf.first = uint32_t(m_treeShapes.size());
            leaf.count = task.end - task.begin;
            for (uint32_t i = task.begin; i < task.end; ++i) {
                const uint32_t id = m_buildItems[i].id;
                m_items[id].treePos = int32_t(m_treeShapes.size());
                m_treeShapes.push_back(m_shapes[id]);
                m_treeIds.push_back(id);
                m_treeLeaf.push_back(task.node);
            }
            continue;
        }
        const uint32_t mid = (task.begin + task.end) / 2;
        std::nth_element(m_buildItems.begin() + task.begin, m_buildItems.begin() + mid,
                         m_buildItems.begin() + task.end, [axis](const BuildItem& x, const BuildItem& y) {
                             return x.centre[axis] != y.centre[axis] ? x.centre[axis] < y.centre[axis]
                                                                     : x.id < y.id;
                         });
        const uint32_t left = uint32_t(m_nodes.size());
        const uint32_t right = left + 1;
        m_nodes.push_back({});
        m_nodes.push_back({});
        m_nodes[task.node].left = left;
        m_nodes[task.node].first = right;
        m_nodes[task.node].count = 0;
        // The second child goes on the stack first so the first is built next.
        m_buildTasks.push_back({right, mid, task.end, task.node});
        m_buildTasks.push_back({left, task.begin, mid, task.node});
    }
    for (size_t n = m_nodes.size(); n-- > 0;) {
        if (m_nodes[n].count > 0) {
            fitLeaf(uint32_t(n));
        } else {
            fitInner(uint32_t(n));
        }
    }
}

void PrimitiveRayTree::refresh() const {
    // Refitted boxes loosen as shapes travel, but a worm's segments travel
    // together, so the tree stays good for about sixteen moves of every
    // shape (a rebuild sorts them all; at four moves, rebuilding took more
    // time than the rays it sped up).
    const size_t treeSize = m_treeShapes.size();
    if (m_rebuild || m_blanks > std::max<size_t>(16, treeSize / 4) ||
        m_movesSinceBuild + m_moved.size() > 16 * std::max<size_t>(treeSize, 16)) {
        rebuild();
        return;
    }
    if (m_moved.empty()) {
        return;
    }
    m_movesSinceBuild += m_moved.size();
    if (m_moved.size() > treeSize / 8) {
        // Many moved: refit the whole tree once.
        for (uint32_t id : m_moved) {
            Item& item = m_items[id];
            item.queued = false;
        }
        for (size_t n = m_nodes.size(); n-- > 0;) {
            if (m_nodes[n].count > 0) {
                fitLeaf(uint32_t(n));
            } else {
                fitInner(uint32_t(n));
            }
        }
    } else {
        // A few moved: refit their leaves and the paths up to the root.
        for (uint32_t id : m_moved) {
            Item& item = m_items[id];
            item.queued = false;
            if (item.treePos < 0) {
                continue;
            }
            uint32_t n = m_treeLeaf[size_t(item.treePos)];
            fitLeaf(n);
            while (n != 0) {
                n = m_nodes[n].parent;
                fitInner(n);
            }
        }
    }
    m_moved.clear();
}

bool PrimitiveRayTree::raycast(const glm::vec3& origin, const glm::vec3& dir, float maxDistance,
                               uint32_t layerMask, bool hitTriggers, RayTreeHit& out) const {
    refresh();
    float best = maxDistance;
    bool found = false;
    ShapeRayHit hit;
    auto consider = [&](const RayShape& r, uint32_t id) {
        if (!(layerMask & r.layerBit) || (r.trigger && !hitTriggers)) {
            return;
        }
        if (rayShape(r, origin, dir, best, hit)) {
            best = hit.distance;
            out.id = id;
            out.distance = hit.distance;
            out.normal = hit.normal;
            found = true;
        }
    };
    for (uint32_t id : m_extras) {
        consider(m_shapes[id], id);
    }
    if (m_nodes.empty()) {
        return found;
    }

    // A large finite inverse on an axis the ray does not move along: an
    // origin on a box's face plane then gives 0 rather than 0 * inf.
    glm::vec3 inv, originInv;
    for (int i = 0; i < 3; ++i) {
        inv[i] = dir[i] == 0.0f ? 1e30f : 1.0f / dir[i];
        originInv[i] = origin[i] * inv[i];
    }
    // The three axes of a node's slab test side by side, each lane the same
    // arithmetic as one axis done alone (no fused multiply-add), so the
    // entry distances are those of the axis-by-axis test to the bit. The
    // fourth lane (a node's first and count fields) is masked to zero and
    // leaves the answer as it is.
    static_assert(offsetof(Node, lo) + 16 <= offsetof(Node, hi) && offsetof(Node, hi) + 16 <= sizeof(Node),
                  "a node's box corners are read four floats at a time");
    const __m128 xyz = _mm_castsi128_ps(_mm_set_epi32(0, -1, -1, -1));
    const __m128 inv4 = _mm_set_ps(0.0f, inv.z, inv.y, inv.x);
    const __m128 originInv4 = _mm_set_ps(0.0f, originInv.z, originInv.y, originInv.x);
    const __m128 farLane = _mm_set_ps(std::numeric_limits<float>::infinity(), 0.0f, 0.0f, 0.0f);
    // Entry distance into a node's box, or +inf when the ray misses it
    // within [0, best] or nothing below is on the mask's layers.
    auto entry = [&](const Node& n) {
        if (!(n.layers & layerMask)) {
            return std::numeric_limits<float>::infinity();
        }
        const __m128 lo = _mm_and_ps(_mm_loadu_ps(&n.lo.x), xyz);
        const __m128 hi = _mm_and_ps(_mm_loadu_ps(&n.hi.x), xyz);
        const __m128 t0 = _mm_sub_ps(_mm_mul_ps(lo, inv4), originInv4);
        const __m128 t1 = _mm_sub_ps(_mm_mul_ps(hi, inv4), originInv4);
        // min(t0, t1) and max(t0, t1) as std::min and std::max pick them.
        const __m128 nearer = _mm_min_ps(t1, t0);
        const __m128 farther = _mm_or_ps(_mm_and_ps(_mm_max_ps(t1, t0), xyz), farLane);
        // Largest near and smallest far over the axes, with 0 and best.
        __m128 tMin = _mm_max_ps(nearer, _mm_shuffle_ps(nearer, nearer, _MM_SHUFFLE(2, 3, 0, 1)));
        tMin = _mm_max_ps(tMin, _mm_shuffle_ps(tMin, tMin, _MM_SHUFFLE(1, 0, 3, 2)));
        __m128 tMax = _mm_min_ps(farther, _mm_shuffle_ps(farther, farther, _MM_SHUFFLE(2, 3, 0, 1)));
        tMax = _mm_min_ps(tMax, _mm_shuffle_ps(tMax, tMax, _MM_SHUFFLE(1, 0, 3, 2)));
        const float enter = std::max(0.0f, _mm_cvtss_f32(tMin));
        const float leave = std::min(best, _mm_cvtss_f32(tMax));
        return enter <= leave ? enter : std::numeric_limits<float>::infinity();
    };
    // Median splits keep the depth near log2 of the shape count, far below
    // the stack's size.
    uint32_t stackNode[kStackSize];
    float stackT[kStackSize];
    int depth = 0;
    const float rootT = entry(m_nodes[0]);
    if (rootT <= best) {
        stackNode[0] = 0;
        stackT[0] = rootT;
        depth = 1;
    }
    while (depth > 0) {
        --depth;
        if (stackT[depth] > best) {
            continue;
        }
        const Node& node = m_nodes[stackNode[depth]];
        if (node.count > 0) {
            for (uint32_t i = node.first; i < node.first + node.count; ++i) {
                consider(m_treeShapes[i], m_treeIds[i]);
            }
            continue;
        }
        const float tl = entry(m_nodes[node.left]);
        const float tr = entry(m_nodes[node.first]);
        // The farther child goes on the stack first, so the nearer is next.
        const bool leftNear = tl <= tr;
        const uint32_t nearNode = leftNear ? node.left : node.first;
        const uint32_t farNode = leftNear ? node.first : node.left;
        const float nearT = leftNear ? tl : tr;
        const float farT = leftNear ? tr : tl;
        if (farT <= best && depth < kStackSize) {
            stackNode[depth] = farNode;
            stackT[depth] = farT;
            ++depth;
        }
        if (nearT <= best && depth < kStackSize) {
            stackNode[depth] = nearNode;
            stackT[depth] = nearT;
            ++depth;
        }
    }
    return found;
}

template <class Visit>
bool PrimitiveRayTree::visitBox(const glm::vec3& lo, const glm::vec3& hi, uint32_t layerMask,
                                bool hitTriggers, Visit&& visit) const {
    refresh();
    auto touches = [&](const glm::vec3& a, const glm::vec3& b) {
        return !glm::any(glm::lessThan(b, lo)) && !glm::any(glm::greaterThan(a, hi));
    };
    // True when the visit asks to stop.
    auto consider = [&](const RayShape& r, uint32_t id) {
        const Item& item = m_items[id];
        return (layerMask & r.layerBit) && (hitTriggers || !r.trigger) && touches(item.lo, item.hi) &&
               visit(id);
    };
    for (uint32_t id : m_extras) {
        if (consider(m_shapes[id], id)) {
            return true;
        }
    }
    if (m_nodes.empty()) {
        return false;
    }
    uint32_t stack[kStackSize];
    int depth = 0;
    stack[depth++] = 0;
    while (depth > 0) {
        const Node& node = m_nodes[stack[--depth]];
        if (!(node.layers & layerMask) || !touches(node.lo, node.hi)) {
            continue;
        }
        if (node.count > 0) {
            for (uint32_t i = node.first; i < node.first + node.count; ++i) {
                // A blanked shape has no layer bits: no mask sees it.
                if ((m_treeShapes[i].layerBit & layerMask) && consider(m_treeShapes[i], m_treeIds[i])) {
                    return true;
                }
            }
            continue;
        }
        if (depth + 2 <= kStackSize) {
            stack[depth++] = node.first;
            stack[depth++] = node.left;
        }
    }
    return false;
}

void PrimitiveRayTree::overlapBox(const glm::vec3& lo, const glm::vec3& hi, uint32_t layerMask,
                                  bool hitTriggers, std::vector<int>& out) const {
    visitBox(lo, hi, layerMask, hitTriggers, [&](uint32_t id) {
        out.push_back(int(id));
        return false;
    });
}

bool PrimitiveRayTree::anyInBox(const glm::vec3& lo, const glm::vec3& hi, uint32_t layerMask,
                                bool hitTriggers) const {
    return visitBox(lo, hi, layerMask, hitTriggers, [](uint32_t) { return true; });
}

} // namespace engine
