// The real window on SDL2. The visible page goes into one streaming texture; each present
// draws that texture into the window and flips the whole back buffer at once, so the
// window never shows half a frame. The picture fills the window by the shared fit rule and
// stays sharp by the shared scaler's rule (SharpScale.h): at whole multiples the page is
// drawn nearest-neighbour; in between it is enlarged nearest-neighbour into a target texture
// at the whole multiple above and reduced to the fit with linear sampling, so that every
// page pixel stays a square with shaded edges, never a blur. Where the renderer draws with the
// processor (SDL's software renderer, or OpenGL on a software rasterizer: a machine without a
// graphics card), the shared scaler makes that picture instead, into a texture of the
// picture's size that is drawn 1:1: it is far faster there than SDL's scaling, and SDL's own
// software scaling is not exact at every size. F11 toggles fullscreen on the whole screen;
// Escape leaves it.
#include "platform/sdl/SdlBackend.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "app/Frame.h"
#include "app/QuotedValue.h"
#include "platform/common/FullscreenKey.h"
#include "platform/common/KeyRepeatMarks.h"
#include "platform/common/KeyTable.h"
#include "platform/common/PictureFit.h"
#include "platform/common/PointerTracker.h"
#include "platform/common/PollPacer.h"
#include "platform/common/SharpScale.h"
#include "platform/sdl/AtspiLayer.h"
#include "platform/sdl/ReaderKeys.h"
#include "platform/sdl/DisplayLoss.h"
#include "platform/sdl/MemoryCheck.h"
#include "platform/sdl/RealWindow.h"

namespace {

// --- key translation ------------------------------------------------------------------

struct UsageCode {
    int usage;              // USB HID usage id, as SDL's scan codes number the keys
    std::string_view code;  // the key's UI Events code name
};

// The keys of the shared key table that type no text, by the number SDL gives them.
constexpr std::array<UsageCode, 37> usageCodes = {{
    {0x28, "Enter"}, {0x58, "NumpadEnter"}, {0x29, "Escape"}, {0x2A, "Backspace"}, {0x2B, "Tab"},
    {0x3A, "F1"}, {0x3B, "F2"}, {0x3C, "F3"}, {0x3D, "F4"}, {0x3E, "F5"}, {0x3F, "F6"},
    {0x40, "F7"}, {0x41, "F8"}, {0x42, "F9"}, {0x43, "F10"}, {0x44, "F11"}, {0x45, "F12"},
    {0x49, "Insert"}, {0x4A, "Home"}, {0x4B, "PageUp"}, {0x4C, "Delete"}, {0x4D, "End"},
    {0x4E, "PageDown"}, {0x4F, "ArrowRight"}, {0x50, "ArrowLeft"}, {0x51, "ArrowDown"},
    {0x52, "ArrowUp"},
    {0x59, "Numpad1"}, {0x5A, "Numpad2"}, {0x5B, "Numpad3"}, {0x5C, "Numpad4"},
    {0x5E, "Numpad6"}, {0x5F, "Numpad7"}, {0x60, "Numpad8"}, {0x61, "Numpad9"},
    {0x62, "Numpad0"}, {0x63, "NumpadDecimal"},
}};

static_assert(SDL_SCANCODE_UP == 0x52 && SDL_SCANCODE_F1 == 0x3A && SDL_SCANCODE_KP_8 == 0x60,
              "SDL numbers its scan codes by USB HID usage id");

// --- timing -----------------------------------------------------------------------------

std::uint64_t steadyMilliseconds()
{
    using namespace std::chrono;
    return static_cast<std::uint64_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// The polls are paced by the shared rule (PollPacer): a poll of a loop with nothing to do
// sleeps until the window's next event, so that an untouched program costs nothing; while a
// button is held and a whole pass goes by without the program's own wait (a right or middle
// button, two buttons, a drag off the picture), a poll waits for the next event at most this
// long, so that holding a button never spins the processor.
constexpr Uint32 heldButtonTickMs = 10;
// Waits are cut into slices of at most this length, the window's events pumped between.
constexpr int sleepSliceMs = 10;
// How long the desktop may take to give the window the size that fullscreen asked for (a
// window manager answers within a few milliseconds); without an answer the window stays as it
// is and fullscreen is left.
constexpr int fullscreenAnswerMs = 1000;

int maskOfButton(Uint8 button)
{
    switch (button) {
    case SDL_BUTTON_LEFT: return 1;
    case SDL_BUTTON_RIGHT: return 2;
    case SDL_BUTTON_MIDDLE: return 4;
    default: return 0;
    }
}

PointerKind kindOf(Uint32 mouseId)
{
    return mouseId == SDL_TOUCH_MOUSEID ? PointerKind::touch : PointerKind::mouse;
}

bool isSet(const char* variable)
{
    const char* value = std::getenv(variable);
    return value && *value;
}

// Without a display SDL falls back to drivers that draw nowhere; a window nobody can see
// would leave the program running unseen, so those count only when asked for by name.
bool onScreen()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    std::string_view name = driver ? driver : "";
    return (name != "offscreen" && name != "dummy") || isSet("SDL_VIDEODRIVER");
}

// Picks the video driver from the environment, unless the user named one: X11 when only
// DISPLAY is set, so that a failure is reported for it and no other driver is probed
// noisily. Without any display there is nothing to try.
bool chooseVideoDriver(std::string& why)
{
    if (isSet("SDL_VIDEODRIVER") || isSet("WAYLAND_DISPLAY")) return true;
    if (!isSet("DISPLAY")) {
        why = "no display to show it on (neither DISPLAY nor WAYLAND_DISPLAY is set)";
        return false;
    }
    // Over an empty SDL_VIDEODRIVER too, which SDL would take as "probe every driver".
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "x11", SDL_HINT_OVERRIDE);
    return true;
}

// SDL_VIDEODRIVER may name one driver or several, separated by commas.
std::vector<std::string_view> namesOf(std::string_view names)
{
    std::vector<std::string_view> split;
    while (!names.empty()) {
        const std::size_t comma = names.find(',');
        if (comma != 0) split.push_back(names.substr(0, comma));
        names = comma == std::string_view::npos ? std::string_view{} : names.substr(comma + 1);
    }
    return split;
}

// Drivers are named in any case, as SDL itself reads SDL_VIDEODRIVER ("KMSDRM", "x11").
bool sameDriver(std::string_view a, std::string_view b)
{
    return SDL_strcasecmp(std::string(a).c_str(), std::string(b).c_str()) == 0;
}

bool isDriver(std::string_view name)
{
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i)
        if (sameDriver(name, SDL_GetVideoDriver(i))) return true;
    return false;
}

// True when SDL_VIDEODRIVER names a driver this SDL has.
bool namesKnownDriver(std::string_view names)
{
    const std::vector<std::string_view> named = namesOf(names);
    return std::any_of(named.begin(), named.end(), isDriver);
}

std::string unknownDriverReason()
{
    std::string why = "SDL_VIDEODRIVER=" + quotedValue(std::getenv("SDL_VIDEODRIVER")) + " names no video driver (known:";
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) why += std::string(" ") + SDL_GetVideoDriver(i);
    return why + ")";
}

// The display systems whose drivers look for a display in a variable, and what a message
// calls them.
struct DisplaySystem {
    std::string_view driver;
    std::string_view name;
    const char* variable;
};
constexpr std::array<DisplaySystem, 2> displaySystems{{
    {"x11", "X", "DISPLAY"},
    {"wayland", "Wayland", "WAYLAND_DISPLAY"},
}};

// The video drivers SDL tried: those SDL_VIDEODRIVER names, else those whose display the
// environment names (chooseVideoDriver leaves SDL to probe only when WAYLAND_DISPLAY is set).
std::vector<std::string_view> driversTried()
{
    if (isSet("SDL_VIDEODRIVER")) {
        std::vector<std::string_view> tried = namesOf(std::getenv("SDL_VIDEODRIVER"));
        std::erase_if(tried, [](std::string_view name) { return !isDriver(name); });
        return tried;
    }
    std::vector<std::string_view> tried;
    for (const DisplaySystem& system : displaySystems)
        if (isSet(system.variable)) tried.push_back(system.driver);
    return tried;
}

// "the X display DISPLAY=:3", "the Wayland display (WAYLAND_DISPLAY is not set)", or, for
// a driver with no such variable, "the display of the video driver kmsdrm".
std::string displayOf(std::string_view driver)
{
    for (const DisplaySystem& system : displaySystems) {
        if (!sameDriver(driver, system.driver)) continue;
        const std::string display = std::string("the ") + std::string(system.name) + " display";
        if (!isSet(system.variable)) return display + " (" + system.variable + " is not set)";
        return display + " " + system.variable + "=" + quotedValue(std::getenv(system.variable));
    }
    return "the display of the video driver " + quotedValue(driver);
}

// Names the display system that failed, as the driver SDL tried saw it.
std::string unreachableDisplayReason()
{
    const std::vector<std::string_view> tried = driversTried();
    std::string why;
    if (tried.size() == 1) {
        why = displayOf(tried.front()) + " cannot be reached";
    } else {
        why = "no display can be reached";
        for (std::size_t i = 0; i < tried.size(); ++i) why += (i == 0 ? ": " : ", ") + displayOf(tried[i]);
    }
    std::string sdlError = SDL_GetError();
    if (!sdlError.empty()) why += " (SDL: " + sdlError + ")";
    return why;
}

// Whether the renderer draws with the processor: SDL's software renderer, or OpenGL on one
// of Mesa's software rasterizers (as every virtual desktop and Xvfb have). The renderer's
// OpenGL context is current right after it is made.
bool drawsWithProcessor(SDL_Renderer* renderer)
{
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0) return false;
    if ((info.flags & SDL_RENDERER_SOFTWARE) != 0) return true;
    std::string_view name = info.name ? info.name : "";
    if (name.substr(0, 6) != "opengl") return false;
    using GetString = const unsigned char* (*)(unsigned int);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned int glRenderer = 0x1F01;
    const unsigned char* text = getString ? getString(glRenderer) : nullptr;
    if (!text) return false;
    std::string_view model = reinterpret_cast<const char*>(text);
    for (std::string_view rasterizer : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR"})
        if (model.find(rasterizer) != std::string_view::npos) return true;
    return false;
}

}  // namespace

std::string keyStringOfUsage(int usage, bool numLock, bool shift)
{
    auto found = std::find_if(usageCodes.begin(), usageCodes.end(),
                              [usage](const UsageCode& entry) { return entry.usage == usage; });
    return found == usageCodes.end() ? std::string{} : keyStringOfCode(found->code, numLock, shift);
}

// --- the window -------------------------------------------------------------------------

// The screen-reader layer wakes the program by pushing an event of this type from its own
// thread; closed before SDL ends, so that no push can meet SDL ending.
struct LayerWake {
    std::mutex lock;
    bool open = true;
    Uint32 type = 0;

    void wake()
    {
        std::lock_guard guard(lock);
        if (!open) return;
        SDL_Event event{};
        event.type = type;
        SDL_PushEvent(&event);
    }
    void close()
    {
        std::lock_guard guard(lock);
        open = false;
    }
};

struct SdlBackend::Window {
    bool sdlStarted = false;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* page = nullptr;        // the last presented page, 1:1
    SDL_Texture* multiple = nullptr;    // the page at the whole multiple above, for reducing
    int multipleFactor = 0;
    bool multipleStale = true;
    // Where the processor draws: the page as last presented, the picture the shared scaler
    // made of it at its size, and whether each texture still shows the page.
    bool ownScaler = false;
    std::vector<std::uint32_t> pagePixels;
    SDL_Texture* scaled = nullptr;
    int scaledW = 0;
    int scaledH = 0;
    bool scaledStale = true;
    bool pageStale = false;
    bool shown = false;
    bool hasPicture = false;
    bool needsRedraw = false;           // set from the event watch: exposed, resized, reset
    int pageW = 0;
    int pageH = 0;
    bool textIsRepeat = false;          // SDL marks the key down of a repeat, not its text
    // Where the X server sends no release between auto-repeats: its releases tell a quick
    // press from the repeat SDL takes it for (filterEvent feeds them in, handle asks).
    bool marksFromReleases = false;
    KeyRepeatMarks repeatMarks;
    // The pointer as the queued events tell it, in their order, in window coordinates. SDL
    // turns touches into mouse events from its touch device; a finger gets the touch help.
    PointerTracker pointer;
    PollPacer pacer;
    // The screen-reader layer, while the desktop has an accessibility bus; none otherwise.
    std::unique_ptr<AtspiLayer> screenReader;
    bool textKept = false;  // the screen reader kept the last key down: drop its text
    std::shared_ptr<LayerWake> layerWake;
    // The hand over a figure that a press would take, the arrow elsewhere.
    SDL_Cursor* grabCursor = nullptr;
    bool grabShown = false;
    int fingersDown = 0;  // SDL's mouse follows the first; the others are told as contacts beside it

    ~Window() { close(); }

    void showGrab(bool grab)
    {
        if (grab == grabShown) return;
        if (!grabCursor) grabCursor = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND);
        if (grab && !grabCursor) return;
        SDL_SetCursor(grab ? grabCursor : SDL_GetDefaultCursor());
        grabShown = grab;
    }

    void close()
    {
        if (layerWake) layerWake->close();
        screenReader.reset();
        layerWake.reset();
        if (grabCursor) SDL_FreeCursor(grabCursor);
        grabCursor = nullptr;
        grabShown = false;
        if (scaled) SDL_DestroyTexture(scaled);
        if (multiple) SDL_DestroyTexture(multiple);
        if (page) SDL_DestroyTexture(page);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        scaled = multiple = page = nullptr;
        renderer = nullptr;
        window = nullptr;
        multipleFactor = 0;
        ownScaler = false;
        pagePixels.clear();
        shown = hasPicture = false;
        pointer = PointerTracker{};
        marksFromReleases = false;
        repeatMarks = KeyRepeatMarks{};
        if (sdlStarted) {
            SDL_SetEventFilter(nullptr, nullptr);
            SDL_DelEventWatch(&Window::watch, this);
            SDL_Quit();
        }
        sdlStarted = false;
    }

    // Called by SDL as events are queued: notes that the window needs drawing again, so
    // that this happens also while the program waits and takes no events.
    static int SDLCALL watch(void* self, SDL_Event* event)
    {
        auto* w = static_cast<Window*>(self);
        if (event->type == SDL_RENDER_TARGETS_RESET || event->type == SDL_RENDER_DEVICE_RESET) {
            w->multipleStale = true;
            w->scaledStale = true;
            w->needsRedraw = true;
        }
        if (event->type == SDL_RENDER_DEVICE_RESET) w->recreateTextures();
        if (event->type != SDL_WINDOWEVENT) return 0;
        w->followPlace(event->window.event);
        switch (event->window.event) {
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
            w->needsRedraw = true;
            break;
        default: break;
        }
        return 0;
    }

    // Called by SDL for every event it queues, in their order, on the thread that queues it:
    // the X server's key releases (then dropped, nothing else wants them) and SDL's key downs
    // (which come from the program's thread) go to the repeat marks.
    static int SDLCALL filterEvent(void* self, SDL_Event* event)
    {
        auto* w = static_cast<Window*>(self);
        if (event->type == SDL_SYSWMEVENT) {
            if (const unsigned code = releasedKeycodeOf(*event)) w->repeatMarks.released(code);
            return 0;
        }
        if (event->type == SDL_KEYDOWN && w->marksFromReleases)
            w->repeatMarks.pressed(xKeycodeOf(event->key.keysym.scancode), event->key.repeat != 0);
        return 1;
    }

    // Whether a key down is the auto-repeat of a held key.
    bool isRepeat(const SDL_KeyboardEvent& key)
    {
        const bool marked = key.repeat != 0;
        return marksFromReleases ? repeatMarks.repeatOf(xKeycodeOf(key.keysym.scancode), marked) : marked;
    }

    // Starts the screen-reader layer when the desktop has a bus for one.
    void startScreenReader(const std::string& title)
    {
        const Uint32 type = SDL_RegisterEvents(1);
        if (type == static_cast<Uint32>(-1)) return;
        auto wake = std::make_shared<LayerWake>();
        wake->type = type;
        screenReader = AtspiLayer::start(title, [wake] { wake->wake(); });
        if (screenReader) layerWake = std::move(wake);
    }

    // Tells the layer where the window is after a window event, and whether it has the keyboard.
    void followPlace(Uint8 what)
    {
        if (!screenReader || !window || !renderer) return;
        switch (what) {
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_MOVED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_FOCUS_LOST: break;
        default: return;
        }
        WindowPlace place;
        SDL_GetWindowPosition(window, &place.x, &place.y);
        SDL_GetWindowSize(window, &place.width, &place.height);
        SDL_GetRendererOutputSize(renderer, &place.outW, &place.outH);
        place.pageW = pageW;
        place.pageH = pageH;
        place.active = what == SDL_WINDOWEVENT_FOCUS_GAINED
                       || (what != SDL_WINDOWEVENT_FOCUS_LOST
                           && (SDL_GetWindowFlags(window) & SDL_WINDOW_INPUT_FOCUS) != 0);
        screenReader->place(place);
    }

    bool createPageTexture()
    {
        page = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                 pageW, pageH);
        if (!page) return false;
        // The window shows red, green and blue only: alpha is never blended.
        SDL_SetTextureBlendMode(page, SDL_BLENDMODE_NONE);
        return true;
    }

    // After the device lost its textures. The page's pixels are gone with it; the window
    // is black until the next present.
    void recreateTextures()
    {
        if (scaled) SDL_DestroyTexture(scaled);
        if (multiple) SDL_DestroyTexture(multiple);
        if (page) SDL_DestroyTexture(page);
        scaled = multiple = page = nullptr;
        multipleFactor = 0;
        hasPicture = false;
        createPageTexture();
    }

    // The page at factor times its size, sampled nearest so that every page pixel becomes
    // a sharp square; false when the renderer cannot draw into textures.
    bool prepareMultiple(int factor)
    {
        if (multiple && multipleFactor != factor) {
            SDL_DestroyTexture(multiple);
            multiple = nullptr;
        }
        if (!multiple) {
            multiple = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                         SDL_TEXTUREACCESS_TARGET, pageW * factor, pageH * factor);
            if (!multiple) return false;
            SDL_SetTextureBlendMode(multiple, SDL_BLENDMODE_NONE);
            SDL_SetTextureScaleMode(multiple, SDL_ScaleModeLinear);
            multipleFactor = factor;
            multipleStale = true;
        }
        if (!multipleStale) return true;
        if (SDL_SetRenderTarget(renderer, multiple) != 0) return false;
        SDL_SetTextureScaleMode(page, SDL_ScaleModeNearest);
        SDL_RenderCopy(renderer, page, nullptr, nullptr);
        SDL_SetRenderTarget(renderer, nullptr);
        multipleStale = false;
        return true;
    }

    // The page made sharp by the shared scaler at the fit's size, in a texture of that size;
    // false when no such texture can be made.
    bool prepareScaled(const PictureFit& fit)
    {
        if (scaled && (scaledW != fit.width || scaledH != fit.height)) {
            SDL_DestroyTexture(scaled);
            scaled = nullptr;
        }
        if (!scaled) {
            scaled = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                       fit.width, fit.height);
            if (!scaled) return false;
            SDL_SetTextureBlendMode(scaled, SDL_BLENDMODE_NONE);
            SDL_SetTextureScaleMode(scaled, SDL_ScaleModeNearest);
            scaledW = fit.width;
            scaledH = fit.height;
            scaledStale = true;
        }
        if (!scaledStale) return true;
        void* pixels = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(scaled, nullptr, &pixels, &pitch) != 0) return false;
        const int stride = pitch / 4;
        scaleSharp(pagePixels, pageW, pageH, fit.width, fit.height,
                   {static_cast<std::uint32_t*>(pixels),
                    static_cast<std::size_t>(stride) * (fit.height - 1) + static_cast<std::size_t>(fit.width)},
                   stride, SharpLanes::widest);
        SDL_UnlockTexture(scaled);
        scaledStale = false;
        return true;
    }

    // The page texture as last presented, for the paths that draw it.
    void updatePage()
    {
        if (!pageStale) return;
        SDL_UpdateTexture(page, nullptr, pagePixels.data(), pageW * 4);
        pageStale = false;
    }

    // Draws the page into the whole window, letterboxed black, and flips.
    void redraw()
    {
        needsRedraw = false;
        if (!renderer) return;
        int outW = 0;
        int outH = 0;
        SDL_GetRendererOutputSize(renderer, &outW, &outH);
        PictureFit fit = fitPicture(outW, outH, pageW, pageH);
        SDL_Rect rect{fit.x, fit.y, fit.width, fit.height};
        SDL_Texture* source = page;
        const bool between = hasPicture && !fit.exact && fit.whole >= 1;
        if (!(between && ownScaler && prepareScaled(fit))) updatePage();
        if (between && ownScaler && scaled && !scaledStale) {
            source = scaled;
        } else if (hasPicture && fit.exact) {
            SDL_SetTextureScaleMode(page, SDL_ScaleModeNearest);
        } else if (hasPicture && fit.whole >= 1 && prepareMultiple(sharpMultiple(fit, pageW, pageH))) {
            source = multiple;
        } else {
            // Below 1 x (or without render targets): smooth.
            SDL_SetTextureScaleMode(page, SDL_ScaleModeLinear);
        }
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        // A picture that covers the whole window leaves nothing to clear (where the processor
        // draws, a clear is one more write of every pixel).
        const bool covers = hasPicture && source && fit.x == 0 && fit.y == 0 && fit.width == outW && fit.height == outH;
        if (!covers) SDL_RenderClear(renderer);
        if (hasPicture && source) SDL_RenderCopy(renderer, source, nullptr, &rect);
        SDL_RenderPresent(renderer);
    }

    // The page pixel that the pointer at window point (winX, winY) presses; false when it
    // lies outside the picture.
    bool onPage(int winX, int winY, int& x, int& y)
    {
        int winW = 0;
        int winH = 0;
        int outW = 0;
        int outH = 0;
        SDL_GetWindowSize(window, &winW, &winH);
        SDL_GetRendererOutputSize(renderer, &outW, &outH);
        if (winW <= 0 || winH <= 0) return false;
        // Window coordinates to output pixels (they differ on HiDPI screens); the shared rule
        // takes the output pixel there through its centre.
        double outX = static_cast<double>(winX) * outW / winW;
        double outY = static_cast<double>(winY) * outH / winH;
        return pagePointOf(fitPicture(outW, outH, pageW, pageH), pageW, pageH, outX, outY, x, y);
    }

    void handle(const SDL_Event& event, KeyBuffer& keys)
    {
        // A press or a focus move from the screen reader, as the keys it stands for.
        if (layerWake && event.type == layerWake->type) {
            for (AccessibleKey& key : screenReader->takeKeys()) keys.push(std::move(key.key), key.repeat);
            return;
        }
        switch (event.type) {
        case SDL_TEXTINPUT:
            // Not the text of a key the screen reader kept.
            if (std::exchange(textKept, false)) break;
            // The text of the key down just before it, and a repeat when that was one.
            for (char byte : cp437FromUtf8(event.text.text))
                keys.push(std::string(1, byte), textIsRepeat);
            break;
        case SDL_KEYUP:
            // The reader hears releases too (it follows its own modifier key by them).
            if (screenReader) screenReader->keyKept(readerKeyOf(window, event.key));
            break;
        case SDL_KEYDOWN: {
            const bool repeat = isRepeat(event.key);
            const ReaderKey readerKey = readerKeyOf(window, event.key);
            // A press that SDL took for a repeat: the reader hears the release SDL dropped.
            if (screenReader && !repeat && event.key.repeat) {
                ReaderKey release = readerKey;
                release.press = false;
                screenReader->keyKept(release);
            }
            // The screen reader first: a key it keeps is its command, never the program's.
            textKept = screenReader && screenReader->keyKept(readerKey);
            if (textKept) break;
            textIsRepeat = repeat;
            if (!repeat) followFullscreenKey(event.key.keysym.scancode);
            bool numLock = (event.key.keysym.mod & KMOD_NUM) != 0;
            bool shift = (event.key.keysym.mod & KMOD_SHIFT) != 0;
            std::string key =
                keyStringOfUsage(static_cast<int>(event.key.keysym.scancode), numLock, shift);
            if (!key.empty()) keys.push(std::move(key), repeat);
            break;
        }
        case SDL_MOUSEMOTION:
            pointer.moveTo(kindOf(event.motion.which), event.motion.x, event.motion.y);
            break;
        case SDL_MOUSEBUTTONDOWN:
            pointer.press(kindOf(event.button.which), maskOfButton(event.button.button),
                          event.button.x, event.button.y);
            break;
        case SDL_MOUSEBUTTONUP:
            pointer.moveTo(event.button.x, event.button.y);
            pointer.release(maskOfButton(event.button.button));
            break;
        case SDL_FINGERDOWN:
            if (++fingersDown > 1) pointer.otherContact(true);
            break;
        case SDL_FINGERUP:
            if (fingersDown > 0 && --fingersDown >= 1) pointer.otherContact(false);
            break;
        case SDL_WINDOWEVENT:
            handleWindowEvent(event.window.event, keys);
            break;
        default: break;
        }
    }

    // F11 toggles fullscreen on the screen the window is on, Escape leaves it; the keys still
    // reach the program as every other key does.
    void followFullscreenKey(SDL_Scancode key)
    {
        if (!window) return;
        bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
        auto wanted = fullscreenAfterKey(keyStringOfUsage(static_cast<int>(key), false, false), full);
        if (!wanted) return;
        SDL_SetWindowFullscreen(window, *wanted ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        keepToRealSize();
        needsRedraw = true;
    }

    // SDL takes on the size that fullscreen should give as soon as it asks the desktop, and
    // draws for it; where nothing is granted (no window manager, or one that refuses), the
    // window would show a cropped, enlarged part of that picture for good. So the picture
    // follows the size the window really has: this waits, bounded, until the window has the
    // size SDL assumes, and otherwise leaves fullscreen and gives SDL the real size back,
    // which is the window as it was. A granted change agrees at once, and leaving fullscreen
    // agrees until the desktop restores the window, which SDL then hears of by itself.
    void keepToRealSize()
    {
        const std::uint64_t deadline = steadyMilliseconds() + fullscreenAnswerMs;
        for (;;) {
            // Takes the desktop's answer into SDL; the events stay queued for takeEvents.
            SDL_PumpEvents();
            int realW = 0;
            int realH = 0;
            if (!realWindowSize(window, realW, realH)) return;
            int sdlW = 0;
            int sdlH = 0;
            SDL_GetWindowSize(window, &sdlW, &sdlH);
            if (realW == sdlW && realH == sdlH) return;
            if (steadyMilliseconds() >= deadline) {
                if ((SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0) SDL_SetWindowFullscreen(window, 0);
                SDL_SetWindowSize(window, realW, realH);
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(sleepSliceMs));
        }
    }

    void showOnce()
    {
        if (shown || !window) return;
        SDL_ShowWindow(window);
        shown = true;
        needsRedraw = true;
    }

    void handleWindowEvent(Uint8 what, KeyBuffer& keys)
    {
        switch (what) {
        case SDL_WINDOWEVENT_CLOSE: keys.push("\xFF" "k"); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: pointer.setFocused(true); break;
        case SDL_WINDOWEVENT_FOCUS_LOST: pointer.setFocused(false); break;
        case SDL_WINDOWEVENT_ENTER: pointer.setInside(true); break;
        case SDL_WINDOWEVENT_LEAVE: pointer.setInside(false); break;
        default: break;
        }
    }

    // Takes every queued event; true when there was any.
    bool drain(KeyBuffer& keys)
    {
        bool any = false;
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            handle(event, keys);
            any = true;
        }
        return any;
    }
};

SdlBackend::SdlBackend() : window_(std::make_unique<Window>()) {}

SdlBackend::~SdlBackend() = default;

bool SdlBackend::open(int width, int height, const std::string& title, std::string& why)
{
    Window& w = *window_;
    w.close();
    w.pageW = width;
    w.pageH = height;
    // Ctrl+C and kill end the program as usual; the close button is the window's own way.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "1");
    endOnMemoryExhaustion(title);
    if (!enoughMemoryToStart(why)) return false;
    if (!chooseVideoDriver(why)) return false;
    if (isSet("SDL_VIDEODRIVER") && !namesKnownDriver(std::getenv("SDL_VIDEODRIVER"))) {
        why = unknownDriverReason();
        return false;
    }
    bool started = SDL_Init(SDL_INIT_VIDEO) == 0;
    if (!started || !onScreen()) {
        if (started) SDL_ClearError();  // what is left comes from the drivers probed before
        why = unreachableDisplayReason();
        SDL_Quit();
        return false;
    }
    w.sdlStarted = true;
    // Before the window, as setting a filter drops whatever is queued.
    SDL_SetEventFilter(&Window::filterEvent, &w);
    SDL_AddEventWatch(&Window::watch, &w);
    // Hidden until the first picture arrives (see present), so that no empty window flashes up.
    w.window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                width, height,
                                SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
    if (w.window) w.renderer = SDL_CreateRenderer(w.window, -1, 0);
    if (!w.window || !w.renderer || !w.createPageTexture()) {
        why = std::string("SDL: ") + SDL_GetError();
        w.close();
        return false;
    }
    w.ownScaler = drawsWithProcessor(w.renderer);
    w.marksFromReleases = watchKeyReleases(w.window);
    SDL_SetWindowMinimumSize(w.window, width / 5, height / 5);
    if (std::string_view(SDL_GetCurrentVideoDriver()) == "x11") endOnDisplayLoss(title);
    w.startScreenReader(title);
    w.pacer = PollPacer{};
    return true;
}

void SdlBackend::present(std::span<const std::uint32_t> pixels)
{
    Window& w = *window_;
    std::size_t count = static_cast<std::size_t>(w.pageW) * w.pageH;
    if (!w.page || pixels.size() < count) return;
    // The window appears with the first picture, not with the blank pages that come before
    // it; at the latest it appears when the program turns to its input (black, as a window
    // without a picture is drawn).
    if (!w.shown && !w.hasPicture) {
        bool blank = std::all_of(pixels.begin(), pixels.begin() + static_cast<std::ptrdiff_t>(count),
                                 [](std::uint32_t pixel) { return (pixel & 0xFFFFFF) == 0; });
        if (blank) return;
    }
    if (w.ownScaler) {
        // Copied: the page texture and the scaled picture are made from it as the fit needs them.
        w.pagePixels.assign(pixels.begin(), pixels.begin() + static_cast<std::ptrdiff_t>(count));
        w.pageStale = true;
        w.scaledStale = true;
    } else {
        SDL_UpdateTexture(w.page, nullptr, pixels.data(), w.pageW * 4);
    }
    w.hasPicture = true;
    w.multipleStale = true;
    w.showOnce();
    w.redraw();
    if (w.screenReader) w.screenReader->refresh();
}

// Sleeps until the window's next event, or at most timeoutMs (-1: no limit), and takes it
// with what follows it.
void SdlBackend::waitForEvent(Window& w, KeyBuffer& keys, int timeoutMs)
{
    SDL_Event event;
    int got = timeoutMs < 0 ? SDL_WaitEvent(&event) : SDL_WaitEventTimeout(&event, timeoutMs);
    if (!got) return;
    w.handle(event, keys);
    w.drain(keys);
    w.pacer.eventArrived();
}

void SdlBackend::takeEvents(KeyBuffer& keys)
{
    Window& w = *window_;
    if (!w.sdlStarted) return;
    w.showOnce();
    if (w.drain(keys)) w.pacer.eventArrived();
    switch (w.pacer.beforeTake(!keys.empty(), w.pointer.pressPending(), w.pointer.buttonDown())) {
    case PollPacer::Pause::untilEvent:
        if (w.needsRedraw) break;
        // The layer sees the model as the program leaves it to wait.
        if (w.screenReader) w.screenReader->refresh();
        waitForEvent(w, keys, -1);
        break;
    case PollPacer::Pause::moment:
        waitForEvent(w, keys, heldButtonTickMs);
        w.pacer.slept();
        break;
    case PollPacer::Pause::none: break;
    }
    if (w.needsRedraw) w.redraw();
    // A key still waiting is about to be read and acted on: the next call must not idle.
    w.pacer.tookEvents(!keys.empty());
}

void SdlBackend::takeDueEvents(KeyBuffer& keys)
{
    Window& w = *window_;
    if (!w.sdlStarted) return;
    w.showOnce();
    w.drain(keys);
    if (w.needsRedraw) w.redraw();
}

MouseState SdlBackend::mouse()
{
    Window& w = *window_;
    if (!w.window) return {-1, -1, -1, -1, -1};
    const MouseState m =
        w.pointer.poll([&w](int winX, int winY, int& x, int& y) { return w.onPage(winX, winY, x, y); });
    w.showGrab(m.x >= 0 && benchGrabbableAt(m.x, m.y));
    return m;
}

std::uint64_t SdlBackend::milliseconds() { return steadyMilliseconds(); }

void SdlBackend::sleep(int milliseconds)
{
    Window& w = *window_;
    w.showOnce();
    std::uint64_t deadline = steadyMilliseconds() + static_cast<std::uint64_t>(std::max(0, milliseconds));
    for (;;) {
        // Pumping answers the desktop's pings and notes exposes; the events stay queued
        // for takeEvents.
        if (w.sdlStarted) SDL_PumpEvents();
        if (w.needsRedraw) w.redraw();
        std::uint64_t now = steadyMilliseconds();
        if (now >= deadline) break;
        auto slice = std::min<std::uint64_t>(deadline - now, sleepSliceMs);
        std::this_thread::sleep_for(std::chrono::milliseconds(slice));
    }
    w.pacer.slept();
}

void SdlBackend::end(int code)
{
    window_->close();
    std::fflush(stdout);
    std::fflush(stderr);
    std::exit(code);
}
