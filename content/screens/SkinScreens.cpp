/*
 * Builds the skin parts of a level's interface: a shop page with a preview and a grid of tiles, a
 * window offering a new skin, and a progress display for the win screen. One list of skins
 * supplies both the shop's entries and the stacked pictures of each preview, so the two stay in
 * step. The shop and the offer window must exist before the progress display, which keeps pointers
 * to both. The functions here create objects and fill component fields; reactions to presses and
 * changes over time are left to those components.
 */
#include "content/screens/SkinScreens.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/GridLayout.h"
#include "platform/ui/Image.h"
#include "platform/ui/OrientationLayout.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "ui/UISkinItem.h"
#include "ui/UISkinOpenWindow.h"
#include "ui/UISkinOpening.h"
#include "ui/UISkinPreview.h"
#include "ui/UISkinPreviewItem.h"
#include "ui/UISkinsShop.h"

using engine::GameObject;
using glm::vec2;
using glm::vec4;
namespace ui = engine::ui;
using Skin = SkinsController::eSkinName;

namespace {

const vec4 kWhite{1.f, 1.f, 1.f, 1.f};
const vec4 kInk{0.1f, 0.1f, 0.15f, 1.f};
const vec4 kGold{1.f, 0.85f, 0.25f, 1.f};

// A tile: 200 × 240 canvas units.
const vec2 kTileSize{200.f, 240.f};

// Derives both picture names from the skin's text, so a text of "cat" gives "skin_cat" and
// "outline_cat". Changing that text therefore changes which pictures are looked up, including the
// "worm_" ones in buildPreview.
SkinData skin(Skin name, const char* label) {
    const std::string text = SkinNameText(name);
    return SkinData(name, "skin_" + text, "outline_" + text, label);
}

// Moves the pivot to the middle, so the anchor marks the element's centre instead of an edge or
// corner. Returning the same typed pointer lets the call wrap a creation inside an assignment.
template <class T> T* centred(T* element) {
    ui::layoutOf(element->gameObject()).pivot = vec2(0.5f);
    return element;
}

// The two placements differ only in anchor and size. Both keep a centred pivot, so an anchor names
// the middle of the object in either orientation.
engine::OrientationLayout* twoWays(GameObject* object, vec2 portraitAnchor, vec2 portraitSize,
                                   vec2 landscapeAnchor, vec2 landscapeSize) {
    auto* layout = object->addComponent<engine::OrientationLayout>();
    layout->portrait = {portraitAnchor, portraitSize, vec2(0.f), vec2(0.5f)};
    layout->landscape = {landscapeAnchor, landscapeSize, vec2(0.f), vec2(0.5f)};
    return layout;
}

// One tile of the shop: picture, caption, and the three state markers.
GameObject* buildTile() {
    // No parent is given because this function serves as the builder of a template; the shop
    // receives the grid separately as the place for its tiles.
    GameObject* tile = ui::createBox("SkinItem", nullptr, vec2(0.5f), kTileSize);
    tile->addComponent<engine::Image>()->sprite = "skin_tile";
    auto* button = tile->addComponent<engine::Button>();
    auto* item = tile->addComponent<UISkinItem>();
    item->button = button;
    // Worn: a gold frame behind the picture, a green tick in the upper-right corner.
    GameObject* selected = ui::createPanel("Selected", tile);
    selected->addComponent<engine::Image>()->sprite = "mark_selected_frame";
    // On a 200 × 240 tile the tick's centre is at (172, 211.2), so its 64 units reach 204 and
    // 243.2, slightly past the tile's corner.
    centred(ui::createImage("Tick", selected, "mark_selected", vec2(0.86f, 0.88f), vec2(64.f, 64.f)));
    item->selected = selected;
    // Created after the frame and before the veil, because later siblings draw on top: the picture
    // covers the frame, and the veil greys picture and caption together.
    item->view = centred(ui::createImage("View", tile, "", vec2(0.5f, 0.6f), vec2(160.f, 160.f)));
    item->label = centred(ui::createText("Label", tile, "", vec2(0.5f, 0.1f), vec2(190.f, 40.f), 30.f));
    item->label->color = kInk;
    item->label->bold = true;

    // Locked: the tile greyed over, a padlock in the middle.
    GameObject* locked = ui::createPanel("Locked", tile);
    locked->addComponent<engine::Image>()->sprite = "mark_locked_veil";
    centred(ui::createImage("Padlock", locked, "mark_locked", vec2(0.5f, 0.6f), vec2(90.f, 90.f)));
    item->locked = locked;
    // Reachable: the video badge, watch to unlock.
    GameObject* availible =
        &centred(ui::createImage("Availible", tile, "mark_available", vec2(0.84f, 0.86f), vec2(70.f, 70.f)))
             ->gameObject();
    // The badge is a child of the tile, not of the veil, so it can be shown whether or not the
    // veil is active.
    item->availible = availible;
    locked->setActive(false);
    selected->setActive(false);
    availible->setActive(false);
    return tile;
}

// A large preview: one worm picture per skin and the skin's name.
UISkinPreview* buildPreview(GameObject* parent, const char* name) {
    GameObject* box = ui::createPanel(name, parent);
    auto* preview = box->addComponent<UISkinPreview>();
    // Every picture is built active at the same spot, tagged with its skin through target. Showing
    // just one of them is left to the preview components.
    for (const SkinData& s : ShopSkins()) {
        engine::Image* worm = ui::createImage(std::string("Worm_") + SkinNameText(s.SkinName()), box,
                                              std::string("worm_") + SkinNameText(s.SkinName()),
                                              vec2(0.5f, 0.58f), vec2(520.f, 260.f));
        centred(worm);
        worm->gameObject().addComponent<UISkinPreviewItem>()->target = s.SkinName();
    }
    preview->label = centred(ui::createText("SkinLabel", box, "", vec2(0.5f, 0.1f), vec2(520.f, 70.f), 56.f));
    preview->label->bold = true;
    preview->label->color = kWhite;
    return preview;
}

} // namespace

// The list is built on the first call and lives until the program ends, so the returned reference
// stays valid. A new entry also needs its "skin_", "outline_" and "worm_" pictures.
const std::vector<SkinData>& ShopSkins() {
    static const std::vector<SkinData> list = {
        skin(Skin::defaultColored, "CLASSIC"),
        skin(Skin::cat, "CAT"),
        skin(Skin::creature, "CREATURE"),
        skin(Skin::icecream, "ICE CREAM"),
        skin(Skin::scaryface, "SCARY FACE"),
        skin(Skin::rabbit, "RABBIT"),
        skin(Skin::pigeon, "PIGEON"),
        skin(Skin::vampire, "VAMPIRE"),
        skin(Skin::hotdog, "HOT DOG"),
        skin(Skin::cloud, "CLOUD"),
        skin(Skin::skull, "SKULL"),
    };
    return list;
}

UISkinsShop* addSkinsShop(GameObject* shopScreen) {
    // Portrait: the preview above a grid of four columns. Landscape: the
    // preview on the left, a grid of six columns on the right.
    GameObject* previewBox = ui::createBox("PreviewBox", shopScreen, vec2(0.5f), vec2(600.f));
    twoWays(previewBox, vec2(0.5f, 0.74f), vec2(620.f, 360.f), vec2(0.16f, 0.52f), vec2(540.f, 420.f));
    previewBox->addComponent<engine::Image>()->sprite = "preview_stage";
    buildPreview(previewBox, "SkinPreview");

    GameObject* grid = ui::createBox("SkinGrid", shopScreen, vec2(0.5f), vec2(900.f));
    // On the 1080 × 1920 reference the grid's top is at 1129.6 and the preview's bottom at 1240.8.
    // In landscape the preview ends at 577.2 across and the grid starts at 598, so widening either
    // makes them overlap.
    twoWays(grid, vec2(0.5f, 0.38f), vec2(900.f, 800.f), vec2(0.65f, 0.5f), vec2(1300.f, 520.f));
    auto* cells = grid->addComponent<engine::GridLayout>();
    // Four columns need 4 × 200 + 3 × 20 = 860 of the 900 units, six need exactly 1300. Eleven
    // tiles make three rows (760 high) or two (500 high); a thirteenth would overflow the grid's
    // height in both orientations.
    cells->cellSize = kTileSize;
    cells->spacing = vec2(20.f, 20.f);
    cells->portraitColumns = 4;
    cells->landscapeColumns = 6;

    auto* shop = shopScreen->addComponent<UISkinsShop>();
    shop->itemTemplate = engine::Template("SkinItem", buildTile);
    shop->itemParent = grid;
    shop->openEachLvl = skins_tuning::kOpenEachLvl;
    shop->skins = ShopSkins();

    // Built switched on so that its first frame runs, unseen until then. The
    // screen's own canvas group (its press guard's) is the one the shop shows.
    engine::CanvasGroup* group = shopScreen->getComponent<engine::CanvasGroup>();
    if (!group)
        group = shopScreen->addComponent<engine::CanvasGroup>();
    group->alpha = 0.f;
    // Comes last so that a screen passed in switched off wakes with the shop's fields already
    // filled.
    shopScreen->setActive(true);
    return shop;
}

UISkinOpenWindow* addSkinOpenWindow(GameObject* canvas) {
    GameObject* window = ui::createPanel("SkinOpenWindow", canvas);
    window->addComponent<engine::Image>()->color = vec4(0.f, 0.f, 0.f, 0.6f);
    // The dimmed backdrop takes the presses that miss the card's buttons, so
    // nothing of the win screen under it is pressed by accident.
    window->addComponent<engine::Button>();
    window->addComponent<engine::CanvasGroup>()->alpha = 0.f;

    GameObject* card = ui::createBox("Card", window, vec2(0.5f), vec2(900.f));
    twoWays(card, vec2(0.5f, 0.5f), vec2(900.f, 1040.f), vec2(0.5f, 0.5f), vec2(1100.f, 960.f));
    card->addComponent<engine::Image>()->sprite = "panel_night";
    engine::Text* title =
        centred(ui::createText("Title", card, "NEW SKIN!", vec2(0.5f, 0.9f), vec2(800.f, 120.f), 90.f));
    title->bold = true;
    title->color = kGold;

    GameObject* stage = ui::createBox("PreviewBox", card, vec2(0.5f, 0.58f), vec2(640.f, 400.f));
    // Set by hand because createBox returns the object itself, while centred expects a component.
    ui::layoutOf(*stage).pivot = vec2(0.5f);
    stage->addComponent<engine::Image>()->sprite = "preview_stage";
    buildPreview(stage, "SkinPreview");

    auto* offer = window->addComponent<UISkinOpenWindow>();
    // The landscape card is the tighter one: at 960 units high this button spans 150.8 to 290.8,
    // between the dismiss button's top at 121.8 and the stage's bottom at 356.8.
    offer->getButton = centred(ui::createButton("SkinGetButton", card, "GET IT", vec2(0.5f, 0.23f),
                                                vec2(560.f, 140.f), "button_ad"));
    offer->dismissButton = centred(
        ui::createButton("SkinDismissButton", card, "NO THANKS", vec2(0.5f, 0.08f), vec2(360.f, 90.f)));
    return offer;
}

// The height y counts only in portrait; landscape uses its own fixed place at the right.
UISkinOpening* addSkinProgress(GameObject* winScreen, UISkinsShop* shop, UISkinOpenWindow* window, float y) {
    // Portrait: between the title and the next button. Landscape: to the right of them.
    GameObject* box = ui::createBox("SkinOpening", winScreen, vec2(0.5f, y), vec2(420.f, 360.f));
    twoWays(box, vec2(0.5f, y), vec2(420.f, 360.f), vec2(0.82f, 0.45f), vec2(420.f, 360.f));
    auto* display = box->addComponent<UISkinOpening>();
    engine::Text* caption =
        centred(ui::createText("Caption", box, "NEXT SKIN", vec2(0.5f, 0.95f), vec2(420.f, 56.f), 44.f));
    caption->bold = true;
    caption->color = kWhite;
    const vec2 icon{250.f, 250.f};
    // The outline is 36 units larger than the icon, leaving an 18-unit rim on each side. It is
    // created first so that both icon layers draw over it.
    display->outl = centred(ui::createImage("Outline", box, "", vec2(0.5f, 0.5f), vec2(286.f, 286.f)));
    display->back =
        centred(ui::createImage("Back", box, "", vec2(0.5f, 0.5f), icon, vec4(1.f, 1.f, 1.f, 0.28f)));
    display->fore = centred(ui::createImage("Fore", box, "", vec2(0.5f, 0.5f), icon));
    // Only the filled share of this layer is drawn, from the bottom up. At one half, the lower 125
    // units show in full strength and the upper 125 show just the faint back layer.
    display->fore->type = engine::ImageType::Filled;
    display->fore->fillDirection = engine::FillDirection::BottomToTop;
    display->progress =
        centred(ui::createText("Progress", box, "0%", vec2(0.5f, 0.06f), vec2(300.f, 70.f), 60.f));
    display->progress->bold = true;
    display->progress->color = kGold;
    display->shop = shop;
    display->window = window;
    display->delay = skins_tuning::kProgressDelay;
    display->duration = skins_tuning::kProgressDuration;
    return display;
}
