#pragma once
// The walkable surface of a level object: the world-space triangles of a mesh
// placed with a uniform scale, a rotation and an offset, their shared-edge
// adjacency, a bounding-volume tree for nearest-point queries and path
// queries over the surface.
//
// setSource / setScale / setOffset / setRotation only record the inputs;
// scan() (or rescan()) builds everything from them. Queries between two scans
// see the graph of the last scan.
//
// Paths run over the outside of the surface: A* over the triangles (with
// distances to landmark triangles, measured at scan time, in the estimate,
// so that far queries on a closed object stay cheap), then the shortest line
// through the corridor of triangles unfolded into a plane, then a few passes
// that take the line round the other side of the vertices it bends round
// when that is shorter. The path is returned as points on the surface where
// every two consecutive points lie on one triangle, so the straight segment
// between them never leaves the surface. Paths come out within a few percent
// of the shortest.
//
// Queries reuse buffers held by the graph: after the first few queries they
// allocate nothing. One thread only (the query buffers are shared).
#include "platform/geometry/Mesh.h"
#include "platform/geometry/MeshTools.h"

#include <array>
#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <vector>

namespace engine {

// A point on the surface of a graph.
struct NavHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};      // smooth normal (vertex normals blended)
    glm::vec3 faceNormal{0.0f, 1.0f, 0.0f};  // normal of the triangle
    glm::vec3 barycentric{1.0f, 0.0f, 0.0f}; // weights of the triangle's corners
    int triangle = -1;
    float distance = 0.0f; // from the query point to point

    bool valid() const { return triangle >= 0; }
};

class NavGraph {
public:
    NavGraph() = default;
    NavGraph(const NavGraph&) = delete;
    NavGraph& operator=(const NavGraph&) = delete;

    // The mesh is copied. Takes effect at the next scan.
    void setSource(const Mesh& mesh);
    const Mesh& source() const { return source_; }
    void setScale(float scale) { scale_ = scale; }
    float scale() const { return scale_; }
    void setOffset(const glm::vec3& offset) { offset_ = offset; }
    const glm::vec3& offset() const { return offset_; }
    void setRotation(const glm::quat& rotation) { rotation_ = glm::normalize(rotation); }
    const glm::quat& rotation() const { return rotation_; }

    // Builds the graph from the source placed as set. Returns false (with a
    // warning, leaving an empty graph) when there is nothing to walk on.
    bool scan();
    bool rescan() { return scan(); }
    bool isScanned() const { return !tris_.empty(); }
    // Counts the scans done so far; agents re-plan when it changes.
    uint64_t scanCount() const { return scanCount_; }

    size_t triangleCount() const { return tris_.size(); }
    size_t vertexCount() const { return verts_.size(); }
    // Corner k (0..2) of triangle t in world space, counter-clockwise seen
    // from outside.
    const glm::vec3& corner(int t, int k) const { return verts_[tris_[t][k]]; }
    const glm::vec3& faceNormal(int t) const { return faceNormals_[t]; }
    glm::vec3 centroid(int t) const;
    // The triangle across edge k (from corner k to corner k + 1), -1 at a hole.
    int neighbor(int t, int k) const { return adjacency_[t][k]; }
    const MeshBounds& bounds() const { return bounds_; }
    // Longest triangle edge of the graph.
    float longestEdge() const { return longestEdge_; }
    double area() const { return cumulativeArea_.empty() ? 0.0 : cumulativeArea_.back(); }

    // The point of the surface closest to p (invalid when the graph is
    // empty). hintTriangle, when given, is tried first: a good guess (the
    // triangle of the previous answer for a moving point) makes the search
    // faster, a bad one only costs a little. Where two triangles are equally
    // near, the hint wins, then the one the tree search meets first.
    //
    // A point that lies on the surface (within a hair of it) well inside the
    // hint triangle or one of its three neighbours is answered without the
    // tree search: at scan time every triangle is given a thin zone over its
    // inner part that no other triangle comes near, so that for a point in
    // the zone that triangle is, provably, the only nearest one, and the
    // answer is the one the tree search would give, to the bit. Points near
    // an edge, off the surface or far from the hint go through the tree.
    NavHit nearestPoint(const glm::vec3& p, int hintTriangle = -1) const;
    // The same answer, always by the tree search (for tests and benches).
    NavHit nearestPointBySearch(const glm::vec3& p, int hintTriangle = -1) const;
    // The answer of the tree search without a hint, to the bit (where
    // triangles tie, the one that search would keep), found faster when
    // guessTriangle lies near the answer: the search starts by ruling out
    // every box farther than the guess. For a point that moves a little from
    // one question to the next, off the surface (a worm's destination a few
    // units ahead), with the last answer's triangle as the guess (one out of
    // range, or -1, is no guess).
    NavHit nearestPointWithoutHint(const glm::vec3& p, int guessTriangle) const;
    // Triangles that have a zone (see nearestPoint).
    size_t surfaceZoneCount() const;

    // The surface point for three uniform numbers in [0, 1): the first picks
    // a triangle in proportion to its area, the other two a point on it.
    NavHit samplePoint(float u0, float u1, float u2) const;

    // A path over the surface from the surface point nearest to `from` to
    // the surface point nearest to `to`, written into out (first point on
    // the surface under from, last under to). False, with out empty, when
    // the graph is empty or the two lie on unconnected parts.
    bool findPath(const glm::vec3& from, const glm::vec3& to, std::vector<glm::vec3>& out) const;
    // The same between two surface points already found.
    bool findPath(const NavHit& from, const NavHit& to, std::vector<glm::vec3>& out) const;

    // Triangles A* looked at in the last path query (for tests and tuning).
    size_t lastSearchExpanded() const { return lastExpanded_; }

private:
    struct BvhNode {
        glm::vec3 min;
        uint32_t first; // first child (internal) or first triangle slot (leaf)
        glm::vec3 max;
        uint32_t count; // triangles in a leaf, 0 for an internal node
    };
    struct Portal {
        glm::dvec2 left2, right2;
        glm::vec3 left3, right3;
        uint32_t leftVertex, rightVertex; // graph vertices (kNoVertex for the start and end points)
    };
    struct Bend {
        uint32_t vertex;
        int portal;
    };
    // The thin zone over a triangle's inner part (see nearestPoint): a point
    // p is in it when |dot(normal, p) - height| <= zoneHalfThickness_ and
    // dot(edgeNormal[k], p) >= edgeOffset[k] for the three edges. A triangle
    // without a zone has infinite edge offsets.
    struct SurfaceZone {
        glm::vec3 normal;
        float height;
        glm::vec3 edgeNormal[3]; // in the triangle's plane, pointing inwards
        float edgeOffset[3];
    };
    static constexpr uint32_t kNoVertex = 0xFFFFFFFFu;

    void clearBuilt();
    void buildBvh();
    void buildLandmarks();
    void dijkstra(int source, std::vector<float>& dist) const;
    float landmarkBound(int t) const;
    // A way standing at e in triangle t, heading for a target: its direction
    // laid into t's plane and that line's normal in the plane.
    struct Heading {
        glm::vec3 e, d, m;
    };
    Heading heading(int t, const glm::vec3& e, const glm::vec3& target) const;
    glm::vec3 entryPoint(const Heading& h, const glm::vec3& a, const glm::vec3& b) const;
    bool searchCorridor(const NavHit& from, const NavHit& to) const;
    float funnel(const NavHit& from, const NavHit& to, std::vector<glm::vec3>& out) const;
    int rerouteAround(const Bend& bend, int limit) const;
    glm::dvec2 cornerPoint(int corner) const;
    void straighten(const NavHit& from, const NavHit& to, std::vector<glm::vec3>& out) const;
    void testTriangle(int t, const glm::vec3& p, float& best2, NavHit& hit) const;
    // The tree search from a bound and a kept hit (none: triangle -1).
    NavHit searchTree(const glm::vec3& p, float best2, NavHit hit) const;
    void buildSurfaceZones();
    bool inSurfaceZone(int t, const glm::vec3& p) const;
    bool insideLeafBox(int t, const glm::vec3& p) const;
    NavHit completeHit(NavHit hit, float best2) const;

    Mesh source_;
    float scale_ = 1.0f;
    glm::vec3 offset_{0.0f};
    glm::quat rotation_{1.0f, 0.0f, 0.0f, 0.0f};
    uint64_t scanCount_ = 0;

    std::vector<glm::vec3> verts_;
    std::vector<glm::vec3> vertNormals_;
    std::vector<float> vertAngles_; // sum of the triangle angles at each vertex; infinity on an open edge
    std::vector<std::array<uint32_t, 3>> tris_;
    std::vector<glm::vec3> faceNormals_;
    std::vector<std::array<int32_t, 3>> adjacency_;
    std::vector<std::array<float, 3>> edgeCost_; // centroid -> edge midpoint -> neighbour centroid
    // Crossing edge k of triangle t into its neighbour: where the shared
    // edge's ends and the far corner sit among the neighbour's corners, and
    // the far corner's place measured from the edge (along it from its first
    // end, and off it). The funnel lays the neighbour into the plane with them.
    struct EdgeUnfold {
        double along = 0, perp = 0;
        uint8_t iu = 0, iv = 0, iw = 0;
    };
    std::vector<std::array<EdgeUnfold, 3>> unfoldAcross_;
    std::vector<int32_t> component_;
    std::vector<double> cumulativeArea_;
    MeshBounds bounds_;
    float longestEdge_ = 0.0f;

    std::vector<BvhNode> bvh_;
    std::vector<uint32_t> bvhTris_;  // triangle of each leaf slot
    std::vector<uint32_t> leafOf_;   // leaf node of each triangle
    std::vector<SurfaceZone> zones_; // by triangle
    float zoneHalfThickness_ = 0.0f;

    int landmarkCount_ = 0;
    std::vector<float> landmarkDist_; // [triangle * landmarkCount_ + landmark]

    // Query buffers.
    mutable std::vector<float> g_;
    mutable std::vector<glm::vec3> entry_;
    mutable std::vector<int32_t> parent_;
    mutable std::vector<uint32_t> seen_;   // search id that last touched a triangle
    mutable std::vector<uint32_t> closed_; // search id that closed a triangle
    mutable uint32_t searchId_ = 0;
    mutable std::vector<std::pair<float, int32_t>> heap_;
    mutable std::vector<int32_t> corridor_;
    mutable std::vector<Portal> portals_;
    mutable std::vector<std::array<glm::dvec2, 3>> unfolded_;
    mutable std::vector<int32_t> corners_;
    mutable std::vector<Bend> bends_;
    mutable std::vector<int32_t> corridorBackup_;
    mutable std::vector<int32_t> fan_;
    mutable std::vector<int32_t> tail_;
    mutable std::vector<glm::vec3> trial_;
    mutable std::vector<float> goalLandmarks_;
    mutable size_t lastExpanded_ = 0;
};

} // namespace engine
