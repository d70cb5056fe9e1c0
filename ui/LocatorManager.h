#pragma once
// The off-screen locator: every living bot that the player cannot see gets
// an arrow at the edge of the screen pointing toward it. The manager makes
// one arrow per bot when the bots are spawned (the bots controller calls
// Init), and every physics step decides for each bot whether it is seen
// (LocatorTarget) and places and turns its arrow (LocatorPointer). A dead
// bot's arrow is hidden and stays hidden for the rest of the match.
//
// A component singleton with the package's default options: not created on
// demand, and the chosen manager survives scene loads. Each level scene holds
// its own copy with that scene's arrow template, arrow parent and hiding
// mask; when a later scene's copy arrives it is discarded, and it hands those
// scene values to the surviving manager first, so the arrows of the new
// level are made under the new level's screen. The camera and the player are
// taken again at every Init (and whenever the ones held have gone).
#include <cstdint>
#include <vector>

#include <glm/vec4.hpp>

#include "foundation/singleton/BehaviourSingleton.h"
#include "platform/core/Object.h"
#include "platform/core/Template.h"
#include "platform/ui/RectTransform.h"
#include "ui/LocatorItemData.h"

namespace engine {
class Camera;
class GameObject;
} // namespace engine

class Bot;

class LocatorManager : public Kelp::EngineSingleton::BehaviourSingleton<LocatorManager> {
public:
    // ---- editor values ----
    // The arrow to copy (an object with a LocatorPointer, a RectTransform and a CanvasGroup).
    engine::Template arrowTemplate;
    // Where arrows are made: a screen-sized rectangle centred on the screen.
    engine::Ref<engine::GameObject> pointerParent;
    // Layers that can hide a bot from the camera (the level object's).
    uint32_t mask = 0;
    // Make the arrows at the manager's first frame as well.
    bool initOnStart = false;
    // Display widgets the arrows keep off while shown (objects with a
    // RectTransform: the clock, the match display...).
    std::vector<engine::Ref<engine::GameObject>> keepOut;

    // ---- run time ----
    // One entry per tracked bot.
    std::vector<LocatorItemData> locators;
    engine::Ref<engine::GameObject> player;
    engine::Ref<engine::Camera> camera;

    // Discards every arrow and marker, then makes one arrow per living bot
    // (the bots controller's aliveBots, in order).
    void Init();

    // The names of the bots whose arrows are shown now (active entries whose
    // arrow is opaque: the bot is out of view or hidden), in entry order.
    std::vector<std::string> shownArrowBotNames() const;

    // ---- engine moments ----
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    // A later scene's copy, discarded in favour of the surviving manager.
    bool discardedCopy_ = false;
    // Takes the scene's camera and player when the ones held have gone.
    void FindCameraAndPlayer();
    // The shown keep-out widgets' rectangles, centred on the arrow parent's middle.
    std::vector<engine::UiRect> KeepOutAreas() const;
    // The arrow takes its bot's colour (its plain skin's material), keeping its own alpha.
    static void TintArrow(LocatorItemData& entry, Bot& bot);
    // With the colour-blind-safe palette on every arrow wears one of the
    // worm palette's colours: a plain worm's arrow its worm's colour (one of
    // them already), a worm in a skin — whose colours are the skin's own —
    // the palette colour nearest its skin's colour among those no other
    // arrow wears (the nearest of all when every one is taken). One colour
    // per entry, in entry order; empty with the standard palette.
    std::vector<glm::vec4> SafeArrowColours() const;
    static void TintArrow(LocatorItemData& entry, const glm::vec4& colour);
};
