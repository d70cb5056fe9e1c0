#include "platform/nav/NavGraph.h"

#include "platform/geometry/ClosestPoint.h"
#include "platform/services/Log.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <emmintrin.h>
#include <glm/geometric.hpp>
#include <limits>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace engine {

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr int kMaxLandmarks = 16;
constexpr float kPiF = 3.14159265358979f;
constexpr uint32_t kLeafSize = 4;

struct PositionKey {
    uint32_t x, y, z;
    bool operator==(const PositionKey& o) const { return x == o.x && y == o.y && z == o.z; }
};

struct PositionKeyHash {
    size_t operator()(const PositionKey& k) const {
        uint64_t h = uint64_t(k.x) * 0x9E3779B97F4A7C15ull;
        h ^= uint64_t(k.y) * 0xC2B2AE3D27D4EB4Full + (h << 6) + (h >> 2);
        h ^= uint64_t(k.z) * 0x165667B19E3779F9ull + (h << 6) + (h >> 2);
        return size_t(h);
    }
};

uint32_t floatBits(float f) {
    if (f == 0.0f)
        f = 0.0f; // one key for +0 and -0
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

uint64_t edgeKey(uint32_t a, uint32_t b) {
    uint32_t lo = std::min(a, b), hi = std::max(a, b);
    return (uint64_t(lo) << 32) | uint64_t(hi);
}

float boxDistance2(const glm::vec3& p, const glm::vec3& mn, const glm::vec3& mx) {
    glm::vec3 d = glm::max(glm::max(mn - p, p - mx), glm::vec3(0.0f));
    return glm::dot(d, d);
}

double cross2(const glm::dvec2& a, const glm::dvec2& b, const glm::dvec2& c) {
    glm::dvec2 u = b - a, v = c - a;
    return u.x * v.y - u.y * v.x;
}

bool samePoint2(const glm::dvec2& a, const glm::dvec2& b) {
    glm::dvec2 d = a - b;
    return d.x * d.x + d.y * d.y < 1e-14;
}

} // namespace

void NavGraph::setSource(const Mesh& mesh) {
    source_ = mesh;
}

glm::vec3 NavGraph::centroid(int t) const {
    return (verts_[tris_[t][0]] + verts_[tris_[t][1]] + verts_[tris_[t][2]]) / 3.0f;
}

void NavGraph::clearBuilt() {
    verts_.clear();
    vertNormals_.clear();
    vertAngles_.clear();
    tris_.clear();
    faceNormals_.clear();
    adjacency_.clear();
    edgeCost_.clear();
    unfoldAcross_.clear();
    component_.clear();
    cumulativeArea_.clear();
    bounds_ = MeshBounds{};
    longestEdge_ = 0.0f;
    bvh_.clear();
    bvhTris_.clear();
    leafOf_.clear();
    zones_.clear();
    zoneHalfThickness_ = 0.0f;
    landmarkCount_ = 0;
    landmarkDist_.clear();
    g_.clear();
    entry_.clear();
    parent_.clear();
    seen_.clear();
    closed_.clear();
    searchId_ = 0;
}

bool NavGraph::scan() {
    clearBuilt();
    ++scanCount_;
    if (!std::isfinite(scale_) || scale_ <= 0.0f) {
        Log::warning("NavGraph: cannot scan with scale " + std::to_string(scale_));
        return false;
    }
    if (source_.triangleCount() == 0 || source_.vertices.empty()) {
        Log::warning("NavGraph: the source mesh has no triangles; the graph is empty");
        return false;
    }

    // Weld vertices that sit at exactly the same place, so meshes split at
    // texture seams still connect.
    std::unordered_map<PositionKey, uint32_t, PositionKeyHash> welded;
    welded.reserve(source_.vertices.size() * 2);
    std::vector<uint32_t> remap(source_.vertices.size());
    for (size_t i = 0; i < source_.vertices.size(); ++i) {
        const glm::vec3& v = source_.vertices[i];
        PositionKey key{floatBits(v.x), floatBits(v.y), floatBits(v.z)};
        auto [it, inserted] = welded.emplace(key, uint32_t(verts_.size()));
        if (inserted)
            verts_.push_back(offset_ + rotation_ * (v * scale_));
        remap[i] = it->second;
    }

    size_t badIndices = 0, dropped = 0;
    const size_t triCount = source_.triangleCount();
    tris_.reserve(triCount);
    for (size_t t = 0; t < triCount; ++t) {
        uint32_t s[3] = {source_.indices[3 * t], source_.indices[3 * t + 1], source_.indices[3 * t + 2]};
        if (s[0] >= remap.size() || s[1] >= remap.size() || s[2] >= remap.size()) {
            ++badIndices;
            continue;
        }
        std::array<uint32_t, 3> tri{remap[s[0]], remap[s[1]], remap[s[2]]};
        glm::vec3 n = glm::cross(verts_[tri[1]] - verts_[tri[0]], verts_[tri[2]] - verts_[tri[0]]);
        float len = glm::length(n);
        if (tri[0] == tri[1] || tri[1] == tri[2] || tri[0] == tri[2] || !(len > 1e-12f)) {
            ++dropped;
            continue;
        }
        tris_.push_back(tri);
        faceNormals_.push_back(n / len);
    }
    if (badIndices > 0)
        Log::warning("NavGraph: skipped " + std::to_string(badIndices) +
                     " triangles with indices past the vertex list");
    if (tris_.empty()) {
        Log::warning("NavGraph: the source mesh has no usable triangles; the graph is empty");
        clearBuilt();
        return false;
    }
    (void)dropped; // zero-area and collapsed triangles carry no surface

    const size_t T = tris_.size();
    // Smooth normals, area-weighted.
    vertNormals_.assign(verts_.size(), glm::vec3(0.0f));
    cumulativeArea_.resize(T);
    double area = 0.0;
    for (size_t t = 0; t < T; ++t) {
        const auto& tri = tris_[t];
        glm::vec3 n = glm::cross(verts_[tri[1]] - verts_[tri[0]], verts_[tri[2]] - verts_[tri[0]]);
        for (uint32_t v : tri)
            vertNormals_[v] += n;
        area += 0.5 * double(glm::length(n));
        cumulativeArea_[t] = area;
        for (int k = 0; k < 3; ++k)
            longestEdge_ = std::max(longestEdge_, glm::length(verts_[tri[k]] - verts_[tri[(k + 1) % 3]]));
    }
    for (glm::vec3& n : vertNormals_) {
        float len = glm::length(n);
        n = len > 1e-20f ? n / len : glm::vec3(0, 1, 0);
    }

    // Shared edges.
    adjacency_.assign(T, {-1, -1, -1});
    size_t nonManifold = 0;
    {
        std::unordered_map<uint64_t, int32_t> open; // edge -> half-edge (t * 3 + k) waiting for its twin
        open.reserve(T * 3);
        std::unordered_set<uint64_t> closedEdges; // already shared by two triangles
        for (size_t t = 0; t < T; ++t) {
            for (int k = 0; k < 3; ++k) {
                uint64_t key = edgeKey(tris_[t][k], tris_[t][(k + 1) % 3]);
                auto it = open.find(key);
                if (it == open.end()) {
                    if (closedEdges.count(key)) {
                        ++nonManifold;
                        continue;
                    }
                    open.emplace(key, int32_t(t * 3 + k));
                    continue;
                }
                int32_t other = it->second;
                adjacency_[t][k] = other / 3;
                adjacency_[other / 3][other % 3] = int32_t(t);
                open.erase(it);
                closedEdges.insert(key);
            }
        }
    }
    if (nonManifold > 0)
        Log::warning(
            "NavGraph: " + std::to_string(nonManifold) +
            " triangle edges are shared by more than two triangles; those sides are left unconnected");

    // Angle sums: a shortest path can only bend round a vertex whose
    // surface is gathered into a saddle (more than a full turn around it).
    vertAngles_.assign(verts_.size(), 0.0f);
    for (size_t t = 0; t < T; ++t)
        for (int k = 0; k < 3; ++k) {
            const glm::vec3& p = verts_[tris_[t][size_t(k)]];
            glm::vec3 a = glm::normalize(verts_[tris_[t][size_t((k + 1) % 3)]] - p);
            glm::vec3 b = glm::normalize(verts_[tris_[t][size_t((k + 2) % 3)]] - p);
            vertAngles_[tris_[t][size_t(k)]] += std::acos(std::clamp(glm::dot(a, b), -1.0f, 1.0f));
        }
    for (size_t t = 0; t < T; ++t)
        for (int k = 0; k < 3; ++k)
            if (adjacency_[t][size_t(k)] < 0) {
                vertAngles_[tris_[t][size_t(k)]] = kInf;
                vertAngles_[tris_[t][size_t((k + 1) % 3)]] = kInf;
            }

    edgeCost_.resize(T);
    for (size_t t = 0; t < T; ++t) {
        glm::vec3 c = centroid(int(t));
        for (int k = 0; k < 3; ++k) {
            int n = adjacency_[t][k];
            if (n < 0) {
                edgeCost_[t][k] = kInf;
                continue;
            }
            glm::vec3 mid = 0.5f * (verts_[tris_[t][k]] + verts_[tris_[t][(k + 1) % 3]]);
            edgeCost_[t][k] = glm::length(mid - c) + glm::length(centroid(n) - mid);
        }
    }

    unfoldAcross_.assign(T, {});
    for (size_t t = 0; t < T; ++t)
        for (int k = 0; k < 3; ++k) {
            const int n = adjacency_[t][size_t(k)];
            if (n < 0)
                continue;
            const uint32_t u = tris_[t][size_t(k)], v = tris_[t][size_t((k + 1) % 3)];
            const auto& nt = tris_[size_t(n)];
            EdgeUnfold& f = unfoldAcross_[t][size_t(k)];
            for (int c = 0; c < 3; ++c) {
                if (nt[size_t(c)] == u)
                    f.iu = uint8_t(c);
                else if (nt[size_t(c)] == v)
                    f.iv = uint8_t(c);
                else
                    f.iw = uint8_t(c);
            }
            const glm::dvec3 p3 = verts_[u], q3 = verts_[v], w3 = verts_[nt[f.iw]];
            const glm::dvec3 e3 = q3 - p3;
            const double le = glm::length(e3);
            const glm::dvec3 ex = e3 / le;
            f.along = glm::dot(w3 - p3, ex);
            f.perp = glm::length((w3 - p3) - ex * f.along);
        }

    // Connected parts.
    component_.assign(T, -1);
    {
        std::vector<int32_t> stack;
        int32_t next = 0;
        for (size_t s = 0; s < T; ++s) {
            if (component_[s] >= 0)
                continue;
            component_[s] = next;
            stack.push_back(int32_t(s));
            while (!stack.empty()) {
                int32_t t = stack.back();
                stack.pop_back();
                for (int k = 0; k < 3; ++k) {
                    int32_t n = adjacency_[t][k];
                    if (n >= 0 && component_[n] < 0) {
                        component_[n] = next;
                        stack.push_back(n);
                    }
                }
            }
            ++next;
        }
    }

    bounds_.min = bounds_.max = verts_.front();
    for (const glm::vec3& v : verts_) {
        bounds_.min = glm::min(bounds_.min, v);
        bounds_.max = glm::max(bounds_.max, v);
    }

    buildBvh();
    buildSurfaceZones();
    buildLandmarks();

    g_.assign(T, 0.0f);
    entry_.assign(T, glm::vec3(0.0f));
    parent_.assign(T, -1);
    seen_.assign(T, 0);
    closed_.assign(T, 0);
    searchId_ = 0;
    goalLandmarks_.assign(size_t(landmarkCount_), 0.0f);
    // Room for long paths up front, so that queries do not allocate.
    const size_t room = std::min<size_t>(T, 2048);
    heap_.reserve(T);
    for (auto* v : {&corridor_, &corners_, &corridorBackup_, &tail_})
        v->reserve(room);
    portals_.reserve(room + 2);
    unfolded_.reserve(room);
    bends_.reserve(room);
    fan_.reserve(64);
    trial_.reserve(2 * room);
    return true;
}

void NavGraph::buildBvh() {
    const size_t T = tris_.size();
    std::vector<glm::vec3> centres(T), tmin(T), tmax(T);
    for (size_t t = 0; t < T; ++t) {
        const auto& tri = tris_[t];
        tmin[t] = glm::min(verts_[tri[0]], glm::min(verts_[tri[1]], verts_[tri[2]]));
        tmax[t] = glm::max(verts_[tri[0]], glm::max(verts_[tri[1]], verts_[tri[2]]));
        centres[t] = 0.5f * (tmin[t] + tmax[t]);
    }
    bvhTris_.resize(T);
    for (size_t t = 0; t < T; ++t)
        bvhTris_[t] = uint32_t(t);
    leafOf_.assign(T, 0);
    bvh_.clear();
    bvh_.reserve(2 * T / kLeafSize + 2);
    bvh_.push_back({});

    struct Job {
        uint32_t node, begin, end;
    };
    std::vector<Job> jobs{{0, 0, uint32_t(T)}};
    while (!jobs.empty()) {
        Job job = jobs.back();
        jobs.pop_back();
        glm::vec3 mn(kInf), mx(-kInf), cmn(kInf), cmx(-kInf);
        for (uint32_t i = job.begin; i < job.end; ++i) {
            uint32_t t = bvhTris_[i];
            mn = glm::min(mn, tmin[t]);
            mx = glm::max(mx, tmax[t]);
            cmn = glm::min(cmn, centres[t]);
            cmx = glm::max(cmx, centres[t]);
        }
        bvh_[job.node].min = mn;
        bvh_[job.node].max = mx;
        uint32_t count = job.end - job.begin;
        if (count <= kLeafSize) {
            bvh_[job.node].first = job.begin;
            bvh_[job.node].count = count;
            for (uint32_t i = job.begin; i < job.end; ++i)
                leafOf_[bvhTris_[i]] = job.node;
            continue;
        }
        glm::vec3 ext = cmx - cmn;
        int axis = ext.x >= ext.y && ext.x >= ext.z ? 0 : (ext.y >= ext.z ? 1 : 2);
        uint32_t mid = job.begin + count / 2;
        std::nth_element(bvhTris_.begin() + job.begin, bvhTris_.begin() + mid, bvhTris_.begin() + job.end,
                         [&](uint32_t a, uint32_t b) {
                             if (centres[a][axis] != centres[b][axis])
                                 return centres[a][axis] < centres[b][axis];
                             return a < b;
                         });
        uint32_t child = uint32_t(bvh_.size());
        bvh_.push_back({});
        bvh_.push_back({});
        bvh_[job.node].first = child;
        bvh_[job.node].count = 0;
        jobs.push_back({child, job.begin, mid});
        jobs.push_back({child + 1, mid, job.end});
    }
}

// The zones that let nearestPoint answer without the tree search.
//
// Let u be a length well above the rounding of a float coordinate of the
// graph (u = 2e-5 of its largest coordinate; a float carries 6e-8 of it, and
// a point found on a triangle about ten times that). Triangle t's zone holds
// the points p within u/2 of its plane whose foot lies at least 2.5 u inside
// each of its edges. Take the ball round p of radius |height| + u: it reaches
// no farther than 0.8 u from t's edges (inside) and 2.2 u from its plane. At
// scan time t only gets its zone when no other triangle comes into the wider
// slab within 4.5 u of the plane and 0.5 u inside the edges, so every other
// triangle is at least u farther from p than t is: far more than rounding
// can undo, and the distances the search compares put t first, alone. The
// slab misses the triangles that share t's edges and corners unless the
// surface folds back over t (a crease sharper than about 84 degrees), and
// misses the far side of the object unless it is thinner than 9 u there;
// those triangles get no zone and always take the tree search.
void NavGraph::buildSurfaceZones() {
    const size_t T = tris_.size();
    float largest = 1.0f;
    for (const glm::vec3& v : verts_)
        largest = std::max({largest, std::abs(v.x), std::abs(v.y), std::abs(v.z)});
    const double u = 2e-5 * double(largest);
    const double insetPass = 2.5 * u, insetSlab = 0.5 * u, halfSlab = 4.5 * u;
    zoneHalfThickness_ = float(0.5 * u);
    SurfaceZone none{};
    none.edgeOffset[0] = none.edgeOffset[1] = none.edgeOffset[2] = kInf;
    zones_.assign(T, none);

    struct Plane {
        glm::dvec3 normal;
        double offset; // keeps dot(normal, x) >= offset
    };
    std::vector<uint32_t> stack, candidates;
    std::vector<std::pair<glm::vec3, glm::vec3>> boxes(T);
    for (size_t t = 0; t < T; ++t) {
        const auto& tri = tris_[t];
        boxes[t] = {glm::min(verts_[tri[0]], glm::min(verts_[tri[1]], verts_[tri[2]])),
                    glm::max(verts_[tri[0]], glm::max(verts_[tri[1]], verts_[tri[2]]))};
    }
    for (size_t t = 0; t < T; ++t) {
        const auto& tri = tris_[t];
        const glm::dvec3 v[3] = {verts_[tri[0]], verts_[tri[1]], verts_[tri[2]]};
        const glm::dvec3 cross = glm::cross(v[1] - v[0], v[2] - v[0]);
        const double twiceArea = glm::length(cross);
        double perimeter = 0.0;
        for (int k = 0; k < 3; ++k)
            perimeter += glm::length(v[(k + 1) % 3] - v[k]);
        // Too small to hold a point 2.5 u inside every edge: no zone.
        if (!(twiceArea > 0.0) || twiceArea / perimeter <= 3.0 * u)
            continue;
        const glm::dvec3 n = cross / twiceArea;
        Plane slab[5];
        for (int k = 0; k < 3; ++k) {
            const glm::dvec3 m = glm::normalize(glm::cross(n, v[(k + 1) % 3] - v[k]));
            slab[k] = {m, glm::dot(m, v[k]) + insetSlab};
        }
        const double height = glm::dot(n, v[0]);
        slab[3] = {n, height - halfSlab};
        slab[4] = {-n, -height - halfSlab};

        // The triangles whose boxes reach the slab's box.
        const glm::vec3 lo = glm::vec3(glm::min(v[0], glm::min(v[1], v[2])) - halfSlab * 2.0);
        const glm::vec3 hi = glm::vec3(glm::max(v[0], glm::max(v[1], v[2])) + halfSlab * 2.0);
        candidates.clear();
        stack.assign(1, 0u);
        while (!stack.empty()) {
            const BvhNode& node = bvh_[stack.back()];
            stack.pop_back();
            if (node.min.x > hi.x || node.min.y > hi.y || node.min.z > hi.z || node.max.x < lo.x ||
                node.max.y < lo.y || node.max.z < lo.z)
                continue;
            if (node.count > 0) {
                for (uint32_t i = 0; i < node.count; ++i) {
                    const uint32_t c = bvhTris_[node.first + i];
                    const glm::vec3& cLo = boxes[c].first;
                    const glm::vec3& cHi = boxes[c].second;
                    if (cLo.x <= hi.x && cLo.y <= hi.y && cLo.z <= hi.z && cHi.x >= lo.x && cHi.y >= lo.y &&
                        cHi.z >= lo.z)
                        candidates.push_back(c);
                }
            } else {
                stack.push_back(node.first);
                stack.push_back(node.first + 1);
            }
        }

        bool clear = true;
        for (uint32_t c : candidates) {
            if (c == t)
                continue;
            glm::dvec3 poly[8], next[8];
            int count = 3;
            for (int k = 0; k < 3; ++k)
                poly[k] = verts_[tris_[c][size_t(k)]];
            // Wholly outside one side (most neighbours): no need to clip.
            bool outside = false;
            for (const Plane& plane : slab)
                if (glm::dot(plane.normal, poly[0]) < plane.offset &&
                    glm::dot(plane.normal, poly[1]) < plane.offset &&
                    glm::dot(plane.normal, poly[2]) < plane.offset) {
                    outside = true;
                    break;
                }
            if (outside)
                continue;
            // Clip the other triangle by the slab's five sides; anything left
            // lies in the slab.
            for (const Plane& plane : slab) {
                int kept = 0;
                for (int i = 0; i < count; ++i) {
                    const glm::dvec3& a = poly[i];
                    const glm::dvec3& b = poly[(i + 1) % count];
                    const double fa = glm::dot(plane.normal, a) - plane.offset;
                    const double fb = glm::dot(plane.normal, b) - plane.offset;
                    if (fa >= 0.0)
                        next[kept++] = a;
                    if ((fa >= 0.0) != (fb >= 0.0))
                        next[kept++] = a + (b - a) * (fa / (fa - fb));
                }
                count = kept;
                for (int i = 0; i < count; ++i)
                    poly[i] = next[i];
                if (count == 0)
                    break;
            }
            if (count > 0) {
                clear = false;
                break;
            }
        }
        if (!clear)
            continue;

        SurfaceZone& z = zones_[t];
        z.normal = glm::vec3(n);
        z.height = float(height);
        for (int k = 0; k < 3; ++k) {
            z.edgeNormal[k] = glm::vec3(slab[k].normal);
            z.edgeOffset[k] = float(slab[k].offset - insetSlab + insetPass);
        }
    }
}

void NavGraph::dijkstra(int source, std::vector<float>& dist) const {
    const size_t T = tris_.size();
    dist.assign(T, kInf);
    std::vector<std::pair<float, int32_t>> heap;
    heap.reserve(T);
    auto cmp = [](const std::pair<float, int32_t>& a, const std::pair<float, int32_t>& b) {
        return a.first > b.first;
    };
    dist[size_t(source)] = 0.0f;
    heap.push_back({0.0f, source});
    while (!heap.empty()) {
        std::pop_heap(heap.begin(), heap.end(), cmp);
        auto [d, t] = heap.back();
        heap.pop_back();
        if (d > dist[size_t(t)])
            continue;
        for (int k = 0; k < 3; ++k) {
            int32_t n = adjacency_[t][k];
            if (n < 0)
                continue;
            float nd = d + edgeCost_[t][k];
            if (nd < dist[size_t(n)]) {
                dist[size_t(n)] = nd;
                heap.push_back({nd, n});
                std::push_heap(heap.begin(), heap.end(), cmp);
            }
        }
    }
}

void NavGraph::buildLandmarks() {
    const size_t T = tris_.size();
    // Landmarks only pay off once the graph is big enough for A* to wander.
    landmarkCount_ = T >= 256 ? kMaxLandmarks : 0;
    landmarkDist_.assign(T * size_t(landmarkCount_), -1.0f);
    if (landmarkCount_ == 0)
        return;

    // Spread them out: each next landmark is the triangle farthest from the
    // ones already chosen (within the first triangle's part of the graph).
    std::vector<float> dist, nearest(T, kInf);
    auto farthest = [&](const std::vector<float>& d) {
        int best = 0;
        float bestD = -1.0f;
        for (size_t t = 0; t < T; ++t)
            if (d[t] != kInf && d[t] > bestD) {
                bestD = d[t];
                best = int(t);
            }
        return best;
    };
    dijkstra(0, dist);
    int pick = farthest(dist);
    for (int l = 0; l < landmarkCount_; ++l) {
        dijkstra(pick, dist);
        for (size_t t = 0; t < T; ++t) {
            landmarkDist_[t * size_t(landmarkCount_) + size_t(l)] = dist[t] == kInf ? -1.0f : dist[t];
            nearest[t] = std::min(nearest[t], dist[t]);
        }
        pick = farthest(nearest);
    }
}

void NavGraph::testTriangle(int t, const glm::vec3& p, float& best2, NavHit& hit) const {
    const auto& tri = tris_[size_t(t)];
    glm::vec3 bary;
    glm::vec3 q = closestPointOnTriangle(p, verts_[tri[0]], verts_[tri[1]], verts_[tri[2]], bary);
    glm::vec3 d = p - q;
    float d2 = glm::dot(d, d);
    if (d2 < best2) {
        best2 = d2;
        hit.point = q;
        hit.barycentric = bary;
        hit.triangle = t;
    }
}

NavHit NavGraph::completeHit(NavHit hit, float best2) const {
    if (hit.triangle < 0)
        return NavHit{}; // p was not a number
    const auto& tri = tris_[size_t(hit.triangle)];
    hit.faceNormal = faceNormals_[size_t(hit.triangle)];
    glm::vec3 n = vertNormals_[tri[0]] * hit.barycentric.x + vertNormals_[tri[1]] * hit.barycentric.y +
                  vertNormals_[tri[2]] * hit.barycentric.z;
    float len = glm::length(n);
    hit.normal = len > 1e-12f ? n / len : hit.faceNormal;
    hit.distance = std::sqrt(best2);
    return hit;
}

bool NavGraph::inSurfaceZone(int t, const glm::vec3& p) const {
    const SurfaceZone& z = zones_[size_t(t)];
    // Written so that a p that is not a number fails every test.
    return std::abs(glm::dot(z.normal, p) - z.height) <= zoneHalfThickness_ &&
           glm::dot(z.edgeNormal[0], p) >= z.edgeOffset[0] &&
           glm::dot(z.edgeNormal[1], p) >= z.edgeOffset[1] && glm::dot(z.edgeNormal[2], p) >= z.edgeOffset[2];
}

bool NavGraph::insideLeafBox(int t, const glm::vec3& p) const {
    const BvhNode& leaf = bvh_[leafOf_[size_t(t)]];
    return p.x >= leaf.min.x && p.y >= leaf.min.y && p.z >= leaf.min.z && p.x <= leaf.max.x &&
           p.y <= leaf.max.y && p.z <= leaf.max.z;
}

size_t NavGraph::surfaceZoneCount() const {
    size_t count = 0;
    for (const SurfaceZone& z : zones_)
        if (z.edgeOffset[0] != kInf)
            ++count;
    return count;
}

NavHit NavGraph::nearestPoint(const glm::vec3& p, int hintTriangle) const {
    if (tris_.empty())
        return NavHit{};
    if (hintTriangle >= 0 && size_t(hintTriangle) < tris_.size()) {
        // In the hint's zone every other triangle is farther than the hint,
        // so the tree search would keep the hint it tried first.
        if (inSurfaceZone(hintTriangle, p)) {
            NavHit hit;
            float best2 = kInf;
            testTriangle(hintTriangle, p, best2, hit);
            return completeHit(hit, best2);
        }
        // In a neighbour's zone the neighbour is nearer than every other
        // triangle, the hint included; inside its leaf's box it is inside
        // every box on the way down to it as well, so the tree search reaches
        // it whatever it met before, and keeps it.
        for (int k = 0; k < 3; ++k) {
            const int n = adjacency_[size_t(hintTriangle)][k];
            if (n >= 0 && inSurfaceZone(n, p) && insideLeafBox(n, p)) {
                NavHit hit;
                float best2 = kInf;
                testTriangle(n, p, best2, hit);
                return completeHit(hit, best2);
            }
        }
    }
    return nearestPointBySearch(p, hintTriangle);
}

NavHit NavGraph::nearestPointWithoutHint(const glm::vec3& p, int guessTriangle) const {
    if (tris_.empty() || guessTriangle < 0 || size_t(guessTriangle) >= tris_.size())
        return nearestPointBySearch(p, -1);
    // The search without a hint keeps the first triangle, in its order, at
    // the least distance. Begun with a bound a hair above the guess's
    // distance and nothing kept, it still meets that triangle first among
    // the nearest (no box that holds it is ruled out), and passes over
    // boxes it would only have opened to find them farther.
    NavHit guess;
    float guess2 = kInf;
    testTriangle(guessTriangle, p, guess2, guess);
    if (!std::isfinite(guess2))
        return nearestPointBySearch(p, -1);
    return searchTree(p, std::nextafter(guess2, kInf), NavHit{});
}

NavHit NavGraph::nearestPointBySearch(const glm::vec3& p, int hintTriangle) const {
    NavHit hit;
    if (tris_.empty())
        return hit;
    float best2 = kInf;
    if (hintTriangle >= 0 && size_t(hintTriangle) < tris_.size())
        testTriangle(hintTriangle, p, best2, hit);
    return searchTree(p, best2, hit);
}

NavHit NavGraph::searchTree(const glm::vec3& p, float best2, NavHit hit) const {
    uint32_t stack[96];
    int sp = 0;
    stack[sp++] = 0;
    while (sp > 0) {
        const BvhNode& node = bvh_[stack[--sp]];
        if (boxDistance2(p, node.min, node.max) >= best2)
            continue;
        if (node.count > 0) {
            for (uint32_t i = 0; i < node.count; ++i)
                testTriangle(int(bvhTris_[node.first + i]), p, best2, hit);
            continue;
        }
        uint32_t a = node.first, b = node.first + 1;
        float da = boxDistance2(p, bvh_[a].min, bvh_[a].max);
        float db = boxDistance2(p, bvh_[b].min, bvh_[b].max);
        if (da > db) {
            std::swap(a, b);
            std::swap(da, db);
        }
        // Nearer child on top so it is searched first.
        if (db < best2 && sp < 96)
            stack[sp++] = b;
        if (da < best2 && sp < 96)
            stack[sp++] = a;
    }
    return completeHit(hit, best2);
}

NavHit NavGraph::samplePoint(float u0, float u1, float u2) const {
    NavHit hit;
    if (tris_.empty())
        return hit;
    double target = double(std::clamp(u0, 0.0f, 1.0f)) * cumulativeArea_.back();
    size_t t = size_t(std::upper_bound(cumulativeArea_.begin(), cumulativeArea_.end(), target) -
                      cumulativeArea_.begin());
    t = std::min(t, tris_.size() - 1);
    float r = std::sqrt(std::clamp(u1, 0.0f, 1.0f));
    float s = std::clamp(u2, 0.0f, 1.0f);
    hit.barycentric = {1.0f - r, r * (1.0f - s), r * s};
    const auto& tri = tris_[t];
    hit.point = verts_[tri[0]] * hit.barycentric.x + verts_[tri[1]] * hit.barycentric.y +
                verts_[tri[2]] * hit.barycentric.z;
    hit.triangle = int(t);
    hit.faceNormal = faceNormals_[t];
    glm::vec3 n = vertNormals_[tri[0]] * hit.barycentric.x + vertNormals_[tri[1]] * hit.barycentric.y +
                  vertNormals_[tri[2]] * hit.barycentric.z;
    float len = glm::length(n);
    hit.normal = len > 1e-12f ? n / len : hit.faceNormal;
    return hit;
}

float NavGraph::landmarkBound(int t) const {
    // Four landmarks at a time. Each lane's |a - b| is exact arithmetic, and
    // the largest of them is the same whatever order they are taken in, so
    // the bound is the one the landmark-by-landmark loop gives, to the bit.
    // A landmark that cannot reach t or the goal (-1) counts as 0.
    const float* lt = &landmarkDist_[size_t(t) * size_t(landmarkCount_)];
    const float* lg = goalLandmarks_.data();
    const __m128 zero = _mm_setzero_ps();
    const __m128 magnitude = _mm_castsi128_ps(_mm_set1_epi32(0x7fffffff));
    __m128 h4 = zero;
    int l = 0;
    for (; l + 4 <= landmarkCount_; l += 4) {
        const __m128 a = _mm_loadu_ps(lt + l), b = _mm_loadu_ps(lg + l);
        const __m128 known = _mm_and_ps(_mm_cmpge_ps(a, zero), _mm_cmpge_ps(b, zero));
        const __m128 d = _mm_and_ps(_mm_sub_ps(a, b), magnitude);
        h4 = _mm_max_ps(h4, _mm_and_ps(d, known));
    }
    h4 = _mm_max_ps(h4, _mm_shuffle_ps(h4, h4, _MM_SHUFFLE(2, 3, 0, 1)));
    h4 = _mm_max_ps(h4, _mm_shuffle_ps(h4, h4, _MM_SHUFFLE(1, 0, 3, 2)));
    float h = _mm_cvtss_f32(h4);
    for (; l < landmarkCount_; ++l) {
        const float a = lt[l], b = lg[l];
        if (a >= 0.0f && b >= 0.0f)
            h = std::max(h, std::abs(a - b));
    }
    return h;
}

// Where a way that stands at e in triangle t, heading for target, crosses
// the edge ab of t: along the target's direction laid into the triangle's
// plane (on a sphere, the great circle through the two), clamped to the
// edge; straight across when the edge lies behind. The heading is the same
// for the three edges of t, so it is worked out once.
NavGraph::Heading NavGraph::heading(int t, const glm::vec3& e, const glm::vec3& target) const {
    const glm::vec3& n = faceNormals_[size_t(t)];
    glm::vec3 d = target - e;
    d -= n * glm::dot(d, n);
    // Solve e + d u = a + ab s in the plane: cross both sides with n.
    return {e, d, glm::cross(n, d)}; // m: in-plane normal of the heading line
}

glm::vec3 NavGraph::entryPoint(const Heading& h, const glm::vec3& a, const glm::vec3& b) const {
    const glm::vec3 ab = b - a;
    const float denom = glm::dot(ab, h.m);
    float s;
    if (std::abs(denom) > 1e-12f && glm::dot(h.d, (a + b) * 0.5f - h.e) > 0.0f) {
        s = glm::dot(h.e - a, h.m) / denom;
    } else {
        s = glm::dot(h.e - a, ab) / glm::dot(ab, ab);
    }
    return a + ab * std::clamp(s, 0.0f, 1.0f);
}

// A* over the triangles. Each triangle reached keeps the point where the
// best way so far enters it (see entryPoint); costs are the lengths between
// entry points, so corridors that head straight for the goal come out
// cheapest and the funnel has less to straighten. The estimate of the way
// left is the larger of the straight-line distance and the landmark bound
// (measured between triangle centres, so it can run a little over the true
// distance: the search then favours heading on over widening).
bool NavGraph::searchCorridor(const NavHit& from, const NavHit& to) const {
    const int start = from.triangle, goal = to.triangle;
    corridor_.clear();
    lastExpanded_ = 0;
    if (++searchId_ == 0) {
        std::fill(seen_.begin(), seen_.end(), 0u);
        std::fill(closed_.begin(), closed_.end(), 0u);
        searchId_ = 1;
    }
    const uint32_t id = searchId_;
    for (int l = 0; l < landmarkCount_; ++l)
        goalLandmarks_[size_t(l)] = landmarkDist_[size_t(goal) * size_t(landmarkCount_) + size_t(l)];
    const glm::vec3 target = to.point;

    auto cmp = [](const std::pair<float, int32_t>& a, const std::pair<float, int32_t>& b) {
        return a.first > b.first;
    };
    heap_.clear();
    g_[size_t(start)] = 0.0f;
    parent_[size_t(start)] = -1;
    entry_[size_t(start)] = from.point;
    seen_[size_t(start)] = id;
    heap_.push_back({0.0f, start});
    while (!heap_.empty()) {
        std::pop_heap(heap_.begin(), heap_.end(), cmp);
        int32_t t = heap_.back().second;
        heap_.pop_back();
        if (closed_[size_t(t)] == id)
            continue;
        closed_[size_t(t)] = id;
        ++lastExpanded_;
        if (t == goal) {
            for (int32_t c = goal; c >= 0; c = parent_[size_t(c)])
                corridor_.push_back(c);
            std::reverse(corridor_.begin(), corridor_.end());
            return true;
        }
        const float gt = g_[size_t(t)];
        const glm::vec3 e = entry_[size_t(t)];
        const Heading toward = heading(t, e, target);
        const auto& tri = tris_[size_t(t)];
        for (int k = 0; k < 3; ++k) {
            int32_t n = adjacency_[size_t(t)][k];
            if (n < 0 || closed_[size_t(n)] == id)
                continue;
            const glm::vec3& a = verts_[tri[size_t(k)]];
            const glm::vec3& b = verts_[tri[size_t((k + 1) % 3)]];
            const glm::vec3 x = entryPoint(toward, a, b);
            float ng = gt + glm::length(x - e);
            if (seen_[size_t(n)] != id || ng < g_[size_t(n)]) {
                seen_[size_t(n)] = id;
                g_[size_t(n)] = ng;
                parent_[size_t(n)] = t;
                entry_[size_t(n)] = x;
                float h = glm::length(target - x);
                if (landmarkCount_ > 0)
                    h = std::max(h, landmarkBound(n));
                heap_.push_back({ng + h, n});
                std::push_heap(heap_.begin(), heap_.end(), cmp);
            }
        }
    }
    return false;
}

bool NavGraph::findPath(const glm::vec3& from, const glm::vec3& to, std::vector<glm::vec3>& out) const {
    out.clear();
    if (tris_.empty())
        return false;
    return findPath(nearestPoint(from), nearestPoint(to), out);
}

bool NavGraph::findPath(const NavHit& from, const NavHit& to, std::vector<glm::vec3>& out) const {
    out.clear();
    if (tris_.empty() || !from.valid() || !to.valid() || size_t(from.triangle) >= tris_.size() ||
        size_t(to.triangle) >= tris_.size())
        return false;
    if (component_[size_t(from.triangle)] != component_[size_t(to.triangle)])
        return false;
    if (from.triangle == to.triangle) {
        lastExpanded_ = 1;
        out.push_back(from.point);
        out.push_back(to.point);
        return true;
    }
    if (!searchCorridor(from, to))
        return false;
    straighten(from, to, out);
    return true;
}

// The shortest line through the corridor A* found, then better corridors
// where that line bends round a vertex: a corridor passes each vertex on one
// side, and the line through it may wrap round a vertex although going round
// the other side would be shorter (always so where the surface around the
// vertex is flat or bulges out). Each pass takes every such bend round the
// other side at once and keeps the result when it is shorter.
void NavGraph::straighten(const NavHit& from, const NavHit& to, std::vector<glm::vec3>& out) const {
    // Each pass moves the remaining bends about one vertex on; the first
    // few passes take most of the slack out.
    constexpr int kMaxPasses = 4;
    float length = funnel(from, to, out);
    for (int pass = 0; pass < kMaxPasses; ++pass) {
        bends_.clear();
        for (size_t c = 1; c + 1 < corners_.size(); ++c) {
            const Portal& p = portals_[size_t(corners_[c] >> 1)];
            const uint32_t v = corners_[c] & 1 ? p.rightVertex : p.leftVertex;
            if (v == kNoVertex)
                continue;
            // As unfolded, the corridor's triangles round the vertex fill the
            // wide side of the turn (2 pi - inside); round the other side
            // lies what is left of the vertex's full angle. With at least
            // half a turn there too the bend is as short as it gets.
            const glm::dvec2 at = cornerPoint(corners_[c]);
            const glm::dvec2 in = cornerPoint(corners_[c - 1]) - at, out2 = cornerPoint(corners_[c + 1]) - at;
            const double lengths = glm::length(in) * glm::length(out2);
            if (!(lengths > 1e-18))
                continue;
            const float inside = float(std::acos(std::clamp(glm::dot(in, out2) / lengths, -1.0, 1.0)));
            if (vertAngles_[v] + inside >= 3.0f * kPiF - 1e-3f)
                continue;
            bends_.push_back({v, corners_[c] >> 1});
        }
        if (bends_.empty())
            return;

        // From the last bend back, so that the corridor before a change is
        // still the one the bends were found in.
        corridorBackup_ = corridor_;
        int untouched = int(corridor_.size());
        bool changed = false;
        for (size_t b = bends_.size(); b-- > 0;) {
            int start = rerouteAround(bends_[b], untouched);
            if (start >= 0) {
                untouched = start;
                changed = true;
            }
        }
        if (!changed)
            return;
        const float trialLength = funnel(from, to, trial_);
        if (!(trialLength < length - 1e-5f)) {
            corridor_.swap(corridorBackup_);
            return;
        }
        const bool worthAnother = trialLength < length * (1.0f - 1e-3f);
        length = trialLength;
        out.swap(trial_);
        if (!worthAnother)
            return;
    }
}

// Replaces the run of corridor triangles round bend.vertex by the triangles
// round the other side of it, when that run ends before corridor index
// limit. Returns the index where the run starts, or -1 when there is no
// other side (an open edge) or the run reaches limit.
int NavGraph::rerouteAround(const Bend& bend, int limit) const {
    const uint32_t v = bend.vertex;
    auto has = [&](int t) {
        const auto& tri = tris_[size_t(t)];
        return tri[0] == v || tri[1] == v || tri[2] == v;
    };
    // Portal p lies between corridor triangles p - 1 and p.
    const int n = int(corridor_.size());
    int i = bend.portal - 1, j = bend.portal;
    if (i < 0 || j >= limit || !has(corridor_[size_t(i)]) || !has(corridor_[size_t(j)]))
        return -1;
    while (i > 0 && has(corridor_[size_t(i - 1)]))
        --i;
    while (j + 1 < n && has(corridor_[size_t(j + 1)]))
        ++j;

    // Walk round v from corridor triangle i, leaving it by its other edge at v.
    const int first = corridor_[size_t(i)], last = corridor_[size_t(j)], towards = corridor_[size_t(i + 1)];
    fan_.clear();
    int prev = first, cur = -1;
    for (int k = 0; k < 3; ++k) {
        const auto& tri = tris_[size_t(first)];
        if ((tri[size_t(k)] == v || tri[size_t((k + 1) % 3)] == v) &&
            adjacency_[size_t(first)][k] != towards) {
            cur = adjacency_[size_t(first)][k];
            break;
        }
    }
    for (int guard = 0; cur >= 0 && guard < 64; ++guard) {
        fan_.push_back(cur);
        if (cur == last)
            break;
        int next = -1;
        for (int k = 0; k < 3; ++k) {
            const auto& tri = tris_[size_t(cur)];
            const int nb = adjacency_[size_t(cur)][k];
            if ((tri[size_t(k)] == v || tri[size_t((k + 1) % 3)] == v) && nb != prev) {
                next = nb;
                break;
            }
        }
        prev = cur;
        cur = next;
    }
    if (fan_.empty() || fan_.back() != last)
        return -1;

    // corridor[0..i] + the fan (ending with last) + corridor[j + 1..]
    tail_.assign(corridor_.begin() + j + 1, corridor_.end());
    corridor_.resize(size_t(i) + 1);
    corridor_.insert(corridor_.end(), fan_.begin(), fan_.end());
    corridor_.insert(corridor_.end(), tail_.begin(), tail_.end());
    return i;
}

// Unfolds the corridor of triangles into one plane, runs the funnel over the
// shared edges and writes the corners of the shortest line, with the points
// where that line crosses each shared edge in between. Returns its length.
glm::dvec2 NavGraph::cornerPoint(int corner) const {
    const Portal& p = portals_[size_t(corner >> 1)];
    return corner & 1 ? p.right2 : p.left2;
}

float NavGraph::funnel(const NavHit& from, const NavHit& to, std::vector<glm::vec3>& out) const {
    out.clear();
    const size_t n = corridor_.size();
    unfolded_.resize(n);
    portals_.clear();

    // First triangle: corner 0 at the origin, corner 1 on +x, corner 2 above.
    {
        const auto& tri = tris_[size_t(corridor_[0])];
        glm::dvec3 a = verts_[tri[0]], b = verts_[tri[1]], c = verts_[tri[2]];
        glm::dvec3 e = b - a;
        double le = glm::length(e);
        glm::dvec3 ex = e / le;
        double along = glm::dot(c - a, ex);
        double perp = glm::length((c - a) - ex * along);
        unfolded_[0] = {glm::dvec2(0, 0), glm::dvec2(le, 0), glm::dvec2(along, perp)};
    }
    auto to2d = [&](size_t i, const glm::vec3& bary) {
        const auto& u = unfolded_[i];
        return u[0] * double(bary.x) + u[1] * double(bary.y) + u[2] * double(bary.z);
    };
    // The ends are pulled a hair into their triangles: an end lying on a
    // shared edge (an agent that stopped on one) would leave the funnel with
    // no width.
    auto inside = [&](size_t i, glm::dvec2 p) {
        const auto& u = unfolded_[i];
        return p + ((u[0] + u[1] + u[2]) / 3.0 - p) * 1e-4;
    };
    glm::dvec2 start2 = inside(0, to2d(0, from.barycentric));
    portals_.push_back({start2, start2, from.point, from.point, kNoVertex, kNoVertex});

    for (size_t i = 1; i < n; ++i) {
        const int prev = corridor_[i - 1], cur = corridor_[i];
        int k = 0;
        while (k < 3 && adjacency_[size_t(prev)][k] != cur)
            ++k;
        const auto& pt = tris_[size_t(prev)];
        uint32_t u = pt[size_t(k)], v = pt[size_t((k + 1) % 3)];
        glm::dvec2 u2 = unfolded_[i - 1][size_t(k)], v2 = unfolded_[i - 1][size_t((k + 1) % 3)];
        glm::dvec2 r2 = unfolded_[i - 1][size_t((k + 2) % 3)];

        const EdgeUnfold& f = unfoldAcross_[size_t(prev)][size_t(k)];
        glm::dvec2 e2 = (v2 - u2) / glm::length(v2 - u2);
        glm::dvec2 n2(-e2.y, e2.x);
        double side = glm::dot(r2 - u2, n2);
        glm::dvec2 w2 = u2 + e2 * f.along + n2 * (side > 0 ? -f.perp : f.perp);
        auto& un = unfolded_[i];
        un[f.iu] = u2;
        un[f.iv] = v2;
        un[f.iw] = w2;

        // Seen from the previous triangle's far corner, which end is left?
        if (cross2(r2, u2, v2) > 0)
            portals_.push_back({v2, u2, verts_[v], verts_[u], v, u});
        else
            portals_.push_back({u2, v2, verts_[u], verts_[v], u, v});
    }
    glm::dvec2 end2 = inside(n - 1, to2d(n - 1, to.barycentric));
    portals_.push_back({end2, end2, to.point, to.point, kNoVertex, kNoVertex});

    // Simple stupid funnel: corners_ holds (portal index * 2 + side), side 0
    // left, 1 right; the start and the end are portals of their own.
    corners_.clear();
    corners_.push_back(0);
    glm::dvec2 apex = start2, left = start2, right = start2;
    int apexIndex = 0, leftIndex = 0, rightIndex = 0;
    const int count = int(portals_.size());
    for (int i = 1; i < count; ++i) {
        const glm::dvec2& pl = portals_[size_t(i)].left2;
        const glm::dvec2& pr = portals_[size_t(i)].right2;
        if (cross2(apex, right, pr) >= 0.0) {
            if (samePoint2(apex, right) || cross2(apex, left, pr) < 0.0) {
                right = pr;
                rightIndex = i;
            } else {
                apex = left;
                apexIndex = leftIndex;
                corners_.push_back(leftIndex * 2);
                right = left = apex;
                rightIndex = leftIndex = apexIndex;
                i = apexIndex;
                continue;
            }
        }
        if (cross2(apex, left, pl) <= 0.0) {
            if (samePoint2(apex, left) || cross2(apex, right, pl) > 0.0) {
                left = pl;
                leftIndex = i;
            } else {
                apex = right;
                apexIndex = rightIndex;
                corners_.push_back(rightIndex * 2 + 1);
                right = left = apex;
                rightIndex = leftIndex = apexIndex;
                i = apexIndex;
                continue;
            }
        }
    }
    corners_.push_back((count - 1) * 2);

    auto corner3 = [&](int c) {
        return c & 1 ? portals_[size_t(c >> 1)].right3 : portals_[size_t(c >> 1)].left3;
    };
    auto emit = [&](const glm::vec3& p) {
        if (!out.empty()) {
            glm::vec3 d = p - out.back();
            if (glm::dot(d, d) < 1e-12f)
                return;
        }
        out.push_back(p);
    };
    emit(from.point);
    for (size_t c = 0; c + 1 < corners_.size(); ++c) {
        const int ia = corners_[c] >> 1, ib = corners_[c + 1] >> 1;
        const glm::dvec2 a = cornerPoint(corners_[c]), b = cornerPoint(corners_[c + 1]);
        const glm::dvec2 d = b - a;
        for (int j = ia + 1; j < ib; ++j) {
            const Portal& p = portals_[size_t(j)];
            glm::dvec2 e = p.right2 - p.left2;
            double denom = e.x * d.y - e.y * d.x;
            double s;
            if (std::abs(denom) > 1e-18) {
                glm::dvec2 al = a - p.left2;
                s = (al.x * d.y - al.y * d.x) / denom;
            } else {
                double ee = glm::dot(e, e);
                s = ee > 0 ? glm::dot(a - p.left2, e) / ee : 0.0;
            }
            s = std::clamp(s, 0.0, 1.0);
            emit(p.left3 + (p.right3 - p.left3) * float(s));
        }
        emit(corner3(corners_[c + 1]));
    }
    if (out.size() == 1)
        out.push_back(to.point); // start and end coincide
    float length = 0.0f;
    for (size_t i = 1; i < out.size(); ++i)
        length += glm::length(out[i] - out[i - 1]);
    return length;
}

} // namespace engine
