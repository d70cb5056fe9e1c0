/*
 * Builds the models of the worm's skins, accessories, effects, pickups and prey out of simple
 * coloured solids, and finds them by style name. A maker function per look fills a Builder with
 * placed parts and returns the finished Look. On first use table() runs the makers and keeps their
 * results in one shared map until the program ends. findLook() normalises the requested name with
 * canonicalStyle(), searches that map and returns a pointer into it. The makers share one frame,
 * +Y up and +Z to the front, and a skin is built twice, as a head and as a body segment.
 */
#include "render/art/Looks.h"

#include <algorithm>
#include <cctype>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <map>

namespace render {

namespace {

using glm::vec3;
using glm::vec4;

// Composes translate * rotate * scale, so a part is first stretched along its own axes, then
// turned about its own centre, then moved. A tilted part therefore keeps its proportions, and
// changing its angle leaves its centre where it was.
glm::mat4 place(vec3 at, vec3 size, vec3 eulerDegrees = vec3(0.0f)) {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), at);
    // The angles turn about X first, then Y, then Z, which is how glm builds a quaternion from
    // Euler angles. Exact comparison is enough here because an untilted part passes the literal
    // zero default.
    if (eulerDegrees != vec3(0.0f))
        m *= glm::mat4_cast(glm::quat(glm::radians(eulerDegrees)));
    return glm::scale(m, size);
}

// Channels run from 0 to 1 and are not clamped; alpha is opaque unless given.
vec4 rgb(float r, float g, float b, float a = 1.0f) {
    return {r, g, b, a};
}

// Collects the parts of one look in the order they are added. That order matters: several makers
// reach back to the newest parts by position, and the ice cream counts its parts from the front.
struct Builder {
    Look look;
    // The returned reference points into look.parts, so it holds only until the next add(), which
    // may move the vector's storage. Set the extra fields of a part before adding another one.
    LookPart& add(PartShape shape, vec3 at, vec3 size, vec4 color, vec3 euler = vec3(0.0f)) {
        LookPart p;
        p.shape = shape;
        p.local = place(at, size, euler);
        p.color = color;
        look.parts.push_back(p);
        return look.parts.back();
    }
    // The unit sphere that the other parts of a skin are placed around. scale goes to patternScale
    // and sizes the pattern only; a look that needs another sphere size calls add() itself, as the
    // pumpkin does.
    LookPart& body(vec4 color, Pattern pattern = Pattern::None, vec4 color2 = vec4(0, 0, 0, 1),
                   float scale = 1.0f) {
        LookPart& p = add(PartShape::Sphere, vec3(0.0f), vec3(1.0f), color);
        p.pattern = pattern;
        p.color2 = color2;
        p.patternScale = scale;
        return p;
    }
    // Two round eyes on the front: white with dark pupils and a glint.
    void eyes(float spread = 0.17f, float height = 0.12f, float size = 0.2f,
              vec4 iris = rgb(0.08f, 0.08f, 0.1f), vec4 white = rgb(1, 1, 1)) {
        // Runs once for the left side (-1) and once for the right (+1). Multiplying an X offset or
        // a roll angle by side mirrors the part, a trick used throughout these makers.
        for (float side : {-1.0f, 1.0f}) {
            vec3 at(side * spread, height, 0.43f);
            add(PartShape::Sphere, at, vec3(size), white).gloss = 0.6f;
            // The pupil's forward step and diameter follow the eye size, so eyes of any size keep
            // their layering. With the default 0.2 the pupil sits at z 0.43 + 0.076 = 0.506 and is
            // 0.11 wide.
            add(PartShape::Sphere, at + vec3(side * 0.01f, 0.005f, size * 0.38f), vec3(size * 0.55f), iris)
                .gloss = 0.9f;
            // The glint's X offset is not mirrored: side * 0.02 + 0.02 gives 0 on the left eye and
            // 0.04 on the right. Both glints thus shift towards +X, as if one light caught both
            // eyes.
            add(PartShape::Sphere, at + vec3(side * 0.02f + 0.02f, 0.04f, size * 0.58f), vec3(size * 0.16f),
                rgb(1, 1, 1))
                .emissive = 1.0f;
        }
    }
    // y is the height of the mouth's centre. The tongue follows it, 0.022 lower and 0.02 further
    // forward, so it shows in front of the mouth colour.
    void smile(vec4 color = rgb(0.25f, 0.08f, 0.1f), float y = -0.12f) {
        // A small open smile with a tongue.
        add(PartShape::Sphere, vec3(0, y, 0.46f), vec3(0.22f, 0.1f, 0.08f), color);
        add(PartShape::Sphere, vec3(0, y - 0.022f, 0.48f), vec3(0.11f, 0.045f, 0.05f),
            rgb(1.0f, 0.45f, 0.5f));
    }
    // For looks outside the skin group; table() switches the shadow on for skins itself.
    void shadowed() { look.shadow = true; }
};

// ---- skins ----

Look skinDefault(bool head) {
    Builder b;
    // White with tint set leaves the colour to whoever draws the part, unlike the other skins,
    // which bring fixed colours. back() on the next line is still this sphere, since nothing has
    // been added in between.
    b.body(vec4(1.0f)).tint = true;
    b.look.parts.back().gloss = 0.35f;
    if (head) {
        b.eyes();
        b.smile();
    }
    return b.look;
}

// The head carries ears, whiskers, eyes and muzzle; a body segment is just the striped sphere. The
// two whiskers on a side fan out: on the right they roll 98 and 82 degrees, on the left 82 and 98,
// so the upper one rises outwards and the lower one drops.
Look skinCat(bool head) {
    Builder b;
    const vec4 fur = rgb(1.0f, 0.62f, 0.22f), stripe = rgb(0.78f, 0.33f, 0.08f),
               pink = rgb(1.0f, 0.6f, 0.68f);
    b.body(fur, Pattern::Stripes, stripe, 1.0f);
    if (head) {
        for (float side : {-1.0f, 1.0f}) {
            // A roll of -side * 22 leans the ear outwards on both sides, because a negative roll
            // tips +Y towards +X.
            b.add(PartShape::Cone, vec3(side * 0.24f, 0.42f, -0.02f), vec3(0.26f, 0.3f, 0.14f), fur,
                  vec3(0, 0, -side * 22.0f));
            // The pink inner ear has the same tilt but is smaller and further forward, so a rim of
            // fur stays visible around it.
            b.add(PartShape::Cone, vec3(side * 0.235f, 0.41f, 0.045f), vec3(0.15f, 0.2f, 0.04f), pink,
                  vec3(0, 0, -side * 22.0f));
            // Whiskers.
            for (int w = 0; w < 2; ++w)
                b.add(PartShape::Cylinder, vec3(side * 0.3f, -0.04f - 0.05f * static_cast<float>(w), 0.4f),
                      vec3(0.012f, 0.13f, 0.012f), rgb(0.25f, 0.15f, 0.1f),
                      vec3(0, -side * 20.0f, 90.0f + side * (8.0f - 16.0f * static_cast<float>(w))));
        }
        // Green eyes with slit pupils.
        for (float side : {-1.0f, 1.0f}) {
            vec3 at(side * 0.16f, 0.11f, 0.42f);
            b.add(PartShape::Sphere, at, vec3(0.19f), rgb(0.65f, 0.95f, 0.3f)).gloss = 0.8f;
            // Narrow in X and tall in Y (0.04 by 0.15), which makes the slit; the step of 0.08
            // forward brings it through the front of the green eyeball.
            b.add(PartShape::Sphere, at + vec3(0, 0, 0.08f), vec3(0.04f, 0.15f, 0.06f),
                  rgb(0.05f, 0.05f, 0.05f));
        }
        // Two overlapping pale spheres form the muzzle, and the pink nose sits above and in front
        // of where they meet.
        b.add(PartShape::Sphere, vec3(-0.06f, -0.07f, 0.45f), vec3(0.15f, 0.12f, 0.12f), rgb(1, 0.95f, 0.9f));
        b.add(PartShape::Sphere, vec3(0.06f, -0.07f, 0.45f), vec3(0.15f, 0.12f, 0.12f), rgb(1, 0.95f, 0.9f));
        b.add(PartShape::Sphere, vec3(0, -0.01f, 0.5f), vec3(0.08f, 0.06f, 0.06f), pink);
    }
    return b.look;
}

Look skinCreature(bool head) {
    Builder b;
    const vec4 skin = rgb(0.35f, 0.85f, 0.45f), spot = rgb(0.12f, 0.5f, 0.4f), horn = rgb(0.75f, 0.3f, 0.9f);
    b.body(skin, Pattern::Spots, spot, 1.0f);
    if (head) {
        // One big eye.
        b.add(PartShape::Sphere, vec3(0, 0.12f, 0.37f), vec3(0.36f), rgb(1, 1, 1)).gloss = 0.7f;
        // The layers of the eye shrink as they move forward: white at z 0.37, iris at 0.52, pupil
        // at 0.6, glint at 0.62. Moving one back without resizing it can bury it in the layer
        // behind.
        b.add(PartShape::Sphere, vec3(0, 0.12f, 0.52f), vec3(0.2f), rgb(0.5f, 0.1f, 0.6f)).gloss = 0.9f;
        b.add(PartShape::Sphere, vec3(0, 0.12f, 0.6f), vec3(0.09f), rgb(0.02f, 0.02f, 0.02f));
        b.add(PartShape::Sphere, vec3(0.04f, 0.17f, 0.62f), vec3(0.035f), rgb(1, 1, 1)).emissive = 1.0f;
        // Antennae with glowing tips.
        for (float side : {-1.0f, 1.0f}) {
            b.add(PartShape::Cylinder, vec3(side * 0.16f, 0.52f, -0.02f), vec3(0.03f, 0.13f, 0.03f), spot,
                  vec3(0, 0, -side * 25.0f));
            // The tip is placed by hand rather than derived from the stalk, so changing the
            // stalk's lean or length means moving this sphere too.
            b.add(PartShape::Sphere, vec3(side * 0.27f, 0.66f, -0.02f), vec3(0.11f), horn).emissive = 0.35f;
        }
        // Fangs.
        for (float side : {-1.0f, 1.0f})
            b.add(PartShape::Cone, vec3(side * 0.08f, -0.2f, 0.44f), vec3(0.06f, 0.1f, 0.06f),
                  rgb(1, 1, 0.95f), vec3(180, 0, 0));
    } else {
        // A spine on every segment.
        b.add(PartShape::Cone, vec3(0, 0.5f, 0), vec3(0.24f, 0.28f, 0.24f), horn).gloss = 0.5f;
    }
    return b.look;
}

Look skinIcecream(bool head) {
    Builder b;
    const vec4 strawberry = rgb(1.0f, 0.68f, 0.8f);
    // This reference is used up on the next line, before the drip ring is added and may move the
    // parts.
    LookPart& scoop = b.body(strawberry, Pattern::Sprinkles, rgb(1, 1, 1), 1.0f);
    scoop.gloss = 0.45f;
    // A drip ring round the middle of each scoop.
    b.add(PartShape::Torus, vec3(0, -0.1f, 0), vec3(0.8f, 0.55f, 0.8f), strawberry).gloss = 0.5f;
    if (head) {
        b.eyes(0.16f, 0.08f, 0.17f);
        b.smile(rgb(0.5f, 0.15f, 0.25f), -0.15f);
        b.add(PartShape::Sphere, vec3(0, 0.56f, 0), vec3(0.2f), rgb(0.9f, 0.05f, 0.15f)).gloss = 0.9f;
        b.add(PartShape::Cylinder, vec3(0.04f, 0.72f, 0), vec3(0.02f, 0.08f, 0.02f), rgb(0.3f, 0.55f, 0.15f),
              vec3(0, 0, -20));
        // Whipped cream swirl.
        b.add(PartShape::Torus, vec3(0, 0.42f, 0), vec3(0.55f, 0.5f, 0.55f), rgb(1, 0.98f, 0.94f));
    } else {
        // Scoops take turns: strawberry, mint, vanilla, chocolate.
        b.look.variants = {strawberry, rgb(0.62f, 0.95f, 0.8f), rgb(1.0f, 0.95f, 0.78f),
                           rgb(0.6f, 0.38f, 0.24f)};
        // Two parts exist at this point, the scoop and its drip ring, and they are the ones meant
        // to change colour together. Anything inserted before them, or a third part to recolour,
        // changes what this count has to be.
        b.look.variantParts = 2;
    }
    return b.look;
}

Look skinScaryface(bool head) {
    Builder b;
    const vec4 skin = rgb(0.38f, 0.22f, 0.5f), dark = rgb(0.18f, 0.08f, 0.25f), glow = rgb(1.0f, 0.85f, 0.1f);
    b.body(skin, Pattern::Ribs, dark, 1.0f);
    if (head) {
        // Angry glowing eyes, tilted in.
        for (float side : {-1.0f, 1.0f}) {
            // Rolling by +side * 25 raises the outer end of each eye and lowers the inner end,
            // which gives the frown. The horns below use the opposite sign and lean outwards.
            b.add(PartShape::Sphere, vec3(side * 0.17f, 0.12f, 0.44f), vec3(0.2f, 0.1f, 0.1f), glow,
                  vec3(0, 0, side * 25.0f))
                .emissive = 0.9f;
            b.add(PartShape::Cone, vec3(side * 0.22f, 0.45f, 0.0f), vec3(0.14f, 0.26f, 0.14f),
                  rgb(0.8f, 0.1f, 0.1f), vec3(0, 0, -side * 30.0f))
                .gloss = 0.6f;
        }
        // A jagged grin: a dark mouth with teeth.
        b.add(PartShape::Sphere, vec3(0, -0.14f, 0.42f), vec3(0.34f, 0.11f, 0.12f), rgb(0.08f, 0.0f, 0.05f));
        // Five teeth, centred at x -0.12, -0.06, 0, 0.06 and 0.12. The half turn about X stands
        // each cone on its head.
        for (int i = -2; i <= 2; ++i)
            b.add(PartShape::Cone, vec3(0.06f * static_cast<float>(i), -0.11f, 0.47f),
                  vec3(0.05f, 0.07f, 0.04f), rgb(1, 1, 0.92f), vec3(180, 0, 0));
    } else {
        // Glowing dots along the back.
        b.add(PartShape::Sphere, vec3(0, 0.44f, 0.05f), vec3(0.12f), glow).emissive = 0.8f;
    }
    return b.look;
}

Look skinRabbit(bool head) {
    Builder b;
    const vec4 fur = rgb(0.96f, 0.95f, 0.97f), pink = rgb(1.0f, 0.62f, 0.72f);
    b.body(fur, Pattern::Gradient, rgb(0.82f, 0.82f, 0.88f), 1.0f);
    if (head) {
        for (float side : {-1.0f, 1.0f}) {
            // Pitch -10 tips the ear backwards and the mirrored roll spreads the pair. The pink
            // lining repeats both angles and the same x and y, so the two must be changed
            // together.
            b.add(PartShape::Capsule, vec3(side * 0.15f, 0.68f, -0.06f), vec3(0.17f, 0.24f, 0.09f), fur,
                  vec3(-10, 0, -side * 12.0f));
            b.add(PartShape::Capsule, vec3(side * 0.15f, 0.68f, -0.015f), vec3(0.09f, 0.19f, 0.04f), pink,
                  vec3(-10, 0, -side * 12.0f));
        }
        // Only the iris colour departs from the default white of the eye; a smile is left out
        // because the nose and two front teeth fill that space.
        b.eyes(0.17f, 0.12f, 0.18f, rgb(0.15f, 0.05f, 0.1f));
        b.add(PartShape::Sphere, vec3(0, -0.03f, 0.5f), vec3(0.09f, 0.07f, 0.07f), pink);
        for (float side : {-1.0f, 1.0f})
            b.add(PartShape::Cube, vec3(side * 0.032f, -0.13f, 0.47f), vec3(0.055f, 0.08f, 0.03f),
                  rgb(1, 1, 1));
        for (float side : {-1.0f, 1.0f})
            b.add(PartShape::Sphere, vec3(side * 0.27f, -0.06f, 0.38f), vec3(0.11f, 0.07f, 0.05f),
                  rgb(1.0f, 0.75f, 0.8f));
    } else {
        // A cotton puff on each segment.
        b.add(PartShape::Sphere, vec3(0, 0.36f, -0.1f), vec3(0.35f), rgb(1, 1, 1));
    }
    return b.look;
}

Look skinPigeon(bool head) {
    Builder b;
    const vec4 grey = rgb(0.58f, 0.63f, 0.73f), sheen = rgb(0.35f, 0.7f, 0.55f),
               wing = rgb(0.4f, 0.44f, 0.55f);
    b.body(grey, Pattern::Gradient, sheen, 1.0f).gloss = 0.5f;
    if (head) {
        // The beak's length is its Y size, 0.22, and the quarter turn about X swings that axis to
        // point forward along +Z.
        b.add(PartShape::Cone, vec3(0, 0.0f, 0.56f), vec3(0.14f, 0.22f, 0.1f), rgb(0.95f, 0.78f, 0.35f),
              vec3(90, 0, 0));
        b.add(PartShape::Sphere, vec3(0, 0.06f, 0.45f), vec3(0.12f, 0.07f, 0.08f), rgb(0.95f, 0.95f, 0.92f));
        // The last two arguments make a near-black pupil in an orange eye, replacing the usual
        // white.
        b.eyes(0.22f, 0.13f, 0.16f, rgb(0.05f, 0.02f, 0.0f), rgb(1.0f, 0.55f, 0.1f));
        // A little crest.
        b.add(PartShape::Sphere, vec3(0, 0.47f, -0.05f), vec3(0.12f, 0.16f, 0.25f), wing);
    } else {
        // The trailing assignment sets only the pattern, because add() returns a single reference
        // per call; the stripe colour is filled in after the loop.
        for (float side : {-1.0f, 1.0f})
            b.add(PartShape::Sphere, vec3(side * 0.34f, 0.06f, -0.05f), vec3(0.22f, 0.42f, 0.62f), wing,
                  vec3(0, 0, -side * 25.0f))
                .pattern = Pattern::Stripes;
        // The wings are the last two parts, at back() and size() - 2. With the body sphere at
        // index 0 they are parts 2 and 1, so a part added between the loop and these lines would
        // take the colour instead.
        b.look.parts.back().color2 = rgb(0.2f, 0.22f, 0.3f);
        b.look.parts[b.look.parts.size() - 2].color2 = rgb(0.2f, 0.22f, 0.3f);
    }
    return b.look;
}

Look skinVampire(bool head) {
    Builder b;
    const vec4 pale = rgb(0.86f, 0.9f, 0.92f), black = rgb(0.1f, 0.08f, 0.14f),
               red = rgb(0.85f, 0.05f, 0.12f);
    // Head and segment start from different spheres, so body() is called inside each branch rather
    // than once up front.
    if (head) {
        b.body(pale).gloss = 0.3f;
        // Slicked hair with a widow's peak.
        b.add(PartShape::Hemisphere, vec3(0, 0.08f, -0.03f), vec3(1.06f, 0.98f, 1.04f), black,
              vec3(-12, 0, 0))
            .gloss = 0.8f;
        // Rolled 45 degrees, the cube shows as a diamond whose lower corner forms the point of the
        // hairline.
        b.add(PartShape::Cube, vec3(0, 0.33f, 0.34f), vec3(0.16f, 0.16f, 0.1f), black, vec3(-30, 0, 45));
        for (float side : {-1.0f, 1.0f}) {
            vec3 at(side * 0.16f, 0.09f, 0.44f);
            b.add(PartShape::Sphere, at, vec3(0.17f, 0.13f, 0.12f), rgb(1, 1, 1));
            // The red iris steps 0.05 forward out of the flattened white, and its emission keeps
            // it bright in shade.
            b.add(PartShape::Sphere, at + vec3(0, 0, 0.05f), vec3(0.09f), red).emissive = 0.6f;
        }
        b.add(PartShape::Sphere, vec3(0, -0.16f, 0.43f), vec3(0.2f, 0.05f, 0.06f), rgb(0.45f, 0.05f, 0.1f));
        for (float side : {-1.0f, 1.0f})
            b.add(PartShape::Cone, vec3(side * 0.065f, -0.21f, 0.46f), vec3(0.045f, 0.1f, 0.045f),
                  rgb(1, 1, 1), vec3(180, 0, 0));
        // The high collar of the cape.
        b.add(PartShape::Cylinder, vec3(0, -0.2f, -0.12f), vec3(0.95f, 0.2f, 0.75f), red, vec3(-20, 0, 0));
    } else {
        b.body(black, Pattern::Band, red, 1.0f).gloss = 0.7f;
    }
    return b.look;
}

Look skinHotdog(bool head) {
    Builder b;
    const vec4 sausage = rgb(0.82f, 0.32f, 0.18f), mustard = rgb(1.0f, 0.85f, 0.1f),
               bun = rgb(0.96f, 0.74f, 0.42f);
    b.body(sausage, Pattern::Zigzag, mustard, 1.0f).gloss = 0.6f;
    // Both bun halves go on the head as well as on the segments, so the bun runs along the whole
    // worm. They are slightly longer in Z than the sausage sphere, 1.05 against 1.
    for (float side : {-1.0f, 1.0f})
        b.add(PartShape::Sphere, vec3(side * 0.36f, -0.12f, 0), vec3(0.36f, 0.62f, 1.05f), bun).gloss = 0.15f;
    if (head)
        b.eyes(0.15f, 0.1f, 0.18f);
    if (head)
        b.smile(rgb(0.35f, 0.08f, 0.05f), -0.1f);
    return b.look;
}

Look skinCloud(bool head) {
    Builder b;
    const vec4 white = rgb(0.97f, 0.98f, 1.0f), shade = rgb(0.78f, 0.85f, 0.98f);
    b.body(white, Pattern::Gradient, shade, 1.0f).gloss = 0.1f;
    // Three white puffs, two at the sides and one on top, overlap the central sphere so that the
    // outline turns lumpy. They are plain white; only the centre carries the gradient.
    b.add(PartShape::Sphere, vec3(-0.3f, -0.05f, -0.05f), vec3(0.62f), white).gloss = 0.1f;
    b.add(PartShape::Sphere, vec3(0.3f, -0.05f, -0.05f), vec3(0.62f), white).gloss = 0.1f;
    b.add(PartShape::Sphere, vec3(0.0f, 0.28f, -0.12f), vec3(0.6f), white).gloss = 0.1f;
    if (head) {
        // Sleepy happy eyes and rosy cheeks.
        for (float side : {-1.0f, 1.0f}) {
            // Happy closed eyes: a little caret each.
            for (float tilt : {-1.0f, 1.0f})
                b.add(PartShape::Capsule, vec3(side * 0.15f + tilt * 0.028f, 0.1f, 0.475f),
                      vec3(0.025f, 0.035f, 0.02f), rgb(0.2f, 0.25f, 0.4f), vec3(0, 0, tilt * 55.0f));
            // The carets above are two short capsules per eye. On the right eye they sit at x
            // 0.122 and 0.178 and roll -55 and +55 degrees, so their upper ends lean together into
            // a peak.
            b.add(PartShape::Sphere, vec3(side * 0.27f, -0.06f, 0.4f), vec3(0.12f, 0.07f, 0.05f),
                  rgb(1.0f, 0.65f, 0.75f));
        }
        b.smile(rgb(0.2f, 0.25f, 0.4f), -0.08f);
    }
    return b.look;
}

Look skinSkull(bool head) {
    Builder b;
    const vec4 bone = rgb(0.96f, 0.94f, 0.86f), dark = rgb(0.1f, 0.08f, 0.08f);
    if (head) {
        b.body(bone).gloss = 0.35f;
        for (float side : {-1.0f, 1.0f}) {
            // The dark socket is wide and set back at z 0.38, and the small glowing pupil stands
            // at 0.47, so it shines out of the hollow.
            b.add(PartShape::Sphere, vec3(side * 0.16f, 0.08f, 0.38f), vec3(0.27f, 0.25f, 0.2f), dark);
            b.add(PartShape::Sphere, vec3(side * 0.16f, 0.08f, 0.47f), vec3(0.06f), rgb(1.0f, 0.25f, 0.1f))
                .emissive = 1.0f;
        }
        b.add(PartShape::Cone, vec3(0, -0.06f, 0.47f), vec3(0.08f, 0.09f, 0.05f), dark, vec3(180, 0, 0));
        // The jaw with a row of teeth.
        b.add(PartShape::Sphere, vec3(0, -0.25f, 0.2f), vec3(0.62f, 0.35f, 0.6f), bone);
        b.add(PartShape::Cube, vec3(0, -0.17f, 0.44f), vec3(0.3f, 0.025f, 0.06f), dark);
        // Five thin upright bars cross the dark slit and read as the gaps between teeth, so no
        // separate teeth are needed.
        for (int i = -2; i <= 2; ++i)
            b.add(PartShape::Cube, vec3(0.055f * static_cast<float>(i), -0.17f, 0.45f),
                  vec3(0.015f, 0.08f, 0.06f), dark);
    } else {
        b.body(bone, Pattern::Ribs, rgb(0.7f, 0.66f, 0.56f), 1.0f);
        // A vertebra's spine and side processes.
        b.add(PartShape::Cone, vec3(0, 0.48f, 0), vec3(0.2f, 0.22f, 0.2f), bone);
        // A roll of 70 degrees lays the capsules almost flat; each points outwards and slightly
        // down from the side of the segment.
        for (float side : {-1.0f, 1.0f})
            b.add(PartShape::Capsule, vec3(side * 0.45f, 0.05f, 0), vec3(0.12f, 0.16f, 0.12f), bone,
                  vec3(0, 0, side * 70.0f));
    }
    return b.look;
}

// ---- worm accessories and effects ----

Look crown() {
    // In the engine cone's box: 1 across, 1 high, centred.
    Builder b;
    const vec4 gold = rgb(1.0f, 0.8f, 0.15f);
    b.add(PartShape::Cylinder, vec3(0, -0.25f, 0), vec3(1.0f, 0.2f, 1.0f), gold).gloss = 0.9f;
    // Five spikes stand 72 degrees apart on a circle of radius 0.4. Sine goes to X and cosine to
    // Z, so spike 0 lands at (0, 0.12, 0.4), straight at the front.
    for (int i = 0; i < 5; ++i) {
        float a = glm::radians(72.0f * static_cast<float>(i));
        vec3 at(0.4f * std::sin(a), 0.12f, 0.4f * std::cos(a));
        b.add(PartShape::Cone, at, vec3(0.3f, 0.55f, 0.3f), gold).gloss = 0.9f;
        // The jewel takes its x and z from its spike and sits near the tip. Even spikes get red
        // and odd ones blue, so with five of them spikes 4 and 0 are red neighbours.
        LookPart& jewel = b.add(PartShape::Sphere, vec3(at.x, 0.42f, at.z), vec3(0.14f),
                                i % 2 ? rgb(0.2f, 0.5f, 1.0f) : rgb(1.0f, 0.15f, 0.3f));
        jewel.gloss = 1.0f;
        jewel.emissive = 0.25f;
    }
    // The green stone lies on the band at the front, below spike 0, and is flattened in Z like a
    // set gem.
    b.add(PartShape::Sphere, vec3(0, -0.25f, 0.5f), vec3(0.2f, 0.2f, 0.1f), rgb(0.2f, 0.9f, 0.4f)).gloss =
        1.0f;
    b.look.kind = LookKind::Accessory;
    return b.look;
}

Look helmet() {
    // A knight's helmet over the top of the head, in the material's steel.
    Builder b;
    const vec4 steel = rgb(0.78f, 0.8f, 0.88f);
    // The reference serves the next three lines and must not be used after the torus is added.
    LookPart& dome = b.add(PartShape::Hemisphere, vec3(0, 0.05f, 0), vec3(0.95f, 0.9f, 0.95f), steel);
    dome.gloss = 1.0f;
    dome.pattern = Pattern::Band;
    dome.color2 = rgb(0.5f, 0.53f, 0.62f);
    b.add(PartShape::Torus, vec3(0, 0.06f, 0), vec3(0.88f, 0.5f, 0.88f), rgb(0.62f, 0.64f, 0.74f)).gloss =
        1.0f;
    // The plume on top.
    b.add(PartShape::Sphere, vec3(0, 0.52f, -0.06f), vec3(0.13f, 0.28f, 0.55f), rgb(0.95f, 0.2f, 0.25f));
    b.look.kind = LookKind::Accessory;
    return b.look;
}

Look speedStreaks() {
    // Bright streaks trailing behind the head.
    Builder b;
    const vec4 c = rgb(0.55f, 0.9f, 1.0f, 0.65f);
    for (int i = 0; i < 3; ++i) {
        // The streaks sit at x -0.55, 0 and 0.55. The outer two are lower, at y 0.55 * -0.3 + 0.1
        // = -0.065 against 0.1 for the middle one.
        float x = (static_cast<float>(i) - 1.0f) * 0.55f;
        LookPart& p =
            b.add(PartShape::Sphere, vec3(x, std::abs(x) * -0.3f + 0.1f, -1.2f), vec3(0.18f, 0.18f, 2.6f), c);
        // Additive blending lets overlapping streaks brighten each other rather than cover each
        // other.
        p.blend = Blend::Additive;
        p.emissive = 1.0f;
    }
    b.look.motion = Motion::Flicker;
    b.look.kind = LookKind::Effect;
    return b.look;
}

Look digOut() {
    // A ring of thrown-up earth with clods around it.
    Builder b;
    const vec4 earth = rgb(0.52f, 0.34f, 0.18f), clod = rgb(0.4f, 0.26f, 0.14f);
    b.add(PartShape::Torus, vec3(0), vec3(1.0f, 1.0f, 1.0f), earth).pattern = Pattern::Seeds;
    // The ring is still the only part here, so back() is the torus; add() gave one chained
    // assignment, which went to the pattern.
    b.look.parts.back().color2 = rgb(0.3f, 0.18f, 0.08f);
    b.add(PartShape::Cylinder, vec3(0, -0.02f, 0), vec3(0.72f, 0.01f, 0.72f), rgb(0.12f, 0.07f, 0.04f));
    for (int i = 0; i < 8; ++i) {
        // Eight clods, 45 degrees apart. Distance, height, size and angles come from the index
        // instead of random numbers, so the ring looks uneven yet is the same on each run. Clod 5,
        // for instance, sits at 235 degrees with radius 0.78, height 0.24 and size 0.2.
        float a = glm::radians(45.0f * static_cast<float>(i) + 10.0f);
        float r = 0.62f + 0.08f * static_cast<float>(i % 3);
        b.add(PartShape::Cube,
              vec3(r * std::sin(a), 0.12f + 0.12f * static_cast<float>(i % 2), r * std::cos(a)),
              vec3(0.14f + 0.03f * static_cast<float>(i % 3)), clod,
              vec3(20.0f * static_cast<float>(i), 45.0f * static_cast<float>(i), 30));
    }
    b.look.motion = Motion::Burst;
    b.look.kind = LookKind::Effect;
    b.look.fitScale = 1.0f;
    return b.look;
}

Look glow() {
    // A soft ring of light on the ground under a power-up.
    Builder b;
    // Two flat rings share a centre, the inner one 0.6 as wide. Both are white and tinted, so one
    // glow look can serve in different colours.
    LookPart& ring = b.add(PartShape::Torus, vec3(0), vec3(1.0f), vec4(1.0f));
    ring.tint = true;
    ring.blend = Blend::Additive;
    ring.emissive = 1.0f;
    LookPart& inner = b.add(PartShape::Torus, vec3(0), vec3(0.6f, 1.0f, 0.6f), vec4(1.0f));
    inner.tint = true;
    inner.blend = Blend::Additive;
    inner.emissive = 1.0f;
    b.look.motion = Motion::Pulse;
    b.look.kind = LookKind::Effect;
    return b.look;
}

// This look has no parts at all, only a motion and a kind. Code that walks or indexes parts has to
// cope with an empty list.
Look finish() {
    Builder b;
    b.look.motion = Motion::Confetti;
    b.look.kind = LookKind::Effect;
    return b.look;
}

// ---- power-ups ----

Look sword() {
    Builder b;
    const vec4 steel = rgb(0.86f, 0.9f, 0.96f), gold = rgb(1.0f, 0.78f, 0.2f),
               grip = rgb(0.45f, 0.22f, 0.12f);
    b.add(PartShape::Cube, vec3(0, 0.18f, 0), vec3(0.16f, 0.8f, 0.04f), steel).gloss = 1.0f;
    b.add(PartShape::Cone, vec3(0, 0.66f, 0), vec3(0.16f, 0.16f, 0.04f), steel).gloss = 1.0f;
    // The groove strip is thicker than the blade, 0.05 against 0.04, so it stands out on both
    // faces. At equal thickness the two surfaces would coincide and flicker.
    b.add(PartShape::Cube, vec3(0, 0.18f, 0.0f), vec3(0.03f, 0.76f, 0.05f), rgb(0.7f, 0.75f, 0.85f)).gloss =
        1.0f;
    b.add(PartShape::Cube, vec3(0, -0.24f, 0), vec3(0.5f, 0.07f, 0.1f), gold).gloss = 0.9f;
    b.add(PartShape::Cylinder, vec3(0, -0.4f, 0), vec3(0.08f, 0.13f, 0.08f), grip);
    b.add(PartShape::Sphere, vec3(0, -0.56f, 0), vec3(0.13f), gold).gloss = 0.9f;
    b.look.motion = Motion::SpinBob;
    b.look.kind = LookKind::PowerUp;
    b.look.fitScale = 2.4f;
    b.shadowed();
    return b.look;
}

Look shroom() {
    Builder b;
    // Finish setting the cap's fields before the stalk is added, since the reference may then be
    // stale.
    LookPart& cap =
        b.add(PartShape::Hemisphere, vec3(0, 0.05f, 0), vec3(1.0f, 0.75f, 1.0f), rgb(0.95f, 0.15f, 0.15f));
    cap.pattern = Pattern::Dots;
    cap.color2 = rgb(1, 1, 1);
    cap.patternScale = 1.0f;
    cap.gloss = 0.6f;
    b.add(PartShape::Cylinder, vec3(0, -0.2f, 0), vec3(0.38f, 0.25f, 0.38f), rgb(1.0f, 0.96f, 0.86f));
    // A thin disc just below the cap's base, a little narrower than the cap, serves as the pale
    // underside.
    b.add(PartShape::Cylinder, vec3(0, 0.04f, 0), vec3(0.9f, 0.02f, 0.9f), rgb(0.95f, 0.88f, 0.75f));
    for (float side : {-1.0f, 1.0f})
        b.add(PartShape::Sphere, vec3(side * 0.07f, -0.16f, 0.18f), vec3(0.06f, 0.09f, 0.05f),
              rgb(0.1f, 0.1f, 0.1f));
    b.look.motion = Motion::SpinBob;
    b.look.kind = LookKind::PowerUp;
    b.look.fitScale = 1.8f;
    b.shadowed();
    return b.look;
}

Look dig() {
    // A spade stuck in a mound of earth.
    Builder b;
    const vec4 steel = rgb(0.78f, 0.82f, 0.9f), wood = rgb(0.72f, 0.46f, 0.22f),
               earth = rgb(0.5f, 0.32f, 0.16f);
    // The mound sits at y -0.5, so the spade's blade at -0.2 partly sinks into it. As elsewhere,
    // its pattern fields are set before the next add().
    LookPart& mound = b.add(PartShape::Hemisphere, vec3(0, -0.5f, 0), vec3(0.95f, 0.45f, 0.95f), earth);
    mound.pattern = Pattern::Seeds;
    mound.color2 = rgb(0.32f, 0.2f, 0.1f);
    b.add(PartShape::Cube, vec3(0, -0.2f, 0), vec3(0.34f, 0.34f, 0.05f), steel, vec3(0, 0, 8)).gloss = 1.0f;
    b.add(PartShape::Cylinder, vec3(0.035f, 0.2f, 0), vec3(0.07f, 0.25f, 0.07f), wood, vec3(0, 0, 8));
    b.add(PartShape::Cube, vec3(0.07f, 0.47f, 0), vec3(0.28f, 0.07f, 0.08f), wood, vec3(0, 0, 8));
    b.look.motion = Motion::SpinBob;
    b.look.kind = LookKind::PowerUp;
    b.look.fitScale = 1.8f;
    b.shadowed();
    return b.look;
}

// ---- food ----

Look foodSphere() {
    Builder b;
    // The orb's fields must be complete before the halo is added, because that call can invalidate
    // orb.
    LookPart& orb = b.body(rgb(1.0f, 0.85f, 0.2f));
    orb.gloss = 1.0f;
    orb.emissive = 0.35f;
    // 1.6 times the orb's width with alpha 0.25 and additive blending, so the halo brightens what
    // is behind it and leaves the orb visible inside.
    LookPart& halo = b.add(PartShape::Sphere, vec3(0), vec3(1.6f), rgb(1.0f, 0.85f, 0.3f, 0.25f));
    halo.blend = Blend::Additive;
    halo.emissive = 1.0f;
    b.look.kind = LookKind::Food;
    return b.look;
}

Look foodBerry() {
    Builder b;
    // The three leaves below are long strips through the centre, turned 0, 60 and 120 degrees
    // about Y. Each sticks out on both sides, so three of them make a star with six points.
    LookPart& berry = b.body(rgb(0.88f, 0.1f, 0.35f), Pattern::Seeds, rgb(1.0f, 0.85f, 0.5f), 1.0f);
    berry.gloss = 0.9f;
    for (int i = 0; i < 3; ++i)
        b.add(PartShape::Sphere, vec3(0, 0.5f, 0), vec3(0.45f, 0.08f, 0.16f), rgb(0.2f, 0.7f, 0.2f),
              vec3(0, 60.0f * static_cast<float>(i), 0));
    b.add(PartShape::Cylinder, vec3(0, 0.62f, 0), vec3(0.04f, 0.1f, 0.04f), rgb(0.2f, 0.5f, 0.15f));
    b.look.kind = LookKind::Food;
    return b.look;
}

Look foodPumpkin() {
    Builder b;
    // Uses add() instead of body() because the fruit is squashed, 1.15 wide and 0.85 high.
    LookPart& p = b.add(PartShape::Sphere, vec3(0), vec3(1.15f, 0.85f, 1.15f), rgb(1.0f, 0.52f, 0.06f));
    p.pattern = Pattern::Ribs;
    p.color2 = rgb(0.8f, 0.3f, 0.02f);
    p.gloss = 0.5f;
    b.add(PartShape::Cylinder, vec3(0.02f, 0.45f, 0), vec3(0.1f, 0.12f, 0.1f), rgb(0.3f, 0.5f, 0.15f),
          vec3(0, 0, -10));
    b.look.kind = LookKind::Food;
    return b.look;
}

Look foodWatermelon() {
    Builder b;
    // Longest in Z, 1.3 against 1.0 across and 0.9 high, so the melon lies on its side.
    LookPart& p = b.add(PartShape::Sphere, vec3(0), vec3(1.0f, 0.9f, 1.3f), rgb(0.3f, 0.72f, 0.25f));
    p.pattern = Pattern::Meridians;
    p.color2 = rgb(0.08f, 0.35f, 0.1f);
    p.patternScale = 1.0f;
    p.gloss = 0.6f;
    b.look.kind = LookKind::Food;
    return b.look;
}

// ---- the cloud and the preys ----

Look rainCloud() {
    // Soft white puffs in the material's colour, alpha included: the cloud
    // fades as its material does.
    Builder b;
    // Centre and size of one puff, in the look's own units.
    struct Puff {
        vec3 at, size;
    };
    static const Puff puffs[] = {
        {{0.0f, 0.05f, 0.0f}, {0.62f, 0.8f, 0.7f}},       {{-0.28f, -0.05f, 0.05f}, {0.5f, 0.62f, 0.55f}},
        {{0.3f, -0.04f, -0.04f}, {0.48f, 0.6f, 0.58f}},   {{0.08f, 0.22f, 0.1f}, {0.42f, 0.55f, 0.45f}},
        {{-0.12f, 0.0f, -0.28f}, {0.45f, 0.55f, 0.42f}},  {{0.14f, -0.02f, 0.3f}, {0.44f, 0.55f, 0.4f}},
        {{-0.38f, -0.12f, -0.12f}, {0.3f, 0.38f, 0.32f}}, {{0.42f, -0.1f, 0.18f}, {0.3f, 0.4f, 0.34f}},
    };
    for (const Puff& puff : puffs) {
        LookPart& p = b.add(PartShape::Sphere, puff.at, puff.size, vec4(1.0f));
        // White plus tint hands both colour and opacity to the material, and alpha blending is
        // what makes the fading visible. The slight emission keeps the undersides from going dark.
        p.tint = true;
        p.blend = Blend::Alpha;
        p.gloss = 0.05f;
        p.emissive = 0.25f;
    }
    b.look.motion = Motion::Pulse;
    b.look.kind = LookKind::Effect;
    return b.look;
}

Look preyBeetle() {
    // A ladybird: a spotted red shell, a black head with white eyes, six
    // legs and two feelers. Forward (+Z) is where it walks.
    Builder b;
    const vec4 black = rgb(0.08f, 0.07f, 0.07f);
    LookPart& shell = b.add(PartShape::Hemisphere, vec3(0, -0.05f, -0.05f), vec3(0.72f, 0.55f, 0.86f),
                            rgb(0.9f, 0.12f, 0.08f));
    shell.pattern = Pattern::Spots;
    shell.color2 = black;
    // Above the 1.0 used by the spotted creature skin, to suit this smaller shell.
    shell.patternScale = 1.4f;
    shell.gloss = 0.9f;
    // A thin dark bar along the middle of the shell marks the line between the wing cases.
    b.add(PartShape::Cube, vec3(0, 0.18f, -0.05f), vec3(0.03f, 0.2f, 0.84f), black);
    b.add(PartShape::Sphere, vec3(0, 0.0f, 0.38f), vec3(0.36f, 0.28f, 0.3f), black).gloss = 0.6f;
    for (float side : {-1.0f, 1.0f}) {
        b.add(PartShape::Sphere, vec3(side * 0.1f, 0.06f, 0.5f), vec3(0.09f), rgb(1, 1, 1)).emissive = 0.4f;
        // The pitch of 60 degrees tips the feeler forward, and the mirrored roll then spreads the
        // pair apart.
        b.add(PartShape::Cylinder, vec3(side * 0.09f, 0.14f, 0.6f), vec3(0.025f, 0.14f, 0.025f), black,
              vec3(60.0f, 0.0f, side * -25.0f));
        for (int leg = 0; leg < 3; ++leg) {
            // The three pairs of legs stand at z 0.22, -0.02 and -0.26. The roll of side * 65
            // makes each leg slope outwards and down.
            const float z = 0.22f - 0.24f * static_cast<float>(leg);
            b.add(PartShape::Cylinder, vec3(side * 0.38f, -0.1f, z), vec3(0.035f, 0.14f, 0.035f), black,
                  vec3(0.0f, 0.0f, side * 65.0f));
        }
    }
    b.look.motion = Motion::Scuttle;
    b.look.kind = LookKind::Accessory;
    b.shadowed();
    return b.look;
}

// The two forms of one style. Skins differ between them; the other looks store the same one twice,
// so a lookup needs no special case.
struct Entry {
    Look head, body;
};

// The map is built on the first call, and C++ guarantees that this happens once even if threads
// race for it. Pointers handed out by findLook() stay valid because a std::map does not move its
// entries; erasing or reassigning one later would break that.
std::map<std::string, Entry, std::less<>>& table() {
    static std::map<std::string, Entry, std::less<>> looks = [] {
        std::map<std::string, Entry, std::less<>> t;
        // Calls the maker for both forms and fills in the kind, shadow and name, so the skin
        // makers leave those fields alone. Registering a name twice would silently replace the
        // earlier entry.
        auto skin = [&t](const std::string& name, Look (*make)(bool)) {
            Entry e{make(true), make(false)};
            e.head.kind = e.body.kind = LookKind::Skin;
            e.head.shadow = e.body.shadow = true;
            e.head.name = e.body.name = name;
            t[name] = e;
        };
        skin("default", skinDefault);
        skin("cat", skinCat);
        skin("creature", skinCreature);
        skin("icecream", skinIcecream);
        skin("scaryface", skinScaryface);
        skin("rabbit", skinRabbit);
        skin("pigeon", skinPigeon);
        skin("vampire", skinVampire);
        skin("hotdog", skinHotdog);
        skin("cloud", skinCloud);
        skin("skull", skinSkull);
        // Takes a finished look by value and names its own copy. Kind, motion and shadow must
        // already be set by the maker, since nothing is added here. Keys have to be in the form
        // canonicalStyle() returns, lower case without spaces, or lookups will miss them.
        auto one = [&t](const std::string& name, Look look) {
            look.name = name;
            t[name] = Entry{look, look};
        };
        one("crown", crown());
        one("helmet", helmet());
        one("speed", speedStreaks());
        one("digout", digOut());
        one("finish", finish());
        one("glow", glow());
        one("sword", sword());
        one("shroom", shroom());
        one("dig", dig());
        one("spherepoint", foodSphere());
        one("berry", foodBerry());
        one("pumpkin", foodPumpkin());
        one("watermelon", foodWatermelon());
        one("raincloud", rainCloud());
        one("prey_beetle", preyBeetle());
        return t;
    }();
    return looks;
}

} // namespace

// Reduces the spellings of a style to one table key: spaces dropped, lower case, one known prefix
// removed, then an alias replaced. "Food_Mellon" becomes "food_mellon", then "mellon", then
// "watermelon". An unknown name comes back in its cleaned form, not as an error.
std::string canonicalStyle(std::string_view style) {
    std::string s;
    s.reserve(style.size());
    // Only the space character is dropped; tabs and underscores stay. The cast to unsigned char is
    // needed because tolower is undefined for negative values, which a plain char may hold.
    for (char c : style)
        if (c != ' ')
            s.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    // At most one prefix goes, because the loop stops after the first match.
    for (const char* prefix : {"skin_", "food_", "powerup_", "fx_"}) {
        std::string_view p(prefix);
        // The name must be longer than the prefix, so a bare "skin_" is left as it is instead of
        // becoming empty.
        if (s.size() > p.size() && s.compare(0, p.size(), p) == 0) {
            s.erase(0, p.size());
            break;
        }
    }
    // Keys are matched after the cleaning above, so they must be lower case, without spaces. The
    // result is not looked up again: each target has to be a table name, not another alias.
    static const std::map<std::string, std::string, std::less<>> aliases = {
        {"defaultcolored", "default"}, {"plain", "default"},          {"speedfx", "speed"},
        {"speed_fx", "speed"},         {"digoutfx", "digout"},        {"dig_out", "digout"},
        {"digout_fx", "digout"},       {"finishfx", "finish"},        {"finish_fx", "finish"},
        {"confetti", "finish"},        {"mushroom", "shroom"},        {"sphere", "spherepoint"},
        {"point", "spherepoint"},      {"watermellon", "watermelon"}, {"mellon", "watermelon"},
        {"scary", "scaryface"},        {"ice_cream", "icecream"},     {"hot_dog", "hotdog"},
        {"powerup_glow", "glow"},      {"power_up_glow", "glow"},     {"foodcloud", "raincloud"},
        {"prey", "prey_beetle"},       {"beetle", "prey_beetle"},
    };
    auto it = aliases.find(s);
    if (it != aliases.end())
        return it->second;
    return s;
}

// Returns null for an empty or unknown style, so callers must check. The Look belongs to the table
// and must not be freed; it stays valid for the rest of the program.
const Look* findLook(std::string_view style, bool onHead) {
    if (style.empty())
        return nullptr;
    auto& t = table();
    // A style made only of spaces passes the empty check but is cleaned to an empty key, which is
    // not in the table, so it ends in null as well.
    auto it = t.find(canonicalStyle(style));
    if (it == t.end())
        return nullptr;
    return onHead ? &it->second.head : &it->second.body;
}

// The names of all table entries, skins and other looks alike, without aliases. They come in
// alphabetical order because the map is sorted, starting with "berry" and "cat".
const std::vector<std::string>& knownStyles() {
    // Copied once on the first call; a style added to the table after that would not appear.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const auto& [name, entry] : table())
            n.push_back(name);
        return n;
    }();
    return names;
}

// Written out by hand to keep the order in which the skins are registered, with "default" first. A
// new skin has to be entered both here and in table(), or this list and findLook() will disagree.
const std::vector<std::string>& skinStyleNames() {
    static const std::vector<std::string> names = {"default",   "cat",    "creature", "icecream",
                                                   "scaryface", "rabbit", "pigeon",   "vampire",
                                                   "hotdog",    "cloud",  "skull"};
    return names;
}

} // namespace render
