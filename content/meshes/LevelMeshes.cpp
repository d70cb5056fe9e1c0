#include "content/meshes/LevelMeshes.h"

#include "platform/geometry/MeshTools.h"
#include "platform/services/Log.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

// How the objects are made. Every object starts from a closed quad grid on a
// box (a cube, or a box stretched along Z for the long banana); each grid
// vertex gets a direction on the unit sphere and a "meridian" coordinate
// (0 at the +Z pole, 1 at the -Z pole) plus an "around" direction. A shape
// function then sends each grid vertex to its place on the object. As long
// as that map is one-to-one and keeps orientation, the result is closed,
// manifold and wound outward for free, because the grid is.
//
// Three kinds of shape function:
// - bodies of revolution (apple, banana, can, saucer, clock, pizza, earth):
//   a smooth profile curve, walked by arc length (with extra samples where
//   the profile bends), spun around the axis; then optional bumps (clock
//   hands, toppings, continents) and, for the banana, a bend along an arc;
// - a rounded pyramid: each direction from the centre meets the pyramid
//   widened by a ball (convex, so once);
// - the duck and the head: smooth unions of ellipsoids and capsules as a
//   distance field, met by a ray from a centre they are star-shaped around.

namespace {

using glm::dvec2;
using glm::dvec3;

constexpr double kPi = 3.14159265358979323846;

// ---------------------------------------------------------------------------
// The base grid.

struct BaseVertex {
    dvec3 dir;       // on the unit sphere
    double meridian; // 0 at the +Z pole .. 1 at the -Z pole
    dvec2 around;    // unit direction around the Z axis
};

struct BaseGrid {
    std::vector<BaseVertex> vertices;
    std::vector<std::array<uint32_t, 4>> quads; // counter-clockwise seen from outside
};

// A box of n x n x (n + m) cells; m = 0 gives a cube-sphere, m > 0 a capsule
// whose straight middle is m cells long (in units of the cap's cells).
BaseGrid makeBaseGrid(int n, int m) {
    const int nx = n, ny = n, nz = n + m;
    BaseGrid grid;
    std::vector<int32_t> index(size_t(nx + 1) * (ny + 1) * (nz + 1), -1);
    auto at = [&](int i, int j, int k) -> int32_t& {
        return index[(size_t(k) * (ny + 1) + j) * (nx + 1) + i];
    };

    const double half = n * 0.5;
    const double core = double(m) / n; // half length of the straight middle, cap radius 1
    auto vertexOf = [&](int i, int j, int k) -> uint32_t {
        int32_t& slot = at(i, j, k);
        if (slot >= 0)
            return uint32_t(slot);
        dvec3 b((i - half) / half, (j - half) / half, (k - nz * 0.5) / half);
        double cz = std::clamp(b.z, -core, core);
        dvec3 q(b.x, b.y, b.z - cz);
        // Equal-angle warp: cells of even angular size on the round parts.
        dvec3 w(std::tan(q.x * kPi / 4), std::tan(q.y * kPi / 4), std::tan(q.z * kPi / 4));
        BaseVertex v;
        v.dir = glm::normalize(w);
        double p = cz + std::asin(std::clamp(v.dir.z, -1.0, 1.0));
        v.meridian = std::clamp((core + kPi / 2 - p) / (2 * core + kPi), 0.0, 1.0);
        double r = std::hypot(v.dir.x, v.dir.y);
        v.around = r > 1e-12 ? dvec2(v.dir.x / r, v.dir.y / r) : dvec2(1, 0);
        slot = int32_t(grid.vertices.size());
        grid.vertices.push_back(v);
        return uint32_t(slot);
    };

    // One face: the plane axis = value, spanned by axes a and b.
    auto addFace = [&](int axis, int value, int outward) {
        int a = (axis + 1) % 3, b = (axis + 2) % 3;
        int dims[3] = {nx, ny, nz};
        for (int u = 0; u < dims[a]; ++u) {
            for (int v = 0; v < dims[b]; ++v) {
                int c[4][3];
                int uv[4][2] = {{u, v}, {u + 1, v}, {u + 1, v + 1}, {u, v + 1}};
                for (int corner = 0; corner < 4; ++corner) {
                    c[corner][axis] = value;
                    c[corner][a] = uv[corner][0];
                    c[corner][b] = uv[corner][1];
                }
                std::array<uint32_t, 4> quad;
                for (int corner = 0; corner < 4; ++corner)
                    quad[corner] = vertexOf(c[corner][0], c[corner][1], c[corner][2]);
                // (a, b, axis) is a right-handed cycle, so u->v turns
                // counter-clockwise around +axis.
                if (outward < 0)
                    std::swap(quad[1], quad[3]);
                grid.quads.push_back(quad);
            }
        }
    };
    addFace(0, 0, -1);
    addFace(0, nx, +1);
    addFace(1, 0, -1);
    addFace(1, ny, +1);
    addFace(2, 0, -1);
    addFace(2, nz, +1);
    return grid;
}

// Triangulates each quad along its shorter diagonal in the final shape.
engine::Mesh assemble(const BaseGrid& grid, const std::vector<dvec3>& points) {
    engine::Mesh mesh;
    mesh.vertices.reserve(points.size());
    for (const dvec3& p : points)
        mesh.vertices.emplace_back(float(p.x), float(p.y), float(p.z));
    mesh.indices.reserve(grid.quads.size() * 6);
    for (const auto& q : grid.quads) {
        double d02 = glm::length(points[q[0]] - points[q[2]]);
        double d13 = glm::length(points[q[1]] - points[q[3]]);
        if (d02 <= d13) {
            mesh.indices.insert(mesh.indices.end(), {q[0], q[1], q[2], q[0], q[2], q[3]});
        } else {
            mesh.indices.insert(mesh.indices.end(), {q[0], q[1], q[3], q[1], q[2], q[3]});
        }
    }
    return mesh;
}

void centreOnBounds(engine::Mesh& mesh) {
    engine::MeshBounds b = engine::computeBounds(mesh);
    glm::vec3 c = b.center();
    for (glm::vec3& v : mesh.vertices)
        v -= c;
}

// ---------------------------------------------------------------------------
// Profiles of revolution: a control polygon in (radius, height) from the top
// pole to the bottom pole, rounded by corner cutting. The first and last
// control segments must be horizontal so that the surface is smooth at the
// poles.

class Profile {
public:
    Profile(std::vector<dvec2> control, int rounds, double bendWeight) {
        std::vector<dvec2> pts = std::move(control);
        for (int r = 0; r < rounds; ++r) {
            std::vector<dvec2> next;
            next.reserve(pts.size() * 2);
            next.push_back(pts.front());
            for (size_t i = 0; i + 1 < pts.size(); ++i) {
                if (i > 0)
                    next.push_back(pts[i] * 0.75 + pts[i + 1] * 0.25);
                if (i + 2 < pts.size())
                    next.push_back(pts[i] * 0.25 + pts[i + 1] * 0.75);
            }
            next.push_back(pts.back());
            pts = std::move(next);
        }
        points_ = std::move(pts);
        // Walking parameter: arc length plus bendWeight per radian of turn,
        // so the tight bends (rims, lips) get more rings of the grid.
        const size_t n = points_.size();
        std::vector<double> turn(n, 0.0);
        for (size_t i = 1; i + 1 < n; ++i) {
            dvec2 a = points_[i] - points_[i - 1], b = points_[i + 1] - points_[i];
            double la = glm::length(a), lb = glm::length(b);
            if (la > 1e-12 && lb > 1e-12)
                turn[i] = std::acos(std::clamp(glm::dot(a, b) / (la * lb), -1.0, 1.0));
        }
        walk_.assign(n, 0.0);
        for (size_t i = 1; i < n; ++i) {
            double len = glm::length(points_[i] - points_[i - 1]);
            walk_[i] = walk_[i - 1] + len + bendWeight * 0.5 * (turn[i - 1] + turn[i]);
        }
    }

    // Point at meridian coordinate u (0 top pole, 1 bottom pole).
    dvec2 at(double u) const {
        double w = std::clamp(u, 0.0, 1.0) * walk_.back();
        size_t hi = size_t(std::lower_bound(walk_.begin(), walk_.end(), w) - walk_.begin());
        hi = std::clamp<size_t>(hi, 1, points_.size() - 1);
        size_t lo = hi - 1;
        double span = walk_[hi] - walk_[lo];
        double f = span > 1e-15 ? (w - walk_[lo]) / span : 0.0;
        return points_[lo] * (1 - f) + points_[hi] * f;
    }

private:
    std::vector<dvec2> points_;
    std::vector<double> walk_;
};

// A smooth bump: 1 at x = 0 falling to 0 at |x| = 1 with zero slope.
double bump(double x) {
    double a = std::abs(x);
    if (a >= 1)
        return 0;
    double t = 1 - a * a;
    return t * t * t;
}

double smoothstep(double e0, double e1, double x) {
    double t = std::clamp((x - e0) / (e1 - e0), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

double distToSegment2(dvec2 p, dvec2 a, dvec2 b) {
    dvec2 ab = b - a;
    double t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0, 1.0);
    return glm::length(p - (a + ab * t));
}

// Height added to the top face at (x, y), in the revolution frame.
using TopRelief = std::function<double(double x, double y)>;

struct RevolutionShape {
    std::vector<dvec2> control;
    int gridCells = 42;
    int capsuleCells = 0;               // > 0 for long bodies (banana)
    double bendWeight = 1.5;            // extra walking length per radian of profile bend
    TopRelief relief;                   // bumps on the z > 0 face, or empty
    bool yUp = true;                    // turn the revolution axis (Z) onto world Y
    std::function<dvec3(dvec3)> deform; // applied last in the revolution frame
};

engine::Mesh buildRevolution(const RevolutionShape& shape) {
    Profile profile(shape.control, 7, shape.bendWeight);
    BaseGrid grid = makeBaseGrid(shape.gridCells, shape.capsuleCells);
    std::vector<dvec3> points;
    points.reserve(grid.vertices.size());
    for (const BaseVertex& v : grid.vertices) {
        dvec2 rz = profile.at(v.meridian);
        dvec3 p(rz.x * v.around.x, rz.x * v.around.y, rz.y);
        if (shape.relief && p.z > 0)
            p.z += shape.relief(p.x, p.y);
        if (shape.deform)
            p = shape.deform(p);
        if (shape.yUp)
            p = dvec3(p.x, p.z, -p.y); // a proper rotation about X
        points.push_back(p);
    }
    return assemble(grid, points);
}

// ---------------------------------------------------------------------------
// Distance fields.

double sdEllipsoid(dvec3 p, dvec3 r) {
    double k0 = glm::length(p / r);
    double k1 = glm::length(p / (r * r));
    return k1 > 1e-12 ? k0 * (k0 - 1) / k1 : -std::min(r.x, std::min(r.y, r.z));
}

double sdCapsule(dvec3 p, dvec3 a, dvec3 b, double r) {
    dvec3 pa = p - a, ba = b - a;
    double h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0, 1.0);
    return glm::length(pa - ba * h) - r;
}

double smin(double a, double b, double k) {
    double h = std::max(k - std::abs(a - b), 0.0) / k;
    return std::min(a, b) - h * h * k * 0.25;
}

// Rotation of p about the X axis by angle (radians), about the origin c.
dvec3 aboutX(dvec3 p, dvec3 c, double angle) {
    dvec3 d = p - c;
    double cs = std::cos(angle), sn = std::sin(angle);
    return dvec3(d.x, cs * d.y - sn * d.z, sn * d.y + cs * d.z);
}

// Mirror in x: the objects are left-right symmetric.
dvec3 mirrorX(dvec3 p) {
    return dvec3(std::abs(p.x), p.y, p.z);
}

using Field = std::function<double(dvec3)>;

// Meets the surface of field along each grid direction from centre, coming
// in from outside (the outermost crossing).
engine::Mesh buildStarShaped(const Field& field, dvec3 centre, double reach, int gridCells) {
    BaseGrid grid = makeBaseGrid(gridCells, 0);
    std::vector<dvec3> points;
    points.reserve(grid.vertices.size());
    for (const BaseVertex& v : grid.vertices) {
        // Walk in by a fraction of the field value (a distance, or close to
        // one), which cannot step over a part of the surface.
        double outside = reach, inside = 0.0;
        double fOut = field(centre + v.dir * reach), fIn = -1.0;
        for (double t = reach; t > 0;) {
            double f = field(centre + v.dir * t);
            if (f < 0) {
                inside = t;
                fIn = f;
                break;
            }
            outside = t;
            fOut = f;
            t -= std::max(0.8 * f, 0.02);
        }
        // Regula falsi (Illinois) between the last outside and first inside
        // points.
        int side = 0;
        double best = 0.5 * (inside + outside), bestF = 1e300;
        for (int it = 0; it < 40 && outside - inside > 1e-7; ++it) {
            double t = (inside * fOut - outside * fIn) / (fOut - fIn);
            if (!(t > inside && t < outside))
                t = 0.5 * (inside + outside);
            double f = field(centre + v.dir * t);
            if (std::abs(f) < bestF) {
                best = t;
                bestF = std::abs(f);
            }
            if (f < 0) {
                inside = t;
                fIn = f;
                if (side == -1)
                    fOut *= 0.5;
                side = -1;
            } else {
                outside = t;
                fOut = f;
                if (side == 1)
                    fIn *= 0.5;
                side = 1;
            }
            if (std::abs(f) < 1e-9)
                break;
        }
        points.push_back(centre + v.dir * best);
    }
    return assemble(grid, points);
}

// ---------------------------------------------------------------------------
// The objects.

engine::Mesh apple() {
    RevolutionShape s;
    s.control = {{0, 10.4},   {0.7, 10.4},  {0.75, 8.9}, {1.2, 7.2},  {3.2, 8.0},  {6.6, 9.5}, {10.2, 7.4},
                 {11.4, 1.5}, {10.0, -5.4}, {6.2, -9.3}, {2.6, -8.3}, {1.2, -8.9}, {0, -8.9}};
    return buildRevolution(s);
}

engine::Mesh banana() {
    RevolutionShape s;
    s.control = {{0, 13.6},  {0.55, 13.6}, {0.6, 12.0}, {0.85, 10.9}, {2.0, 9.0},   {3.0, 5.5},
                 {3.3, 0.0}, {3.1, -5.5},  {2.4, -9.5}, {1.3, -12.0}, {0.7, -12.9}, {0, -13.0}};
    s.gridCells = 20;
    s.capsuleCells = 96;
    s.bendWeight = 1.0;
    s.yUp = false;
    const double bendRadius = 15.0;
    s.deform = [bendRadius](dvec3 p) {
        // Five soft ridges along the fruit, fading out on the thin ends.
        double r = std::hypot(p.x, p.y);
        if (r > 1e-9) {
            double c = std::cos(5.0 * std::atan2(p.y, p.x));
            double k = 1.0 + 0.045 * c * smoothstep(0.8, 2.0, r);
            p.x *= k;
            p.y *= k;
        }
        // Bend the straight body (along Z) around an arc in the Y-Z plane,
        // the inside of the curve towards +Y.
        double phi = p.z / bendRadius;
        double d = bendRadius - p.y;
        return dvec3(p.x, bendRadius - d * std::cos(phi), d * std::sin(phi));
    };
    return buildRevolution(s);
}

engine::Mesh cola() {
    RevolutionShape s;
    s.control = {{0, 9.3},   {3.6, 9.3},  {4.2, 9.45},  {4.5, 10.25}, {5.15, 10.25}, {5.3, 9.5},  {5.7, 8.2},
                 {5.8, 7.0}, {5.8, -8.0}, {5.65, -9.1}, {4.8, -10.0}, {4.1, -10.0},  {3.0, -9.5}, {0, -9.2}};
    return buildRevolution(s);
}

engine::Mesh ufo() {
    RevolutionShape s;
    s.control = {{0, 5.8},    {1.8, 5.8},   {3.8, 5.0},   {4.8, 3.4},  {5.2, 2.2},  {8.0, 1.7},  {12.0, 0.9},
                 {13.6, 0.2}, {13.6, -0.3}, {12.0, -0.9}, {7.5, -1.4}, {5.0, -1.6}, {4.2, -2.6}, {0, -2.6}};
    s.gridCells = 48;
    s.bendWeight = 1.0;
    // A ring of lamps under the rim.
    s.deform = [](dvec3 p) {
        if (p.z < 0) {
            double r = std::hypot(p.x, p.y);
            if (r > 7.5 && r < 12.0) {
                double a = std::atan2(p.y, p.x);
                double sector = 2 * kPi / 12;
                double local = a - sector * std::round(a / sector);
                dvec2 q(r * std::cos(local) - 9.7, r * std::sin(local));
                p.z -= 0.35 * bump(glm::length(q) / 1.6);
            }
        }
        return p;
    };
    return buildRevolution(s);
}

engine::Mesh clock() {
    RevolutionShape s;
    s.control = {{0, 1.6},    {7.8, 1.6},   {8.6, 2.4},   {9.6, 2.6},  {10.8, 2.2},
                 {11.2, 1.0}, {11.2, -1.0}, {10.6, -2.2}, {9.0, -2.5}, {0, -2.5}};
    s.gridCells = 48;
    s.yUp = false; // the face looks along +Z, twelve o'clock is +Y
    s.relief = [](double x, double y) {
        dvec2 p(x, y);
        double h = 0.0;
        for (int i = 0; i < 12; ++i) {
            double a = i * kPi / 6;
            dvec2 c(6.5 * std::sin(a), 6.5 * std::cos(a));
            double size = i % 3 == 0 ? 1.4 : 1.2;
            h = std::max(h, (i % 3 == 0 ? 0.3 : 0.25) * bump(glm::length(p - c) / size));
        }
        // Hands at ten past ten (angles clockwise from twelve).
        auto hand = [&](double degrees, double length, double width, double height) {
            double a = degrees * kPi / 180;
            dvec2 tip(length * std::sin(a), length * std::cos(a));
            return height * bump(distToSegment2(p, dvec2(0, 0), tip) / width);
        };
        h = std::max(h, hand(305, 4.0, 1.2, 0.28));
        h = std::max(h, hand(60, 5.6, 1.1, 0.25));
        h = std::max(h, 0.32 * bump(glm::length(p) / 1.5));
        return h;
    };
    return buildRevolution(s);
}

engine::Mesh pizza() {
    RevolutionShape s;
    s.control = {{0, 0.55},   {9.8, 0.55},  {10.6, 1.1},   {11.6, 1.35}, {12.5, 0.95},
                 {12.9, 0.0}, {12.4, -0.7}, {11.5, -0.85}, {0, -0.85}};
    s.gridCells = 48;
    s.bendWeight = 1.0;
    s.relief = [](double x, double y) {
        dvec2 p(x, y);
        static const dvec2 pepperoni[] = {{0.0, 0.0},  {4.6, 1.8},  {-3.2, 4.1}, {-4.4, -2.6}, {1.6, -5.2},
                                          {6.9, -3.4}, {-1.3, 7.6}, {-7.6, 1.9}, {5.2, 6.0},   {-5.8, -6.4}};
        double h = 0.0;
        for (const dvec2& c : pepperoni) {
            double x01 = glm::length(p - c) / 1.7;
            h = std::max(h, 0.2 * (1.0 - smoothstep(0.3, 1.0, x01)));
        }
        // Eight slices: shallow cuts from the middle to the crust.
        double r = glm::length(p);
        if (r < 9.9) {
            double cut = 0.0;
            for (int i = 0; i < 4; ++i) {
                double a = i * kPi / 4 + kPi / 8;
                dvec2 d(std::cos(a), std::sin(a));
                double dist = std::abs(d.x * p.y - d.y * p.x);
                cut = std::max(cut, bump(dist / 0.9));
            }
            h -= 0.08 * cut * (1.0 - smoothstep(8.8, 9.9, r));
        }
        return h;
    };
    return buildRevolution(s);
}

engine::Mesh earth() {
    RevolutionShape s;
    s.control = {{0, 0.6},    {10.6, 0.6},  {11.6, 1.1},  {12.4, 1.2},
                 {13.0, 0.5}, {13.0, -0.5}, {12.3, -0.9}, {0, -0.9}};
    s.gridCells = 48;
    s.bendWeight = 1.0;
    // Continents around the north pole in the middle, raised a little.
    s.relief = [](double x, double y) {
        struct Blob {
            double x, y, r;
        };
        static const Blob land[] = {
            {-1.0, 4.5, 2.6},  {-2.6, 6.6, 2.2},  {-4.6, 7.8, 1.8},  {-3.8, 1.8, 2.0}, {2.8, 3.4, 2.4},
            {4.4, 1.2, 2.6},   {6.6, 2.2, 2.2},   {5.8, -1.6, 2.4},  {7.6, -4.8, 2.0}, {3.0, -4.2, 1.8},
            {-5.6, -3.0, 2.2}, {-7.4, -5.4, 1.8}, {-3.4, -6.2, 1.7}, {0.8, 8.4, 1.6},  {8.6, 4.6, 1.6},
        };
        double sum = 0.0;
        for (const Blob& b : land)
            sum += bump(std::hypot(x - b.x, y - b.y) / b.r);
        double r = std::hypot(x, y);
        return 0.2 * (1.0 - std::exp(-1.5 * sum)) * (1.0 - smoothstep(9.5, 10.8, r));
    };
    return buildRevolution(s);
}

// Distance from p to the solid square pyramid (base half width b at y = 0,
// apex at height h); negative inside.
double pyramidDistance(dvec3 p, double b, double h) {
    const dvec3 apex(0, h, 0);
    const dvec3 base[4] = {{-b, 0, -b}, {b, 0, -b}, {b, 0, b}, {-b, 0, b}};
    // Inside test by the five planes.
    double slope = std::hypot(h, b);
    double planes = -p.y;
    planes = std::max(planes, (h * std::abs(p.x) + b * p.y - b * h) / slope);
    planes = std::max(planes, (h * std::abs(p.z) + b * p.y - b * h) / slope);
    if (planes <= 0)
        return planes;
    auto triDist = [](dvec3 q, dvec3 a, dvec3 bb, dvec3 c) {
        // Closest point on triangle abc (Ericson's regions).
        dvec3 ab = bb - a, ac = c - a, ap = q - a;
        double d1 = glm::dot(ab, ap), d2 = glm::dot(ac, ap);
        if (d1 <= 0 && d2 <= 0)
            return glm::length(q - a);
        dvec3 bp = q - bb;
        double d3 = glm::dot(ab, bp), d4 = glm::dot(ac, bp);
        if (d3 >= 0 && d4 <= d3)
            return glm::length(q - bb);
        double vc = d1 * d4 - d3 * d2;
        if (vc <= 0 && d1 >= 0 && d3 <= 0)
            return glm::length(q - (a + ab * (d1 / (d1 - d3))));
        dvec3 cp = q - c;
        double d5 = glm::dot(ab, cp), d6 = glm::dot(ac, cp);
        if (d6 >= 0 && d5 <= d6)
            return glm::length(q - c);
        double vb = d5 * d2 - d1 * d6;
        if (vb <= 0 && d2 >= 0 && d6 <= 0)
            return glm::length(q - (a + ac * (d2 / (d2 - d6))));
        double va = d3 * d6 - d5 * d4;
        if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0)
            return glm::length(q - (bb + (c - bb) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)))));
        double denom = 1.0 / (va + vb + vc);
        return glm::length(q - (a + ab * (vb * denom) + ac * (vc * denom)));
    };
    double d = std::min(triDist(p, base[0], base[1], base[2]), triDist(p, base[0], base[2], base[3]));
    for (int i = 0; i < 4; ++i)
        d = std::min(d, triDist(p, apex, base[i], base[(i + 1) % 4]));
    return d;
}

engine::Mesh egypt() {
    const double b = 10.0, h = 13.0, round = 1.8;
    Field field = [=](dvec3 p) { return pyramidDistance(p, b, h) - round; };
    return buildStarShaped(field, dvec3(0, h * 0.25, 0), 30.0, 42);
}

engine::Mesh duck() {
    Field field = [](dvec3 p) {
        dvec3 q = mirrorX(p);
        double body = sdEllipsoid(p, dvec3(6.0, 4.8, 8.0));
        double tail = sdEllipsoid(aboutX(p, dvec3(0, 2.0, -7.0), 0.55), dvec3(2.8, 1.5, 3.2));
        double neck = sdCapsule(p, dvec3(0, 2.5, 3.8), dvec3(0, 6.4, 4.8), 2.6);
        double head = sdEllipsoid(p - dvec3(0, 7.3, 5.0), dvec3(3.5, 3.6, 3.8));
        double beak = sdEllipsoid(aboutX(p, dvec3(0, 6.5, 8.5), 0.25), dvec3(2.0, 1.1, 2.0));
        double wing = sdEllipsoid(aboutX(q - dvec3(5.0, 1.3, -1.2), dvec3(0), 0.15), dvec3(1.6, 2.6, 5.4));
        double d = smin(body, tail, 2.5);
        d = smin(d, wing, 2.0);
        d = smin(d, neck, 2.0);
        d = smin(d, head, 1.5);
        d = smin(d, beak, 1.4);
        return d;
    };
    return buildStarShaped(field, dvec3(0, 3.0, 2.0), 25.0, 42);
}

engine::Mesh head() {
    Field field = [](dvec3 p) {
        dvec3 q = mirrorX(p);
        double cranium = sdEllipsoid(p - dvec3(0, 1.6, -0.6), dvec3(6.8, 7.6, 7.8));
        double jaw = sdEllipsoid(p - dvec3(0, -2.6, 1.3), dvec3(5.6, 6.0, 6.4));
        double chin = sdEllipsoid(p - dvec3(0, -7.0, 3.6), dvec3(2.8, 2.0, 2.4));
        double nose = sdEllipsoid(aboutX(p, dvec3(0, 0.2, 7.4), -0.35), dvec3(1.2, 2.3, 1.4));
        double noseTip = sdEllipsoid(p - dvec3(0, -1.3, 8.0), dvec3(1.3, 1.0, 1.1));
        double ear = sdEllipsoid(q - dvec3(6.6, 0.6, -0.6), dvec3(1.1, 2.6, 1.7));
        double brow = sdEllipsoid(p - dvec3(0, 3.5, 5.6), dvec3(4.6, 1.0, 1.6));
        double lips = sdEllipsoid(p - dvec3(0, -4.4, 6.7), dvec3(2.3, 0.7, 0.9));
        double neck = sdCapsule(p, dvec3(0, -6.0, -1.2), dvec3(0, -10.5, -1.2), 3.8);
        double eye = glm::length(q - dvec3(2.4, 1.7, 6.4)) - 1.15;
        double d = smin(cranium, jaw, 3.0);
        d = smin(d, chin, 2.0);
        d = smin(d, brow, 2.5);
        d = smin(d, eye, 0.8);
        d = smin(d, nose, 1.2);
        d = smin(d, noseTip, 0.8);
        d = smin(d, lips, 0.8);
        d = smin(d, ear, 1.2);
        d = smin(d, neck, 2.5);
        return d;
    };
    return buildStarShaped(field, dvec3(0, -1.0, 0.0), 25.0, 42);
}

// A floating island: a grassy top with soft hills over a rock that narrows
// to a point below.
engine::Mesh island() {
    RevolutionShape s;
    s.control = {{0, 3.6},    {4.0, 3.8},  {8.0, 3.3},  {10.6, 2.6},  {11.8, 1.4},  {11.4, 0.1},
                 {9.2, -2.0}, {6.6, -5.0}, {4.2, -8.4}, {2.2, -11.0}, {0.9, -12.0}, {0, -12.0}};
    s.relief = [](double x, double y) {
        struct Hill {
            double x, y, r, h;
        };
        static const Hill hills[] = {{-3.5, 2.0, 3.2, 1.4},
                                     {4.0, -2.5, 3.6, 1.1},
                                     {1.5, 5.5, 2.6, 0.8},
                                     {-5.5, -4.5, 2.4, 0.7},
                                     {6.5, 3.5, 2.2, 0.6}};
        double h = 0.0;
        for (const Hill& hill : hills)
            h = std::max(h, hill.h * bump(std::hypot(x - hill.x, y - hill.y) / hill.r));
        return h * (1.0 - smoothstep(9.0, 10.5, std::hypot(x, y)));
    };
    return buildRevolution(s);
}

// A tree stump: growth rings on its cut top and roots spreading at its foot.
engine::Mesh stump() {
    RevolutionShape s;
    s.control = {{0, 5.0},    {7.0, 5.0},  {7.8, 4.6},   {8.1, 3.4},   {8.0, -1.5},
                 {8.4, -3.6}, {9.8, -5.0}, {11.0, -5.6}, {11.0, -6.4}, {0, -6.4}};
    s.gridCells = 48;
    s.relief = [](double x, double y) {
        const double r = std::hypot(x, y);
        return 0.09 * std::sin(r * 2.4) * (1.0 - smoothstep(6.0, 7.0, r));
    };
    s.deform = [](dvec3 p) {
        // Six roots: the foot swells out along six directions.
        const double r = std::hypot(p.x, p.y);
        if (r > 1e-9 && p.z < -1.0) {
            const double c = std::max(0.0, std::cos(6.0 * std::atan2(p.y, p.x)));
            const double k = 1.0 + 0.22 * c * c * c * smoothstep(-1.0, -5.0, p.z);
            p.x *= k;
            p.y *= k;
        }
        return p;
    };
    return buildRevolution(s);
}

struct Entry {
    LevelMeshInfo info;
    engine::Mesh (*build)();
};

const std::vector<Entry>& entries() {
    static const std::vector<Entry> list = {
        {{"Apple_abstract", {0.86f, 0.12f, 0.14f}, false}, apple},
        {{"Banana_abstract", {0.98f, 0.86f, 0.30f}, false}, banana},
        {{"Cola_abstract", {0.78f, 0.06f, 0.09f}, false}, cola},
        {{"Duck_abstract", {1.00f, 0.80f, 0.10f}, false}, duck},
        {{"Egypt_abstract", {0.87f, 0.72f, 0.47f}, false}, egypt},
        {{"Head_abstract", {0.95f, 0.76f, 0.62f}, false}, head},
        {{"UFO_abstract", {0.62f, 0.68f, 0.76f}, false}, ufo},
        {{"Clock_abstract", {0.96f, 0.94f, 0.86f}, false}, clock},
        {{"PizzaFlat_abstract", {0.96f, 0.74f, 0.33f}, true}, pizza},
        {{"EarthFlat_abstract", {0.20f, 0.48f, 0.86f}, true}, earth},
        // The extra objects, after the built-in order.
        {{"Island_abstract", {0.36f, 0.72f, 0.32f}, false}, island},
        {{"Stump_abstract", {0.58f, 0.40f, 0.24f}, false}, stump},
    };
    return list;
}

constexpr size_t kBuiltInOrderCount = 10;

const Entry* findEntry(const std::string& name) {
    for (const Entry& e : entries())
        if (name == e.info.name)
            return &e;
    return nullptr;
}

} // namespace

const std::vector<std::string>& levelMeshNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> v;
        for (size_t i = 0; i < kBuiltInOrderCount; ++i)
            v.emplace_back(entries()[i].info.name);
        return v;
    }();
    return names;
}

const std::vector<std::string>& extraLevelMeshNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> v;
        for (size_t i = kBuiltInOrderCount; i < entries().size(); ++i)
            v.emplace_back(entries()[i].info.name);
        return v;
    }();
    return names;
}

const std::vector<std::string>& allLevelMeshNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> v;
        for (const Entry& e : entries())
            v.emplace_back(e.info.name);
        return v;
    }();
    return names;
}

const LevelMeshInfo* findLevelMeshInfo(const std::string& name) {
    const Entry* e = findEntry(name);
    return e ? &e->info : nullptr;
}

engine::Mesh buildLevelMesh(const std::string& name) {
    const Entry* e = findEntry(name);
    if (!e) {
        engine::Log::warning("LevelMeshes: no level object named \"" + name + "\"");
        return {};
    }
    engine::Mesh mesh = e->build();
    centreOnBounds(mesh);
    engine::computeVertexNormals(mesh);
    return mesh;
}

glm::vec3 levelMeshColor(const std::string& name) {
    const Entry* e = findEntry(name);
    return e ? e->info.color : glm::vec3(1.0f);
}

glm::vec4 levelMeshColorRGBA(const std::string& name) {
    return glm::vec4(levelMeshColor(name), 1.0f);
}

bool isFlatLevelMesh(const std::string& name) {
    const Entry* e = findEntry(name);
    return e && e->info.flat;
}
