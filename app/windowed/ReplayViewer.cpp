/*
 * Plays a recording back in a window by stepping the world with the recorded frame lengths and
 * drawing the result. run() opens the window, fast-forwards to the starting frame and then loops:
 * it reads the viewer's own keys and clicks, turns real time and the chosen speed into simulation
 * steps, and draws the world, its interface and the timeline bar. The world moves through
 * world_.step(), while player_ is asked for the current frame, the next frame's length and the
 * end. A jump forward stays in this process; a jump back replaces it.
 */
#include "app/windowed/ReplayViewer.h"

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/World.h"
#include "platform/replay/ReplayPlayer.h"
#include "platform/services/Log.h"
#include "render/Font.h"
#include "render/Gl.h"
#include "render/GlWindow.h"
#include "render/Overlays.h"
#include "render/Painter2D.h"
#include "render/ReplayBar.h"
#include "render/SceneRenderer.h"
#include "render/Screenshot.h"
#include "render/UiRenderer.h"

namespace {

using namespace render;

constexpr double kJumpSeconds = 5.0;
// Bounds the work between two drawn frames. At 4x a capped 0.25 s of real time owes 1 s, which is
// 60 steps of 1/60 s; 32 run now and the rest stays in carried for the next frames.
constexpr int kMaxStepsPerShownFrame = 32;

class ReplayViewer {
public:
    ReplayViewer(engine::World& world, engine::replay::ReplayPlayer& player, const Options& options,
                 long long matchStart, volatile std::sig_atomic_t& stop)
        : world_(world), player_(player), options_(options), matchStart_(matchStart), stop_(stop),
          speed_(options.replaySpeed) {}
    ~ReplayViewer() { close(); }

    int run();

private:
    bool open(std::string& why);
    void close();
    // Plays on without drawing up to that frame (the screen says how far).
    void fastForward(long long frame);
    // Back: restart the program at that frame; on: fast-forward.
    void jumpTo(long long frame);
    void pollEvents();
    void draw(double seconds);
    long long framesPerSeconds(double seconds) const;
    // The recorded window size at the frame the viewer starts from.
    void recordedScreen(int& w, int& h) const;

    engine::World& world_;
    engine::replay::ReplayPlayer& player_;
    const Options& options_;
    long long matchStart_;
    volatile std::sig_atomic_t& stop_;
    double speed_;
    bool paused_ = false;
    bool running_ = true;
    GlWindow gl_;
    std::unique_ptr<SceneRenderer> scene_;
    std::unique_ptr<Painter2D> painter_;
    UiRenderer ui_;
    Overlays overlays_;
    UiState uiState_;
    int width_ = 0, height_ = 0;
};

void ReplayViewer::recordedScreen(int& w, int& h) const {
    // The options' size stands until a screen event at or before the starting frame replaces it;
    // the last such event wins. The loop stops at the first later event, so it relies on the
    // events being in frame order.
    w = options_.width;
    h = options_.height;
    const long long from = std::max<long long>(options_.replayFrom, matchStart_);
    for (const auto& e : player_.recording().events) {
        if (e.frame > from)
            break;
        if (e.kind == "screen") {
            w = e.data.value("w", w);
            h = e.data.value("h", h);
        }
    }
    // The world's camera keeps the recorded screen (the simulation reads its
    // aspect); the window shows it at a size that fits a desktop.
    while (w > 1600 || h > 1000) {
        // Both sides shrink together to keep the shape: 2560x1440 becomes 1920x1080, then
        // 1440x810, which fits.
        w = w * 3 / 4;
        h = h * 3 / 4;
    }
}

bool ReplayViewer::open(std::string& why) {
    int w = 0, h = 0;
    recordedScreen(w, h);
    if (!gl_.open("Orbit replay", w, h, GlWindow::kAuto, false, why))
        return false;
    scene_ = std::make_unique<SceneRenderer>();
    painter_ = std::make_unique<Painter2D>();
    if (!scene_->init() || !painter_->init(kRegularFontFile, kBoldFontFile)) {
        why = "the renderer's shaders cannot be built";
        return false;
    }
    scene_->setTracedSpheres(gl_.softwareRenderer());
    world_.setFramesDrawn(true);
    return true;
}

void ReplayViewer::close() {
    // The renderers are released before gl_.close() takes away the context they were built in.
    if (painter_)
        painter_->release();
    if (scene_)
        scene_->release();
    painter_.reset();
    scene_.reset();
    gl_.close();
}

// Five seconds of 1/60 s frames are about 300. The floor of 1e-4 keeps a zero length from dividing
// by zero.
long long ReplayViewer::framesPerSeconds(double seconds) const {
    // Frames of the recording's own length (60 a second headless, the
    // display's rate windowed).
    return static_cast<long long>(seconds / std::max(1e-4, player_.secondsOfNextFrame()));
}

// Steps as fast as the machine allows, ignoring speed and pause, and ends early on a stop request
// or at the recording's end.
void ReplayViewer::fastForward(long long frame) {
    int sinceShown = 0;
    while (!stop_ && running_ && !player_.finished() && player_.frame() < frame) {
        world_.step(player_.secondsOfNextFrame());
        // Every 240 steps, 4 s of play at 60 frames a second, a frame is shown. Pumping gathers
        // window events without handling them, so the desktop sees a responsive window and the
        // keys wait in the queue for pollEvents().
        if (++sinceShown >= 240) {
            sinceShown = 0;
            SDL_PumpEvents();
            if (gl_.isOpen()) {
                draw(0);
                gl_.swap();
            }
        }
    }
}

void ReplayViewer::jumpTo(long long frame) {
    // Keeps jumps inside the match, so Left near the start lands on matchStart_. std::clamp needs
    // the end frame to be no earlier than matchStart_.
    frame = std::clamp<long long>(frame, matchStart_, player_.recording().endFrame());
    if (frame >= player_.frame()) {
        fastForward(frame);
        return;
    }
    // A world cannot run backwards: start again and re-simulate to there.
    char self[4096];
    // readlink() writes no terminator, so one byte is held back for it. Going through the
    // process's own link restarts the same program whatever path it was called by.
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0)
        return;
    self[n] = '\0';
    char speed[16];
    std::snprintf(speed, sizeof speed, "%g", speed_);
    // The frame is absolute: the new process takes it through --replay-from and its run()
    // fast-forwards there. File and speed go along, a pause does not.
    std::vector<std::string> args = {
        self, "--replay", options_.replay, "--replay-from", std::to_string(frame), "--replay-speed", speed};
    if (options_.verbose)
        args.push_back("--verbose");
    // These pointers lead into the strings of args, so args must be complete before they are taken
    // and must not change until execv().
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    // A successful execv() runs no destructors, so the window is closed by hand first. If it
    // fails, the renderers are already gone, and clearing running_ makes run() leave before it
    // draws again.
    close();
    execv(self, argv.data());
    engine::Log::error("Replay: cannot restart the viewer to go back");
    running_ = false;
}

void ReplayViewer::pollEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT:
            running_ = false;
            break;
        case SDL_KEYDOWN:
            switch (e.key.keysym.sym) {
            case SDLK_ESCAPE:
                running_ = false;
                break;
            case SDLK_SPACE:
                paused_ = !paused_;
                break;
            case SDLK_1:
                speed_ = 0.5;
                break;
            case SDLK_2:
                speed_ = 1.0;
                break;
            case SDLK_3:
                speed_ = 2.0;
                break;
            case SDLK_4:
                speed_ = 4.0;
                break;
            case SDLK_LEFT:
                jumpTo(player_.frame() - framesPerSeconds(kJumpSeconds));
                break;
            case SDLK_RIGHT:
                jumpTo(player_.frame() + framesPerSeconds(kJumpSeconds));
                break;
            case SDLK_HOME:
                jumpTo(matchStart_);
                break;
            default:
                break;
            }
            break;
        case SDL_MOUSEBUTTONDOWN: {
            int ww = 1, wh = 1;
            // Mouse positions come in window units, which can differ from drawable pixels, so the
            // fraction is taken of the window's size.
            SDL_GetWindowSize(gl_.window(), &ww, &wh);
            const float x = static_cast<float>(e.button.x) / static_cast<float>(std::max(ww, 1));
            const float y = static_cast<float>(e.button.y) / static_cast<float>(std::max(wh, 1));
            // The bottom tenth of the window is the timeline. A click at half width in a match
            // from frame 1000 to 5000 jumps to 3000.
            if (y > 0.9f) {
                const long long end = player_.recording().endFrame();
                jumpTo(matchStart_ + static_cast<long long>(std::clamp(x, 0.0f, 1.0f) *
                                                            static_cast<float>(end - matchStart_)));
            }
            break;
        }
        default:
            break;
        }
    }
}

void ReplayViewer::draw(double seconds) {
    gl_.drawableSize(width_, height_);
    scene_->draw(world_, width_, height_, seconds);
    painter_->begin(width_, height_);
    ui_.draw(world_, *painter_, width_, height_, uiState_);
    overlays_.update(world_);
    overlays_.draw(*painter_, width_, height_, ui_.lastScale());

    // How far the match has played, from its start to its end.
    const long long end = std::max<long long>(player_.recording().endFrame(), matchStart_ + 1);
    // end is kept at least one frame past matchStart_ so that this cannot divide by zero.
    const float done =
        std::clamp(static_cast<float>(player_.frame() - matchStart_) / static_cast<float>(end - matchStart_),
                   0.0f, 1.0f);

    char speed[16];
    std::snprintf(speed, sizeof speed, "%g×", speed_);
    const double shownSeconds =
        static_cast<double>(player_.frame() - matchStart_) * player_.secondsOfNextFrame();
    char clock[32];
    std::snprintf(clock, sizeof clock, "%d:%02d", static_cast<int>(shownSeconds) / 60,
                  static_cast<int>(shownSeconds) % 60);
    std::string status = std::string("REPLAY  ") + speed + "  " + clock;
    if (player_.finished())
        status += "  END";
    else if (paused_)
        status += "  PAUSED";
    drawReplayBar(*painter_, width_, height_, done, status);
    painter_->end();
}

int ReplayViewer::run() {
    std::string why;
    if (!open(why)) {
        std::fprintf(stderr, "orbit: the replay cannot be shown: %s\n", why.c_str());
        return 1;
    }
    fastForward(std::max<long long>(options_.replayFrom, matchStart_));
    using clock = std::chrono::steady_clock;
    // Taken after the fast-forward, so its run time is not played back as elapsed time.
    auto last = clock::now();
    const auto start = last;
    double carried = 0;
    const double frameTarget = 1.0 / static_cast<double>(std::max(gl_.refreshRate(), 30));
    while (running_ && !stop_) {
        const auto now = clock::now();
        // A jump forward runs inside pollEvents(), after last was set, so the next dt contains all
        // of it; the cap counts it as 0.25 s at most.
        const double dt = std::min(0.25, std::chrono::duration<double>(now - last).count());
        last = now;
        pollEvents();
        if (!running_)
            break;
        if (!paused_ && !player_.finished()) {
            carried += dt * speed_;
            for (int i = 0;
                 i < kMaxStepsPerShownFrame && !player_.finished() && carried >= player_.secondsOfNextFrame();
                 ++i) {
                carried -= player_.secondsOfNextFrame();
                world_.step(player_.secondsOfNextFrame());
            }
        }
        if (player_.finished())
            carried = 0;
        draw(std::chrono::duration<double>(now - start).count());
        if (!options_.screenshot.empty() &&
            std::chrono::duration<double>(clock::now() - start).count() >= options_.screenshotAfter) {
            // For looking at the viewer: the same PNG writer as the game's window.
            std::string error;
            if (!writeScreenshot(options_.screenshot, width_, height_, error)) {
                std::fprintf(stderr, "orbit: %s\n", error.c_str());
                return 1;
            }
            return 0;
        }
        gl_.swap();
        // Sleeps only when more than 2 ms are left, and asks for 1 ms less because sleeps tend to
        // overrun.
        const double spent = std::chrono::duration<double>(clock::now() - now).count();
        if (frameTarget - spent > 0.002)
            std::this_thread::sleep_for(std::chrono::duration<double>(frameTarget - spent - 0.001));
    }
    return 0;
}

} // namespace

int runReplayWindow(engine::World& world, engine::replay::ReplayPlayer& player, const Options& options,
                    long long matchStartFrame, volatile std::sig_atomic_t& stopSignal) {
    ReplayViewer viewer(world, player, options, matchStartFrame, stopSignal);
    return viewer.run();
}
