/*
 * Brings up SDL video, a window and an OpenGL 3.3 core context as one unit, and takes them down in
 * reverse order. open() tries the wanted multisampling first and then none, loads the GL functions
 * and records whether the renderer is software. close() is both the normal shutdown and the
 * cleanup of a failed open(), so it copes with any part being absent.
 */
#include "render/GlWindow.h"

#include <SDL.h>

#include "render/Gl.h"

namespace render {

namespace {

// Needs a current context: without one glGetString gives null, which counts as not software.
bool isSoftware() {
    const char* r = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    if (!r)
        return false;
    std::string name(r);
    return name.find("llvmpipe") != std::string::npos || name.find("softpipe") != std::string::npos ||
           name.find("Software") != std::string::npos || name.find("swrast") != std::string::npos;
}

} // namespace

bool GlWindow::open(const char* title, int width, int height, int samples, bool resizable, std::string& why) {
    if (samples == kAuto) {
        // The renderer's name is known only once a context exists, so a plain window is opened
        // first and kept if the renderer is software.
        if (!open(title, width, height, 0, resizable, why))
            return false;
        if (software_)
            return true;
        // Hides the ownership flag from close(), which would otherwise shut SDL down between the
        // two windows.
        const bool keepSdl = startedSdl_;
        startedSdl_ = false;
        close();
        startedSdl_ = keepSdl;
        return open(title, width, height, 4, resizable, why);
    }
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        // A failure with game controllers included is retried without them, so only video and
        // events are essential.
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0 &&
            SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            why = std::string("SDL cannot start its video (") + SDL_GetError() + ")";
            return false;
        }
        startedSdl_ = true;
    }
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | (resizable ? SDL_WINDOW_RESIZABLE : 0);
    // The attributes must be set before the window is created, so each attempt builds a new
    // window. With samples 0 the first failure ends the loop.
    for (int s : {samples, 0}) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, s > 0 ? 1 : 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, s);
        window_ =
            SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
        if (window_)
            context_ = SDL_GL_CreateContext(window_);
        if (context_) {
            samples_ = s;
            break;
        }
        why = std::string("no OpenGL 3.3 core context (") + SDL_GetError() + ")";
        if (window_)
            SDL_DestroyWindow(window_);
        window_ = nullptr;
        if (s == 0)
            break;
    }
    if (!context_) {
        // No window is left here; this shuts SDL down if open() started it.
        close();
        return false;
    }
    SDL_GL_MakeCurrent(window_, context_);
    std::string missing;
    if (!loadGlFunctions(missing)) {
        why = "the OpenGL driver lacks " + missing;
        close();
        return false;
    }
    SDL_GL_SetSwapInterval(1);
    software_ = isSoftware();
    return true;
}

void GlWindow::close() {
    if (context_)
        SDL_GL_DeleteContext(context_);
    context_ = nullptr;
    if (window_)
        SDL_DestroyWindow(window_);
    window_ = nullptr;
    if (startedSdl_)
        SDL_Quit();
    startedSdl_ = false;
}

void GlWindow::drawableSize(int& width, int& height) const {
    width = height = 0;
    if (window_)
        SDL_GL_GetDrawableSize(window_, &width, &height);
}

void GlWindow::swap() {
    if (window_)
        SDL_GL_SwapWindow(window_);
}

int GlWindow::refreshRate() const {
    SDL_DisplayMode mode;
    // A negative index means SDL could not tell the display, and the first one is asked instead.
    int display = window_ ? SDL_GetWindowDisplayIndex(window_) : 0;
    if (SDL_GetCurrentDisplayMode(display < 0 ? 0 : display, &mode) == 0 && mode.refresh_rate > 0)
        return mode.refresh_rate;
    return 60;
}

int probeDisplayRefreshRate() {
    const bool wasUp = SDL_WasInit(SDL_INIT_VIDEO) != 0;
    if (!wasUp && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return 60;
    SDL_DisplayMode mode;
    int rate = 0;
    if (SDL_GetCurrentDisplayMode(0, &mode) == 0)
        rate = mode.refresh_rate;
    // Stops video only if this call started it, so a running window keeps its own.
    if (!wasUp)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return rate > 0 ? rate : 60;
}

} // namespace render
