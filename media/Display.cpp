// The game window and its GL context: opening and closing the display,
// presenting frames, reading them back, and the window-to-design mapping.
#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "media/Graphics.h"
#include "media/System.h"
#include "media/TFrameMeter.h"
#include "media/detail/DrawState.h"
#include "media/detail/FineClock.h"
#include "media/detail/Renderer.h"
#include "media/detail/SdlWindow.h"

using media_detail::TheRenderer;

namespace {

struct Display {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    int width = 800, height = 600;  // as requested
    // The window's size in the window system's units when the renderer's
    // letterbox was last worked out: the mouse reports positions in them.
    int windowW = 800, windowH = 600;
    int virtualW = 800, virtualH = 600;
    int hz = 60;
    int swapInterval = -2;          // last interval given to SDL
    Uint64 nextPresent = 0;         // for paced presentation
    bool submitted = false;         // a frame handed to the driver and not yet shown
};

Display display;
// Present only with "--fps": the count of frames shown.
std::unique_ptr<TFrameMeter> frameMeter;

void UpdateSurface() {
    int dw = display.width, dh = display.height;
    display.windowW = dw;
    display.windowH = dh;
    if (display.window) {
        SDL_GL_GetDrawableSize(display.window, &dw, &dh);
        SDL_GetWindowSize(display.window, &display.windowW, &display.windowH);
    }
    TheRenderer().SetSurface(dw, dh, display.virtualW, display.virtualH);
}

void DestroyWindow() {
    display.submitted = false;
    if (display.context) {
        SDL_GL_DeleteContext(display.context);
        display.context = nullptr;
    }
    if (display.window) {
        SDL_DestroyWindow(display.window);
        display.window = nullptr;
    }
}

bool Fail(const std::string& problem) {
    Notify("The game window could not be opened: " + problem, true);
    DestroyWindow();
    return false;
}

void SetSwapInterval(int interval) {
    if (display.swapInterval == interval) return;
    SDL_GL_SetSwapInterval(interval);
    display.swapInterval = interval;
}

// Waits until one refresh period (of the rate asked for) has passed since the
// previous presentation.
void PaceToRefreshRate() {
    const Uint64 frequency = SDL_GetPerformanceFrequency();
    const Uint64 period = frequency / static_cast<Uint64>(std::max(display.hz, 1));
    Uint64 now = SDL_GetPerformanceCounter();
    if (display.nextPresent == 0 || now > display.nextPresent + period) display.nextPresent = now;
    while (now < display.nextPresent) {
        const Uint64 ms = (display.nextPresent - now) * 1000 / frequency;
        if (ms > 1) SDL_Delay(static_cast<Uint32>(ms - 1));
        now = SDL_GetPerformanceCounter();
    }
    display.nextPresent += period;
}

// The icon as SDL takes it, 0xAARRGGBB per pixel; empty for none.
std::vector<uint32_t> iconPixels;
int iconWidth = 0, iconHeight = 0;

void GiveIcon(SDL_Window* window) {
    if (!window || iconPixels.empty()) return;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(iconPixels.data(), iconWidth, iconHeight, 32,
                                                              iconWidth * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return;
    SDL_SetWindowIcon(window, surface);
    SDL_FreeSurface(surface);
}

}  // namespace

void SetAppIcon(const PicturePtr& icon) {
    iconPixels.clear();
    iconWidth = iconHeight = 0;
    if (!icon || icon->Width() <= 0 || icon->Height() <= 0) return;
    iconWidth = icon->Width();
    iconHeight = icon->Height();
    iconPixels.reserve(static_cast<size_t>(iconWidth) * static_cast<size_t>(iconHeight));
    for (int y = 0; y < iconHeight; ++y)
        for (int x = 0; x < iconWidth; ++x) iconPixels.push_back(icon->ReadPixel(x, y));
    GiveIcon(display.window);
}

namespace media_detail {
SDL_Window* CurrentWindow() { return display.window; }

bool EnsureSdl(Uint32 subsystems) {
    const Uint32 missing = subsystems & ~SDL_WasInit(subsystems);
    if (missing == 0) return true;
    // Closing the window is the game's own business, but a signal from the
    // system (Ctrl+C, a service stopping) must still end the process.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    return SDL_InitSubSystem(missing) == 0;
}
}  // namespace media_detail

bool OpenDisplay(int width, int height, int depth, int hz) {
    CloseDisplay();
    if (!media_detail::EnsureSdl(SDL_INIT_VIDEO))
        return Fail(std::string("the video system did not start (") + SDL_GetError() + ").");
    // Hold the GL library for the program's life: reopening the display (window
    // <-> full screen) then reuses the loaded driver instead of unloading and
    // loading it again.
    static const bool glLoaded = SDL_GL_LoadLibrary(nullptr) == 0;
    if (!glLoaded) return Fail(std::string("OpenGL could not be loaded (") + SDL_GetError() + ").");
    display.width = std::max(width, 1);
    display.height = std::max(height, 1);
    display.hz = hz > 0 ? hz : 60;

    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);

    // Full screen covers the desktop at its own resolution; the design space is
    // letterboxed into it rather than switching the monitor's mode. The window
    // is made as large as the desktop too: on X11 the window manager is what
    // makes a window full screen, and where none runs (a kiosk, a bare
    // display) the window keeps the size it was made with, while SDL reports
    // the desktop's.
    Uint32 flags = SDL_WINDOW_OPENGL;
    int windowW = display.width, windowH = display.height;
    if (depth != 0) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        SDL_Rect desktop;
        if (SDL_GetDisplayBounds(0, &desktop) == 0 && desktop.w > 0 && desktop.h > 0) {
            windowW = desktop.w;
            windowH = desktop.h;
        }
    }
    display.window = SDL_CreateWindow(AppTitle().c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, windowW,
                                      windowH, flags);
    if (!display.window) return Fail(std::string("no window with OpenGL could be made (") + SDL_GetError() + ").");
    GiveIcon(display.window);
    display.context = SDL_GL_CreateContext(display.window);
    if (!display.context)
        return Fail(std::string("this system offers no OpenGL 3.3 core context (") + SDL_GetError() +
                    "). Please update the graphics driver.");
    if (SDL_GL_MakeCurrent(display.window, display.context) != 0)
        return Fail(std::string("the OpenGL context could not be made current (") + SDL_GetError() + ").");
    if (epoxy_gl_version() < 33)
        return Fail("the graphics driver offers OpenGL " + std::to_string(epoxy_gl_version() / 10) + "." +
                    std::to_string(epoxy_gl_version() % 10) + ", but OpenGL 3.3 is needed.");
    display.virtualW = display.width;
    display.virtualH = display.height;
    if (!TheRenderer().Start(display.virtualW, display.virtualH))
        return Fail("the graphics driver could not build the game's shaders.");
    display.swapInterval = -2;
    display.nextPresent = 0;
    UpdateSurface();
    media_detail::ApplyDrawStateToRenderer();
    TheRenderer().ClearWindow(0, 0, 0);
    return true;
}

void CloseDisplay() {
    if (display.context) TheRenderer().Stop();
    DestroyWindow();
}

bool DisplayIsOpen() { return display.window != nullptr && TheRenderer().Ready(); }

void SetVirtualResolution(int w, int h) {
    display.virtualW = std::max(w, 1);
    display.virtualH = std::max(h, 1);
    UpdateSurface();
}

int DisplayWidth() { return display.width; }
int DisplayHeight() { return display.height; }

void SubmitFrame() {
    if (!DisplayIsOpen()) return;
    TheRenderer().Submit();
    display.submitted = true;
}

bool PresentSubmittedFrame(int sync) {
    if (!display.submitted) return false;
    Flip(sync);
    return true;
}

void Flip(int sync) {
    if (!DisplayIsOpen()) return;
    display.submitted = false;
    auto& renderer = TheRenderer();
    renderer.Flush();
    SetSwapInterval(sync == 1 ? 1 : 0);
    if (sync < 0) PaceToRefreshRate();
    const int64_t swapStart = media_detail::ThreadCpuNanos();
    SDL_GL_SwapWindow(display.window);
    renderer.AddDriverTime(media_detail::ThreadCpuNanos() - swapStart);
    // Measured right after the swap: the time a player sees between pictures,
    // pacing and the driver's own waits included.
    if (frameMeter)
        for (const std::string& line : frameMeter->Presented(media_detail::FineClockMs())) PrintLine(line);
    renderer.EndFrame();
    // The window may have changed size (full screen settling on the desktop).
    int dw = 0, dh = 0;
    SDL_GL_GetDrawableSize(display.window, &dw, &dh);
    if (dw != renderer.DrawableW() || dh != renderer.DrawableH()) UpdateSurface();
    // Bars outside the design area stay black; the game clears its own area.
    renderer.ClearWindow(0, 0, 0);
}

void SetFrameRateLog(bool on) {
    frameMeter = on ? std::make_unique<TFrameMeter>() : nullptr;
    // The lines' times are the game's clock; this puts them on the machine's.
    if (on) {
        char line[96];
        std::snprintf(line, sizeof line, "fps clock: add %.1f ms for the steady clock",
                      media_detail::FineClockToSteadyMs());
        PrintLine(line);
    }
}

int DrainGlErrors() {
    if (!DisplayIsOpen()) return 0;
    // A lost context reports GL_CONTEXT_LOST on every call: stop after a few.
    constexpr int kMostKinds = 16;
    int errors = 0;
    while (errors < kMostKinds && glGetError() != GL_NO_ERROR) ++errors;
    return errors;
}

RenderStats LastFrameStats() {
    const auto stats = TheRenderer().LastStats();
    return RenderStats{stats.drawCalls, stats.quads, stats.pixels, stats.driverMs};
}

TextureStats TextureMemory() {
    const auto& renderer = TheRenderer();
    TextureStats stats;
    int64_t placed = 0, own = 0;
    renderer.TextureUse(stats.atlasPages, placed, stats.ownTextures, own);
    const int64_t side = renderer.AtlasSize();
    stats.atlasBytes = int64_t(stats.atlasPages) * side * side * 4;
    stats.atlasPlacedBytes = placed * 4;
    stats.ownBytes = own * 4;
    return stats;
}

PicturePtr GrabFrame() {
    auto& renderer = TheRenderer();
    std::vector<uint32_t> window;
    int w = 0, h = 0;
    if (!renderer.ReadLetterbox(window, w, h)) return nullptr;
    const int vw = renderer.VirtualW(), vh = renderer.VirtualH();
    auto picture = std::make_shared<TPicture>(vw, vh, false);
    uint32_t* out = picture->StorePixels();
    // Nearest sample of the letterboxed area for each design pixel.
    for (int y = 0; y < vh; ++y) {
        const int sy = std::min(h - 1, static_cast<int>((y + 0.5) * h / vh));
        for (int x = 0; x < vw; ++x) {
            const int sx = std::min(w - 1, static_cast<int>((x + 0.5) * w / vw));
            out[static_cast<size_t>(y) * vw + x] = window[static_cast<size_t>(sy) * w + sx];
        }
    }
    return picture;
}

void FinishDrawing() { TheRenderer().Finish(); }

void WindowToVirtual(float wx, float wy, float& vx, float& vy) {
    vx = wx;
    vy = wy;
    const auto& renderer = TheRenderer();
    if (!display.window || display.windowW <= 0 || display.windowH <= 0) return;
    // Through the letterbox the picture on screen was drawn with, so a click
    // lands on what shows under the pointer whatever size the window has;
    // window units become drawable pixels first (more of them on a screen
    // that scales windows up).
    int boxX = 0, boxY = 0, boxW = 0, boxH = 0;
    renderer.GetLetterbox(boxX, boxY, boxW, boxH);
    const double px = double(wx) * renderer.DrawableW() / display.windowW;
    const double py = double(wy) * renderer.DrawableH() / display.windowH;
    vx = static_cast<float>((px - boxX) * renderer.VirtualW() / boxW);
    vy = static_cast<float>((py - boxY) * renderer.VirtualH() / boxH);
}
