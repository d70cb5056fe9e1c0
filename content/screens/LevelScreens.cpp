#include "content/screens/LevelScreens.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <utility>
#include <vector>

#include "content/LevelLinks.h"
#include "content/scenes/LevelScene.h"
#include "content/screens/PauseScreens.h"
#include "content/screens/SkinScreens.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/OrientationLayout.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "ui/BoosterButton.h"
#include "ui/CanvasController.h"
#include "ui/DisableTrailButton.h"
#include "ui/DisableUIButton.h"
#include "ui/EventsSender.h"
#include "ui/InputPlayerName.h"
#include "ui/Leaderboard.h"
#include "ui/LevelBoosterController.h"
#include "ui/MatchDisplay.h"
#include "ui/MatchSummary.h"
#include "ui/NextLevelButton.h"
#include "ui/NoThanksOnTimeUIButton.h"
#include "ui/NoThanksSecondChanceButton.h"
#include "ui/PressGuard.h"
#include "ui/PressableInStage.h"
#include "ui/PreviousLevelButton.h"
#include "ui/RetryButton.h"
#include "ui/SecondChanceButton.h"
#include "ui/SkipLevelForRewardedButton.h"
#include "ui/StartGameButton.h"
#include "ui/TaskWindow.h"
#include "ui/TaskWindowController.h"
#include "ui/TutorialController.h"
#include "ui/UISkinsShop.h"
#include "ui/WatchReplayButton.h"

using engine::GameObject;
using glm::vec2;
using glm::vec4;
namespace ui = engine::ui;
namespace pics = screen_pictures;

namespace {

// Seconds the second-chance bar takes to empty.
constexpr float kSecondChanceSeconds = 5.f;
// Longest player name the input field takes.
constexpr int kPlayerNameLimit = 16;

const vec4 kDim{0.f, 0.f, 0.f, 0.55f};
const vec4 kWhite{1.f, 1.f, 1.f, 1.f};
const vec4 kGold{1.f, 0.85f, 0.25f, 1.f};
// Behind texts that lie over the match.
const vec4 kTextBand{0.08f, 0.04f, 0.18f, 0.42f};
// Everything is laid out to fit a screen 1080 units tall (the landscape
// reference): vertical places are fractions of the screen, sizes fixed, so a
// portrait screen spreads the same layout over its 1920 units.
const vec2 kWideButton{600.f, 150.f};
const vec2 kSmallButton{360.f, 110.f};
// The landscape menu: where the goal card sits, and the middle of the column
// of the name field and the buttons (screen fractions).
const vec2 kMenuLandscapeTask{0.22f, 0.56f};
constexpr float kMenuLandscapeColumn = 0.78f;
const vec2 kBoosterButton{400.f, 200.f};

// A screen: a full-canvas panel, hidden until the screen switcher shows it.
GameObject* screen(const char* name, GameObject* canvas, bool dimmed) {
    GameObject* panel = ui::createPanel(name, canvas);
    if (dimmed) {
        auto* back = panel->addComponent<engine::Image>();
        back->color = kDim;
    }
    // A tap a moment late, meant for the screen before, presses nothing here.
    auto* guard = panel->addComponent<PressGuard>();
    guard->group = panel->addComponent<engine::CanvasGroup>();
    panel->setActive(false);
    return panel;
}

// Elements placed at fractions of their parent are centred on that point
// (the factory's boxes keep their pivot at the anchor, which suits corners).
GameObject* centre(GameObject* object) {
    ui::layoutOf(*object).pivot = vec2(0.5f);
    return object;
}
template <class T> T* centre(T* element) {
    centre(&element->gameObject());
    return element;
}

engine::Text* title(GameObject* parent, const std::string& text, float y, float size = 100.f) {
    engine::Text* label =
        centre(ui::createText("Title", parent, text, vec2(0.5f, y), vec2(1000.f, size * 1.6f), size));
    label->bold = true;
    label->color = kWhite;
    return label;
}

// A button with a flow component of class T.
template <class T>
T* flowButton(const char* name, GameObject* parent, const std::string& label, vec2 anchor, vec2 size,
              const char* picture = pics::kButton) {
    engine::Button* button = centre(ui::createButton(name, parent, label, anchor, size, picture));
    return button->gameObject().addComponent<T>();
}

// A button without a class of its own: the click runs `action`.
template <class F>
engine::Button* plainButton(const char* name, GameObject* parent, const std::string& label, vec2 anchor,
                            vec2 size, F action) {
    engine::Button* button = centre(ui::createButton(name, parent, label, anchor, size));
    button->onClick.add(std::move(action));
    return button;
}

// Places an element one way on portrait screens and another on landscape ones
// (anchor, size; centred on the anchor).
void twoWays(GameObject* object, vec2 portraitAnchor, vec2 portraitSize, vec2 landscapeAnchor,
             vec2 landscapeSize) {
    auto* layout = object->addComponent<engine::OrientationLayout>();
    layout->portrait = {portraitAnchor, portraitSize, vec2(0.f), vec2(0.5f)};
    layout->landscape = {landscapeAnchor, landscapeSize, vec2(0.f), vec2(0.5f)};
}

// The four booster buttons: a two-by-two grid centred at height y on a
// portrait screen, one row of four at landscapeY on a landscape one (a grid
// there would crowd the short screen and cover the worm in its middle).
void boosterButtons(GameObject* parent, float y, float landscapeY, bool onCountdownScreen) {
    const vec2 gridSize{860.f, 460.f}, rowSize{1760.f, 220.f};
    GameObject* grid = centre(ui::createBox("BoosterGrid", parent, vec2(0.5f, y), gridSize));
    twoWays(grid, vec2(0.5f, y), gridSize, vec2(0.5f, landscapeY), rowSize);
    struct Choice {
        eBoosterType type;
        const char* object;
        const char* label;
        vec2 anchor;
    };
    const Choice choices[] = {
        {eBoosterType::magnet, "MagnetBoosterButton", "MAGNET", vec2(0.25f, 0.75f)},
        {eBoosterType::sword, "SwordBoosterButton", "SWORD", vec2(0.75f, 0.75f)},
        {eBoosterType::length, "LengthBoosterButton", "+6 LENGTH", vec2(0.25f, 0.25f)},
        {eBoosterType::secondLife, "SecondLifeBoosterButton", "2ND LIFE", vec2(0.75f, 0.25f)},
    };
    int column = 0;
    for (const Choice& c : choices) {
        auto* booster =
            flowButton<BoosterButton>(c.object, grid, c.label, c.anchor, kBoosterButton, pics::kButtonAd);
        twoWays(&booster->gameObject(), c.anchor, kBoosterButton,
                vec2(0.125f + 0.25f * static_cast<float>(column++), 0.5f), kBoosterButton);
        booster->boosterType = c.type;
        booster->hideCountdownScreenAfterPick = onCountdownScreen;
        booster->gameObject().getComponent<engine::Image>()->sprite =
            std::string("booster_") + BoosterButton::boosterName(c.type);
    }
}

// ---------------------------------------------------------------- screens

GameObject* buildMenu(GameObject* canvas, TaskWindowController& tasks) {
    GameObject* menu = screen("MenuUI", canvas, false);
    title(menu, "ORBIT", 0.9f, 120.f);

    // One goal window per icon kind; the controller shows the level's.
    // Portrait: one column, the worm crawling behind the lower part. Landscape:
    // the goal card on the left and the name and buttons on the right, so the
    // worm in the middle of the wide screen stays clear.
    GameObject* windows = centre(ui::createBox("TaskWindows", menu, vec2(0.5f, 0.62f), vec2(900.f, 300.f)));
    twoWays(windows, vec2(0.5f, 0.62f), vec2(900.f, 300.f), kMenuLandscapeTask, vec2(720.f, 300.f));
    struct Kind {
        eTaskType type;
        const char* object;
        const char* picture;
    };
    const Kind kinds[] = {
        {eTaskType::berry, "TaskWindow_berry", "task_berry"},
        {eTaskType::watermellon, "TaskWindow_watermellon", "task_watermelon"},
        {eTaskType::pumpkin, "TaskWindow_pumpkin", "task_pumpkin"},
        {eTaskType::sphere, "TaskWindow_sphere", "task_sphere"},
        {eTaskType::shroom, "TaskWindow_shroom", "task_shroom"},
        {eTaskType::dig, "TaskWindow_dig", "task_dig"},
        {eTaskType::sword, "TaskWindow_sword", "task_sword"},
        {eTaskType::killAll, "TaskWindow_killAll", "task_killAll"},
    };
    for (const Kind& k : kinds) {
        GameObject* window = ui::createPanel(k.object, windows);
        window->addComponent<engine::Image>()->sprite = pics::kPanel;
        centre(ui::createImage("Picture", window, k.picture, vec2(0.5f, 0.66f), vec2(170.f, 170.f)));
        auto* task = window->addComponent<TaskWindow>();
        task->windowTaskType = k.type;
        task->doTaskText =
            centre(ui::createText("TaskText", window, "", vec2(0.5f, 0.17f), vec2(860.f, 90.f), 64.f));
        task->doTaskText->color = vec4(0.1f, 0.1f, 0.15f, 1.f);
        window->setActive(false);
        tasks.taskWindows.push_back(task);
    }

    engine::InputField* name = centre(
        ui::createInputField("PlayerNameInput", menu, "Your name", vec2(0.5f, 0.38f), vec2(700.f, 100.f)));
    name->characterLimit = kPlayerNameLimit;
    name->gameObject().addComponent<InputPlayerName>();
    twoWays(&name->gameObject(), vec2(0.5f, 0.38f), vec2(700.f, 100.f), vec2(kMenuLandscapeColumn, 0.62f),
            vec2(700.f, 100.f));

    auto* play = flowButton<StartGameButton>("MenuStartButton", menu, "PLAY", vec2(0.5f, 0.24f), kWideButton);
    play->openBoosterWindow = true;
    twoWays(&play->gameObject(), vec2(0.5f, 0.24f), kWideButton, vec2(kMenuLandscapeColumn, 0.45f),
            kWideButton);
    engine::Button* shop = plainButton("ShopButton", menu, "SKINS", vec2(0.5f, 0.09f), kSmallButton, [] {
        if (CanvasController* c = CanvasController::Instance.get())
            c->EnableShopUI();
    });
    twoWays(&shop->gameObject(), vec2(0.5f, 0.09f), kSmallButton, vec2(kMenuLandscapeColumn, 0.29f),
            kSmallButton);
    return menu;
}

GameObject* buildInGame(GameObject* canvas, Leaderboard& board) {
    GameObject* inGame = screen("InGameUI", canvas, false);
    GameObject* table =
        ui::createBox("LeaderboardRows", inGame, vec2(0.f, 1.f), vec2(460.f, 360.f), vec2(20.f, -20.f));

    engine::Text* names[4];
    engine::Text* scores[4];
    engine::Image* icons[4];
    GameObject* rows[4];
    for (int i = 0; i < 4; ++i) {
        const std::string index = std::to_string(i + 1);
        GameObject* row = rows[i] =
            ui::createBox("Row" + index, table, vec2(0.f, 1.f), vec2(460.f, 84.f), vec2(0.f, -90.f * i));
        row->addComponent<engine::Image>()->sprite = pics::kRow;
        GameObject* nameBox =
            ui::createBox("NameBox", row, vec2(0.f, 0.5f), vec2(250.f, 70.f), vec2(80.f, 0.f));
        names[i] = ui::createText("Name", nameBox, "", vec2(0.f, 0.5f), vec2(250.f, 70.f), 44.f);
        names[i]->alignment = engine::TextAlignment::MiddleLeft;
        scores[i] =
            ui::createText("Score", row, "", vec2(1.f, 0.5f), vec2(120.f, 70.f), 44.f, vec2(-56.f, 0.f));
        scores[i]->alignment = engine::TextAlignment::MiddleRight;
        icons[i] =
            ui::createImage("Icon", row, "", vec2(1.f, 0.5f), vec2(52.f, 52.f), kWhite, vec2(-4.f, 0.f));
        names[i]->color = scores[i]->color = vec4(0.1f, 0.1f, 0.15f, 1.f);
    }
    // The place label of row 4, left of the name.
    engine::Text* place =
        ui::createText("Place", rows[3], "4th", vec2(0.f, 0.5f), vec2(74.f, 70.f), 32.f, vec2(6.f, 0.f));
    // Dark ink: the rows are light.
    place->color = vec4(0.45f, 0.2f, 0.65f, 1.f);
    place->bold = true;

    board.namefield1 = names[0];
    board.namefield2 = names[1];
    board.namefield3 = names[2];
    board.namefield4 = names[3];
    board.scoreField1 = scores[0];
    board.scoreField2 = scores[1];
    board.scoreField3 = scores[2];
    board.scoreField4 = scores[3];
    board.icon1 = icons[0];
    board.icon2 = icons[1];
    board.icon3 = icons[2];
    board.icon4 = icons[3];
    board.lastPlaceNumText1 = place;
    board.berry = "icon_berry";
    board.pepper = "icon_pepper";
    board.shroom = "icon_shroom";
    board.dig = "icon_dig";
    board.sphere = "icon_sphere";
    board.mellon = "icon_watermelon";
    board.pumpkin = "icon_pumpkin";

    // The level, the player's length and the goal's progress, right under the clock.
    GameObject* info =
        ui::createBox("MatchDisplay", inGame, vec2(1.f, 1.f), vec2(420.f, 170.f), vec2(-24.f, -96.f));
    ui::layoutOf(*info).pivot = vec2(1.f, 1.f);
    auto* display = info->addComponent<MatchDisplay>();
    engine::Image* band = ui::createImage("Band", info, "", vec2(1.f, 1.f), vec2(350.f, 176.f), kTextBand);
    ui::layoutOf(band->gameObject()).pivot = vec2(1.f, 1.f);
    engine::Text** texts[3] = {&display->levelText, &display->lengthText, &display->goalText};
    for (int i = 0; i < 3; ++i) {
        engine::Text* line = ui::createText(i == 0   ? "Level"
                                            : i == 1 ? "Length"
                                                     : "Goal",
                                            info, "", vec2(1.f, 1.f), vec2(420.f, 54.f), i == 0 ? 46.f : 40.f,
                                            vec2(-16.f, -4.f - 56.f * static_cast<float>(i)));
        ui::layoutOf(line->gameObject()).pivot = vec2(1.f, 1.f);
        line->alignment = engine::TextAlignment::MiddleRight;
        line->bold = true;
        line->color = i == 0 ? kGold : kWhite;
        *texts[i] = line;
    }
    return inGame;
}

// The match summary's lines on an end screen: a column of centred texts
// around the given heights (portrait and landscape screens).
std::vector<engine::Text*> summaryLines(GameObject* screen, int count, float portraitY, float landscapeY) {
    const float lineHeight = count > 3 ? 50.f : 58.f;
    const vec2 size{1000.f, lineHeight * static_cast<float>(count)};
    GameObject* box = centre(ui::createBox("MatchSummary", screen, vec2(0.5f, portraitY), size));
    auto* layout = box->addComponent<engine::OrientationLayout>();
    layout->portrait = {vec2(0.5f, portraitY), size, vec2(0.f), vec2(0.5f)};
    layout->landscape = {vec2(0.5f, landscapeY), size, vec2(0.f), vec2(0.5f)};
    // A dark band behind the lines keeps them readable over any level.
    centre(ui::createImage("Band", box, "", vec2(0.5f), size + vec2(-200.f, 16.f), kTextBand));
    std::vector<engine::Text*> lines;
    for (int i = 0; i < count; ++i) {
        const float y = 1.f - (static_cast<float>(i) + 0.5f) / static_cast<float>(count);
        engine::Text* line = centre(ui::createText("Line" + std::to_string(i + 1), box, "", vec2(0.5f, y),
                                                   vec2(1000.f, lineHeight), i == 0 ? 48.f : 40.f));
        line->bold = i == 0 || i == 3;
        line->color = i == 0 ? kGold : kWhite;
        lines.push_back(line);
    }
    return lines;
}

GameObject* buildWin(GameObject* canvas, MatchSummary& summary) {
    GameObject* win = screen("WinScreenUI", canvas, true);
    title(win, "LEVEL COMPLETE!", 0.7f);
    flowButton<NextLevelButton>("NextLevelButton", win, "NEXT", vec2(0.5f, 0.3f), kWideButton);
    flowButton<WatchReplayButton>("WatchReplayButton", win, "WATCH REPLAY", vec2(0.5f, 0.12f), kSmallButton);
    summary.winLines = summaryLines(win, 3, 0.205f, 0.52f);
    return win;
}

GameObject* buildLose(GameObject* canvas, MatchSummary& summary) {
    GameObject* lose = screen("LoseScreenUI", canvas, true);
    title(lose, "LEVEL FAILED", 0.72f);
    // No button here lies under a button of the second-chance screen, which
    // this screen replaces when its bar runs out: a late tap on REVIVE or NO
    // THANKS lands on nothing.
    flowButton<RetryButton>("RetryButton", lose, "RETRY", vec2(0.5f, 0.56f), kWideButton);
    flowButton<SkipLevelForRewardedButton>("SkipLevelButton", lose, "SKIP LEVEL", vec2(0.5f, 0.09f),
                                           kWideButton, pics::kButtonAd);
    // Above the title, clear of everything the second-chance screen has.
    flowButton<WatchReplayButton>("WatchReplayButton", lose, "WATCH REPLAY", vec2(0.5f, 0.88f), kSmallButton);
    // The match in words, between RETRY and SKIP LEVEL.
    summary.loseLines = summaryLines(lose, 4, 0.31f, 0.33f);
    return lose;
}

GameObject* buildBoosters(GameObject* canvas) {
    GameObject* boosters = screen("BoostersUI", canvas, true);
    title(boosters, "TAKE A BOOSTER", 0.88f);
    boosterButtons(boosters, 0.52f, 0.52f, false);
    flowButton<StartGameButton>("BoostersStartButton", boosters, "NO THANKS, PLAY", vec2(0.5f, 0.17f),
                                kWideButton)
        ->openBoosterWindow = false;
    return boosters;
}

GameObject* buildSecondChance(GameObject* canvas, CanvasController& screens) {
    GameObject* chance = screen("SecondChanceUI", canvas, true);
    title(chance, "SECOND CHANCE?", 0.78f);
    centre(ui::createImage("BarBack", chance, pics::kBarBack, vec2(0.5f, 0.6f), vec2(800.f, 60.f)));
    engine::Image* bar = centre(
        ui::createImage("BarFill", chance, pics::kBarFill, vec2(0.5f, 0.6f), vec2(780.f, 44.f), kGold));
    bar->type = engine::ImageType::Filled;
    bar->fillDirection = engine::FillDirection::LeftToRight;
    screens.secondChanceFillImage = bar;
    screens.fillDuration = kSecondChanceSeconds;
    flowButton<SecondChanceButton>("SecondChanceButton", chance, "REVIVE", vec2(0.5f, 0.4f), kWideButton,
                                   pics::kButtonAd);
    flowButton<NoThanksSecondChanceButton>("NoThanksSecondChanceButton", chance, "NO THANKS",
                                           vec2(0.5f, 0.22f), kSmallButton);
    return chance;
}

GameObject* buildCountdown(GameObject* canvas, CanvasController& screens) {
    GameObject* countdown = screen("TimeUI", canvas, true);
    // Its offers can be taken only once the game has paused.
    auto* pressable = countdown->addComponent<PressableInStage>();
    pressable->stage = eLevelStage::pause;
    pressable->group = countdown->addComponent<engine::CanvasGroup>();
    // The offer keeps the middle of the screen, where the worm crawls, free:
    // title and count above it (under the leaderboard on a portrait screen),
    // the boosters below it.
    engine::Text* heading = title(countdown, "BOOSTER TIME!", 0.92f, 80.f);
    twoWays(&heading->gameObject(), vec2(0.5f, 0.755f), vec2(1000.f, 128.f), vec2(0.5f, 0.92f),
            vec2(800.f, 128.f));
    engine::Text* digits =
        centre(ui::createText("TimerText", countdown, "3", vec2(0.5f, 0.77f), vec2(300.f, 170.f), 150.f));
    twoWays(&digits->gameObject(), vec2(0.5f, 0.665f), vec2(300.f, 170.f), vec2(0.5f, 0.77f),
            vec2(300.f, 170.f));
    digits->bold = true;
    digits->color = kGold;
    screens.timerText = digits;
    boosterButtons(countdown, 0.235f, 0.24f, true);
    flowButton<NoThanksOnTimeUIButton>("NoThanksOnTimeUIButton", countdown, "NO THANKS", vec2(0.5f, 0.06f),
                                       kSmallButton);
    return countdown;
}

GameObject* buildShop(GameObject* canvas) {
    GameObject* shop = screen("ShopUI", canvas, true);
    title(shop, "SKINS", 0.88f);
    engine::Button* back = plainButton("ShopCloseButton", shop, "BACK", vec2(0.5f, 0.08f), kSmallButton, [] {
        CanvasController* c = CanvasController::Instance.get();
        if (!c)
            return;
        if (c->shopUI)
            c->shopUI->setActive(false);
        c->EnableMenuUI();
    });
    addSkinsShop(shop)->closeButton = back;
    return shop;
}

GameObject* buildTutorial(GameObject* canvas, TutorialController& tutorial) {
    GameObject* panel = screen("TutorialUI", canvas, false);
    struct Window {
        const char* object;
        const char* text;
        const char* button;
        void (TutorialController::*close)();
    };
    const Window windows[] = {
        {"FirstTutorial", "Drag anywhere on the screen to steer your worm", "CloseFirstTutorialButton",
         &TutorialController::CloseFirstWindow},
        {"SecondTutorial", "Eat food to grow. Keep your head away from other worms' tails!",
         "CloseSecondTutorialButton", &TutorialController::CloseSecondWindow},
    };
    GameObject* made[2] = {nullptr, nullptr};
    for (int i = 0; i < 2; ++i) {
        const Window& w = windows[i];
        // In the lower band, clear of the worm in the middle of the screen.
        GameObject* window = ui::createBox(w.object, panel, vec2(0.5f, 0.5f), vec2(900.f, 620.f));
        twoWays(window, vec2(0.5f, 0.2f), vec2(900.f, 620.f), vec2(0.5f, 0.2f), vec2(1000.f, 400.f));
        window->addComponent<engine::Image>()->sprite = pics::kPanel;
        engine::Text* text =
            centre(ui::createText("Text", window, w.text, vec2(0.5f, 0.62f), vec2(820.f, 320.f), 64.f));
        text->color = vec4(0.1f, 0.1f, 0.15f, 1.f);
        auto close = w.close;
        plainButton(w.button, window, "GOT IT", vec2(0.5f, 0.14f), kSmallButton, [close] {
            if (TutorialController* t = TutorialController::Instance.get())
                (t->*close)();
        });
        window->setActive(false);
        made[i] = window;
    }
    tutorial.firstTutorial = made[0];
    tutorial.secondTutorial = made[1];
    return panel;
}

GameObject* buildCreatives(GameObject* canvas) {
    // The recording panel: four small switches in the lower-left corner.
    GameObject* panel =
        ui::createBox("CreativesUI", canvas, vec2(0.f, 0.f), vec2(350.f, 150.f), vec2(10.f, 10.f));
    const vec2 size{170.f, 70.f};
    // Corner anchors with the pivot on the corner keep the buttons inside the panel.
    const auto corner = [](engine::Component* button, vec2 anchor) {
        ui::layoutOf(button->gameObject()).pivot = anchor;
    };
    corner(flowButton<DisableUIButton>("DisableUIButton", panel, "HIDE UI", vec2(0.f, 1.f), size),
           vec2(0.f, 1.f));
    corner(flowButton<DisableTrailButton>("DisableTrailButton", panel, "TRAIL", vec2(1.f, 1.f), size),
           vec2(1.f, 1.f));
    corner(flowButton<PreviousLevelButton>("PreviousLevelButton", panel, "PREV", vec2(0.f, 0.f), size),
           vec2(0.f, 0.f));
    auto* skip = flowButton<NextLevelButton>("DebugNextLevelButton", panel, "SKIP", vec2(1.f, 0.f), size);
    skip->dedugLevelSkip = true;
    corner(skip, vec2(1.f, 0.f));
    panel->setActive(false);
    return panel;
}

} // namespace

LevelScreensObjects addScreensToLevel(const LevelSceneObjects&, const std::string&) {
    LevelScreensObjects parts;

    // The level manager subscribes to the start button when it is enabled,
    // before any screen component wakes: its links to the button are set here.
    linkStartButton();

    // The level's controllers, on objects that stay active whatever screen is shown.
    parts.boosters = GameObject::create("LevelBoosterController")->addComponent<LevelBoosterController>();
    parts.tutorial = GameObject::create("TutorialController")->addComponent<TutorialController>();
    parts.taskWindows = GameObject::create("TaskWindowController")->addComponent<TaskWindowController>();
    linkLevelControllers();
    parts.leaderboard = GameObject::create("Leaderboard")->addComponent<Leaderboard>();

    engine::Canvas* canvas = ui::createCanvas("ScreensCanvas");
    GameObject* root = &canvas->gameObject();
    parts.canvas = root;
    parts.screens = root->addComponent<CanvasController>();
    CanvasController& screens = *parts.screens;

    screens.menuUI = buildMenu(root, *parts.taskWindows);
    screens.inGameUI = buildInGame(root, *parts.leaderboard);
    auto* summary = GameObject::create("MatchSummary")->addComponent<MatchSummary>();
    screens.winScreenUI = buildWin(root, *summary);
    screens.loseScreenUI = buildLose(root, *summary);
    screens.boostersUI = buildBoosters(root);
    screens.secondChanceUI = buildSecondChance(root, screens);
    screens.TimeUI = buildCountdown(root, screens);
    screens.shopUI = buildShop(root);
    screens.tutorialUI = buildTutorial(root, *parts.tutorial);
    screens.creativesUI = buildCreatives(root);

    // The skin won by progress: its offer window over every screen, its progress on the win screen.
    UISkinOpenWindow* skinOffer = addSkinOpenWindow(root);
    addSkinProgress(screens.winScreenUI, screens.shopUI->getComponent<UISkinsShop>(), skinOffer, 0.5f);
    // The pause and settings screens, over everything else.
    addPauseAndSettings(root, screens.menuUI, screens.inGameUI);
    return parts;
}

EventsSender* addEventsSenderToBoot() {
    GameObject* object = GameObject::create("EventsSender");
    return object->addComponent<EventsSender>();
}
