/*
 * Runs the game in a window: real time, pointer, keyboard and pad go in, and drawn frames, sound
 * and rumble come out. Each pass of run() queues the scripted input, handles the event queue, sets
 * the steering, steps the world unless it is paused, then draws. Presses go through input_, which
 * is built on the same interface, overlays and stick that the drawing uses. Two pause flags work
 * together: the world's stops the steps, the overlays' marks a pause asked for by key. open() must
 * succeed before run(), and close() takes down in a set order what open() built.
 */
#include "app/windowed/WindowedGame.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/windowed/BotNameTags.h"
#include "flow/GameManager.h"
#include "flow/LevelManager.h"
#include "platform/core/World.h"
#include "platform/graphics/Camera.h"
#include "platform/input/Joystick.h"
#include "platform/sdk/SdkStandIn.h"
#include "platform/services/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/InputField.h"
#include "render/AudioOut.h"
#include "render/Gl.h"
#include "render/GlWindow.h"
#include "render/InputRouter.h"
#include "render/NameTags.h"
#include "render/Overlays.h"
#include "render/Painter2D.h"
#include "render/SceneRenderer.h"
#include "render/Screenshot.h"
#include "render/UiRenderer.h"
#include "ui/BackKey.h"
#include "ui/PauseMenu.h"
#include "ui/SettingsWindow.h"

namespace {

using namespace render;

constexpr const char* kRegularFont = kRegularFontFile;
constexpr const char* kBoldFont = kBoldFontFile;

// One entry of the script, used for clicks and window events alike. at is the planned time in real
// seconds since run() began; the entry can go out later by scriptDelay_. done also marks an entry
// that was given up.
struct PlannedClick {
    std::string name;
    double at = 0;
    bool done = false;
    int framesWaited = 0; // frames drawn while due and its button not shown
};

// "name@seconds,name@seconds" from an environment variable.
std::vector<PlannedClick> plannedFrom(const char* variable) {
    std::vector<PlannedClick> out;
    const char* env = std::getenv(variable);
    if (!env)
        return out;
    std::stringstream list(env);
    std::string item;
    while (std::getline(list, item, ',')) {
        if (item.empty())
            continue;
        PlannedClick c;
        size_t at = item.rfind('@');
        c.name = item.substr(0, at);
        if (at != std::string::npos)
            c.at = std::atof(item.c_str() + at + 1);
        out.push_back(c);
    }
    return out;
}

std::vector<PlannedClick> plannedClicks() {
    return plannedFrom("ORBIT_CLICK");
}

// Window events planned by ORBIT_WINDOW_EVENTS ("focuslost@2.5,focusgained@3,
// escape@4": what, @ real seconds), pushed through SDL's queue as the desktop
// would send them, so that scripted runs can lose the focus or press Esc.
std::vector<PlannedClick> plannedWindowEvents() {
    return plannedFrom("ORBIT_WINDOW_EVENTS");
}

// No window can be opened: says why; the program runs the headless demo.
int noWindow(const Options& options, const std::string& why) {
    // A run made for its screenshot fails with 1, as the headless demo could not provide one;
    // otherwise the returned kNoWindow leaves the demo to the caller.
    if (!options.screenshot.empty()) {
        std::fprintf(stderr, "orbit: %s; no screenshot can be taken without a window\n", why.c_str());
        engine::Log::error("Window: " + why + "; no screenshot can be taken without a window");
        return 1;
    }
    std::fprintf(stderr, "orbit: %s; running the headless demo instead (orbit --headless --autopilot)\n",
                 why.c_str());
    engine::Log::error("Window: " + why + "; running the headless demo instead");
    return kNoWindow;
}

// Holds references to the world, options and stop flag, which must outlive it. The destructor
// calls close(), so a Game whose open() failed half way is also taken down.
class Game {
public:
    Game(engine::World& world, const Options& options, volatile std::sig_atomic_t& stop)
        : world_(world), options_(options), stop_(stop) {}
    ~Game() { close(); }

    // Opens the window and the context; fills why on failure.
    bool open(std::string& why);
    int run();

private:
    void close();
    void pollEvents();
    void press(glm::vec2 point);
    void updateSteering();
    void drawFrame(double seconds);
    void injectPlannedClicks(double seconds);
    void injectPlannedWindowEvents(double seconds);
    bool earlierPlanned(double at) const;
    void setPaused(bool paused);
    void writeState() const;
    glm::vec2 toPixels(int x, int y) const;

    engine::World& world_;
    const Options& options_;
    volatile std::sig_atomic_t& stop_;
    GlWindow gl_;
    SDL_Window* window_ = nullptr;
    SDL_GameController* pad_ = nullptr;
    // Members are built in the order declared: pad_ must stay above this line, and ui_, overlays_
    // and uiState_ above input_, which is built from them.
    PadRumbler rumbler_{pad_};
    std::unique_ptr<AudioOut> audio_;
    std::unique_ptr<SceneRenderer> scene_;
    std::unique_ptr<Painter2D> painter_;
    UiRenderer ui_;
    Overlays overlays_;
    int nameTagsShown_ = 0; // bots' name tags drawn in the last frame
    UiState uiState_;
    int width_ = 0, height_ = 0; // drawable pixels
    int refreshRate_ = 60;
    bool running_ = true;
    // Set when losing the focus caused the pause, so regaining it undoes that pause but not one
    // the player had already made.
    bool focusPaused_ = false;
    InputRouter input_{ui_, overlays_, engine::JoystickInput::shared(), uiState_};
    // Whether the current press came from a finger. While it is set, mouse motion and releases are
    // ignored, and finger_ names the one finger whose events count.
    bool pointerIsTouch_ = false;
    SDL_FingerID finger_ = 0;
    std::vector<PlannedClick> clicks_ = plannedClicks();
    std::vector<PlannedClick> windowEvents_ = plannedWindowEvents();
    // Shared by the two inject methods and cleared by run() at the start of each frame, so at most
    // one scripted input goes out per frame.
    bool sentThisFrame_ = false;
    double scriptDelay_ = 0; // real seconds the planned script runs late
    std::vector<std::string> clicksMade_;
    long long frames_ = 0;
    const int statsEvery_ = std::getenv("ORBIT_RENDER_STATS") ? 60 : 0;
    double stepSeconds_ = 0, drawSeconds_ = 0;
    const bool hideUi_ = std::getenv("ORBIT_HIDE_UI") != nullptr;
    Painter2D layoutOnly_; // never initialised: it lays out and draws nothing
    double realSeconds_ = 0;
};

bool Game::open(std::string& why) {
    // Without these hints SDL may also report a touch as mouse events and the reverse, and one
    // press could arrive twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    const char* msaa = std::getenv("ORBIT_MSAA");
    if (!gl_.open("Orbit", options_.width, options_.height, msaa ? std::atoi(msaa) : GlWindow::kAuto, true,
                  why))
        return false;
    window_ = gl_.window();
    refreshRate_ = gl_.refreshRate();
    GameManager::displayRefreshRate = refreshRate_;

    scene_ = std::make_unique<SceneRenderer>();
    painter_ = std::make_unique<Painter2D>();
    if (!scene_->init() || !painter_->init(kRegularFont, kBoldFont)) {
        why = "the renderer's shaders cannot be built";
        return false;
    }
    const char* traced = std::getenv("ORBIT_TRACED_SPHERES");
    // ORBIT_TRACED_SPHERES decides when set (0 off, another number on); unset, spheres are traced
    // when OpenGL is rendered in software.
    scene_->setTracedSpheres(traced ? std::atoi(traced) != 0 : gl_.softwareRenderer());
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    engine::Log::info(std::string("Window: OpenGL ") + (version ? version : "?") + " on " +
                      (renderer ? renderer : "?") + ", " + std::to_string(refreshRate_) + " Hz");

    if (const char* ad = std::getenv("ORBIT_AD_SECONDS"))
        if (auto* sdk = dynamic_cast<engine::SdkStandIn*>(engine::PublisherSdk::current()))
            sdk->setAdDuration(std::atof(ad));

    // The window's pointer, keys and pad drive the shared stick, unless the
    // autopilot steers.
    if (!options_.autopilot)
        engine::Joystick::setCurrent(&engine::JoystickInput::shared());
    engine::JoystickInput::shared().reset();
    audio_ = std::make_unique<AudioOut>();
    // The global pointer now leads to a member of this object, so close() has to clear it before
    // the object goes.
    engine::Rumbler::setCurrent(&rumbler_);
    return true;
}

void Game::close() {
    if (engine::Rumbler::current() == &rumbler_)
        engine::Rumbler::setCurrent(nullptr);
    audio_.reset();
    // The GL objects are released while gl_ still has its context; gl_.close() comes after them.
    // The null checks let this run after an open() that failed early.
    if (painter_)
        painter_->release();
    if (scene_)
        scene_->release();
    painter_.reset();
    scene_.reset();
    if (pad_)
        SDL_GameControllerClose(pad_);
    pad_ = nullptr;
    if (SDL_IsTextInputActive())
        SDL_StopTextInput();
    gl_.close();
    window_ = nullptr;
    engine::JoystickInput::shared().reset();
}

glm::vec2 Game::toPixels(int x, int y) const {
    // SDL's mouse positions are in window units, the interface works in drawable pixels. On a
    // display with double density, 400,300 in an 800x600 window becomes 800,600 in a 1600x1200
    // drawable. max() guards against a window of no size.
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    return {static_cast<float>(x) * static_cast<float>(width_) / static_cast<float>(std::max(ww, 1)),
            static_cast<float>(y) * static_cast<float>(height_) / static_cast<float>(std::max(wh, 1))};
}

void Game::setPaused(bool paused) {
    world_.setApplicationPaused(paused);
    // A held press or tilted stick would otherwise last through the pause, as its release may go
    // to another window. The overlays' own pause flag is left to the caller.
    if (paused) {
        input_.cancel();
        engine::JoystickInput::shared().reset();
    }
}

void Game::press(glm::vec2 point) {
    input_.press(point);
    // The press may have resumed the game on an overlay; the world's pause is a separate flag and
    // has to follow.
    if (input_.resumedByPress())
        setPaused(false);
}

void Game::pollEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT:
            running_ = false;
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                // A world already paused by key keeps that pause: focusPaused_ stays unset, so
                // coming back to the window does not resume it. When minimising sends both events,
                // the second one changes nothing.
                if (!world_.applicationPaused()) {
                    focusPaused_ = true;
                    setPaused(true);
                }
            } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
                       e.window.event == SDL_WINDOWEVENT_RESTORED) {
                if (focusPaused_ && !overlays_.paused())
                    setPaused(false);
                focusPaused_ = false;
            } else if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
                running_ = false;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT)
                break;
            // One pointer at a time: a second press, by mouse or finger, is ignored until the
            // first is released.
            if (input_.pointerDown())
                break;
            pointerIsTouch_ = false;
            press(toPixels(e.button.x, e.button.y));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || pointerIsTouch_)
                break;
            input_.move(toPixels(e.motion.x, e.motion.y));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || pointerIsTouch_)
                break;
            input_.release(toPixels(e.button.x, e.button.y));
            break;
        case SDL_FINGERDOWN:
            if (input_.pointerDown())
                break;
            pointerIsTouch_ = true;
            finger_ = e.tfinger.fingerId;
            // SDL gives finger positions as fractions of the window: x 0.25 on a 1600-pixel
            // drawable is pixel 400.
            press({e.tfinger.x * static_cast<float>(width_), e.tfinger.y * static_cast<float>(height_)});
            break;
        case SDL_FINGERMOTION:
            if (!pointerIsTouch_ || e.tfinger.fingerId != finger_)
                break;
            input_.move(
                {e.tfinger.x * static_cast<float>(width_), e.tfinger.y * static_cast<float>(height_)});
            break;
        case SDL_FINGERUP:
            if (!pointerIsTouch_ || e.tfinger.fingerId != finger_)
                break;
            input_.release(
                {e.tfinger.x * static_cast<float>(width_), e.tfinger.y * static_cast<float>(height_)});
            pointerIsTouch_ = false;
            break;
        case SDL_TEXTINPUT:
            if (engine::InputField* f = input_.focusedField())
                f->setText(f->text() + e.text.text);
            break;
        case SDL_KEYDOWN: {
            SDL_Keycode k = e.key.keysym.sym;
            // A focused field takes the whole keyboard: Esc leaves the field instead of pausing,
            // and a typed p is a letter.
            if (engine::InputField* f = input_.focusedField()) {
                if (k == SDLK_BACKSPACE) {
                    std::string t = f->text();
                    popUtf8(t);
                    f->setText(t);
                } else if (k == SDLK_RETURN || k == SDLK_KP_ENTER || k == SDLK_ESCAPE) {
                    input_.unfocus();
                }
                break;
            }
            if (k == SDLK_ESCAPE || k == SDLK_p) {
                // Esc goes one step back: the rate pop-up or an advertisement
                // card closes; else on a level's screens the dialog on top
                // closes (the skin offer, the settings, the skins shop, the
                // pause screen) or a running match pauses, and the plain menu
                // stays as it is. P only pauses and resumes.
                if (k == SDLK_ESCAPE && overlays_.back())
                    break;
                if (PauseMenu* menu = PauseMenu::Instance.get()) {
                    if (k == SDLK_ESCAPE)
                        BackKey::Press();
                    else
                        menu->Escape();
                    break;
                }
                // Without a PauseMenu the pause is made here. Both flags must change together: the
                // overlays' one keeps a returning focus from resuming, the world's one stops the
                // steps.
                bool pause = !overlays_.paused();
                overlays_.setPaused(pause);
                setPaused(pause);
            }
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
            // The first pad is used and later ones are ignored while it is open. SDL passes a
            // device index here but an instance ID on removal, which is why the removal case looks
            // the pad up by ID.
            if (!pad_)
                pad_ = SDL_GameControllerOpen(e.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (pad_ && SDL_GameControllerFromInstanceID(e.cdevice.which) == pad_) {
                SDL_GameControllerClose(pad_);
                pad_ = nullptr;
            }
            break;
        default:
            break;
        }
    }
}

void Game::updateSteering() {
    auto& stick = engine::JoystickInput::shared();
    if (stick.pressed())
        return;
    // y points up. Opposite keys cancel out, and the pad is read when the keys give no direction.
    glm::vec2 d(0.0f);
    if (!input_.focusedField()) {
        const Uint8* keys = SDL_GetKeyboardState(nullptr);
        if (keys[SDL_SCANCODE_LEFT] || keys[SDL_SCANCODE_A])
            d.x -= 1;
        if (keys[SDL_SCANCODE_RIGHT] || keys[SDL_SCANCODE_D])
            d.x += 1;
        if (keys[SDL_SCANCODE_UP] || keys[SDL_SCANCODE_W])
            d.y += 1;
        if (keys[SDL_SCANCODE_DOWN] || keys[SDL_SCANCODE_S])
            d.y -= 1;
    }
    if (d == glm::vec2(0.0f) && pad_) {
        // SDL's axes run from -32768 to 32767 with down positive, hence the division and the minus
        // sign on y.
        glm::vec2 s(static_cast<float>(SDL_GameControllerGetAxis(pad_, SDL_CONTROLLER_AXIS_LEFTX)) / 32767.0f,
                    -static_cast<float>(SDL_GameControllerGetAxis(pad_, SDL_CONTROLLER_AXIS_LEFTY)) /
                        32767.0f);
        // Below a fifth of full tilt the stick counts as centred, which hides drift at rest. The
        // D-pad then overrides single axes.
        if (glm::length(s) > 0.2f)
            d = s;
        if (SDL_GameControllerGetButton(pad_, SDL_CONTROLLER_BUTTON_DPAD_LEFT))
            d.x = -1;
        if (SDL_GameControllerGetButton(pad_, SDL_CONTROLLER_BUTTON_DPAD_RIGHT))
            d.x = 1;
        if (SDL_GameControllerGetButton(pad_, SDL_CONTROLLER_BUTTON_DPAD_UP))
            d.y = 1;
        if (SDL_GameControllerGetButton(pad_, SDL_CONTROLLER_BUTTON_DPAD_DOWN))
            d.y = -1;
    }
    // Shortens but does not lengthen: up and right together, 1,1 of length 1.41, become 0.71,0.71,
    // while a half-tilted pad stays at half.
    if (glm::length(d) > 1.0f)
        d = glm::normalize(d);
    // While an overlay blocks the game the stick is centred, so steering held before it does not
    // go on beneath.
    stick.setDirection(overlays_.blocking() ? glm::vec2(0.0f) : d);
}

// Planned clicks and window events form one script: each waits for those
// planned before it (a slow start, as under the sanitizers, would otherwise
// send a focus loss before the click that starts the match), at most one of
// them goes out a frame, and a late one delays the rest of the script (and the
// screenshot) by as much, so that the gaps between them stay as planned.
bool Game::earlierPlanned(double at) const {
    // Times are compared as planned, without scriptDelay_, across both lists. Entries with the
    // same time do not hold each other up.
    for (const auto* list : {&clicks_, &windowEvents_})
        for (const PlannedClick& c : *list)
            if (!c.done && c.at < at)
                return true;
    return false;
}

void Game::injectPlannedClicks(double seconds) {
    for (PlannedClick& c : clicks_) {
        // An entry is due at its planned time plus the delay so far. If a click planned for 1 s
        // finds its button at 4 s, scriptDelay_ becomes 3 and an event planned for 2.5 s goes out
        // at 5.5 s.
        if (c.done || seconds < c.at + scriptDelay_)
            continue;
        if (earlierPlanned(c.at) || sentThisFrame_)
            break;
        // Looked up in the layout of the last drawn frame, since this frame is drawn later;
        // nothing is found before the first.
        std::optional<glm::vec2> at = ui_.buttonCentre(c.name);
        // "RateStarK": star K of the rate pop-up, once it is drawn.
        if (!at && c.name.rfind("RateStar", 0) == 0 && overlays_.ratePopUpShown()) {
            const glm::vec2 star = overlays_.rateStarCentre(std::atoi(c.name.c_str() + 8));
            if (star.x >= 0.0f)
                at = star;
        }
        if (!at) {
            // Given up after 10 s and 600 frames: a slow level load (one long
            // frame under a loaded machine) does not use up the wait.
            if (++c.framesWaited > 600 && seconds > c.at + scriptDelay_ + 10.0) {
                // Marked done so that earlierPlanned() stops holding back the entries behind it.
                c.done = true;
                engine::Log::warning("Window: no shown button " + c.name + " to click");
            }
            continue;
        }
        // Window coordinates of the centre.
        int ww = 1, wh = 1;
        SDL_GetWindowSize(window_, &ww, &wh);
        // The inverse of toPixels(), which pollEvents() applies again: pixel 800 of a 1600-pixel
        // drawable in an 800-unit window is sent as 400 and comes back as 800.
        int x = static_cast<int>(at->x * static_cast<float>(ww) / static_cast<float>(std::max(width_, 1)));
        int y = static_cast<int>(at->y * static_cast<float>(wh) / static_cast<float>(std::max(height_, 1)));
        Uint32 id = SDL_GetWindowID(window_);
        // Motion, press and release are queued together, and pollEvents() takes all three later in
        // the same frame, as it would a real click. which is 0, not SDL's touch mouse, so the
        // handlers accept them.
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = id;
        e.motion.x = x;
        e.motion.y = y;
        SDL_PushEvent(&e);
        for (Uint32 type :
             {static_cast<Uint32>(SDL_MOUSEBUTTONDOWN), static_cast<Uint32>(SDL_MOUSEBUTTONUP)}) {
            SDL_Event b{};
            b.type = type;
            b.button.windowID = id;
            b.button.which = 0;
            b.button.button = SDL_BUTTON_LEFT;
            b.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            b.button.clicks = 1;
            b.button.x = x;
            b.button.y = y;
            SDL_PushEvent(&b);
        }
        c.done = true;
        sentThisFrame_ = true;
        scriptDelay_ = std::max(scriptDelay_, seconds - c.at);
        clicksMade_.push_back(c.name);
        engine::Log::info("Window: clicked " + c.name + " at " + std::to_string(x) + "," + std::to_string(y) +
                          " after " + std::to_string(seconds) + " s");
        break; // one click per frame, so each is drawn before the next
    }
}

void Game::injectPlannedWindowEvents(double seconds) {
    for (PlannedClick& c : windowEvents_) {
        if (c.done || seconds < c.at + scriptDelay_)
            continue;
        if (earlierPlanned(c.at) || sentThisFrame_)
            break;
        // Done even when the name turns out to be unknown, so a misspelt event is used up with a
        // warning and does not block the script.
        c.done = true;
        sentThisFrame_ = true;
        scriptDelay_ = std::max(scriptDelay_, seconds - c.at);
        SDL_Event e{};
        if (c.name == "focuslost" || c.name == "focusgained") {
            e.type = SDL_WINDOWEVENT;
            e.window.windowID = SDL_GetWindowID(window_);
            e.window.event =
                c.name == "focuslost" ? SDL_WINDOWEVENT_FOCUS_LOST : SDL_WINDOWEVENT_FOCUS_GAINED;
        } else if (c.name == "escape") {
            e.type = SDL_KEYDOWN;
            e.key.windowID = SDL_GetWindowID(window_);
            e.key.state = SDL_PRESSED;
            e.key.keysym.sym = SDLK_ESCAPE;
            e.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
        } else {
            engine::Log::warning("Window: no window event " + c.name + " to send");
            continue;
        }
        SDL_PushEvent(&e);
        engine::Log::info("Window: sent " + c.name + " after " + std::to_string(seconds) + " s");
    }
}

void Game::drawFrame(double seconds) {
    scene_->draw(world_, width_, height_, seconds);
    painter_->begin(width_, height_);
    uiState_.caretVisible = std::fmod(seconds, 1.0) < 0.55;
    if (hideUi_) {
        // Laid out (for presses) but not drawn.
        layoutOnly_.begin(width_, height_);
        ui_.draw(world_, layoutOnly_, width_, height_, uiState_);
        layoutOnly_.end();
    } else {
        // Drawn before the interface, so the screens cover the tags. lastScale() here is still the
        // previous frame's, as ui_.draw() follows; the overlays below get this frame's.
        nameTagsShown_ = drawNameTags(botNameTags(), *painter_, width_, height_, ui_.lastScale());
        ui_.draw(world_, *painter_, width_, height_, uiState_);
    }
    overlays_.update(world_);
    overlays_.drawJoystick(*painter_, engine::JoystickInput::shared(), height_);
    overlays_.draw(*painter_, width_, height_, ui_.lastScale());
    painter_->end();
}

void Game::writeState() const {
    const char* path = std::getenv("ORBIT_STATE_FILE");
    if (!path || !*path)
        return;
    nlohmann::ordered_json j;
    j["scene"] = world_.activeScene().name();
    LevelManager* level = LevelManager::Instance();
    j["stage"] = level ? toString(level->LevelStage()) : "none";
    // The screens up: the shown children of every canvas.
    nlohmann::ordered_json screens = nlohmann::ordered_json::array();
    for (engine::Canvas* canvas : world_.findObjectsOfType<engine::Canvas>())
        for (engine::GameObject* child : canvas->gameObject().children())
            if (child->activeInHierarchy())
                screens.push_back(child->name());
    j["screens"] = screens;
    j["advertisement"] = overlays_.advertisementShown();
    j["ratePopUp"] = overlays_.ratePopUpShown();
    j["rateStars"] = overlays_.rateStars();
    j["nameTags"] = nameTagsShown_;
    j["popUps"] = ui_.popUpsShown();
    j["clicks"] = clicksMade_;
    j["pause"] = nullptr;
    if (const PauseMenu* pause = PauseMenu::Instance.get())
        j["pause"] = {{"shown", pause->Shown()},
                      {"settings", pause->settings && pause->settings->IsOpen()},
                      {"countdown", pause->CountdownLeft()},
                      {"timeScale", world_.time().timeScale()}};
    j["applicationPaused"] = world_.applicationPaused();
    j["frames"] = frames_;
    j["seconds"] = realSeconds_;
    j["size"] = {width_, height_};
    std::ofstream out(path);
    if (out)
        out << j.dump() << '\n';
    if (!out)
        engine::Log::warning(std::string("Window: cannot write the state file ") + path);
}

int Game::run() {
    using clock = std::chrono::steady_clock;
    const auto start = clock::now();
    auto last = start;
    const double frameTarget = 1.0 / static_cast<double>(refreshRate_);
    int code = 0;
    while (running_ && !stop_ && !world_.quitting()) {
        const auto frameStart = clock::now();
        double dt = std::chrono::duration<double>(frameStart - last).count();
        last = frameStart;
        realSeconds_ = std::chrono::duration<double>(frameStart - start).count();

        gl_.drawableSize(width_, height_);
        // A minimised window can have no drawable area. Events are still handled, or its return
        // would go unseen; last has moved on, so the wait is not played as game time.
        if (width_ <= 0 || height_ <= 0) {
            SDL_Delay(50);
            pollEvents();
            continue;
        }
        engine::Camera::setScreenSize(width_, height_);
        input_.setScreen(width_, height_);
        sentThisFrame_ = false;
        // Scripted input is queued before pollEvents() so that it is handled in this frame.
        injectPlannedClicks(realSeconds_);
        injectPlannedWindowEvents(realSeconds_);
        pollEvents();
        if (!running_)
            break;
        updateSteering();
        const auto stepStart = clock::now();
        // A long frame, such as a level load of 2 s, moves the game on by 0.25 s and not by the
        // whole gap.
        if (!world_.applicationPaused())
            world_.step(std::min(dt, 0.25));
        if (world_.quitting())
            break;
        if (audio_)
            audio_->pump(world_.applicationPaused());
        const auto drawStart = clock::now();
        drawFrame(realSeconds_);
        // With statistics on, this waits for the GPU, so the draw time holds the work itself and
        // not just its submission.
        if (statsEvery_ > 0)
            glFinish();
        const auto drawEnd = clock::now();
        stepSeconds_ += std::chrono::duration<double>(drawStart - stepStart).count();
        drawSeconds_ += std::chrono::duration<double>(drawEnd - drawStart).count();
        ++frames_;
        if (statsEvery_ > 0 && frames_ % statsEvery_ == 0) {
            const SceneRenderer::Stats& st = scene_->stats();
            const double n = static_cast<double>(statsEvery_);
            engine::Log::info("Render: " + std::to_string(st.meshRenderers) + " renderers, " +
                              std::to_string(st.instances) + " instances, " + std::to_string(st.culled) +
                              " culled, " + std::to_string(st.drawCalls) + " draw calls, " +
                              std::to_string(st.ribbons) + " ribbons; step " +
                              std::to_string(stepSeconds_ / n * 1000.0) + " ms, draw " +
                              std::to_string(drawSeconds_ / n * 1000.0) + " ms a frame");
            stepSeconds_ = drawSeconds_ = 0;
        }
        // The screenshot also waits for the script planned before it: a click
        // whose button shows late (a slow start) still goes out first.
        if (!options_.screenshot.empty() && realSeconds_ >= options_.screenshotAfter + scriptDelay_ &&
            !earlierPlanned(options_.screenshotAfter)) {
            std::string error;
            // Read before the swap, while the back buffer still holds the frame. The run ends here
            // whether the file was written or not.
            if (!writeScreenshot(options_.screenshot, width_, height_, error)) {
                std::fprintf(stderr, "orbit: %s\n", error.c_str());
                engine::Log::error("Window: " + error);
                code = 1;
            } else {
                engine::Log::info("Window: screenshot written to " + options_.screenshot);
            }
            break;
        }
        gl_.swap();

        // Pace at the display's rate when the swap does not wait for it.
        const double spent = std::chrono::duration<double>(clock::now() - frameStart).count();
        // At 60 Hz with 5 ms spent, 11.7 ms are left: it sleeps for 10.7 ms and the empty loop
        // below waits out the rest, which is finer than a sleep can be.
        double left = frameTarget - spent;
        if (left > 0.002)
            std::this_thread::sleep_for(std::chrono::duration<double>(left - 0.001));
        while (std::chrono::duration<double>(clock::now() - frameStart).count() < frameTarget) {
        }
        // Paused without the overlays' pause, as after a focus loss, the loop idles up to 100 ms
        // or until an event arrives. The null argument leaves that event in the queue for
        // pollEvents().
        if (world_.applicationPaused() && !overlays_.paused())
            SDL_WaitEventTimeout(nullptr, 100);
    }
    writeState();
    return code;
}

} // namespace

int runWindowed(engine::World& world, const Options& options, volatile std::sig_atomic_t& stopSignal) {
    auto game = std::make_unique<Game>(world, options, stopSignal);
    std::string why;
    if (!game->open(why)) {
        // Destroyed before the fallback, so no half-opened window stays up while the headless demo
        // runs.
        game.reset();
        return noWindow(options, why);
    }
    world.setFramesDrawn(true);
    return game->run();
}
