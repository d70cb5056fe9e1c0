/*
 * Supplies the GLSL text for meshes, ground, ray-traced balls, background, ribbons and contact
 * shadows as string constants. kLighting and kPatterns have no main: they define shade() and
 * pattern(), and must stand in front of the stages that call them. The mesh and impostor fragments
 * call pattern() for a base colour and hand it to shade(), while the ground calls shade() once per
 * vertex. Those two fragments also write fragColor without declaring it, so the text joined ahead
 * of them has to declare that output. iParams holds x pattern kind, y pattern scale, z gloss and w
 * emissive.
 */
#pragma once
// GLSL sources of the renderer (OpenGL 3.3 core; the version line is added
// when they are compiled).
namespace render::shaders {

// ---- lit meshes, instanced ----
inline constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aNormal; // w: the ground's mottle at this vertex
layout(location = 2) in vec4 iM0;
layout(location = 3) in vec4 iM1;
layout(location = 4) in vec4 iM2;
layout(location = 5) in vec4 iM3;
layout(location = 6) in vec4 iColor;
layout(location = 7) in vec4 iColor2;
layout(location = 8) in vec4 iParams;
layout(location = 9) in vec4 iN0;
layout(location = 10) in vec4 iN1;
layout(location = 11) in vec4 iN2;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec3 vNormal;
out vec3 vObj;
out float vMottle;
flat out vec4 vColor;
flat out vec4 vColor2;
flat out vec4 vParams;
void main() {
    mat4 m = mat4(iM0, iM1, iM2, iM3);
    vec4 w = m * vec4(aPos, 1.0);
    vWorld = w.xyz;
    vNormal = mat3(iN0.xyz, iN1.xyz, iN2.xyz) * aNormal.xyz;
    vObj = aPos;
    vMottle = aNormal.w;
    vColor = iColor;
    vColor2 = iColor2;
    vParams = iParams;
    gl_Position = uViewProj * w;
}
)";

// ---- what lit surfaces share: the lights, the patterns and the shading ----
// ---- what lit surfaces share: the lights and the shading (either stage) ----
inline constexpr const char* kLighting = R"(
uniform vec3 uCamPos;
uniform vec3 uUp;
uniform vec3 uKeyDir;
uniform vec3 uKeyColor;
uniform vec3 uSky;
uniform vec3 uGround;
uniform vec3 uRim;
uniform int uTwoSided;
uniform int uAdditive;

// Soft lighting: hemisphere ambient, a wrapped key light with a highlight,
// and a cool rim.
vec4 shade(vec3 albedoIn, vec3 N, vec3 worldPos, vec4 color, vec4 params) {
    vec3 albedo = clamp(albedoIn, 0.0, 1.0);
    albedo *= albedo; // to linear light (gamma 2)
    vec3 V = normalize(uCamPos - worldPos);
    if (uTwoSided == 1 && dot(N, V) < 0.0) N = -N;
    float gloss = params.z;
    float emissive = params.w;
    float hemi = dot(N, uUp) * 0.5 + 0.5;
    vec3 ambient = mix(uGround, uSky, hemi);
    float ndl = dot(N, uKeyDir);
    float diffuse = clamp((ndl + 0.35) / 1.35, 0.0, 1.0);
    vec3 H = normalize(uKeyDir + V);
    float highlight = pow(max(dot(N, H), 0.0), mix(10.0, 90.0, gloss)) * gloss * 0.55;
    float facing = 1.0 - clamp(dot(N, V), 0.0, 1.0);
    float rim = facing * facing * facing;
    vec3 lit = albedo * (ambient + uKeyColor * diffuse) + uKeyColor * highlight + uRim * rim * (0.25 + 0.35 * gloss);
    lit = mix(lit, albedo * 1.15 + uKeyColor * highlight, clamp(emissive, 0.0, 1.0));
    lit = lit / (1.0 + lit * 0.12);
    vec3 c = sqrt(max(lit, vec3(0.0)));
    if (uAdditive == 1) {
        float centre = clamp(dot(N, V), 0.0, 1.0);
        return vec4(c * color.a * centre * centre, 1.0);
    }
    return vec4(c, color.a);
}
)";

// ---- the surface patterns painted in object space ----
inline constexpr const char* kPatterns = R"(
float hash13(vec3 p) {
    p = fract(p * 0.1031);
    p += dot(p, p.zyx + 31.32);
    return fract((p.x + p.y) * p.z);
}
float noise3(vec3 p) {
    vec3 i = floor(p), f = fract(p);
    f = f * f * (3.0 - 2.0 * f);
    float a = mix(mix(hash13(i), hash13(i + vec3(1, 0, 0)), f.x), mix(hash13(i + vec3(0, 1, 0)), hash13(i + vec3(1, 1, 0)), f.x), f.y);
    float b = mix(mix(hash13(i + vec3(0, 0, 1)), hash13(i + vec3(1, 0, 1)), f.x), mix(hash13(i + vec3(0, 1, 1)), hash13(i + vec3(1, 1, 1)), f.x), f.y);
    return mix(a, b, f.z);
}
vec3 sprinkle(float h) {
    if (h < 0.2) return vec3(1.0, 0.2, 0.3);
    if (h < 0.4) return vec3(0.2, 0.6, 1.0);
    if (h < 0.6) return vec3(1.0, 0.9, 0.2);
    if (h < 0.8) return vec3(0.4, 0.9, 0.3);
    return vec3(1.0, 1.0, 1.0);
}

vec3 pattern(vec3 base, vec3 second, int kind, float s, vec3 p, float mottle) {
    if (kind == 1) { // stripes across the forward axis, on the upper side
        float f = sin(p.z * 26.0 * s + sin(p.x * 9.0) * 0.8);
        float m = smoothstep(0.3, 0.55, f) * smoothstep(-0.2, 0.1, p.y);
        return mix(base, second, m);
    }
    if (kind == 2) { // spots
        float n = noise3(p * 7.0 * s + 3.7);
        return mix(base, second, smoothstep(0.6, 0.64, n));
    }
    if (kind == 3) { // sprinkles
        vec3 q = p * 16.0 * s;
        vec3 cell = floor(q);
        float h = hash13(cell);
        float d = length(fract(q) - 0.5);
        if (h > 0.72 && d < 0.2) return sprinkle(fract(h * 13.7));
        return base;
    }
    if (kind == 4) { // grooves round the up axis
        float a = atan(p.z, p.x);
        float f = abs(sin(a * 4.0 * s));
        return mix(second, base, smoothstep(0.0, 0.3, f));
    }
    if (kind == 5) { // one band round the middle
        return mix(base, second, 1.0 - smoothstep(0.07, 0.1, abs(p.y)));
    }
    if (kind == 6) { // top to bottom
        return mix(base, second, smoothstep(0.25, -0.5, p.y));
    }
    if (kind == 7) { // zigzag along the top
        float zig = 0.09 * (abs(fract(p.z * 5.0 * s) - 0.5) * 4.0 - 1.0);
        float m = (1.0 - smoothstep(0.035, 0.055, abs(p.x - zig))) * smoothstep(0.2, 0.3, p.y);
        return mix(base, second, m);
    }
    if (kind == 8) { // seeds
        vec3 q = p * 14.0 * s;
        float h = hash13(floor(q));
        float d = length(fract(q) - 0.5);
        return (h > 0.5 && d < 0.16) ? second : base;
    }
    if (kind == 9) { // checker
        vec3 q = floor(p * 6.0 * s);
        return mod(q.x + q.y + q.z, 2.0) < 1.0 ? base : second;
    }
    if (kind == 10) { // stripes along the forward axis
        float a = atan(p.y, p.x);
        float f = sin(a * 7.0 * s + sin(p.z * 12.0) * 0.7);
        return mix(base, second, smoothstep(0.2, 0.45, f));
    }
    if (kind == 12) { // polka dots
        vec3 q = p * 9.0 * s;
        vec3 cell = floor(q);
        vec3 jitter = vec3(hash13(cell), hash13(cell + 7.1), hash13(cell + 3.3)) * 0.4 - 0.2;
        float d = length(fract(q) - 0.5 + jitter);
        return mix(second, base, smoothstep(0.26, 0.3, d));
    }
    if (kind == 11) { // the ground: a soft mottle
        return base * (0.9 + 0.18 * mottle);
    }
    return base;
}


)";

inline constexpr const char* kMeshFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec3 vObj;
in float vMottle;
flat in vec4 vColor;
flat in vec4 vColor2;
flat in vec4 vParams;
void main() {
#ifdef PATTERN_KIND
    const int kind = PATTERN_KIND; // built for one pattern (see the traced balls)
#else
    int kind = int(vParams.x + 0.5);
#endif
    vec3 base = pattern(vColor.rgb, vColor2.rgb, kind, vParams.y, vObj, vMottle);
    fragColor = shade(base, normalize(vNormal), vWorld, vColor, vParams);
}
)";

// ---- the level object: lit per vertex (its mesh is dense and its light
// soft), so that the biggest surface on screen costs little per pixel ----
inline constexpr const char* kGroundVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aNormal; // w: the mottle at this vertex
layout(location = 2) in vec4 iM0;
layout(location = 3) in vec4 iM1;
layout(location = 4) in vec4 iM2;
layout(location = 5) in vec4 iM3;
layout(location = 6) in vec4 iColor;
layout(location = 7) in vec4 iColor2;
layout(location = 8) in vec4 iParams;
layout(location = 9) in vec4 iN0;
layout(location = 10) in vec4 iN1;
layout(location = 11) in vec4 iN2;
// Paint on the level object: colour = material * w + rgb. Meshes without it
// read the default (0, 0, 0, 1): the material's colour.
layout(location = 13) in vec4 aPaint;
uniform mat4 uViewProj;
out vec4 vLit;
void main() {
    mat4 m = mat4(iM0, iM1, iM2, iM3);
    vec4 w = m * vec4(aPos, 1.0);
    vec3 N = normalize(mat3(iN0.xyz, iN1.xyz, iN2.xyz) * aNormal.xyz);
    vec3 base = (iColor.rgb * aPaint.w + aPaint.rgb) * (0.9 + 0.18 * aNormal.w);
    vLit = shade(base, N, w.xyz, iColor, iParams);
    gl_Position = uViewProj * w;
}
)";

// vLit arrives finished: shade() has already run at the vertices, including its closing square
// root back to display values, so nothing here may light or gamma-correct it again. Highlight and
// rim are sampled only at the vertices, so a coarser mesh would smear or lose them. The vertex
// stage never calls pattern(), so iParams.x has no effect on this surface; its mottle is the
// factor 0.9 + 0.18 * aNormal.w. Material 0.5 with the default paint and mottle 0.5 gives 0.5 *
// 0.99 = 0.495 before lighting, while paint with w = 0 replaces the material's colour.
inline constexpr const char* kGroundFragment = R"(
in vec4 vLit;
out vec4 fragColor;
void main() { fragColor = vLit; }
)";

// ---- spheres drawn as screen rectangles that trace the exact ball (a
// software renderer sets up triangles on one thread; pixels spread over all) ----
inline constexpr const char* kImpostorVertex = R"(
layout(location = 2) in vec4 iM0;
layout(location = 3) in vec4 iM1;
layout(location = 4) in vec4 iM2;
layout(location = 5) in vec4 iM3;
layout(location = 6) in vec4 iColor;
layout(location = 7) in vec4 iColor2;
layout(location = 8) in vec4 iParams;
layout(location = 12) in vec4 iRect; // the ball's box on screen, in normalised device units
// Four corners per ball, one quad each: iM0..iM3 hold the inverse of the
// ball's placement (worked out once per ball, not per corner). Its rows go
// to the pixels: the fewer values a triangle carries, the cheaper its setup.
// The ray through a pixel changes in step with the pixel across the screen
// (the eye's projection leaves depth alone), so it is worked out at the
// corners and the pixels only blend it, in the world and in the ball's space.
uniform mat4 uViewProj;
uniform mat4 uInverseViewProj;
flat out vec3 vRow0;
flat out vec3 vRow1;
flat out vec3 vRow2;
flat out vec4 vColor;
flat out vec4 vColor2;
flat out vec4 vParams;
noperspective out vec3 vRayStart;
noperspective out vec3 vRayStep;
noperspective out vec3 vBallStart;
noperspective out vec3 vBallStep;
noperspective out vec4 vDepth; // the clip z and w at the ray's start, then their change along it
void main() {
    int corner = gl_VertexID % 4;
    vec2 c = vec2((corner == 1 || corner == 2) ? 1.0 : 0.0, (corner >= 2) ? 1.0 : 0.0);
    mat4 inv = transpose(mat4(iM0, iM1, iM2, iM3));
    vRow0 = inv[0].xyz;
    vRow1 = inv[1].xyz;
    vRow2 = inv[2].xyz;
    vColor = iColor;
    vColor2 = iColor2;
    vParams = iParams;
    vec2 ndc = mix(iRect.xy, iRect.zw, c);
    vec4 a = uInverseViewProj * vec4(ndc, -1.0, 1.0);
    vec4 b = uInverseViewProj * vec4(ndc, 1.0, 1.0);
    vec3 ro = a.xyz / a.w;
    vec3 rd = b.xyz / b.w - ro;
    vRayStart = ro;
    vRayStep = rd;
    // Into the ball's own space, where it is a sphere of radius 0.5.
    vBallStart = vec3(dot(inv[0], vec4(ro, 1.0)), dot(inv[1], vec4(ro, 1.0)), dot(inv[2], vec4(ro, 1.0)));
    vBallStep = vec3(dot(inv[0].xyz, rd), dot(inv[1].xyz, rd), dot(inv[2].xyz, rd));
    vDepth = vec4((uViewProj * vec4(ro, 1.0)).zw, (uViewProj * vec4(rd, 0.0)).zw);
    gl_Position = vec4(ndc, 0.0, 1.0);
}
)";

// Finds where the pixel's ray enters the ball by solving A*t*t + 2*B*t + C = 0 and taking the
// smaller root. With o = (0, 0, 2) and d = (0, 0, -4), A = 16, B = -8 and C = 3.75, so disc = 4, t
// = 0.375 and the hit lies at z = 0.5. The ray steps must not be normalised, as the same t also
// places the point in the world and in clip space. Depth has to be written because the quad lies
// flat at z = 0. A hit behind the ray's start is dropped.
inline constexpr const char* kImpostorFragment = R"(
flat in vec3 vRow0;
flat in vec3 vRow1;
flat in vec3 vRow2;
flat in vec4 vColor;
flat in vec4 vColor2;
flat in vec4 vParams;
noperspective in vec3 vRayStart;
noperspective in vec3 vRayStep;
noperspective in vec3 vBallStart;
noperspective in vec3 vBallStep;
noperspective in vec4 vDepth;
void main() {
    vec3 o = vBallStart, d = vBallStep;
    float A = dot(d, d), B = dot(o, d), C = dot(o, o) - 0.25;
    float disc = B * B - A * C;
    if (disc < 0.0) discard;
    float t = (-B - sqrt(disc)) / A;
    if (t < 0.0) discard;
    vec3 pObj = o + t * d;
    vec3 pWorld = vRayStart + t * vRayStep;
    vec2 clip = vDepth.xy + t * vDepth.zw;
    gl_FragDepth = clamp(clip.x / clip.y * 0.5 + 0.5, 0.0, 1.0);
    // The normal turns with the inverse's transpose: the matrix whose
    // columns are the inverse's rows.
    vec3 N = mat3(vRow0, vRow1, vRow2) * pObj;
#ifdef PATTERN_KIND
    // Built for one pattern: a software renderer runs every branch of the
    // others for each pixel when the kind is only known from the ball.
    const int kind = PATTERN_KIND;
#else
    int kind = int(vParams.x + 0.5);
#endif
    vec3 base = pattern(vColor.rgb, vColor2.rgb, kind, vParams.y, pObj, 0.5);
    fragColor = shade(base, normalize(N), pWorld, vColor, vParams);
}
)";

// ---- the background: a soft vertical gradient with a glow in the middle ----
inline constexpr const char* kBackgroundVertex = R"(
out vec2 vUv;
void main() {
    vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
    vUv = p * 0.5 + 0.5;
    // On the far plane: drawn after the opaque objects, only where they left room.
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The glow is centred a little above the middle, at (0.5, 0.55), and falls off as exp(-2.5 *
// distance squared). uAspect stretches x so that, given width over height, the glow stays round:
// with 2.0 the side edge at that height is 1.0 away and keeps about 0.08 of it, while the top
// centre is 0.45 away and keeps about 0.60. The dither shifts a pixel by at most half of one 8-bit
// step and depends only on its position, so a still picture does not flicker.
// kBackgroundCopyFragment can therefore repeat a stored result pixel for pixel.
inline constexpr const char* kBackgroundFragment = R"(
in vec2 vUv;
uniform vec3 uTop;
uniform vec3 uBottom;
uniform vec3 uGlow;
uniform float uAspect;
out vec4 fragColor;
void main() {
    vec3 c = mix(uBottom, uTop, smoothstep(0.0, 1.0, vUv.y));
    vec2 d = (vUv - vec2(0.5, 0.55)) * vec2(uAspect, 1.0);
    float glow = exp(-dot(d, d) * 2.5);
    c += uGlow * glow;
    // A faint dither keeps the gradient free of bands.
    float n = fract(sin(dot(gl_FragCoord.xy, vec2(12.9898, 78.233))) * 43758.5453);
    c += (n - 0.5) / 255.0;
    fragColor = vec4(c, 1.0);
}
)";

// ---- the background again from its picture, one fetch a pixel (the
// gradient, glow and dither are worked out only when they change) ----
inline constexpr const char* kBackgroundCopyFragment = R"(
uniform sampler2D uPicture;
out vec4 fragColor;
void main() { fragColor = texelFetch(uPicture, ivec2(gl_FragCoord.xy), 0); }
)";

// ---- ribbons: unlit, vertex coloured, with soft edges ----
inline constexpr const char* kRibbonVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in float aAcross;
layout(location = 3) in vec4 aColor;
uniform mat4 uViewProj;
out float vAcross;
out vec4 vColor;
out vec3 vNormal;
void main() {
    vAcross = aAcross;
    vColor = aColor;
    vNormal = aNormal;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// vAcross runs from one edge of the strip to the other and is expected to reach -1 and 1 there: up
// to 0.82 the strip is solid, at 0.91 it has half its alpha, at 1 it is gone. The colour is
// clamped first, then scaled by 1.08 in the middle and 0.88 at the rims, so a bright middle can
// exceed 1. The light term stays between 0.9 and 1, so a side turned from uKeyDir barely darkens.
// vNormal must not be zero, since it is normalised here. Colour is not multiplied by alpha, which
// suits source-alpha blending.
inline constexpr const char* kRibbonFragment = R"(
in float vAcross;
in vec4 vColor;
in vec3 vNormal;
uniform vec3 uKeyDir;
out vec4 fragColor;
void main() {
    float edge = abs(vAcross);
    float alpha = vColor.a * (1.0 - smoothstep(0.82, 1.0, edge));
    vec3 c = clamp(vColor.rgb, 0.0, 1.0);
    // A brighter middle and darker rims give the strip some body.
    c *= 0.88 + 0.2 * (1.0 - edge * edge);
    c *= 0.9 + 0.1 * clamp(dot(normalize(vNormal), uKeyDir), 0.0, 1.0);
    fragColor = vec4(c, alpha);
}
)";

// ---- soft contact shadows, instanced quads on the surface ----
inline constexpr const char* kShadowVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 2) in vec4 iM0;
layout(location = 3) in vec4 iM1;
layout(location = 4) in vec4 iM2;
layout(location = 5) in vec4 iM3;
layout(location = 6) in vec4 iColor;
uniform mat4 uViewProj;
out vec2 vLocal;
flat out float vStrength;
void main() {
    mat4 m = mat4(iM0, iM1, iM2, iM3);
    vLocal = aPos.xy * 2.0;
    vStrength = iColor.a;
    gl_Position = uViewProj * (m * vec4(aPos, 1.0));
}
)";

// The vertex stage doubles the quad's local position, so with corners at 0.5 r is 0 in the centre,
// 1 at the middle of a side and about 1.41 at a corner. The clamp makes everything from 1 outward
// fully clear and keeps pow from getting a negative base, whose result GLSL leaves undefined. The
// exponent 1.6 gives a dark core and an edge that fades without a visible line: at strength 0.5, r
// = 0.5 gives 0.5 * 0.33 = 0.165. Only the alpha of iColor matters, as the tint is fixed here.
inline constexpr const char* kShadowFragment = R"(
in vec2 vLocal;
flat in float vStrength;
out vec4 fragColor;
void main() {
    float r = length(vLocal);
    float a = vStrength * pow(clamp(1.0 - r, 0.0, 1.0), 1.6);
    fragColor = vec4(0.08, 0.06, 0.18, a);
}
)";

} // namespace render::shaders
