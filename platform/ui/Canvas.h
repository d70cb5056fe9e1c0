#pragma once
// The root of a tree of interface elements, and how its reference layout is
// fitted to the screen.
//
// A canvas is drawn over the 3D view, in sortingOrder order (higher on top);
// inside a canvas, elements are drawn in hierarchy order (a parent before its
// children, children in order), and on one object an Image before a Text.
// Only elements whose object is active in the hierarchy and whose component
// is enabled are drawn.
#include <glm/vec2.hpp>

#include "platform/core/Component.h"

namespace engine {

class Camera;

class Canvas : public Component {
public:
    // Asked for every frame (the renderer, Camera::main): the world keeps a list.
    static constexpr bool kListedByWorld = true;
    // The camera the canvas is drawn with (the scene's main camera).
    Camera* worldCamera = nullptr;
    int sortingOrder = 0;
};

// Scales a layout made on a reference resolution to the screen. The reference
// is picked by the screen's orientation: portrait screens use
// portraitReference, landscape ones landscapeReference. The layout is scaled
// uniformly so that the reference fits inside the screen; the canvas then
// spans the screen, so it is the reference size along one axis and longer
// along the other, and elements anchored to the edges follow the edges.
class CanvasScaler : public Component {
public:
    static constexpr glm::vec2 kPortraitReference{1080.0f, 1920.0f};
    static constexpr glm::vec2 kLandscapeReference{1920.0f, 1080.0f};

    glm::vec2 portraitReference = kPortraitReference;
    glm::vec2 landscapeReference = kLandscapeReference;

    // For a screen of that many pixels (a square screen counts as portrait).
    glm::vec2 referenceResolution(int screenWidth, int screenHeight) const;
    // Screen pixels per canvas unit.
    float scaleFactor(int screenWidth, int screenHeight) const;
    // The canvas in canvas units.
    glm::vec2 canvasSize(int screenWidth, int screenHeight) const;
    // The same for the program's screen (Camera::screenWidth/screenHeight).
    glm::vec2 referenceResolution() const;
    float scaleFactor() const;
    glm::vec2 canvasSize() const;
};

} // namespace engine
