// The browser backend: the canvas, the waits through Asyncify, and the functions the page
// calls with its events.
#include "platform/web/WebBackend.h"

#include <emscripten.h>

#include <algorithm>
#include <cstring>

#include "app/Frame.h"
#include "platform/common/KeyTable.h"
#include "platform/common/ModeChoices.h"

namespace {

WebBackend* current = nullptr;

// How long a poll with a button held and nothing else to do gives the page.
constexpr unsigned heldButtonYieldMs = 10;

// Two page pixels 0xAARRGGBB, as one little-endian 64-bit word, to the canvas's bytes R, G, B,
// A (each pixel a word 0xAABBGGRR), opaque: the page shows red, green and blue only. Two at a
// time halves the work of a present.
inline std::uint64_t canvasPixels(std::uint64_t pair)
{
    constexpr std::uint64_t alpha = 0xFF000000FF000000u;
    constexpr std::uint64_t green = 0x0000FF000000FF00u;
    constexpr std::uint64_t low = 0x000000FF000000FFu;
    return alpha | (pair & green) | ((pair >> 16) & low) | ((pair & low) << 16);
}

// --- the page side (page.js keeps the canvas and the DOM in `optikPage`) -------------------

EM_JS(int, pageOpen, (int width, int height, const char* title), {
    return optikPage.open(width, height, UTF8ToString(title)) ? 1 : 0;
});

// The picture's modes of this frame, which the page's toggles show pressed: bit i for
// modeChoices[i].
EM_JS(void, pageModesShown, (int modes), {
    optikPage.showModes(modes);
});

EM_JS(void, pagePresenting, (), {
    optikPage.presenting();
});

// Shows rows top .. top + rows - 1 of the canvas's pixels rgba (width x height).
EM_JS(void, pageShow, (const void* rgba, int width, int height, int top, int rows), {
    optikPage.show(rgba, width, height, top, rows);
});

// The accessible layer (a11y.js) follows the frame: its buttons' states and the bench in words.
EM_JS(void, pageAccessibleUpdate, (), {
    if (typeof optikA11y !== 'undefined') optikA11y.update();
});

EM_JS(void, pageAccessibleNotice, (), {
    if (typeof optikA11y !== 'undefined') optikA11y.tell();
});

EM_JS(void, pageShowEnding, (int code), {
    optikPage.showEnding(code);
});

EM_JS(void, pageShowGrab, (int grab), {
    optikPage.showGrab(grab !== 0);
});

// Resolves at the next key or press that the page reports (wake in page.js).
EM_ASYNC_JS(void, pageWaitForEvent, (), {
    await new Promise((resolve) => { optikPage.waiting = resolve; });
});

// A wait that nothing ends: after the program's end the page keeps its picture and notice.
EM_ASYNC_JS(void, pageWaitForever, (), {
    await new Promise(() => {});
});

// Converts one row of width page pixels into the canvas's; true when it changed.
bool convertRow(const std::uint32_t* from, std::uint32_t* to, int width)
{
    std::uint64_t changed = 0;
    int x = 0;
    for (; x + 1 < width; x += 2) {
        std::uint64_t pair;
        std::uint64_t before;
        std::memcpy(&pair, from + x, sizeof pair);
        std::memcpy(&before, to + x, sizeof before);
        pair = canvasPixels(pair);
        changed |= pair ^ before;
        std::memcpy(to + x, &pair, sizeof pair);
    }
    if (x < width) {
        auto last = static_cast<std::uint32_t>(canvasPixels(from[x]));
        changed |= last ^ to[x];
        to[x] = last;
    }
    return changed != 0;
}

}  // namespace

void pageKey(std::string key, bool repeat)
{
    if (current) current->keyString(std::move(key), repeat);
}

WebBackend::WebBackend() { current = this; }

WebBackend::~WebBackend()
{
    if (current == this) current = nullptr;
}

bool WebBackend::open(int width, int height, const std::string& title, std::string& why)
{
    pageW_ = width;
    pageH_ = height;
    hasPicture_ = false;
    shown_.assign(static_cast<std::size_t>(std::max(width, 0)) * std::max(height, 0), 0u);
    if (!pageOpen(width, height, title.c_str())) {
        why = "the browser gives the page no 2D canvas";
        return false;
    }
    return true;
}

void WebBackend::present(std::span<const std::uint32_t> pixels)
{
    const std::size_t count = shown_.size();
    if (pixels.size() < count) return;
    pageAccessibleUpdate();
    // Also for a frame that changes no pixel, as a mode may (the magnifier's at the start).
    pageModesShown(static_cast<int>(chosenModes()));
    pagePresenting();
    // The canvas appears with the first picture, not with the blank pages that come before.
    if (!hasPicture_) {
        bool blank = std::all_of(pixels.begin(), pixels.begin() + static_cast<std::ptrdiff_t>(count),
                                 [](std::uint32_t pixel) { return (pixel & 0xFFFFFF) == 0; });
        if (blank) return;
    }
    // Only the rows that changed go up to the canvas.
    int top = hasPicture_ ? pageH_ : 0;
    int bottom = hasPicture_ ? -1 : pageH_ - 1;
    for (int row = 0; row < pageH_; ++row) {
        const std::size_t at = static_cast<std::size_t>(row) * pageW_;
        if (!convertRow(&pixels[at], &shown_[at], pageW_)) continue;
        top = std::min(top, row);
        bottom = row;
    }
    if (bottom < top) return;
    hasPicture_ = true;
    pageShow(shown_.data(), pageW_, pageH_, top, bottom - top + 1);
}

void WebBackend::moveKeys(KeyBuffer& keys)
{
    while (!pending_.empty()) {
        keys.push(std::move(pending_.front().first), pending_.front().second);
        pending_.pop_front();
    }
}

void WebBackend::takeEvents(KeyBuffer& keys)
{
    const bool keysWaiting = !keys.empty() || !pending_.empty();
    switch (pacer_.beforeTake(keysWaiting, pointer_.pressPending(), pointer_.buttonDown())) {
    case PollPacer::Pause::untilEvent:
        // A refusal draws no frame: the layer looks for a notice as the program leaves it to wait.
        pageAccessibleNotice();
        pageWaitForEvent();
        break;
    case PollPacer::Pause::moment:
        emscripten_sleep(heldButtonYieldMs);
        pacer_.slept();
        break;
    case PollPacer::Pause::none: break;
    }
    pacer_.tookEvents(!keys.empty() || !pending_.empty());
    moveKeys(keys);
}

void WebBackend::takeDueEvents(KeyBuffer& keys) { moveKeys(keys); }

// The tracker holds page pixels already, -1 where the pointer was off the picture.
MouseState WebBackend::mouse()
{
    return pointer_.poll([](int x, int y, int& pageX, int& pageY) {
        pageX = x;
        pageY = y;
        return x >= 0;
    });
}

std::uint64_t WebBackend::milliseconds()
{
    return static_cast<std::uint64_t>(emscripten_get_now());
}

void WebBackend::sleep(int milliseconds)
{
    emscripten_sleep(static_cast<unsigned>(std::max(0, milliseconds)));
    pacer_.slept();
}

void WebBackend::end(int code)
{
    pageShowEnding(code);
    for (;;) pageWaitForever();
}

void WebBackend::keyString(std::string key, bool repeat)
{
    if (key.empty()) return;
    // Between two polls at most a key buffer's worth waits; the oldest goes first.
    if (pending_.size() == KeyBuffer::capacity) pending_.pop_front();
    pending_.emplace_back(std::move(key), repeat);
    pacer_.eventArrived();
}

void WebBackend::pointer(PointerKind kind, int buttons, double deviceX, double deviceY)
{
    int x = -1;
    int y = -1;
    bool onPicture = pagePointOf(layout_.picture, pageW_, pageH_, deviceX, deviceY, x, y);
    bool wasPending = pointer_.pressPending();
    pointer_.follow(kind, onPicture, onPicture ? x : -1, onPicture ? y : -1, buttons);
    if (pointer_.pressPending() && !wasPending) pacer_.eventArrived();
    // Told as the pointer moves: a loop with nothing to do sleeps through moves.
    const bool grab = onPicture && benchGrabbableAt(x, y);
    if (grab != grabShown_) pageShowGrab(grab ? 1 : 0);
    grabShown_ = grab;
}

void WebBackend::pointerLeft() { pointer_.leave(); }

void WebBackend::otherContact(bool down)
{
    bool wasPending = pointer_.pressPending();
    pointer_.otherContact(down);
    if (pointer_.pressPending() && !wasPending) pacer_.eventArrived();
}

// Hidden or without the focus, the page forgets also a press that no poll has seen yet.
void WebBackend::setActive(bool active)
{
    pointer_.setFocused(active);
    if (!active) pointer_.dropPress();
}

const PageLayout& WebBackend::relayout(int viewW, int viewH, int control, int margin, bool fullscreen)
{
    layout_ = layoutPage(viewW, viewH, control, margin, pageW_, pageH_, fullscreen);
    return layout_;
}

// --- the functions page.js calls ------------------------------------------------------------
// Each only records the event; the program takes it at its next poll. They return whether the
// event meant something to the program, so that the page keeps the browser's default otherwise.

namespace {

char keyCodeName[32];
int layoutResult[11];

PointerKind pointerKindOf(int kind)
{
    return kind == 1 ? PointerKind::touch : kind == 2 ? PointerKind::pen : PointerKind::mouse;
}

}  // namespace

extern "C" {

// Where the page writes a key's UI Events code name (NUL-terminated) before optik_key_code.
EMSCRIPTEN_KEEPALIVE char* optik_key_code_name() { return keyCodeName; }

// A key that typed the character codePoint; repeat 1 when the browser marks it as the
// auto-repeat of a held key.
EMSCRIPTEN_KEEPALIVE int optik_key_text(int codePoint, int repeat)
{
    int byte = cp437ByteOf(static_cast<char32_t>(codePoint));
    if (!current || byte < 0) return 0;
    current->keyString(std::string(1, static_cast<char>(byte)), repeat != 0);
    return 1;
}

// A key that types no text, named in optik_key_code_name().
EMSCRIPTEN_KEEPALIVE int optik_key_code(int numLock, int repeat)
{
    keyCodeName[sizeof keyCodeName - 1] = '\0';
    std::string key = keyStringOfCode(keyCodeName, numLock != 0);
    if (!current || key.empty()) return 0;
    current->keyString(std::move(key), repeat != 0);
    return 1;
}

// kind 0 mouse, 1 touch, 2 pen; (x, y) where the pointer is, in device pixels of the viewport
// (whole numbers at the pixels' corners, as the mouse reports them).
EMSCRIPTEN_KEEPALIVE void optik_pointer(int kind, int buttons, double x, double y)
{
    if (current) current->pointer(pointerKindOf(kind), buttons, x, y);
}

EMSCRIPTEN_KEEPALIVE void optik_pointer_left()
{
    if (current) current->pointerLeft();
}

// Another finger came down beside the first (1) or went up again (0).
EMSCRIPTEN_KEEPALIVE void optik_other_contact(int down)
{
    if (current) current->otherContact(down != 0);
}

// The page has the focus and is visible.
EMSCRIPTEN_KEEPALIVE void optik_active(int active)
{
    if (current) current->setActive(active != 0);
}

// Whether the frames are drawn in the contrast mode.
EMSCRIPTEN_KEEPALIVE int optik_contrast() { return contrastChosen() ? 1 : 0; }

// The page's toggle of modeChoices[index]: the mode's key, as the keyboard types it.
EMSCRIPTEN_KEEPALIVE int optik_toggle_mode(int index)
{
    if (!current || index < 0 || static_cast<std::size_t>(index) >= modeChoices.size()) return 0;
    current->keyString(std::string(modeChoices[static_cast<std::size_t>(index)].key), false);
    return 1;
}

// Draws and shows the current frame at once, in the contrast mode or not, and keeps that mode
// for the frames after it: the browser lays out a print right after its beforeprint event,
// before the program's own next frame could come.
EMSCRIPTEN_KEEPALIVE void optik_frame_in(int contrast)
{
    if (!current) return;
    chooseContrast(contrast != 0);
    composeFrame();
}

// The layout for a viewport of viewW x viewH device pixels, as eleven numbers: the picture's
// x, y, width, height and whole multiple, whether the control shows, its x and y, the
// multiple to enlarge the page to before reducing it to the picture, whether the picture is
// exactly that whole multiple (drawn nearest-neighbour, unreduced), and whether the control
// lies over the picture.
EMSCRIPTEN_KEEPALIVE int* optik_layout(int viewW, int viewH, int control, int margin, int fullscreen)
{
    if (!current) return nullptr;
    const PageLayout& layout = current->relayout(viewW, viewH, control, margin, fullscreen != 0);
    const PictureFit& fit = layout.picture;
    int values[11] = {fit.x, fit.y, fit.width, fit.height, fit.whole, layout.controlShown ? 1 : 0,
                      layout.controlX, layout.controlY, layout.multiple, fit.exact ? 1 : 0,
                      layout.controlOver ? 1 : 0};
    std::copy(std::begin(values), std::end(values), layoutResult);
    return layoutResult;
}

}  // extern "C"
