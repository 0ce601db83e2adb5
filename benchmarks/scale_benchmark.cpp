// Time of the shared sharp scaler, which makes the Windows window's picture between whole
// multiples: the 800 x 600 page to a 4:3 picture of 1440 x 1080 (a 1920 x 1080 screen) and of
// 2880 x 2160 (a 3840 x 2160 screen), and to 1024 x 768 (a school laptop).
//
// Its floor is a plain copy of a picture of the same size, which any present must at least
// write. Each iteration times the scaler and then such a copy, so both meet the same machine
// at the same moment; the counter perCopy is the scaler's time over the copy's (the goal is at
// most 2). copyPicture times the copy alone, for reference.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>

#include "platform/common/SharpScale.h"

namespace {

// Rows of text-like strokes on a grey page: every scaled pixel mixes different colours.
std::vector<std::uint32_t> busyPage()
{
    std::vector<std::uint32_t> page(800 * 600, 0xFFC8C8C8);
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x)
            if ((x * 7 + y * 3) % 11 < 3) page[static_cast<std::size_t>(y) * 800 + x] = 0xFF000000;
    return page;
}

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void scalePage(benchmark::State& state)
{
    auto page = busyPage();
    int width = static_cast<int>(state.range(0));
    int height = width * 3 / 4;
    std::vector<std::uint32_t> picture(static_cast<std::size_t>(width) * height);
    std::vector<std::uint32_t> source(picture.size(), 0xFF336699);
    std::vector<std::uint32_t> copy(picture.size());
    double scaling = 0;
    double copying = 0;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        scaleSharp(page, 800, 600, width, height, picture);
        benchmark::DoNotOptimize(picture.data());
        benchmark::ClobberMemory();
        double scaled = secondsSince(start);
        start = Clock::now();
        std::copy(source.begin(), source.end(), copy.begin());
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
        copying += secondsSince(start);
        scaling += scaled;
        state.SetIterationTime(scaled);
    }
    state.counters["perCopy"] = copying > 0 ? scaling / copying : 0;
    state.counters["copyMs"] = benchmark::Counter(copying * 1000, benchmark::Counter::kAvgIterations);
}
BENCHMARK(scalePage)->Arg(1024)->Arg(1440)->Arg(2880)->UseManualTime()->Unit(benchmark::kMillisecond);

void copyPicture(benchmark::State& state)
{
    int width = static_cast<int>(state.range(0));
    int height = width * 3 / 4;
    std::vector<std::uint32_t> source(static_cast<std::size_t>(width) * height, 0xFF336699);
    std::vector<std::uint32_t> copy(source.size());
    for (auto _ : state) {
        std::copy(source.begin(), source.end(), copy.begin());
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(copyPicture)->Arg(1024)->Arg(1440)->Arg(2880)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
