/*
 * Builds interface objects in layers: layoutOf supplies the RectTransform, createBox places a
 * fixed-size object with it, and the text, image, button and input field functions add their
 * components to such a box. Canvases and panels stretch over their parent instead. Properties that
 * are not set here keep their component's defaults and can be changed through the returned
 * pointer.
 */
#include "platform/ui/UiFactory.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace engine::ui {

RectTransform& layoutOf(GameObject& object) {
    // Looking first keeps a second call from adding another RectTransform, so this also works on
    // objects that already have a layout.
    if (auto* rect = object.getComponent<RectTransform>())
        return *rect;
    return *object.addComponent<RectTransform>();
}

Canvas* createCanvas(const std::string& name, int sortingOrder) {
    GameObject* object = GameObject::create(name);
    // RectTransform::canvasRect ignores these values while the Canvas is on a topmost element; the
    // component itself must exist, because children look for it to find their parent rectangle.
    layoutOf(*object).stretch();
    object->addComponent<CanvasScaler>();
    auto* canvas = object->addComponent<Canvas>();
    canvas->sortingOrder = sortingOrder;
    return canvas;
}

GameObject* createPanel(const std::string& name, GameObject* parent) {
    GameObject* object = GameObject::create(name, parent);
    // Zero offsets make the panel follow its parent's size, including when the screen turns.
    layoutOf(*object).stretch();
    return object;
}

GameObject* createBox(const std::string& name, GameObject* parent, const glm::vec2& anchor,
                      const glm::vec2& size, const glm::vec2& offset) {
    GameObject* object = GameObject::create(name, parent);
    // The pivot becomes the anchor too, so a box at anchor (0, 1) hangs inside the parent's
    // upper-left corner, and offset moves it from there.
    layoutOf(*object).place(anchor, size, offset);
    return object;
}

Text* createText(const std::string& name, GameObject* parent, const std::string& text,
                 const glm::vec2& anchor, const glm::vec2& size, float fontSize, const glm::vec2& offset) {
    GameObject* object = createBox(name, parent, anchor, size, offset);
    auto* label = object->addComponent<Text>();
    label->text = text;
    label->fontSize = fontSize;
    return label;
}

Image* createImage(const std::string& name, GameObject* parent, const std::string& sprite,
                   const glm::vec2& anchor, const glm::vec2& size, const glm::vec4& color,
                   const glm::vec2& offset) {
    GameObject* object = createBox(name, parent, anchor, size, offset);
    auto* image = object->addComponent<Image>();
    image->sprite = sprite;
    // Tints the picture, or fills the plain box when sprite is empty.
    image->color = color;
    return image;
}

Button* createButton(const std::string& name, GameObject* parent, const std::string& label,
                     const glm::vec2& anchor, const glm::vec2& size, const std::string& sprite,
                     const glm::vec2& offset) {
    GameObject* object = createBox(name, parent, anchor, size, offset);
    auto* background = object->addComponent<Image>();
    background->sprite = sprite;
    auto* button = object->addComponent<Button>();
    // Without a label the object gets no Text at all, so code that looks one up on an icon button
    // must expect none.
    if (!label.empty()) {
        // The label shares the object with the background and is drawn over it, since an Image
        // comes before a Text on one object.
        auto* text = object->addComponent<Text>();
        text->text = label;
        // Scales with the button: a height of 180 gives a font size of 72. The width is not
        // considered, so a long label needs a wider button.
        text->fontSize = size.y * 0.4f;
        text->bold = true;
        text->color = glm::vec4(0.1f, 0.1f, 0.15f, 1.0f);
    }
    return button;
}

InputField* createInputField(const std::string& name, GameObject* parent, const std::string& placeholder,
                             const glm::vec2& anchor, const glm::vec2& size) {
    GameObject* object = createBox(name, parent, anchor, size);
    auto* background = object->addComponent<Image>();
    background->sprite = "input_field";
    auto* field = object->addComponent<InputField>();
    field->placeholder = placeholder;
    // Half the field's height, so 120 gives 60, replacing the component's default of 48.
    field->fontSize = size.y * 0.5f;
    return field;
}

} // namespace engine::ui
