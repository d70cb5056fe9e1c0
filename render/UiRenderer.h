#pragma once
// Draws the interface of the loaded scene: every Canvas (lowest sortingOrder
// first) with its elements in hierarchy order, laid out by their
// RectTransforms on the canvas's reference resolution and scaled to the
// window. While drawing it records where the shown buttons and text fields
// are, so that presses can be matched to them (topmost first).
//
// An element's Transform scale (x) scales its rectangle about its centre and
// the text inside it; its turn about the screen normal turns the pictures
// that can be drawn turned (render/art/WidgetPictures.h). An element with an
// Animator is a pop-up: hidden until its "Play" trigger fires, then it pops
// in, holds and fades out over kPopUpSeconds (real seconds when the animator
// updates in unscaled time, else game seconds).
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/core/Object.h"
#include "render/Painter2D.h"

namespace engine {
class World;
class GameObject;
class Button;
class InputField;
struct UiRect;
} // namespace engine

namespace render {

struct UiTarget {
    engine::Ref<engine::Button> button;
    engine::Ref<engine::InputField> field;
    PixelRect rect; // window pixels, y down
};

struct UiState {
    uint64_t pressedButton = 0; // object id of the button held down
    uint64_t focusedField = 0;  // object id of the field being typed into
    bool caretVisible = false;
};

class UiRenderer {
public:
    static constexpr float kPopUpSeconds = 1.6f;

    // Draws into the painter (between its begin and end).
    void draw(engine::World& world, Painter2D& painter, int width, int height, const UiState& state);

    // The shown targets of the last draw, bottom first.
    const std::vector<UiTarget>& targets() const { return targets_; }
    // The topmost shown, pressable button or interactable field under the
    // point (window pixels, y down), or nullptr.
    const UiTarget* hit(glm::vec2 point) const;
    // The centre of the first shown, pressable button that answers to the
    // name (engine::answersTo), from the last draw.
    std::optional<glm::vec2> buttonCentre(const std::string& name) const;

    // Pop-ups drawn in the last draw (the praise text, say).
    int popUpsShown() const { return popUpsShown_; }

    // Window pixels per canvas unit of the first canvas of the last draw.
    float lastScale() const { return lastScale_; }

private:
    void drawObject(engine::GameObject& object, const engine::UiRect& parentRect, float parentAlpha,
                    Painter2D& painter, const UiState& state);

    // The pop-up's scale and alpha now; false while it is not playing.
    bool popUp(const engine::GameObject& object, float& scale, float& alpha);

    struct PopUp {
        int plays = 0;
        double start = -1.0;
    };
    std::unordered_map<uint64_t, PopUp> popUps_;
    double gameNow_ = 0.0, realNow_ = 0.0;
    // The product of the scales of the elements being drawn.
    float fontScale_ = 1.0f;
    int popUpsShown_ = 0;
    std::vector<UiTarget> targets_;
    int width_ = 0, height_ = 0;
    float scale_ = 1.0f;
    float lastScale_ = 1.0f;
};

} // namespace render
