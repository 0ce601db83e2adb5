// The real window on SDL2. The visible page goes into one streaming texture; each present
// draws that texture into the window and flips the whole back buffer at once, so the
// window never shows half a frame. Larger windows get a crisp whole-multiple copy of the
// page, made with nearest-neighbour sampling into a target texture and then fitted
// smoothly, so that text neither blurs at whole multiples nor smears in between.
#include "surface/SdlBackend.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <utility>

namespace {

// --- key translation ------------------------------------------------------------------

// Unicode code points of the code page 437 bytes 0x80..0xFF, in byte order.
constexpr std::array<char16_t, 128> cp437UpperHalf = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// The code page 437 byte of a code point, or -1 when it has none (control characters
// included: they are never typed text).
int cp437ByteOf(char32_t codePoint)
{
    if (codePoint >= 0x20 && codePoint < 0x7F) return static_cast<int>(codePoint);
    auto found = std::find(cp437UpperHalf.begin(), cp437UpperHalf.end(), codePoint);
    if (found == cp437UpperHalf.end()) return -1;
    return 0x80 + static_cast<int>(found - cp437UpperHalf.begin());
}

// Decodes the UTF-8 sequence at text[at]; advances at past it (or past one byte when it is
// malformed, returning an invalid code point).
char32_t nextCodePoint(std::string_view text, std::size_t& at)
{
    constexpr char32_t invalid = 0xFFFFFFFF;
    auto lead = static_cast<unsigned char>(text[at++]);
    if (lead < 0x80) return lead;
    int more = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
    if (more < 0 || lead > 0xF4) return invalid;
    char32_t codePoint = lead & (0x3F >> more);
    std::size_t start = at;
    for (int i = 0; i < more; ++i) {
        if (at >= text.size()) return invalid;
        auto next = static_cast<unsigned char>(text[at]);
        if ((next & 0xC0) != 0x80) return invalid;
        codePoint = (codePoint << 6) | (next & 0x3F);
        ++at;
    }
    constexpr std::array<char32_t, 4> smallest = {0, 0x80, 0x800, 0x10000};
    bool overlong = codePoint < smallest[static_cast<std::size_t>(more)];
    bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
    if (overlong || surrogate || codePoint > 0x10FFFF) {
        at = start;
        return invalid;
    }
    return codePoint;
}

struct UsageKey {
    int usage;        // USB HID usage id, as SDL's scan codes number the keys
    const char* key;  // the key string
};

// Keys that type no text. Two-byte strings are 0xFF and the PC scan code.
constexpr std::array<UsageKey, 27> usageKeys = {{
    {0x28, "\r"},     {0x58, "\r"},     {0x29, "\x1B"},   {0x2A, "\b"},     {0x2B, "\t"},
    {0x3A, "\xFF;"},  {0x3B, "\xFF<"},  {0x3C, "\xFF="},  {0x3D, "\xFF>"},  {0x3E, "\xFF?"},
    {0x3F, "\xFF@"},  {0x40, "\xFF" "A"}, {0x41, "\xFF" "B"}, {0x42, "\xFF" "C"}, {0x43, "\xFF" "D"},
    {0x44, "\xFF\x85"}, {0x45, "\xFF\x86"},
    {0x49, "\xFFR"},  {0x4A, "\xFFG"},  {0x4B, "\xFFI"},  {0x4C, "\xFFS"},  {0x4D, "\xFFO"},
    {0x4E, "\xFFQ"},  {0x4F, "\xFFM"},  {0x50, "\xFFK"},  {0x51, "\xFFP"},  {0x52, "\xFFH"},
}};

// The number pad while Num Lock is off: 1 End, 2 Down, 3 PgDn, 4 Left, 6 Right, 7 Home,
// 8 Up, 9 PgUp, 0 Insert, point Delete.
constexpr std::array<UsageKey, 10> numberPadKeys = {{
    {0x59, "\xFFO"}, {0x5A, "\xFFP"}, {0x5B, "\xFFQ"}, {0x5C, "\xFFK"}, {0x5E, "\xFFM"},
    {0x5F, "\xFFG"}, {0x60, "\xFFH"}, {0x61, "\xFFI"}, {0x62, "\xFFR"}, {0x63, "\xFFS"},
}};

template <std::size_t N>
const char* keyOfUsage(const std::array<UsageKey, N>& table, int usage)
{
    auto found = std::find_if(table.begin(), table.end(),
                              [usage](const UsageKey& entry) { return entry.usage == usage; });
    return found == table.end() ? nullptr : found->key;
}

static_assert(SDL_SCANCODE_UP == 0x52 && SDL_SCANCODE_F1 == 0x3A && SDL_SCANCODE_KP_8 == 0x60,
              "SDL numbers its scan codes by USB HID usage id");

// --- timing -----------------------------------------------------------------------------

std::uint64_t steadyMilliseconds()
{
    using namespace std::chrono;
    return static_cast<std::uint64_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// A takeEvents that follows an empty one within this time belongs to a polling loop with
// nothing to do; it waits up to idleWaitMs for an event instead of returning at once. An
// arriving event ends the wait at once, and the call after one that brought events or left
// a key waiting never waits, so the frame that a key or click causes is not held up.
constexpr std::uint64_t busyPollGapMs = 3;
constexpr int idleWaitMs = 20;
// Waits are cut into slices of at most this length, the window's events pumped between.
constexpr int sleepSliceMs = 10;

int maskOfButton(Uint8 button)
{
    switch (button) {
    case SDL_BUTTON_LEFT: return 1;
    case SDL_BUTTON_RIGHT: return 2;
    case SDL_BUTTON_MIDDLE: return 4;
    default: return 0;
    }
}

// Where the picture goes in an output of outW x outH pixels: the largest rectangle of the
// page's aspect, centred. whole is the largest whole multiple of the page that fits.
struct Fit {
    SDL_Rect rect;
    int whole;
    bool exact;  // rect is exactly the page times whole
};

Fit fitPicture(int outW, int outH, int pageW, int pageH)
{
    double scale = std::min(static_cast<double>(outW) / pageW, static_cast<double>(outH) / pageH);
    int w = std::max(1, static_cast<int>(std::lround(pageW * scale)));
    int h = std::max(1, static_cast<int>(std::lround(pageH * scale)));
    int whole = static_cast<int>(std::floor(scale));
    bool exact = whole >= 1 && w == pageW * whole && h == pageH * whole;
    return {{(outW - w) / 2, (outH - h) / 2, w, h}, whole, exact};
}

constexpr MouseState outsideMouse{-1, -1, -1, -1, -1};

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
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    return true;
}

std::string unreachableDisplayReason()
{
    const char* display = std::getenv(isSet("DISPLAY") ? "DISPLAY" : "WAYLAND_DISPLAY");
    std::string why = display ? std::string("the display ") + display + " cannot be reached"
                              : std::string("no display can be reached");
    std::string sdlError = SDL_GetError();
    if (!sdlError.empty()) why += " (SDL: " + sdlError + ")";
    return why;
}

}  // namespace

std::string cp437FromUtf8(std::string_view utf8)
{
    std::string bytes;
    for (std::size_t at = 0; at < utf8.size();) {
        int byte = cp437ByteOf(nextCodePoint(utf8, at));
        if (byte >= 0) bytes.push_back(static_cast<char>(byte));
    }
    return bytes;
}

std::string keyStringOfUsage(int usage, bool numLock)
{
    if (const char* key = keyOfUsage(usageKeys, usage)) return key;
    if (numLock) return {};
    const char* key = keyOfUsage(numberPadKeys, usage);
    return key ? key : std::string{};
}

// --- the window -------------------------------------------------------------------------

struct SdlBackend::Window {
    bool sdlStarted = false;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* page = nullptr;        // the last presented page, 1:1
    SDL_Texture* multiple = nullptr;    // the page at a whole multiple, for smooth fitting
    int multipleFactor = 0;
    bool multipleStale = true;
    bool shown = false;
    bool hasPicture = false;
    bool needsRedraw = false;           // set from the event watch: exposed, resized, reset
    int pageW = 0;
    int pageH = 0;
    // The pointer as the queued events tell it, in their order, so that a press is judged
    // by the focus and place it had when it happened, not by what followed in the same batch.
    bool focused = false;
    bool inside = false;
    int pointerX = -1;                  // window coordinates
    int pointerY = -1;
    int heldButtons = 0;
    int pressedSincePoll = 0;           // presses not yet seen by a poll
    int pressX = -1;                    // where the last of them happened
    int pressY = -1;
    std::uint64_t lastTakeEnd = 0;
    bool lastTakeHadEvents = false;

    ~Window() { close(); }

    void close()
    {
        if (multiple) SDL_DestroyTexture(multiple);
        if (page) SDL_DestroyTexture(page);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        multiple = page = nullptr;
        renderer = nullptr;
        window = nullptr;
        multipleFactor = 0;
        shown = hasPicture = focused = inside = false;
        heldButtons = pressedSincePoll = 0;
        if (sdlStarted) {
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
            w->needsRedraw = true;
        }
        if (event->type == SDL_RENDER_DEVICE_RESET) w->recreateTextures();
        if (event->type != SDL_WINDOWEVENT) return 0;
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
        if (multiple) SDL_DestroyTexture(multiple);
        if (page) SDL_DestroyTexture(page);
        multiple = page = nullptr;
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

    // Draws the page into the whole window, letterboxed black, and flips.
    void redraw()
    {
        needsRedraw = false;
        if (!renderer) return;
        int outW = 0;
        int outH = 0;
        SDL_GetRendererOutputSize(renderer, &outW, &outH);
        Fit fit = fitPicture(outW, outH, pageW, pageH);
        SDL_Texture* source = page;
        if (hasPicture && fit.exact) {
            SDL_SetTextureScaleMode(page, SDL_ScaleModeNearest);
        } else if (hasPicture && fit.whole >= 2 && prepareMultiple(fit.whole)) {
            source = multiple;
        } else {
            SDL_SetTextureScaleMode(page, SDL_ScaleModeLinear);
        }
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        if (hasPicture && source) SDL_RenderCopy(renderer, source, nullptr, &fit.rect);
        SDL_RenderPresent(renderer);
    }

    // The window point (winX, winY) in page pixels; false when it lies outside the picture.
    bool onPage(int winX, int winY, int& x, int& y)
    {
        int winW = 0;
        int winH = 0;
        int outW = 0;
        int outH = 0;
        SDL_GetWindowSize(window, &winW, &winH);
        SDL_GetRendererOutputSize(renderer, &outW, &outH);
        if (winW <= 0 || winH <= 0) return false;
        // Window coordinates to output pixels (they differ on HiDPI screens), then to the page.
        double outX = (winX + 0.5) * outW / winW;
        double outY = (winY + 0.5) * outH / winH;
        Fit fit = fitPicture(outW, outH, pageW, pageH);
        x = static_cast<int>(std::floor((outX - fit.rect.x) * pageW / fit.rect.w));
        y = static_cast<int>(std::floor((outY - fit.rect.y) * pageH / fit.rect.h));
        return x >= 0 && y >= 0 && x < pageW && y < pageH;
    }

    void handle(const SDL_Event& event, KeyBuffer& keys)
    {
        switch (event.type) {
        case SDL_TEXTINPUT:
            for (char byte : cp437FromUtf8(event.text.text)) keys.push(std::string(1, byte));
            break;
        case SDL_KEYDOWN: {
            bool numLock = (event.key.keysym.mod & KMOD_NUM) != 0;
            std::string key = keyStringOfUsage(static_cast<int>(event.key.keysym.scancode), numLock);
            if (!key.empty()) keys.push(std::move(key));
            break;
        }
        case SDL_MOUSEMOTION:
            pointerX = event.motion.x;
            pointerY = event.motion.y;
            break;
        case SDL_MOUSEBUTTONDOWN:
            pointerX = event.button.x;
            pointerY = event.button.y;
            // A press while another window is active is none of the program's.
            if (!focused) break;
            heldButtons |= maskOfButton(event.button.button);
            pressedSincePoll |= maskOfButton(event.button.button);
            pressX = pointerX;
            pressY = pointerY;
            break;
        case SDL_MOUSEBUTTONUP:
            pointerX = event.button.x;
            pointerY = event.button.y;
            heldButtons &= ~maskOfButton(event.button.button);
            break;
        case SDL_WINDOWEVENT:
            handleWindowEvent(event.window.event, keys);
            break;
        default: break;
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
        case SDL_WINDOWEVENT_FOCUS_GAINED: focused = true; break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            focused = false;
            heldButtons = pressedSincePoll = 0;
            break;
        case SDL_WINDOWEVENT_ENTER: inside = true; break;
        case SDL_WINDOWEVENT_LEAVE: inside = false; break;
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
    if (!chooseVideoDriver(why)) return false;
    bool started = SDL_Init(SDL_INIT_VIDEO) == 0;
    if (!started || !onScreen()) {
        if (started) SDL_ClearError();  // what is left comes from the drivers probed before
        why = unreachableDisplayReason();
        SDL_Quit();
        return false;
    }
    w.sdlStarted = true;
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
    SDL_SetWindowMinimumSize(w.window, width / 5, height / 5);
    w.lastTakeEnd = 0;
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
    SDL_UpdateTexture(w.page, nullptr, pixels.data(), w.pageW * 4);
    w.hasPicture = true;
    w.multipleStale = true;
    w.showOnce();
    w.redraw();
}

void SdlBackend::takeEvents(KeyBuffer& keys)
{
    Window& w = *window_;
    if (!w.sdlStarted) return;
    w.showOnce();
    bool any = w.drain(keys);
    bool idlePolling = !w.lastTakeHadEvents && steadyMilliseconds() - w.lastTakeEnd < busyPollGapMs;
    if (!any && keys.empty() && idlePolling && !w.needsRedraw) {
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, idleWaitMs)) {
            w.handle(event, keys);
            w.drain(keys);
            any = true;
        }
    }
    if (w.needsRedraw) w.redraw();
    // A key still waiting is about to be read and acted on: the next call must not idle.
    w.lastTakeHadEvents = any || !keys.empty();
    w.lastTakeEnd = steadyMilliseconds();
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
    if (!w.window) return outsideMouse;
    // A press is seen by one poll only, at the place where it happened, also when the
    // pointer has moved on or the poll finds it elsewhere.
    bool pressed = w.pressedSincePoll != 0;
    int buttons = w.heldButtons | w.pressedSincePoll;
    w.pressedSincePoll = 0;
    int x = -1;
    int y = -1;
    bool active = w.focused && (w.inside || pressed);
    if (!active || !w.onPage(pressed ? w.pressX : w.pointerX, pressed ? w.pressY : w.pointerY, x, y))
        return outsideMouse;
    return {x, y, 0, buttons, 0};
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
    w.lastTakeEnd = 0;
}

void SdlBackend::end(int code)
{
    window_->close();
    std::fflush(stdout);
    std::fflush(stderr);
    std::exit(code);
}
