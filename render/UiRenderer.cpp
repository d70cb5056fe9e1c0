/*
 * Lays out and paints the canvases by walking each object tree from its root, passing the
 * rectangle and alpha down from parent to child. Layout is done in canvas units with y up and
 * turned into window pixels with y down just before painting. The walk also records the buttons
 * and fields in the order they are painted, and hit testing reads that list backwards, so its
 * answers describe the last draw. Pop-up timing is kept between draws by object id, while the
 * clocks, scales and targets are set afresh at the start of each draw.
 */
#include "render/UiRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/graphics/Renderers.h"
#include "platform/ui/Button.h"
#include "platform/ui/ButtonLookup.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "render/art/Pictures.h"
#include "render/art/WidgetPictures.h"

namespace render {

namespace {

float luminance(const glm::vec4& c) {
    return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
}

// A value outside the nine cases leaves h and v as the caller set them.
void alignmentOf(engine::TextAlignment a, HAlign& h, VAlign& v) {
    using engine::TextAlignment;
    switch (a) {
    case TextAlignment::UpperLeft:
        h = HAlign::Left, v = VAlign::Top;
        break;
    case TextAlignment::UpperCenter:
        h = HAlign::Centre, v = VAlign::Top;
        break;
    case TextAlignment::UpperRight:
        h = HAlign::Right, v = VAlign::Top;
        break;
    case TextAlignment::MiddleLeft:
        h = HAlign::Left, v = VAlign::Middle;
        break;
    case TextAlignment::MiddleCenter:
        h = HAlign::Centre, v = VAlign::Middle;
        break;
    case TextAlignment::MiddleRight:
        h = HAlign::Right, v = VAlign::Middle;
        break;
    case TextAlignment::LowerLeft:
        h = HAlign::Left, v = VAlign::Bottom;
        break;
    case TextAlignment::LowerCenter:
        h = HAlign::Centre, v = VAlign::Bottom;
        break;
    case TextAlignment::LowerRight:
        h = HAlign::Right, v = VAlign::Bottom;
        break;
    }
}

// The part of the rectangle a filled image shows.
PixelRect fillPart(const PixelRect& r, engine::FillDirection d, float amount) {
    amount = std::clamp(amount, 0.0f, 1.0f);
    switch (d) {
    case engine::FillDirection::LeftToRight:
        return {r.x, r.y, r.w * amount, r.h};
    case engine::FillDirection::RightToLeft:
        // The shown part keeps its right edge: x 10, width 200 and amount 0.25 give x 160, width
        // 50.
        return {r.x + r.w * (1 - amount), r.y, r.w * amount, r.h};
    case engine::FillDirection::BottomToTop:
        // Pixel y runs down, so the part that fills from the bottom starts lower: height 100 and
        // amount 0.25 start 75 below the top.
        return {r.x, r.y + r.h * (1 - amount), r.w, r.h * amount};
    case engine::FillDirection::TopToBottom:
        return {r.x, r.y, r.w, r.h * amount};
    case engine::FillDirection::Radial360:
        // A radial fill is no rectangle; drawObject paints it as a ring sweep instead of clipping.
        break;
    }
    return r;
}

// The element's turn about the screen normal, radians counter-clockwise.
float turnOf(const engine::GameObject& object) {
    // Turns the x axis and measures where it points: a quarter turn about z gives (0, 1, 0), so pi
    // / 2. Only the object's own rotation counts, not its parents'.
    const glm::vec3 x = object.transform().localRotation() * glm::vec3(1.0f, 0.0f, 0.0f);
    return std::atan2(x.y, x.x);
}

float easeOutBack(float k) {
    const float c = 1.7f;
    return 1.0f + (c + 1.0f) * std::pow(k - 1.0f, 3.0f) + c * std::pow(k - 1.0f, 2.0f);
}

} // namespace

// A change in the trigger count starts the clock again, even in the middle of a pop-up. A new
// entry has count 0 and start -1, so an object whose trigger has not fired stays hidden. A
// negative start means not playing.
bool UiRenderer::popUp(const engine::GameObject& object, float& scale, float& alpha) {
    auto* animator = object.getComponent<engine::Animator>();
    PopUp& pop = popUps_[object.instanceId()];
    // The start and the current time must come from the same clock, so the choice is made once,
    // here.
    const double now = animator->updateUnscaled ? realNow_ : gameNow_;
    const int plays = animator->triggerCount("Play");
    animator->takeTriggers(); // only the count is read; the list is not left to grow
    if (plays != pop.plays) {
        pop.plays = plays;
        pop.start = now;
    }
    if (pop.start < 0.0)
        return false;
    const float t = static_cast<float>(now - pop.start);
    // A time before the start only hides the pop-up, while one past the end also clears the start,
    // so later draws stop at the test above until the next trigger.
    if (t < 0.0f || t > kPopUpSeconds) {
        if (t > kPopUpSeconds)
            pop.start = -1.0;
        return false;
    }
    // Pops in with a little overshoot, holds growing slowly, fades out.
    scale = t < 0.3f ? 0.35f + 0.65f * easeOutBack(t / 0.3f) : 1.0f + 0.04f * (t - 0.3f);
    // Fades in over 0.1 s and out from 1.25 s for 0.35 s, so it reaches 0 at 1.6 s, which is
    // kPopUpSeconds. Changing that constant means changing these numbers too. The scale above
    // starts at 0.35 and joins its slow growth at exactly 1 when t = 0.3.
    alpha = t < 0.1f ? t / 0.1f : t > 1.25f ? std::max(0.0f, 1.0f - (t - 1.25f) / 0.35f) : 1.0f;
    return true;
}

void UiRenderer::draw(engine::World& world, Painter2D& painter, int width, int height, const UiState& state) {
    targets_.clear();
    gameNow_ = world.time().time();
    realNow_ = world.time().realtimeSinceStartup();
    fontScale_ = 1.0f;
    popUpsShown_ = 0;
    width_ = width;
    height_ = height;
    std::vector<engine::Canvas*> canvases = world.findObjectsOfType<engine::Canvas>();
    // The sort is stable, so canvases of equal order keep the order in which they were found
    // instead of trading places between frames.
    std::stable_sort(canvases.begin(), canvases.end(), [](const engine::Canvas* a, const engine::Canvas* b) {
        return a->sortingOrder < b->sortingOrder;
    });
    bool first = true;
    for (engine::Canvas* canvas : canvases) {
        engine::GameObject& root = canvas->gameObject();
        const engine::CanvasScaler* scaler = root.getComponent<engine::CanvasScaler>();
        engine::CanvasScaler fallback;
        const engine::CanvasScaler& s = scaler ? *scaler : fallback;
        scale_ = s.scaleFactor(width, height);
        if (first)
            lastScale_ = scale_;
        first = false;
        engine::UiRect rect;
        rect.max = s.canvasSize(width, height);
        // The root spans the canvas; its own layout is not applied.
        drawObject(root, rect, 1.0f, painter, state);
    }
}

// Draws one object and then its children, so children lie above their parent. Each early return
// leaves out the whole subtree, its press targets included.
void UiRenderer::drawObject(engine::GameObject& object, const engine::UiRect& parentRect, float parentAlpha,
                            Painter2D& painter, const UiState& state) {
    if (!object.activeInHierarchy())
        return;
    // An object without an enabled RectTransform takes its parent's rectangle whole, as does one
    // that holds a Canvas.
    engine::UiRect rect = parentRect;
    if (!object.getComponent<engine::Canvas>())
        if (const auto* rt = object.getComponent<engine::RectTransform>(); rt && rt->enabled())
            rect = rt->rectIn(parentRect);

    // Scale (the element's own and a pop-up's) about the rectangle's centre.
    float scale = object.transform().localScale().x;
    float alpha = parentAlpha;
    if (object.getComponent<engine::Animator>()) {
        float popScale = 1.0f, popAlpha = 1.0f;
        if (!popUp(object, popScale, popAlpha))
            return;
        ++popUpsShown_;
        scale *= popScale;
        alpha *= popAlpha;
    }
    // The scaled rectangle is also the one the children are laid out in. A span from 150 to 250 at
    // scale 1.5 becomes 125 to 275.
    if (std::abs(scale - 1.0f) > 1e-4f && scale > 0.0f) {
        const glm::vec2 c = rect.center(), half = rect.size() * 0.5f * scale;
        rect.min = c - half;
        rect.max = c + half;
    }
    // Puts the font scale back on every way out of this function, after the children have used it,
    // so that siblings do not inherit this object's scale.
    struct FontScaleScope {
        float& value;
        float saved;
        ~FontScaleScope() { value = saved; }
    } fontScope{fontScale_, fontScale_};
    fontScale_ *= scale;
    {
        std::vector<engine::CanvasGroup*> groups;
        object.getComponents(groups);
        for (const engine::CanvasGroup* g : groups)
            if (g->enabled())
                alpha *= g->alpha;
    }
    if (alpha <= 0.002f)
        return;

    // The top edge in pixels comes from the rectangle's max y: with height 600 and scale 1, a span
    // from 500 to 560 starts at pixel 40 and is 60 high.
    PixelRect px{rect.min.x * scale_, static_cast<float>(height_) - rect.max.y * scale_,
                 rect.size().x * scale_, rect.size().y * scale_};

    auto* button = object.getComponent<engine::Button>();
    bool buttonShown = button && button->isShown();
    bool dimmed = buttonShown && !button->isPressable();
    if (buttonShown && button->isPressable() && state.pressedButton == object.instanceId()) {
        // A held button sinks a little.
        float d = std::min(px.w, px.h) * 0.04f;
        // The extra half d moves the centre down: a 200 x 50 button has d = 2, shrinks to 196 x 46
        // and sinks by 1 pixel. Only px changes; the children are laid out from rect and stay put.
        px = {px.x + d, px.y + d * 1.5f, px.w - 2 * d, px.h - 2 * d};
    }
    glm::vec4 dim = dimmed ? glm::vec4(0.75f, 0.75f, 0.78f, 0.55f) : glm::vec4(1.0f);

    if (auto* image = object.getComponent<engine::Image>(); image && image->enabled()) {
        glm::vec4 c = image->color * dim;
        c.a *= alpha;
        if (c.a > 0.002f) {
            bool filled = image->type == engine::ImageType::Filled;
            bool radial = filled && image->fillDirection == engine::FillDirection::Radial360;
            if (filled && !radial)
                painter.clip(fillPart(px, image->fillDirection, image->fillAmount()));
            if (radial) {
                float r = std::min(px.w, px.h) * 0.5f;
                // The sweep is in radians: a fill of 0.25 covers about 1.57, a quarter turn.
                painter.ring(px.centre(), r, 0.0f, c, 0.0f, 6.2831853f * image->fillAmount());
            } else if (image->sprite.empty() ||
                       (!drawTurnedPicture(painter, image->sprite, px, c, turnOf(object)) &&
                        !drawPicture(painter, image->sprite, px, c))) {
                // Reached when there is no sprite name or neither picture function draws it; the
                // one that can turn pictures is asked first.
                painter.box(px, 0.0f, c);
            }
            // Taken off under the same condition as it was set, or it would cut the text and
            // children drawn next.
            if (filled && !radial)
                painter.clearClip();
        }
    }

    if (auto* text = object.getComponent<engine::Text>(); text && text->enabled() && !text->text.empty()) {
        TextStyle style;
        style.size = text->fontSize * scale_ * fontScale_;
        style.bold = text->bold;
        style.color = text->color * dim;
        style.color.a *= alpha;
        alignmentOf(text->alignment, style.h, style.v);
        style.shadow = luminance(text->color) > 0.6f && !button;
        painter.text(text->text, px, style);
    }

    auto* field = object.getComponent<engine::InputField>();
    if (field && field->enabled()) {
        TextStyle style;
        style.size = field->fontSize * scale_;
        style.h = HAlign::Left;
        style.wrap = false;
        PixelRect inner = px.inset(std::min(px.h * 0.1f, px.w * 0.1f));
        inner.x += px.h * 0.15f;
        inner.w -= px.h * 0.3f;
        const bool focused = state.focusedField == object.instanceId();
        if (field->text().empty()) {
            style.color = glm::vec4(0.35f, 0.38f, 0.5f, 0.6f * alpha);
            if (!focused)
                painter.text(field->placeholder, inner, style);
        } else {
            style.color = glm::vec4(0.1f, 0.1f, 0.15f, alpha);
        }
        // With no text this stays at zero width; otherwise it becomes the box the painter returns,
        // whose right edge places the caret.
        PixelRect used{inner.x, inner.y, 0, inner.h};
        if (!field->text().empty())
            used = painter.text(field->text(), inner, style);
        if (focused && state.caretVisible) {
            float x = field->text().empty() ? inner.x : used.x + used.w + 2.0f;
            painter.box({x, inner.y + inner.h * 0.18f, std::max(2.0f, px.h * 0.03f), inner.h * 0.64f}, 1.0f,
                        glm::vec4(0.2f, 0.3f, 0.9f, alpha));
        }
        if (field->interactable)
            targets_.push_back({nullptr, field, px});
    }

    // A button that is shown but cannot be pressed is recorded as well; hit and buttonCentre test
    // for that when asked. Recording before the children are drawn keeps a child's target above
    // its parent's.
    if (buttonShown)
        targets_.push_back({button, nullptr, px});

    for (engine::GameObject* child : object.children())
        drawObject(*child, rect, alpha, painter, state);
}

// Walks from the last painted target to the first, so the topmost wins. The state is tested again
// because it may have changed since the draw, and a target that fails is passed over in favour of
// what lies beneath. The pointer returned goes into targets_, so it must not be kept past the next
// draw.
const UiTarget* UiRenderer::hit(glm::vec2 point) const {
    for (auto it = targets_.rbegin(); it != targets_.rend(); ++it) {
        if (!it->rect.contains(point))
            continue;
        if (engine::Button* b = it->button.get()) {
            if (b->isShown() && b->isPressable())
                return &*it;
        } else if (engine::InputField* f = it->field.get()) {
            if (f->isActiveAndEnabled() && f->interactable)
                return &*it;
        }
    }
    return nullptr;
}

std::optional<glm::vec2> UiRenderer::buttonCentre(const std::string& name) const {
    for (const UiTarget& t : targets_) {
        engine::Button* b = t.button.get();
        if (b && b->isShown() && b->isPressable() && engine::answersTo(*b, name))
            return t.rect.centre();
    }
    return std::nullopt;
}

} // namespace render
