/*
 * Runs the program in this process against a scripted headless backend to get a reference picture,
 * and words how a captured picture departs from it.
 */
#include "tests/e2e/HeadlessPicture.h"

#include <cstdio>

#include "app/BenchState.h"
#include "app/Frame.h"
#include "surface/Surface.h"

std::vector<std::uint32_t> headlessPicture(const Script& script)
{
    HeadlessBackend backend;
    script(backend);
    backend.setStallLimit(100);
    // The bench outlives a call, so without this the previous run's state would show in the
    // picture.
    bench = BenchState{};
    attachBackend(&backend);
    // Either exception is an ordinary end of the run; the picture is read afterwards.
    try {
        runProgram();
    } catch (const HeadlessStalled&) {
    } catch (const ProcessEnded&) {
    }
    attachBackend(nullptr);
    std::vector<std::uint32_t> picture = backend.shown();
    for (std::uint32_t& pixel : picture) pixel &= 0xFFFFFF;
    return picture;
}

std::string describeDifference(const std::vector<std::uint32_t>& shown,
                               const std::vector<std::uint32_t>& expected, int width)
{
    if (shown.size() != expected.size()) return "the window could not be read";
    std::size_t differing = 0;
    // The size means none found yet, as no index reaches it.
    std::size_t first = shown.size();
    for (std::size_t i = 0; i < shown.size(); ++i) {
        if (shown[i] == expected[i]) continue;
        ++differing;
        if (first == shown.size()) first = i;
    }
    if (differing == 0) return "equal";
    char text[160];
    // At width 800, index 1605 is reported as (5, 2).
    std::snprintf(text, sizeof text, "%zu pixels differ, the first at (%zu, %zu): %06X instead of %06X",
                  differing, first % width, first / width, shown[first], expected[first]);
    return text;
}
