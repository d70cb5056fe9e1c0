#pragma once
// An SDL2 window with an OpenGL 3.3 core context (multisampled when the
// driver allows), its entry points loaded. Used by the game's window and by
// the drawing benchmark.
#include <string>

struct SDL_Window;

namespace render {

class GlWindow {
public:
    static constexpr int kAuto = -1;

    GlWindow() = default;
    ~GlWindow() { close(); }
    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;

    // Starts SDL's video and opens the window; false with the reason in why.
    // samples: multisampling wanted (0: none; kAuto: 4 on a graphics card,
    // none on a software renderer, where it costs too much); falls back to none.
    bool open(const char* title, int width, int height, int samples, bool resizable, std::string& why);
    void close();

    SDL_Window* window() const { return window_; }
    bool isOpen() const { return context_ != nullptr; }
    // Drawable size in pixels.
    void drawableSize(int& width, int& height) const;
    void swap();
    // The refresh rate of the window's display, 60 when it reports none.
    int refreshRate() const;
    int samples() const { return samples_; }
    // True on Mesa's llvmpipe or softpipe and other software renderers.
    bool softwareRenderer() const { return software_; }

private:
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    int samples_ = 0;
    bool software_ = false;
    bool startedSdl_ = false;
};

// The refresh rate of the main display's current mode, or 60 when it reports
// none or there is no display. Starts and stops SDL's video part when it is
// not running yet, so the program can ask before the first scene loads.
int probeDisplayRefreshRate();

} // namespace render
