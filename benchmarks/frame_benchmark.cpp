// Cost of one frame against the two whole-page copies it cannot avoid (static page to
// composition page, composition page to display page). The goal: a frame within three
// times the cost of its two page copies.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "records/BenchState.h"
#include "app/Frame.h"
#include "platform/headless/HeadlessBackend.h"
#include "surface/Surface.h"

namespace {

constexpr std::size_t pagePixelCount = 800 * 600;

// Two plain copies of an 800 x 600 page of 4-byte pixels.
void twoPageCopies(benchmark::State& state)
{
    std::vector<std::uint32_t> a(pagePixelCount, 0xFFC8C8C8), b(pagePixelCount), c(pagePixelCount);
    for (auto _ : state) {
        std::copy(a.begin(), a.end(), b.begin());
        benchmark::ClobberMemory();
        std::copy(b.begin(), b.end(), c.begin());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * 2 * pagePixelCount * 4);
}
BENCHMARK(twoPageCopies);

// The same two copies through the surface, the headless window's present included.
void twoSurfaceCopies(benchmark::State& state)
{
    HeadlessBackend backend;
    attachBackend(&backend);
    bench = BenchState{};
    startProgram();
    for (auto _ : state) {
        copyPage(staticPage, compositionPage);
        copyPage(compositionPage, displayPage);
    }
    attachBackend(nullptr);
}
BENCHMARK(twoSurfaceCopies);

// composeFrame at a bench state; the arguments are objectX, objectHeight, focalLength.
void composeFrameAt(benchmark::State& state)
{
    HeadlessBackend backend;
    attachBackend(&backend);
    bench = BenchState{};
    startProgram();
    bench.objectX = static_cast<int>(state.range(0));
    bench.objectHeight = static_cast<int>(state.range(1));
    bench.focalLength = static_cast<int>(state.range(2));
    for (auto _ : state) composeFrame();
    attachBackend(nullptr);
}
BENCHMARK(composeFrameAt)
    ->Args({100, 100, 120})   // start position
    ->Args({218, 201, 180})   // far image, tallest object
    ->Args({-542, 100, 120})  // object left of the window
    ->Args({70, 11, 66});     // short focal length, small image

}  // namespace

BENCHMARK_MAIN();
