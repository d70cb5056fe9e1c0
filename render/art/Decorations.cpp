#include "render/art/Decorations.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <functional>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>
#include <glm/vec2.hpp>

#include "render/art/DecorationKit.h"

// Each object is dressed in the frame its shape was drawn in (before the
// level centred it on its bounding box): `orig` turns a point of the level
// mesh back into that frame by a shift found from a part of the object whose
// place is known exactly (the flat bottom of the apple, the back of the
// head's cranium ...). Pieces are built at points found on the surface by
// rays, so a shift off by a little only moves them along the surface.

namespace render::art {

namespace {

constexpr float kPi = 3.14159265358979f;

float smoothstep(float e0, float e1, float x) {
    float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// 1 at 0 falling to 0 at |x| = 1 with zero slope.
float bump(float x) {
    float a = std::abs(x);
    if (a >= 1.0f)
        return 0.0f;
    float t = 1.0f - a * a;
    return t * t * t;
}

float hash3(glm::vec3 p) {
    p = glm::fract(p * 0.1031f);
    p += glm::dot(p, glm::vec3(p.z, p.y, p.x) + 31.32f);
    return glm::fract((p.x + p.y) * p.z);
}

// Smooth value noise, 0..1.
float noise(glm::vec3 p) {
    glm::vec3 i = glm::floor(p), f = glm::fract(p);
    f = f * f * (3.0f - 2.0f * f);
    auto h = [&](float x, float y, float z) { return hash3(i + glm::vec3(x, y, z)); };
    float a = glm::mix(glm::mix(h(0, 0, 0), h(1, 0, 0), f.x), glm::mix(h(0, 1, 0), h(1, 1, 0), f.x), f.y);
    float b = glm::mix(glm::mix(h(0, 0, 1), h(1, 0, 1), f.x), glm::mix(h(0, 1, 1), h(1, 1, 1), f.x), f.y);
    return glm::mix(a, b, f.z);
}

// Rotation of p about the X axis through c by angle (radians), as the level
// shapes place their tilted parts.
glm::vec3 aboutX(glm::vec3 p, glm::vec3 c, float angle) {
    glm::vec3 d = p - c;
    float cs = std::cos(angle), sn = std::sin(angle);
    return {d.x, cs * d.y - sn * d.z, sn * d.y + cs * d.z};
}

// Colour layered over the material's: each layer covers what is under it by
// its weight.
struct Paint {
    glm::vec3 add{0.0f};
    float keep = 1.0f;
    void layer(const glm::vec3& color, float weight) {
        float w = std::clamp(weight, 0.0f, 1.0f);
        add = add * (1.0f - w) + color * w;
        keep *= 1.0f - w;
    }
    glm::vec4 result() const { return {add, keep}; }
};

using PaintRule = std::function<void(Paint&, const glm::vec3& orig, const glm::vec3& normal)>;

struct Dresser {
    const engine::Mesh& mesh;
    SurfaceProbe probe;
    glm::vec3 shift{0.0f}; // orig = local + shift
    LevelDecorations out;
    // Pieces being built: a deque keeps each one where it is as more come.
    std::deque<DecorationPiece> pieces;

    explicit Dresser(const engine::Mesh& m) : mesh(m), probe(m) {}

    glm::vec3 local(const glm::vec3& orig) const { return orig - shift; }
    const engine::MeshBounds& bounds() const { return probe.bounds(); }

    // The mesh of pieces of this look, made on first use.
    engine::Mesh& piece(const glm::vec3& color, float gloss = 0.3f, float emissive = 0.0f) {
        for (DecorationPiece& p : pieces)
            if (p.color == color && p.gloss == gloss && p.emissive == emissive)
                return p.mesh;
        pieces.push_back(DecorationPiece{{}, color, gloss, emissive});
        return pieces.back().mesh;
    }

    // The surface point met by the ray from `from` along `direction`, both in
    // the object's frame; the hit is in the mesh's.
    SurfaceHit castFrom(const glm::vec3& from, const glm::vec3& direction) const {
        return probe.cast(local(from), direction, 400.0f);
    }
    // Points of the object's frame moved onto the surface along `direction`;
    // the ones that miss are dropped.
    std::vector<glm::vec3> onSurface(const std::vector<glm::vec3>& from, const glm::vec3& direction) const {
        std::vector<glm::vec3> out;
        for (const glm::vec3& p : from) {
            SurfaceHit h = castFrom(p, direction);
            if (h.found)
                out.push_back(h.point);
        }
        return out;
    }

    void paint(const PaintRule& rule) {
        out.paint.resize(mesh.vertices.size());
        for (size_t i = 0; i < mesh.vertices.size(); ++i) {
            Paint p;
            glm::vec3 n = i < mesh.normals.size() ? mesh.normals[i] : glm::vec3(0, 1, 0);
            rule(p, mesh.vertices[i] + shift, n);
            out.paint[i] = p.result();
        }
    }
};

// A strip lying on a face seen along `down` (the face's inward direction),
// through points of the object's frame. Long segments get points every
// quarter unit, so that the strip follows the face's bumps.
void faceStrip(Dresser& d, engine::Mesh& m, const std::vector<glm::vec3>& from, const glm::vec3& down,
               const std::vector<float>& width, float lift, bool closed = false) {
    std::vector<glm::vec3> dense;
    std::vector<float> widths;
    auto widthAt = [&](size_t i) { return width.empty() ? 0.1f : width[std::min(i, width.size() - 1)]; };
    for (size_t i = 0; i < from.size(); ++i) {
        dense.push_back(from[i]);
        widths.push_back(widthAt(i));
        if (i + 1 < from.size() || closed) {
            const size_t j = (i + 1) % from.size();
            const int extra = static_cast<int>(glm::length(from[j] - from[i]) / 0.25f);
            for (int k = 1; k <= extra; ++k) {
                float t = static_cast<float>(k) / static_cast<float>(extra + 1);
                dense.push_back(glm::mix(from[i], from[j], t));
                widths.push_back(glm::mix(widthAt(i), widthAt(j), t));
            }
        }
    }
    std::vector<glm::vec3> path = d.onSurface(dense, down);
    if (path.size() == dense.size())
        addSurfaceStrip(m, d.probe, path, widths, lift, closed);
}

// ---------------------------------------------------------------------------
// The apple: red with darker streaks and a sunny side, a brown stem in a
// yellow-green hollow, and a leaf.

void dressApple(Dresser& d) {
    d.shift = {0.0f, -8.9f - d.bounds().min.y, 0.0f};
    d.paint([](Paint& p, const glm::vec3& o, const glm::vec3&) {
        float r = std::hypot(o.x, o.z);
        float around = std::atan2(o.z, o.x);
        float streak = 0.5f + 0.5f * std::sin(around * 19.0f + 1.3f * std::sin(o.y * 0.45f));
        p.layer({0.6f, 0.04f, 0.07f}, 0.38f * smoothstep(0.55f, 1.0f, streak) *
                                          smoothstep(-7.5f, -1.0f, o.y) *
                                          (1.0f - smoothstep(6.0f, 8.0f, o.y)));
        if (r > 1e-4f) {
            float sunny = (o.x * -0.6f + o.z * 0.8f) / r;
            p.layer({0.97f, 0.42f, 0.2f}, 0.45f * smoothstep(0.1f, 0.9f, sunny) *
                                              (1.0f - smoothstep(3.0f, 8.0f, std::abs(o.y - 1.0f))));
        }
        p.layer({0.78f, 0.62f, 0.18f},
                0.6f * (1.0f - smoothstep(1.6f, 3.8f, r)) * smoothstep(6.2f, 7.4f, o.y));
        p.layer({0.45f, 0.28f, 0.12f}, smoothstep(7.2f, 7.8f, o.y) * (1.0f - smoothstep(0.85f, 1.05f, r)));
        p.layer({0.3f, 0.18f, 0.08f}, smoothstep(10.1f, 10.35f, o.y));
        p.layer({0.35f, 0.22f, 0.1f}, (1.0f - smoothstep(0.6f, 1.8f, r)) * smoothstep(-7.4f, -8.3f, o.y));
    });
    engine::Mesh& leaf = d.piece({0.3f, 0.62f, 0.18f}, 0.4f);
    addLeaf(leaf, d.local({0.5f, 9.8f, 0.0f}), {1.0f, 0.3f, 0.0f}, {-0.2f, 0.7f, 1.0f}, 6.0f, 3.3f);
}

// ---------------------------------------------------------------------------
// The banana: yellow with soft ridge lines and brown speckles, green toward
// a stalk that ends in a cut, and a dark tip at the other end.

constexpr float kBananaBend = 15.0f;    // radius of its curve
constexpr float kBananaTop = 13.6f;     // the stalk end along the straight body
constexpr float kBananaBottom = -13.0f; // the tip

glm::vec3 bananaBent(float along) {
    float phi = along / kBananaBend;
    return {0.0f, kBananaBend - kBananaBend * std::cos(phi), kBananaBend * std::sin(phi)};
}

glm::vec3 bananaTangent(float along) {
    float phi = along / kBananaBend;
    return {0.0f, std::sin(phi), std::cos(phi)};
}

void dressBanana(Dresser& d) {
    // The stalk's cut end is a flat disc round the body's axis: its vertices
    // all lie equally far along the stalk's direction, and their middle is
    // the axis' end.
    const glm::vec3 t = bananaTangent(kBananaTop);
    float best = -1e30f;
    for (const glm::vec3& v : d.mesh.vertices)
        best = std::max(best, glm::dot(v, t));
    glm::vec3 sum(0.0f);
    int count = 0;
    for (const glm::vec3& v : d.mesh.vertices)
        if (glm::dot(v, t) > best - 1e-3f) {
            sum += v;
            ++count;
        }
    const glm::vec3 end = count > 0 ? sum / static_cast<float>(count) : glm::vec3(0.0f);
    d.shift = bananaBent(kBananaTop) - end;
    d.paint([](Paint& p, const glm::vec3& o, const glm::vec3&) {
        // Back to the straight body: along its axis and around it.
        float dist = std::hypot(kBananaBend - o.y, o.z);
        float along = std::atan2(o.z, kBananaBend - o.y) * kBananaBend;
        float y = kBananaBend - dist;
        float around = std::atan2(y, o.x);
        float ends = 1.0f - smoothstep(9.0f, 12.0f, std::abs(along));
        p.layer({0.8f, 0.68f, 0.2f}, 0.35f * smoothstep(0.86f, 0.98f, std::cos(5.0f * around)) * ends);
        p.layer({0.55f, 0.38f, 0.14f}, 0.4f * smoothstep(0.74f, 0.84f, noise(o * 1.1f)) * ends);
        p.layer({0.62f, 0.74f, 0.22f}, 0.75f * smoothstep(7.0f, 11.5f, along));
        p.layer({0.45f, 0.46f, 0.16f}, smoothstep(11.4f, 12.3f, along));
        p.layer({0.3f, 0.24f, 0.1f}, smoothstep(13.2f, 13.5f, along));
        p.layer({0.28f, 0.19f, 0.08f}, smoothstep(-10.8f, -12.2f, along));
    });
    engine::Mesh& stalk = d.piece({0.47f, 0.45f, 0.17f}, 0.2f);
    addTube(stalk, {end - t * 0.4f, end + t * 0.7f, end + t * 1.3f}, {0.52f, 0.48f, 0.44f}, 10);
    engine::Mesh& dark = d.piece({0.27f, 0.19f, 0.09f}, 0.2f);
    addTube(dark, {end + t * 1.25f, end + t * 1.42f}, {0.46f}, 10);
    addBall(dark, d.local(bananaBent(kBananaBottom)) - bananaTangent(kBananaBottom) * 0.15f, 0.5f);
}

// ---------------------------------------------------------------------------
// The can: silver lid and foot, a red label band with a white wave between
// two gold lines, and a ring pull on the lid.

void dressCan(Dresser& d) {
    d.shift = {0.0f, -10.0f - d.bounds().min.y, 0.0f};
    constexpr float kLabelTop = 5.9f, kLabelBottom = -6.6f;
    d.paint([&](Paint& p, const glm::vec3& o, const glm::vec3&) {
        float around = std::atan2(o.z, o.x);
        float label = smoothstep(kLabelBottom - 0.3f, kLabelBottom, o.y) *
                      (1.0f - smoothstep(kLabelTop, kLabelTop + 0.3f, o.y));
        p.layer({0.8f, 0.82f, 0.86f}, 1.0f - label);
        float wave = 0.3f + 1.1f * std::sin(around + 0.5f);
        float half = 1.0f + 0.3f * std::sin(2.0f * around + 1.0f);
        p.layer({0.97f, 0.97f, 0.97f}, label * smoothstep(half + 0.45f, half - 0.25f, std::abs(o.y - wave)));
        float r = std::hypot(o.x, o.z);
        p.layer({0.6f, 0.62f, 0.66f}, 0.7f * bump((r - 3.9f) / 0.4f) * smoothstep(8.8f, 9.2f, o.y));
    });
    engine::Mesh& gold = d.piece({0.93f, 0.76f, 0.3f}, 0.7f);
    for (float y : {kLabelTop + 0.15f, kLabelBottom - 0.15f}) {
        std::vector<glm::vec3> ring;
        for (int k = 0; k < 96; ++k) {
            float a = 2.0f * kPi * static_cast<float>(k) / 96.0f;
            SurfaceHit h =
                d.castFrom({30.0f * std::cos(a), y, 30.0f * std::sin(a)}, {-std::cos(a), 0.0f, -std::sin(a)});
            if (h.found)
                ring.push_back(h.point);
        }
        if (ring.size() >= 90)
            addSurfaceStrip(gold, d.probe, ring, {0.32f}, 0.03f, true);
    }
    // The ring pull: rivet, tab and ring, and the scored opening beside it.
    const glm::vec3 down(0.0f, -1.0f, 0.0f);
    engine::Mesh& metal = d.piece({0.74f, 0.76f, 0.8f}, 0.8f);
    SurfaceHit rivet = d.castFrom({0.0f, 30.0f, 0.0f}, down);
    SurfaceHit tab = d.castFrom({1.0f, 30.0f, 0.0f}, down);
    SurfaceHit ring = d.castFrom({2.15f, 30.0f, 0.0f}, down);
    if (rivet.found && tab.found && ring.found) {
        addFlatOval(metal, rivet.point + rivet.normal * 0.05f, rivet.normal, {1, 0, 0}, 0.34f, 0.34f, 0.14f);
        addFlatOval(metal, tab.point + tab.normal * 0.1f, tab.normal, {1, 0, 0}, 1.25f, 0.62f, 0.07f);
        addRing(metal, ring.point + ring.normal * 0.13f, ring.normal, 0.72f, 0.15f, 24, 8);
    }
    engine::Mesh& score = d.piece({0.42f, 0.44f, 0.48f}, 0.5f);
    std::vector<glm::vec3> opening;
    for (int k = 0; k < 40; ++k) {
        float a = 2.0f * kPi * static_cast<float>(k) / 40.0f;
        opening.push_back({-1.7f + 1.05f * std::cos(a), 30.0f, 0.85f * std::sin(a)});
    }
    faceStrip(d, score, opening, down, {0.15f}, 0.03f, true);
}

// ---------------------------------------------------------------------------
// The duck: an orange beak, eyes with a shine, a deeper yellow wing and tail
// and rosy cheeks.

void dressDuck(Dresser& d) {
    // The bottom of its body and the tip of its beak are each one part alone.
    d.shift = {0.0f, -4.8f - d.bounds().min.y, 10.457f - d.bounds().max.z};
    d.paint([](Paint& p, const glm::vec3& o, const glm::vec3&) {
        glm::vec3 beak = aboutX(o, {0.0f, 6.5f, 8.5f}, 0.25f) / glm::vec3(2.0f, 1.1f, 2.0f);
        p.layer({1.0f, 0.52f, 0.1f},
                smoothstep(1.22f, 1.04f, glm::length(beak)) * smoothstep(7.0f, 7.8f, o.z));
        glm::vec3 side(std::abs(o.x), o.y, o.z);
        glm::vec3 wing =
            aboutX(side - glm::vec3(5.0f, 1.3f, -1.2f), glm::vec3(0.0f), 0.15f) / glm::vec3(1.6f, 2.6f, 5.4f);
        p.layer({0.98f, 0.66f, 0.05f},
                0.55f * smoothstep(1.12f, 0.98f, glm::length(wing)) * smoothstep(3.5f, 4.2f, side.x));
        p.layer({0.97f, 0.64f, 0.05f}, 0.55f * smoothstep(-8.2f, -9.6f, o.z) * smoothstep(1.5f, 2.5f, o.y));
        p.layer({1.0f, 0.55f, 0.25f}, 0.45f * bump(glm::length(side - glm::vec3(2.7f, 6.3f, 7.2f)) / 1.2f));
    });
    const glm::vec3 headCentre(0.0f, 7.3f, 5.0f);
    engine::Mesh& white = d.piece({0.98f, 0.98f, 0.98f}, 0.6f);
    engine::Mesh& black = d.piece({0.05f, 0.05f, 0.08f}, 0.7f);
    engine::Mesh& shine = d.piece({1.0f, 1.0f, 1.0f}, 0.5f, 0.7f);
    for (float sx : {-1.0f, 1.0f}) {
        glm::vec3 dir = glm::normalize(glm::vec3(0.6f * sx, 0.45f, 0.62f));
        SurfaceHit h = d.castFrom(headCentre + dir * 12.0f, -dir);
        if (!h.found)
            continue;
        addBall(white, h.point - h.normal * 0.25f, 0.74f);
        glm::vec3 pupil = h.point + h.normal * 0.3f + glm::vec3(0.0f, 0.0f, 0.12f);
        addFlatOval(black, pupil, h.normal, {0, 1, 0}, 0.44f, 0.38f, 0.2f);
        addBall(shine, pupil + h.normal * 0.16f + glm::vec3(0.0f, 0.16f, 0.05f), 0.12f, 8, 6);
    }
    // The tail: a tuft rising out of the back of the body to a point that
    // turns up, in the deeper yellow the tail is painted.
    SurfaceHit back = d.castFrom({0.0f, 3.4f, -30.0f}, {0, 0, 1});
    if (back.found) {
        engine::Mesh& tail = d.piece({0.99f, 0.74f, 0.08f}, 0.3f);
        const glm::vec3 b = back.point, up(0, 1, 0), out(0, 0, -1);
        addTube(tail,
                {b - back.normal * 1.6f, b + out * 0.3f + up * 0.5f, b + out * 0.9f + up * 1.5f,
                 b + out * 1.0f + up * 2.4f, b + out * 0.7f + up * 3.1f},
                {2.0f, 1.6f, 1.0f, 0.5f, 0.08f}, 14);
    }
}

// ---------------------------------------------------------------------------
// The pyramid: stone steps all round (a shadowed riser under a sunlit edge,
// with joints between the blocks), a gold capstone and a dark doorway.

void dressPyramid(Dresser& d) {
    d.shift = {0.0f, -1.8f - d.bounds().min.y, 0.0f};
    constexpr float kStep = 1.3f;
    d.paint([](Paint& p, const glm::vec3& o, const glm::vec3&) {
        float f = o.y / kStep - std::floor(o.y / kStep);
        p.layer({0.7f, 0.55f, 0.33f},
                0.2f * (1.0f - smoothstep(0.0f, 0.55f, f)) * smoothstep(-0.5f, 0.5f, o.y));
        p.layer({0.78f, 0.62f, 0.38f}, 0.4f * smoothstep(0.3f, -1.0f, o.y));
        p.layer({0.98f, 0.82f, 0.35f}, smoothstep(11.3f, 12.1f, o.y));
    });
    engine::Mesh& shadow = d.piece({0.55f, 0.42f, 0.25f}, 0.1f);
    engine::Mesh& edge = d.piece({1.0f, 0.9f, 0.7f}, 0.1f);
    const int kSamples = 128;
    auto ringAt = [&](float y) {
        std::vector<SurfaceHit> ring;
        for (int k = 0; k < kSamples; ++k) {
            float a = 2.0f * kPi * static_cast<float>(k) / static_cast<float>(kSamples);
            SurfaceHit h =
                d.castFrom({40.0f * std::cos(a), y, 40.0f * std::sin(a)}, {-std::cos(a), 0.0f, -std::sin(a)});
            if (h.found)
                ring.push_back(h);
        }
        return ring;
    };
    for (int k = 1; k <= 8; ++k) {
        std::vector<SurfaceHit> ring = ringAt(kStep * static_cast<float>(k));
        if (ring.size() != static_cast<size_t>(kSamples))
            continue;
        std::vector<glm::vec3> riser, lit;
        for (const SurfaceHit& h : ring) {
            // Down the slope, in the surface.
            glm::vec3 down = glm::vec3(0, -1, 0) + h.normal * h.normal.y;
            down = glm::length(down) > 1e-4f ? glm::normalize(down) : glm::vec3(0, -1, 0);
            riser.push_back(h.point + down * 0.17f);
            lit.push_back(h.point - down * 0.09f);
        }
        addSurfaceStrip(shadow, d.probe, riser, {0.34f}, 0.035f, true);
        addSurfaceStrip(edge, d.probe, lit, {0.16f}, 0.035f, true);
    }
    // Joints between the blocks, staggered from one course to the next.
    for (int k = 0; k <= 8; ++k) {
        float y0 = kStep * static_cast<float>(k) + 0.25f, y1 = kStep * static_cast<float>(k + 1) - 0.3f;
        float halfWidth = 10.0f * (1.0f - (y0 + y1) * 0.5f / 13.0f) + 1.8f;
        int joints = std::max(4, static_cast<int>(8.0f * halfWidth / 2.6f));
        for (int j = 0; j < joints; ++j) {
            float a =
                2.0f * kPi * (static_cast<float>(j) + (k % 2 ? 0.5f : 0.0f)) / static_cast<float>(joints);
            glm::vec3 in(-std::cos(a), 0.0f, -std::sin(a));
            SurfaceHit h0 = d.castFrom({40.0f * std::cos(a), y0, 40.0f * std::sin(a)}, in);
            SurfaceHit h1 = d.castFrom({40.0f * std::cos(a), y1, 40.0f * std::sin(a)}, in);
            if (h0.found && h1.found)
                addSurfaceStrip(shadow, d.probe, {h0.point, (h0.point + h1.point) * 0.5f, h1.point}, {0.12f},
                                0.035f);
        }
    }
    // The doorway: straight jambs under a round arch, in shadow.
    engine::Mesh& door = d.piece({0.22f, 0.15f, 0.09f}, 0.1f);
    faceStrip(d, door, {{0.0f, 0.15f, 30.0f}, {0.0f, 1.0f, 30.0f}, {0.0f, 1.9f, 30.0f}}, {0, 0, -1}, {1.5f},
              0.06f);
    SurfaceHit arch = d.castFrom({0.0f, 1.9f, 30.0f}, {0, 0, -1});
    if (arch.found)
        addSurfaceDisc(door, d.probe, arch.point, 0.75f, 0.06f, 16);
}

// ---------------------------------------------------------------------------
// The head: hair, eyes with irises, eyebrows, lips and a mouth line,
// nostrils and rosy cheeks.

void dressHead(Dresser& d) {
    // The neck's round end is the lowest point and the cranium's back the
    // farthest back, each one part alone.
    d.shift = {0.0f, -14.3f - d.bounds().min.y, -8.4f - d.bounds().min.z};
    const glm::vec3 hairColor(0.3f, 0.19f, 0.1f);
    d.paint([&](Paint& p, const glm::vec3& o, const glm::vec3&) {
        glm::vec3 side(std::abs(o.x), o.y, o.z);
        float ear = glm::length((side - glm::vec3(6.6f, 0.6f, -0.6f)) / glm::vec3(1.1f, 2.6f, 1.7f));
        float hairline = glm::mix(-2.5f, 5.0f, smoothstep(-5.0f, 5.0f, o.z));
        float hair = smoothstep(-0.4f, 0.5f, o.y - hairline) * smoothstep(1.2f, 1.6f, ear) *
                     smoothstep(-6.5f, -4.5f, o.y);
        float strands = 0.5f + 0.5f * std::sin(std::atan2(o.x, o.z + 2.0f) * 28.0f + o.y * 0.8f);
        p.layer(glm::mix(hairColor, glm::vec3(0.42f, 0.27f, 0.14f), strands * 0.6f), hair);
        p.layer({0.92f, 0.6f, 0.52f}, 0.35f * smoothstep(1.05f, 0.8f, ear));
        float lips = glm::length((o - glm::vec3(0.0f, -4.4f, 6.7f)) / glm::vec3(2.3f, 0.7f, 0.9f));
        p.layer({0.78f, 0.33f, 0.33f}, smoothstep(1.3f, 1.08f, lips));
        p.layer({0.98f, 0.55f, 0.5f}, 0.35f * bump(glm::length(side - glm::vec3(3.9f, -1.4f, 5.3f)) / 2.2f));
    });
    engine::Mesh& white = d.piece({0.97f, 0.97f, 0.95f}, 0.6f);
    engine::Mesh& iris = d.piece({0.25f, 0.5f, 0.8f}, 0.6f);
    engine::Mesh& black = d.piece({0.04f, 0.04f, 0.06f}, 0.7f);
    engine::Mesh& shine = d.piece({1.0f, 1.0f, 1.0f}, 0.5f, 0.7f);
    engine::Mesh& brows = d.piece(hairColor * 0.9f, 0.2f);
    engine::Mesh& mouth = d.piece({0.45f, 0.12f, 0.14f}, 0.3f);
    engine::Mesh& nostril = d.piece({0.5f, 0.28f, 0.25f}, 0.2f);
    const glm::vec3 back(0.0f, 0.0f, -1.0f);
    for (float sx : {-1.0f, 1.0f}) {
        glm::vec3 eye = d.local({2.4f * sx, 1.7f, 6.4f});
        glm::vec3 look = glm::normalize(glm::vec3(0.1f * sx, -0.02f, 1.0f));
        addBall(white, eye, 1.22f, 16, 10);
        addFlatOval(iris, eye + look * 1.15f, look, {0, 1, 0}, 0.62f, 0.62f, 0.14f);
        addFlatOval(black, eye + look * 1.26f, look, {0, 1, 0}, 0.3f, 0.3f, 0.08f);
        addBall(shine, eye + look * 1.32f + glm::vec3(-0.14f * sx, 0.18f, 0.0f), 0.1f, 8, 6);
        std::vector<glm::vec3> brow;
        for (int k = 0; k <= 7; ++k) {
            float x = 1.1f + 2.8f * static_cast<float>(k) / 7.0f;
            brow.push_back(
                {x * sx, 3.5f + 0.35f * std::sin(kPi * (x - 1.1f) / 2.8f) - 0.05f * (x - 1.1f), 30.0f});
        }
        faceStrip(d, brows, brow, back, {0.3f, 0.45f, 0.42f, 0.4f, 0.36f, 0.3f, 0.24f, 0.18f}, 0.04f);
        SurfaceHit n = d.castFrom({0.5f * sx, -4.3f, 8.4f}, {0, 1, 0});
        if (n.found)
            addSurfaceDisc(nostril, d.probe, n.point, 0.26f, 0.03f, 10);
    }
    std::vector<glm::vec3> smile;
    for (int k = 0; k <= 10; ++k) {
        float x = -1.9f + 3.8f * static_cast<float>(k) / 10.0f;
        smile.push_back({x, -4.45f + 0.14f * (x / 1.9f) * (x / 1.9f), 30.0f});
    }
    faceStrip(d, mouth, smile, back, {0.13f}, 0.04f);
}

// ---------------------------------------------------------------------------
// The saucer: a glass dome on a dark collar, panel lines, a dark rim with
// glowing lights round it, lamps underneath and an antenna.

void dressSaucer(Dresser& d) {
    d.shift = {0.0f, -2.6f - d.bounds().min.y, 0.0f};
    d.paint([](Paint& p, const glm::vec3& o, const glm::vec3&) {
        float r = std::hypot(o.x, o.z);
        glm::vec3 glass = glm::mix(glm::vec3(0.3f, 0.66f, 0.92f), glm::vec3(0.78f, 0.94f, 1.0f),
                                   smoothstep(3.6f, 5.8f, o.y));
        p.layer(glass, (1.0f - smoothstep(4.6f, 5.1f, r)) * smoothstep(2.3f, 3.0f, o.y));
        p.layer({0.35f, 0.38f, 0.46f}, bump((r - 5.15f) / 0.55f) * smoothstep(1.2f, 2.0f, o.y));
        p.layer({0.45f, 0.5f, 0.6f}, 0.8f * bump((r - 9.0f) / 0.45f) * smoothstep(-0.2f, 0.3f, o.y));
        p.layer({0.32f, 0.36f, 0.46f}, smoothstep(12.4f, 12.9f, r));
        if (o.y < 0.0f && r > 7.0f && r < 12.5f) {
            float sector = 2.0f * kPi / 12.0f;
            float a = std::atan2(o.z, o.x);
            float local = a - sector * std::round(a / sector);
            float lamp = bump(std::hypot(r * std::cos(local) - 9.7f, r * std::sin(local)) / 1.6f);
            p.layer({1.0f, 0.9f, 0.45f}, smoothstep(0.3f, 0.65f, lamp));
        }
        p.layer({0.4f, 0.44f, 0.52f},
                0.6f * (1.0f - smoothstep(3.6f, 4.4f, r)) * smoothstep(-1.4f, -2.0f, o.y));
    });
    engine::Mesh& warm = d.piece({1.0f, 0.85f, 0.3f}, 0.5f, 0.9f);
    engine::Mesh& cool = d.piece({0.45f, 1.0f, 0.8f}, 0.5f, 0.9f);
    for (int k = 0; k < 16; ++k) {
        float a = 2.0f * kPi * static_cast<float>(k) / 16.0f;
        SurfaceHit h = d.castFrom({30.0f * std::cos(a), -0.05f, 30.0f * std::sin(a)},
                                  {-std::cos(a), 0.0f, -std::sin(a)});
        if (h.found)
            addBall(k % 2 ? cool : warm, h.point - h.normal * 0.1f, 0.4f, 10, 7);
    }
    engine::Mesh& lines = d.piece({0.42f, 0.46f, 0.56f}, 0.4f);
    for (int k = 0; k < 12; ++k) {
        float a = 2.0f * kPi * (static_cast<float>(k) + 0.5f) / 12.0f;
        std::vector<glm::vec3> from;
        for (int i = 0; i <= 8; ++i) {
            float r = 6.0f + 6.2f * static_cast<float>(i) / 8.0f;
            from.push_back({r * std::cos(a), 30.0f, r * std::sin(a)});
        }
        faceStrip(d, lines, from, {0, -1, 0}, {0.1f}, 0.03f);
    }
    SurfaceHit top = d.castFrom({0.0f, 30.0f, 0.0f}, {0, -1, 0});
    if (top.found) {
        engine::Mesh& mast = d.piece({0.55f, 0.6f, 0.68f}, 0.6f);
        addTube(mast, {top.point - top.normal * 0.2f, top.point + top.normal * 1.6f}, {0.1f}, 8);
        engine::Mesh& tip = d.piece({1.0f, 0.25f, 0.2f}, 0.5f, 0.8f);
        addBall(tip, top.point + top.normal * 1.75f, 0.32f);
    }
}

// ---------------------------------------------------------------------------
// The clock: a red frame, numerals 1 to 12 on the hour marks, minute ticks,
// hour and minute hands on the face's raised ones, a red second hand and a
// centre cap.

void dressClock(Dresser& d) {
    d.shift = {0.0f, 0.0f, -2.5f - d.bounds().min.z};
    d.paint([](Paint& p, const glm::vec3& o, const glm::vec3&) {
        float r = std::hypot(o.x, o.y);
        p.layer({0.88f, 0.85f, 0.76f}, 0.2f * smoothstep(2.0f, 7.5f, r));
        p.layer({0.8f, 0.16f, 0.15f}, std::max(smoothstep(7.7f, 8.2f, r), smoothstep(1.1f, 0.8f, o.z)));
    });
    const glm::vec3 in(0.0f, 0.0f, -1.0f);
    const float front = 30.0f;
    // Clockwise as seen from the front, twelve at +Y. Seen from the front
    // (+Z) the object's +X is on the viewer's left, so the dial runs toward
    // -X; the face's raised hands are at ten to two.
    auto onDial = [](float degrees, float radius) {
        float a = glm::radians(degrees);
        return glm::vec2(-radius * std::sin(a), radius * std::cos(a));
    };
    engine::Mesh& ink = d.piece({0.08f, 0.08f, 0.1f}, 0.5f);
    constexpr float kDigitHeight = 1.45f;
    for (int hour = 1; hour <= 12; ++hour) {
        glm::vec2 at = onDial(30.0f * static_cast<float>(hour), 6.5f);
        // Written left to right as the viewer sees it: toward -X.
        glm::vec2 corner = at + glm::vec2(numberWidth(hour) * kDigitHeight * 0.5f, -kDigitHeight * 0.5f);
        for (const std::vector<glm::vec2>& stroke : numberStrokes(hour)) {
            std::vector<glm::vec3> from;
            for (const glm::vec2& q : stroke) {
                glm::vec2 p = corner + glm::vec2(-q.x, q.y) * kDigitHeight;
                from.push_back({p.x, p.y, front});
            }
            faceStrip(d, ink, from, in, {0.22f}, 0.04f);
        }
    }
    for (int minute = 0; minute < 60; ++minute) {
        bool hourMark = minute % 5 == 0;
        glm::vec2 a = onDial(6.0f * static_cast<float>(minute), hourMark ? 7.25f : 7.45f);
        glm::vec2 b = onDial(6.0f * static_cast<float>(minute), 7.75f);
        faceStrip(d, ink, {{a.x, a.y, front}, {b.x, b.y, front}}, in, {hourMark ? 0.2f : 0.08f}, 0.04f);
    }
    auto hand = [&](engine::Mesh& m, float degrees, float from, float to, std::vector<float> width,
                    float lift) {
        std::vector<glm::vec3> path;
        const int steps = std::max(2, static_cast<int>((to - from) / 0.45f));
        for (int i = 0; i <= steps; ++i) {
            glm::vec2 p =
                onDial(degrees, from + (to - from) * static_cast<float>(i) / static_cast<float>(steps));
            path.push_back({p.x, p.y, front});
        }
        std::vector<float> widths;
        for (int i = 0; i <= steps; ++i) {
            float t =
                static_cast<float>(i) / static_cast<float>(steps) * static_cast<float>(width.size() - 1);
            size_t k = std::min(static_cast<size_t>(t), width.size() - 2);
            widths.push_back(glm::mix(width[k], width[k + 1], t - static_cast<float>(k)));
        }
        faceStrip(d, m, path, in, widths, lift);
    };
    hand(ink, 55.0f, -0.9f, 4.0f, {0.45f, 0.55f, 0.5f, 0.2f}, 0.07f);
    hand(ink, 300.0f, -1.1f, 5.6f, {0.35f, 0.42f, 0.36f, 0.14f}, 0.09f);
    engine::Mesh& red = d.piece({0.85f, 0.1f, 0.1f}, 0.6f);
    hand(red, 200.0f, -1.8f, 6.2f, {0.12f, 0.1f, 0.08f}, 0.12f);
    SurfaceHit centre = d.castFrom({0.0f, 0.0f, front}, in);
    if (centre.found) {
        addSurfaceDisc(ink, d.probe, centre.point, 0.65f, 0.11f, 16);
        addSurfaceDisc(red, d.probe, centre.point, 0.33f, 0.14f, 12);
    }
}

// ---------------------------------------------------------------------------
// The pizza: cheese over tomato sauce inside a baked crust, pepperoni slices,
// olives, green pepper strips and basil leaves. Its toppings are placed in
// the plane of its face, x and -z.

glm::vec3 pizzaPoint(glm::vec2 face, float y) {
    return {face.x, y, -face.y};
}

void dressPizza(Dresser& d) {
    d.shift = {0.0f, -0.85f - d.bounds().min.y, 0.0f};
    static const glm::vec2 pepperoni[] = {{0.0f, 0.0f},  {4.6f, 1.8f},  {-3.2f, 4.1f}, {-4.4f, -2.6f},
                                          {1.6f, -5.2f}, {6.9f, -3.4f}, {-1.3f, 7.6f}, {-7.6f, 1.9f},
                                          {5.2f, 6.0f},  {-5.8f, -6.4f}};
    d.paint([](Paint& p, const glm::vec3& o, const glm::vec3&) {
        float r = std::hypot(o.x, o.z);
        glm::vec2 face(o.x, -o.z);
        if (o.y > 0.2f) {
            p.layer(glm::mix(glm::vec3(1.0f, 0.87f, 0.45f), glm::vec3(0.98f, 0.74f, 0.3f), noise(o * 0.9f)),
                    1.0f);
            p.layer({0.78f, 0.2f, 0.08f}, 0.6f * smoothstep(0.68f, 0.78f, noise(o * 0.55f + 7.0f)));
            p.layer({0.78f, 0.2f, 0.08f}, bump((r - 9.35f) / 0.65f));
            float nearest = 1e9f;
            for (const glm::vec2& c : pepperoni)
                nearest = std::min(nearest, glm::length(face - c));
            p.layer({0.74f, 0.16f, 0.1f}, smoothstep(1.62f, 1.4f, nearest));
            p.layer({0.55f, 0.08f, 0.06f},
                    0.6f * smoothstep(1.4f, 1.2f, nearest) * smoothstep(0.62f, 0.72f, noise(o * 2.3f)));
            float cut = 1e9f;
            for (int i = 0; i < 4; ++i) {
                float a = static_cast<float>(i) * kPi / 4.0f + kPi / 8.0f;
                cut = std::min(cut, std::abs(std::cos(a) * face.y - std::sin(a) * face.x));
            }
            p.layer({0.85f, 0.6f, 0.3f},
                    0.35f * smoothstep(0.4f, 0.15f, cut) * (1.0f - smoothstep(8.6f, 9.4f, r)));
        }
        float crust = std::max(smoothstep(9.6f, 10.1f, r), smoothstep(0.3f, 0.1f, o.y));
        p.layer({0.86f, 0.58f, 0.27f}, crust);
        p.layer({0.62f, 0.36f, 0.14f}, 0.7f * crust * smoothstep(0.62f, 0.72f, noise(o * 1.4f + 3.0f)));
    });
    engine::Mesh& olives = d.piece({0.1f, 0.08f, 0.1f}, 0.7f);
    for (glm::vec2 at :
         {glm::vec2(2.2f, 3.0f), glm::vec2(-1.8f, -3.8f), glm::vec2(5.8f, -0.6f), glm::vec2(-6.0f, 4.6f),
          glm::vec2(3.3f, -7.2f), glm::vec2(-7.6f, -2.6f), glm::vec2(7.2f, 3.9f), glm::vec2(2.0f, 8.0f)}) {
        SurfaceHit h = d.castFrom(pizzaPoint(at, 20.0f), {0, -1, 0});
        if (h.found)
            addRing(olives, h.point + h.normal * 0.1f, h.normal, 0.38f, 0.15f, 16, 6);
    }
    engine::Mesh& pepper = d.piece({0.2f, 0.62f, 0.16f}, 0.5f);
    float turn = 0.0f;
    for (glm::vec2 at :
         {glm::vec2(-2.0f, 1.8f), glm::vec2(3.0f, -3.0f), glm::vec2(-5.0f, -0.2f), glm::vec2(7.4f, 0.6f),
          glm::vec2(-3.6f, -7.6f), glm::vec2(-4.5f, 7.0f), glm::vec2(1.0f, -8.2f)}) {
        std::vector<glm::vec3> from;
        for (int k = 0; k <= 7; ++k) {
            float a = turn + glm::radians(140.0f) * static_cast<float>(k) / 7.0f;
            from.push_back(pizzaPoint(at + glm::vec2(std::cos(a), std::sin(a)) * 0.75f, 20.0f));
        }
        faceStrip(d, pepper, from, {0, -1, 0}, {0.24f}, 0.06f);
        turn += 2.1f;
    }
    engine::Mesh& basil = d.piece({0.13f, 0.42f, 0.12f}, 0.4f);
    for (glm::vec2 at :
         {glm::vec2(-0.4f, -2.2f), glm::vec2(4.0f, 4.2f), glm::vec2(-6.3f, -4.2f), glm::vec2(-2.6f, 6.4f)}) {
        SurfaceHit h = d.castFrom(pizzaPoint(at, 20.0f), {0, -1, 0});
        if (h.found)
            addFlatOval(basil, h.point + h.normal * 0.08f, h.normal, {at.y, 0.0f, at.x}, 0.85f, 0.45f, 0.07f);
    }
}

// ---------------------------------------------------------------------------
// The earth as a flat map: the north pole in the middle of its face with its
// ice, land in greens and sand, shallow seas, the southern ice round the
// edge, lines of latitude and longitude; the south pole's side underneath.

glm::vec3 earthLand(float land, const glm::vec3& o) {
    glm::vec3 green = glm::mix(glm::vec3(0.33f, 0.64f, 0.24f), glm::vec3(0.18f, 0.45f, 0.16f),
                               smoothstep(0.8f, 0.95f, land));
    return glm::mix(green, glm::vec3(0.82f, 0.71f, 0.42f), smoothstep(0.55f, 0.65f, noise(o * 0.4f)));
}

void dressEarth(Dresser& d) {
    d.shift = {0.0f, -0.9f - d.bounds().min.y, 0.0f};
    struct Blob {
        float x, y, r;
    };
    // The raised land of the face (in the plane x, -z) and the land drawn
    // on the underside (x, z).
    static const Blob north[] = {
        {-1.0f, 4.5f, 2.6f},
        {-2.6f, 6.6f, 2.2f},
        {-4.6f, 7.8f, 1.8f},
        {-3.8f, 1.8f, 2.0f},
        {2.8f, 3.4f, 2.4f},
        {4.4f, 1.2f, 2.6f},
        {6.6f, 2.2f, 2.2f},
        {5.8f, -1.6f, 2.4f},
        {7.6f, -4.8f, 2.0f},
        {3.0f, -4.2f, 1.8f},
        {-5.6f, -3.0f, 2.2f},
        {-7.4f, -5.4f, 1.8f},
        {-3.4f, -6.2f, 1.7f},
        {0.8f, 8.4f, 1.6f},
        {8.6f, 4.6f, 1.6f},
        // Lower land between the rises, joining them into four continents
        // and a few islands.
        {-2.4f, 3.2f, 1.8f},
        {-3.6f, 4.8f, 2.0f},
        {-5.5f, 5.5f, 1.8f},
        {-6.5f, 3.5f, 1.6f},
        {4.6f, 3.6f, 2.2f},
        {1.8f, 5.8f, 2.0f},
        {6.4f, 4.8f, 2.0f},
        {3.5f, 6.8f, 1.6f},
        {6.6f, -3.2f, 2.0f},
        {4.5f, -3.0f, 1.8f},
        {5.8f, -6.2f, 1.5f},
        {-6.4f, -4.3f, 1.8f},
        {-4.6f, -4.8f, 1.8f},
        {-5.0f, -7.4f, 1.3f},
    };
    static const Blob south[] = {{5.5f, 2.0f, 2.2f},  {6.8f, -1.5f, 2.0f}, {-4.8f, 5.0f, 2.3f},
                                 {-6.5f, 2.0f, 1.8f}, {1.0f, -6.8f, 2.4f}, {-2.0f, -7.5f, 1.8f},
                                 {7.0f, 5.6f, 1.6f},  {-6.2f, -4.6f, 1.7f}};
    d.paint([](Paint& p, const glm::vec3& o, const glm::vec3& n) {
        float r = std::hypot(o.x, o.z);
        const glm::vec3 ice(0.95f, 0.97f, 1.0f);
        const bool top = o.y > 0.0f && n.y > -0.5f;
        float sum = 0.0f;
        if (top) {
            for (const Blob& b : north)
                sum += bump(std::hypot(o.x - b.x, -o.z - b.y) / b.r);
        } else {
            for (const Blob& b : south)
                sum += bump(std::hypot(o.x - b.x, o.z - b.y) / b.r);
        }
        // Ragged coasts: the land's edge wanders with a noise, so that
        // neighbouring rises join into continents with bays and capes.
        float land = (1.0f - std::exp(-1.5f * sum)) * (1.0f - smoothstep(9.5f, 10.8f, r)) +
                     0.22f * (noise(o * 0.75f + 11.0f) - 0.5f);
        float ground = smoothstep(0.12f, 0.2f, land);
        p.layer({0.3f, 0.62f, 0.92f}, 0.5f * smoothstep(0.02f, 0.12f, land) * (1.0f - ground));
        p.layer(earthLand(land, o), ground);
        float jag = 0.5f * (noise(o * 1.3f) - 0.5f);
        if (top) {
            p.layer(ice, smoothstep(2.4f, 1.8f, r + jag));
            p.layer(ice, smoothstep(9.4f, 9.9f, r + jag) * (1.0f - smoothstep(10.5f, 10.8f, r)));
        } else {
            p.layer(ice, smoothstep(3.6f, 3.0f, r + 2.0f * jag));
        }
        p.layer({0.12f, 0.2f, 0.45f}, smoothstep(10.6f, 10.9f, r));
    });
    engine::Mesh& grid = d.piece({0.72f, 0.86f, 1.0f}, 0.3f);
    const glm::vec3 down(0.0f, -1.0f, 0.0f);
    for (float radius : {4.2f, 7.0f}) {
        std::vector<glm::vec3> from;
        for (int k = 0; k < 96; ++k) {
            float a = 2.0f * kPi * static_cast<float>(k) / 96.0f;
            from.push_back({radius * std::cos(a), 20.0f, radius * std::sin(a)});
        }
        faceStrip(d, grid, from, down, {0.07f}, 0.035f, true);
    }
    for (int k = 0; k < 12; ++k) {
        float a = 2.0f * kPi * static_cast<float>(k) / 12.0f;
        std::vector<glm::vec3> from;
        for (int i = 0; i <= 14; ++i) {
            float radius = 2.4f + 7.0f * static_cast<float>(i) / 14.0f;
            from.push_back({radius * std::cos(a), 20.0f, radius * std::sin(a)});
        }
        faceStrip(d, grid, from, down, {0.07f}, 0.035f);
    }
}

struct Dressing {
    const char* name;
    void (*dress)(Dresser&);
};

const std::vector<Dressing>& dressings() {
    static const std::vector<Dressing> list = {
        {"Apple_abstract", dressApple},     {"Banana_abstract", dressBanana},
        {"Cola_abstract", dressCan},        {"Duck_abstract", dressDuck},
        {"Egypt_abstract", dressPyramid},   {"Head_abstract", dressHead},
        {"UFO_abstract", dressSaucer},      {"Clock_abstract", dressClock},
        {"PizzaFlat_abstract", dressPizza}, {"EarthFlat_abstract", dressEarth},
    };
    return list;
}

} // namespace

const std::vector<std::string>& decoratedLevelNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> v;
        for (const Dressing& d : dressings())
            v.emplace_back(d.name);
        return v;
    }();
    return names;
}

std::string levelNameOfMaterial(const std::string& materialName) {
    static const std::string kTail = "_Main";
    if (materialName.size() <= kTail.size() ||
        materialName.compare(materialName.size() - kTail.size(), kTail.size(), kTail) != 0)
        return {};
    std::string name = materialName.substr(0, materialName.size() - kTail.size());
    const std::vector<std::string>& known = decoratedLevelNames();
    return std::find(known.begin(), known.end(), name) != known.end() ? name : std::string();
}

LevelDecorations buildLevelDecorations(const std::string& levelName, const engine::Mesh& levelMesh) {
    if (levelMesh.vertices.empty() || levelMesh.indices.empty())
        return {};
    for (const Dressing& dressing : dressings()) {
        if (levelName != dressing.name)
            continue;
        Dresser d(levelMesh);
        dressing.dress(d);
        // Pieces that came out empty are left out.
        for (DecorationPiece& piece : d.pieces)
            if (!piece.mesh.indices.empty())
                d.out.pieces.push_back(std::move(piece));
        return std::move(d.out);
    }
    return {};
}

} // namespace render::art
