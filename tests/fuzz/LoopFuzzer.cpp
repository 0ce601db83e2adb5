// Fuzz target: the interaction loop on the headless backend. Each input is a sequence of
// passes; each pass may bring a key string (a command key, any byte, or a special key's two
// bytes), arriving at once or later, during a click pause or the info card's hold, and a
// mouse state (on or beside a panel button's edges, anywhere, or away; any button mask;
// mouse, finger or pen). After every pass the bench must keep the invariants the soak checks.
#include <cstddef>
#include <cstdint>
#include <string>

#include "records/BenchState.h"
#include "app/Frame.h"
#include "app/InteractionLoop.h"
#include "platform/headless/HeadlessBackend.h"
#include "surface/Surface.h"
#include "surface/SurfaceState.h"
#include "tests/fuzz/FuzzInput.h"
// The checks run after every pass and would crowd the coverage the fuzzer steers by.
#if defined(__clang__)
#pragma clang attribute push(__attribute__((no_sanitize("coverage"))), apply_to = function)
#endif
#include "tests/support/BenchInvariants.h"
#if defined(__clang__)
#pragma clang attribute pop
#endif

namespace {

// Each pass composes a frame of 800 x 600: inputs longer than this add little.
constexpr int mostPasses = 48;

struct Movable {
    int objectX, objectHeight, focalLength;
    bool operator==(const Movable&) const = default;
};

Movable movable() { return {bench.objectX, bench.objectHeight, bench.focalLength}; }

std::string keyOf(FuzzInput& in, int kind)
{
    static const std::string commandKeys[] = {"r", "l", "g", "k", "e", "1", "\xFF" "k",
                                              "E", "R", "\xFF" "H", "\xFF" ";"};
    switch (kind) {
    case 1: return commandKeys[in.byte() % std::size(commandKeys)];
    case 2: return std::string(1, static_cast<char>(in.byte()));
    default: return std::string{'\xFF', static_cast<char>(in.byte())};
    }
}

// On a control's edges, one pixel in or out, or in its middle.
MouseState nearControl(FuzzInput& in, int buttons)
{
    const PanelButton& b = bench.panel[in.byte() % panelControlCount];
    const int xs[] = {b.left - 1, b.left, b.left + 1, b.left + b.width / 2,
                      b.left + b.width - 1, b.left + b.width, b.left + b.width + 1};
    const int ys[] = {bench.panelY - 1, bench.panelY, bench.panelY + 1, bench.panelY + 10,
                      bench.panelY + 19, bench.panelY + 20, bench.panelY + 21};
    const int x = xs[in.byte() % std::size(xs)];
    const int dx = in.int8() % 16;
    const int y = ys[in.byte() % std::size(ys)];
    const int dy = in.int8() % 16;
    return {x + dx, y + dy, 0, buttons, 0};
}

// Scripts one pass's input on the backend; false when the input is used up.
bool scriptPass(FuzzInput& in, HeadlessBackend& backend)
{
    if (in.done()) return false;
    const std::uint8_t how = in.byte();
    const std::uint64_t now = backend.milliseconds();
    if (int keyKind = how & 3; keyKind != 0) {
        // Some keys arrive later: during the click pause or the info card's hold.
        const std::uint64_t delay = (how & 4) ? in.byte() * 25u : 0u;
        backend.typeKey(keyOf(in, keyKind), now + delay);
    }
    static constexpr int masks[] = {1, 1, 1, 0, -1, 2, 3, 4, 5, 6, 7};
    const int buttons = masks[in.byte() % std::size(masks)];
    MouseState mouse{};
    switch ((how >> 3) & 3) {
    case 0: return true;  // the pointer stays as it was
    case 1: mouse = nearControl(in, buttons); break;
    case 2: mouse = {in.int16(), in.int16(), 0, buttons, 0}; break;
    default: mouse = {-1, -1, -1, -1, -1}; break;
    }
    mouse.kind = static_cast<PointerKind>((how >> 5) % 3);
    backend.setMouse(mouse, now);
    // A quick click: released before the next poll, which must still see it.
    if (how & 0x80) backend.setMouse({mouse.x, mouse.y, 0, 0, 0, mouse.kind}, now + 1);
    return true;
}

void checkPass(const Movable& before, int presentsBefore, const HeadlessBackend& backend)
{
    const bool framed = !bench.lastKey.empty();
    if ((backend.presentCount() > presentsBefore) != framed)
        fuzzFailure(framed ? "a pass with a key or an action showed no frame"
                           : "a pass without key or action showed a frame");
    if (!framed) {
        if (!(movable() == before)) fuzzFailure("the bench changed without a frame");
        return;
    }
    if (std::string broken = brokenInvariant(); !broken.empty()) fuzzFailure(broken);
    if (std::string escaped = escapedFill(); !escaped.empty()) fuzzFailure("fill escaped: " + escaped);
}

// The program as start-up leaves it, made once: each input starts from a copy of it, which
// costs a copy of the pages instead of a whole start-up with fresh allocations.
struct Started {
    SurfaceState surface;
    BenchState bench;
};

const Started& started()
{
    static const Started once = [] {
        HeadlessBackend backend;
        bench = BenchState{};
        attachBackend(&backend);
        startProgram();
        attachBackend(nullptr);
        Started s{surfaceState(), bench};
        s.surface.backend = nullptr;
        return s;
    }();
    return once;
}

void startFromCopy(HeadlessBackend& backend)
{
    surfaceState() = started().surface;
    bench = started().bench;
    attachBackend(&backend);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput in(data, size);
    HeadlessBackend backend;
    startFromCopy(backend);
    for (int pass = 0; pass < mostPasses && scriptPass(in, backend); ++pass) {
        const Movable before = movable();
        const int presents = backend.presentCount();
        try {
            if (runLoopPass()) break;  // "e" or the close button: the program ends
        } catch (const ProcessEnded& ended) {
            if (ended.code != 0) fuzzFailure("Ende ended with a status other than 0");
            break;
        }
        checkPass(before, presents, backend);
    }
    attachBackend(nullptr);
    return 0;
}
