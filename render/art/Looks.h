#pragma once
// Looks made by code: what a MeshRenderer's `style` name stands for. A look is
// a list of parts (simple shapes placed in the renderer's local space, where
// the engine's sphere has radius 0.5 and +Z is the object's forward), each with
// its colour, an optional surface pattern and how it blends. Parts marked
// `tint` take the material's colour (the worm colours of the plain skin).
//
// Unknown styles have no look: the renderer then draws the object's own shape
// or mesh in its material colour. The supported names are listed in
// render/art/README-styles.md.
#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace render {

enum class PartShape : int { Sphere, Hemisphere, Cube, Cylinder, Cone, Torus, Capsule, Quad, Count };

// Surface patterns the mesh shader paints in object space (the numbers are
// the shader's).
enum class Pattern : int {
    None = 0,
    Stripes = 1,   // bands across the forward axis (tabby, watermelon)
    Spots = 2,     // round blotches
    Sprinkles = 3, // small bright dots in many colours
    Ribs = 4,      // grooves around the up axis (pumpkin, vertebrae)
    Band = 5,      // one band round the middle
    Gradient = 6,  // colour toward colour2 from top to bottom
    Zigzag = 7,    // a zigzag line along the top (mustard)
    Seeds = 8,     // tiny dark seeds
    Checker = 9,
    Meridians = 10, // stripes along the forward axis (watermelon)
    Ground = 11,    // the level object's soft mottle
    Dots = 12,      // round polka dots (the shroom's cap)
};

enum class Blend : int { Opaque = 0, Alpha = 1, Additive = 2 };

struct LookPart {
    PartShape shape = PartShape::Sphere;
    glm::mat4 local{1.0f};
    glm::vec4 color{1.0f};
    bool tint = false; // colour = the material's colour (alpha too)
    Pattern pattern = Pattern::None;
    glm::vec4 color2{0.0f, 0.0f, 0.0f, 1.0f};
    float patternScale = 1.0f;
    float gloss = 0.25f;
    float emissive = 0.0f;
    Blend blend = Blend::Opaque;
};

// How a look moves by itself (the renderer animates it with real time).
enum class Motion {
    None,
    SpinBob,  // power-ups: turn about up and float
    Flicker,  // speed streaks
    Burst,    // the dig exit ring: grows in, then breathes
    Confetti, // the finish effect: a shower of coloured flakes
    Pulse,    // glows: a slow throb
    Scuttle   // a walking prey: a quick waddle from side to side
};

enum class LookKind { Skin, Food, PowerUp, Accessory, Effect };

struct Look {
    std::string name; // the canonical style name
    LookKind kind = LookKind::Accessory;
    std::vector<LookPart> parts;
    Motion motion = Motion::None;
    bool shadow = false; // a soft contact shadow under its object's parent
    // Base colours a skin's segments take in turn (by object), when not empty.
    std::vector<glm::vec4> variants;
    // How many parts from the first take the variant colour.
    int variantParts = 1;
    // When above 0 the look keeps its own proportions: it is drawn at a
    // uniform scale of the object's largest scale axis times this.
    float fitScale = 0.0f;
};

// The canonical name of a style: lower case, with the prefixes "skin_",
// "food_", "powerup_" and "fx_" taken off and the usual aliases folded ("speedFx" ->
// "speed", "digOutFx" -> "digout", "finishFx" -> "finish",
// "defaultColored" -> "default").
std::string canonicalStyle(std::string_view style);

// The look of a style, or nullptr for an unknown one. onHead chooses a skin's
// head (with a face) over its tail-segment look.
const Look* findLook(std::string_view style, bool onHead);

// The canonical names of every look (for the documentation and the tests).
const std::vector<std::string>& knownStyles();

// The eleven skin names in skin-index order.
const std::vector<std::string>& skinStyleNames();

} // namespace render
