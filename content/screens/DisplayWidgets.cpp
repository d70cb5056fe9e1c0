#include "content/screens/DisplayWidgets.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "actors/Player.h"
#include "content/actors/ActorContent.h"
#include "content/scenes/LevelScene.h"
#include "content/screens/LevelScreens.h"
#include "flow/LevelManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/graphics/Renderers.h"
#include "platform/physics/Colliders.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "ui/AnimatorUnscaledTime.h"
#include "ui/CanvasController.h"
#include "ui/ClockTime.h"
#include "ui/LocatorManager.h"
#include "ui/LocatorPointer.h"
#include "ui/Rotator.h"
#include "ui/UIDisablerForCreatives.h"
#include "ui/UIWowText.h"
#include "ui/WorldSpaceCanvasRot.h"
#include "ui/YoyoScaler.h"

using engine::GameObject;
using glm::vec2;
using glm::vec4;
namespace ui = engine::ui;

namespace {

// ---- the scene values a level designer tunes ----
// The praise messages.
constexpr const char* kKillText = "WORM DOWN!";
constexpr const char* kMushroomText = "SHROOM POWER!";
constexpr const char* kSwordText = "SWORD UP!";
constexpr const char* kDigText = "DIG DEEP!";
// Arrows: their size, and how far their centres stay inside the screen edge
// (canvas units), so that a whole arrow is seen.
constexpr float kArrowSize = 104.f;
constexpr float kArrowInset = 62.f;
// The arrow picture points right: nothing to add to the computed angle.
constexpr float kArrowAngleAdd = 0.f;
// Confetti: its size against the worm's (the worm's scale is 10) and its
// height above the head, in the head's local units.
constexpr float kConfettiScale = 0.11f;
constexpr float kConfettiHeight = 0.05f;
constexpr float kConfettiSpread = 0.06f;
// Pulse of the PLAY and NEXT buttons; the rays turn this many degrees a frame.
constexpr float kPulseSeconds = 0.55f;
constexpr float kRaysDegreesPerFrame = -0.35f;

const vec4 kWhite{1.f, 1.f, 1.f, 1.f};
const vec4 kPraiseShadow{0.22f, 0.05f, 0.32f, 0.9f};

GameObject* buildArrow() {
    GameObject* arrow = GameObject::create("LocatorArrow");
    engine::RectTransform& layout = ui::layoutOf(*arrow);
    layout.place(vec2(0.5f), vec2(kArrowSize));
    layout.pivot = vec2(0.5f);
    auto* image = arrow->addComponent<engine::Image>();
    image->sprite = widget_pictures::kLocatorArrow;
    arrow->addComponent<engine::CanvasGroup>();
    arrow->addComponent<LocatorPointer>()->angleAdd = kArrowAngleAdd;
    return arrow;
}

GameObject* childNamed(GameObject* parent, const std::string& name) {
    if (!parent)
        return nullptr;
    engine::Transform* found = parent->transform().find(name);
    return found ? &found->gameObject() : nullptr;
}

// Puts child first among its parent's children, so that it is drawn under its siblings.
void drawFirst(GameObject* parent, GameObject* child) {
    std::vector<GameObject*> others;
    for (GameObject* g : parent->children())
        if (g != child)
            others.push_back(g);
    for (GameObject* g : others) {
        g->setParent(nullptr, false);
        g->setParent(parent, false);
    }
}

void tag(GameObject* object, const std::string& tagName) {
    if (object)
        object->setTag(tagName);
}

UIWowText* buildPraise(GameObject* inGame) {
    GameObject* box = ui::createBox("WowText", inGame, vec2(0.5f, 0.7f), vec2(1000.f, 230.f));
    ui::layoutOf(*box).pivot = vec2(0.5f);
    auto* animator = box->addComponent<engine::Animator>();
    box->addComponent<AnimatorUnscaledTime>();
    auto* wow = box->addComponent<UIWowText>();
    wow->animator = animator;
    // A dark copy a little lower and to the right under the white message: it
    // reads over every level's colours.
    const struct {
        const char* name;
        vec4 colour;
        vec2 offset;
    } layers[] = {{"Shadow", kPraiseShadow, vec2(6.f, -8.f)}, {"Label", kWhite, vec2(0.f)}};
    for (const auto& layer : layers) {
        engine::Text* label = ui::createText(layer.name, box, "", vec2(0.5f), vec2(1000.f, 230.f), 120.f);
        engine::RectTransform& layout = ui::layoutOf(label->gameObject());
        layout.stretch();
        layout.anchoredPosition = layer.offset;
        label->bold = true;
        label->color = layer.colour;
        wow->labels.push_back(label);
    }
    wow->killText = kKillText;
    wow->mushroomsCollectText = kMushroomText;
    wow->swordCollectText = kSwordText;
    wow->digCollectText = kDigText;
    return wow;
}

ClockTime* buildClock(GameObject* inGame) {
    GameObject* box = ui::createBox("Clock", inGame, vec2(1.f, 1.f), vec2(250.f, 64.f), vec2(-24.f, -22.f));
    ui::layoutOf(*box).pivot = vec2(1.f, 1.f);
    auto* clock = box->addComponent<ClockTime>();
    clock->timeText = ui::createText("Time", box, "", vec2(0.f, 0.5f), vec2(150.f, 64.f), 46.f);
    ui::layoutOf(clock->timeText->gameObject()).pivot = vec2(0.f, 0.5f);
    clock->timeText->alignment = engine::TextAlignment::MiddleRight;
    clock->timeText->bold = true;
    clock->timeText->color = kWhite;
    clock->designatorText = ui::createText("Designator", box, "", vec2(1.f, 0.5f), vec2(90.f, 64.f), 34.f);
    ui::layoutOf(clock->designatorText->gameObject()).pivot = vec2(1.f, 0.5f);
    clock->designatorText->alignment = engine::TextAlignment::MiddleLeft;
    clock->designatorText->color = kWhite;
    return clock;
}

void pulse(GameObject* button) {
    if (!button)
        return;
    auto* scaler = button->addComponent<YoyoScaler>();
    scaler->scaleTo1 = glm::vec3(1.07f);
    scaler->scaleTo2 = glm::vec3(0.97f);
    scaler->durationOfOneMove = kPulseSeconds;
}

// What the recording switch hides: the in-match overlays and the creatives
// panel's own switches. The HIDE UI button only turns transparent (it must
// stay pressable to bring the interface back); its label is a child so that
// the label can go too.
void tagForRecording(const LevelScreensObjects& screens, GameObject* arrowParent, GameObject* praise) {
    const std::string& off = UIDisablerForCreatives::kDisableTag;
    tag(arrowParent, off);
    tag(praise, off);
    CanvasController* c = screens.screens;
    if (!c)
        return;
    tag(childNamed(c->inGameUI, "LeaderboardRows"), off);
    for (const char* name : {"DisableTrailButton", "PreviousLevelButton", "DebugNextLevelButton"})
        tag(childNamed(c->creativesUI, name), off);
    GameObject* hide = childNamed(c->creativesUI, "DisableUIButton");
    if (!hide)
        return;
    tag(hide, UIDisablerForCreatives::kHideTag);
    if (auto* own = hide->getComponent<engine::Text>()) {
        engine::Text* label = ui::createText("Label", hide, own->text, vec2(0.5f), vec2(10.f), own->fontSize);
        ui::layoutOf(label->gameObject()).stretch();
        label->bold = own->bold;
        label->color = own->color;
        own->text.clear();
        own->setEnabled(false);
        tag(&label->gameObject(), off);
    }
}

} // namespace

void registerDisplayWidgetTemplates() {
    if (engine::TemplateRegistry::has(kLocatorArrowTemplate))
        return;
    engine::TemplateRegistry::add(engine::Template(kLocatorArrowTemplate, buildArrow));
}

DisplayWidgetsObjects addDisplayWidgetsToLevel(const LevelSceneObjects&, const LevelActorObjects& actors,
                                               const LevelScreensObjects& screens) {
    registerDisplayWidgetTemplates();
    DisplayWidgetsObjects parts;
    CanvasController* c = screens.screens;
    GameObject* inGame = c ? c->inGameUI : nullptr;

    // The off-screen locator; its arrows live on the in-game screen.
    if (inGame) {
        parts.arrowParent = ui::createPanel("LocatorArrows", inGame);
        ui::layoutOf(*parts.arrowParent).sizeDelta = vec2(-2.f * kArrowInset);
        drawFirst(inGame, parts.arrowParent); // under the leaderboard
    }
    parts.locator = GameObject::create("LocatorManager")->addComponent<LocatorManager>();
    if (const engine::Template* arrow = engine::TemplateRegistry::find(kLocatorArrowTemplate))
        parts.locator->arrowTemplate = *arrow;
    parts.locator->pointerParent = parts.arrowParent;
    parts.locator->mask = engine::layerBit(0);
    parts.locator->initOnStart = false;

    if (inGame) {
        parts.praise = buildPraise(inGame);
        parts.clock = buildClock(inGame);
        // The arrows keep off the display's own widgets.
        for (const char* widget : {"Clock", "MatchDisplay", "PauseButton", "LeaderboardRows"})
            if (GameObject* found = childNamed(inGame, widget))
                parts.locator->keepOut.emplace_back(found);
    }

    // The recording switch and what it hides.
    parts.recordingSwitch =
        GameObject::create("UIDisablerForCreatives")->addComponent<UIDisablerForCreatives>();
    tagForRecording(screens, parts.arrowParent, parts.praise ? &parts.praise->gameObject() : nullptr);

    // Buttons that invite a press.
    if (c) {
        pulse(childNamed(c->menuUI, "MenuStartButton"));
        pulse(childNamed(c->winScreenUI, "NextLevelButton"));
        // Rays turning behind the win screen's title (drawn before it).
        if (c->winScreenUI) {
            engine::Image* rays =
                ui::createImage("Rays", c->winScreenUI, widget_pictures::kWinRays, vec2(0.5f, 0.7f),
                                vec2(760.f, 760.f), vec4(1.f, 0.92f, 0.55f, 0.3f));
            ui::layoutOf(rays->gameObject()).pivot = vec2(0.5f);
            rays->gameObject().addComponent<Rotator>()->zAngle = kRaysDegreesPerFrame;
            drawFirst(c->winScreenUI, &rays->gameObject());
        }
    }

    // The finish confetti, on the player's worm, hidden until a win: two
    // showers either side of the head, turned to rise up the screen.
    if (actors.player) {
        for (float side : {-1.f, 1.f}) {
            GameObject* fx = GameObject::create("FinishFX", &actors.player->gameObject());
            fx->setTag(LevelManager::kFinishFxTag);
            fx->transform().setLocalPosition(glm::vec3(side * kConfettiSpread, kConfettiHeight, 0.f));
            fx->transform().setLocalScale(glm::vec3(kConfettiScale));
            auto* renderer = fx->addComponent<engine::MeshRenderer>();
            renderer->style = "finish";
            fx->addComponent<WorldSpaceCanvasRot>();
            parts.finishFx.push_back(fx);
        }
    }
    return parts;
}
