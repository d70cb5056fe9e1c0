#pragma once
// Short ways to build interface elements from code, as a scene editor would
// lay them out. Every function creates a scene object (under parent when
// given) with a RectTransform and the element, and returns the element; the
// object is reached through element->gameObject().
//
//     auto* canvas = ui::createCanvas("ScreensCanvas");
//     GameObject* menu = ui::createPanel("MenuUI", &canvas->gameObject());
//     Button* play = ui::createButton("PlayButton", menu, "PLAY", {0.5f, 0.2f}, {600, 180});
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <string>

namespace engine {

class Button;
class Canvas;
class GameObject;
class Image;
class InputField;
class RectTransform;
class Text;

namespace ui {

// A root object with Canvas, CanvasScaler and a RectTransform spanning the canvas.
Canvas* createCanvas(const std::string& name, int sortingOrder = 0);
// An empty element filling its parent (a screen, a group).
GameObject* createPanel(const std::string& name, GameObject* parent);
// An empty element of a fixed size whose pivot sits at `anchor` of the parent.
GameObject* createBox(const std::string& name, GameObject* parent, const glm::vec2& anchor,
                      const glm::vec2& size, const glm::vec2& offset = glm::vec2(0.0f));
// A text of a fixed size at `anchor`.
Text* createText(const std::string& name, GameObject* parent, const std::string& text,
                 const glm::vec2& anchor, const glm::vec2& size, float fontSize = 48.0f,
                 const glm::vec2& offset = glm::vec2(0.0f));
// An image of a fixed size at `anchor`.
Image* createImage(const std::string& name, GameObject* parent, const std::string& sprite,
                   const glm::vec2& anchor, const glm::vec2& size, const glm::vec4& color = glm::vec4(1.0f),
                   const glm::vec2& offset = glm::vec2(0.0f));
// A button: one object with its background Image, the Button and its label Text.
Button* createButton(const std::string& name, GameObject* parent, const std::string& label,
                     const glm::vec2& anchor, const glm::vec2& size, const std::string& sprite = "button",
                     const glm::vec2& offset = glm::vec2(0.0f));
// A text input with a background image.
InputField* createInputField(const std::string& name, GameObject* parent, const std::string& placeholder,
                             const glm::vec2& anchor, const glm::vec2& size);

// The layout of an element object (adds one when it has none).
RectTransform& layoutOf(GameObject& object);

} // namespace ui
} // namespace engine
