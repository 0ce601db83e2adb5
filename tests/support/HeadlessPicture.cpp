/*
 * Plays the whole program against a headless backend and returns its last picture, with helpers
 * that script the mouse, build the expected letterboxed picture and put a mismatch into words.
 * Input is scripted at virtual times before the program starts, so a script cannot react to what
 * is shown. Each run begins with a fresh global bench record and a backend of its own.
 */
#include "tests/support/HeadlessPicture.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "records/BenchState.h"
#include "app/Frame.h"
#include "app/InteractionLoop.h"
#include "surface/Surface.h"

namespace {

constexpr int pageW = 800;
constexpr int pageH = 600;

}  // namespace

std::vector<std::uint32_t> headlessPicture(const Script& script)
{
    HeadlessBackend backend;
    script(backend);
    backend.setStallLimit(100);
    bench = BenchState{};
    attachBackend(&backend);
    // Both exceptions are ordinary ends of a run: the stall limit stops a program that only polls,
    // and an exit arrives as ProcessEnded.
    try {
        runProgram();
    } catch (const HeadlessStalled&) {
    } catch (const ProcessEnded&) {
    }
    // The backend is a local, so it is detached before it goes out of scope.
    attachBackend(nullptr);
    std::vector<std::uint32_t> picture = backend.shown();
    // Drops the top byte, so 0xFF804040 and 0x00804040 compare equal.
    for (std::uint32_t& pixel : picture) pixel &= 0xFFFFFF;
    return picture;
}

void clickAt(HeadlessBackend& backend, Point at, std::uint64_t ms)
{
    backend.setMouse({at.x, at.y, 0, 1, 0}, ms);
    backend.setMouse({at.x, at.y, 0, 0, 0}, ms + 1);
}

void holdAt(HeadlessBackend& backend, Point at, std::uint64_t ms, int passes)
{
    for (int pass = 0; pass < passes; ++pass)
        backend.setMouse({at.x, at.y, 0, 1, 0}, ms + static_cast<std::uint64_t>(clickPauseMs) * pass);
}

std::vector<std::uint32_t> objectRightHeldPicture(bool magnifier)
{
    return headlessPicture([magnifier](HeadlessBackend& backend) {
        if (magnifier) backend.typeKey("m", 5);
        holdAt(backend, objectRightPoint, 10, 100);
    });
}

std::vector<std::uint32_t> letterboxed(const std::vector<std::uint32_t>& page, int factor,
                                       int fieldW, int fieldH, int left, int top)
{
    // The field must hold the scaled page at its offset: at least left + 800 * factor wide and top
    // + 600 * factor high.
    std::vector<std::uint32_t> field(static_cast<std::size_t>(fieldW) * fieldH, 0);
    for (int y = 0; y < pageH * factor; ++y)
        for (int x = 0; x < pageW * factor; ++x)
            field[static_cast<std::size_t>(y + top) * fieldW + x + left] =
                page[static_cast<std::size_t>(y / factor) * pageW + x / factor];
    return field;
}

std::string describeDifference(const std::vector<std::uint32_t>& shown,
                               const std::vector<std::uint32_t>& expected, int width)
{
    if (shown.size() != expected.size()) return "the window could not be read";
    std::size_t differing = 0;
    std::size_t first = shown.size();
    // The minima start at the largest value so that the first differing pixel sets them.
    std::size_t left = SIZE_MAX, top = SIZE_MAX, right = 0, bottom = 0;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        if (shown[i] == expected[i]) continue;
        ++differing;
        if (first == shown.size()) first = i;
        // With width 800, index 1605 is x 5, y 2.
        const std::size_t x = i % static_cast<std::size_t>(width), y = i / static_cast<std::size_t>(width);
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    }
    if (differing == 0) return "equal";
    char text[200];
    std::snprintf(text, sizeof text,
                  "%zu pixels differ, all within x %zu..%zu, y %zu..%zu; the first at (%zu, %zu): "
                  "%06X instead of %06X",
                  differing, left, right, top, bottom, first % width, first / width, shown[first],
                  expected[first]);
    return text;
}
