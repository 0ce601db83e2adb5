// Time of the shared sharp scaler, which makes the picture between whole multiples where the
// processor draws (the Windows window, and the desktop window without a graphics card): the
// 800 x 600 page to 4:3 pictures from a thumbnail to 5760 x 4320, including a school laptop's
// 1024 x 768, a 1920 x 1080 screen's 1440 x 1080, a 3840 x 2160 screen's 2880 x 2160 and the
// sizes just above 1 x and just below and above 2 x, where the scaler's paths part.
//
// Its floors are what any present of a picture of that size must at least do: write it (a
// memset) and, for a picture made elsewhere, copy it. Each iteration times the scaler, then
// such a copy, then such a write, so that all three meet the same machine at the same moment;
// the counters perCopy and perWrite are the scaler's time over each (the goals: at most 2 over
// the copy from 1024 x 768 up, at most 2.5 over the write at every size).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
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
    const auto page = busyPage();
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    std::vector<std::uint32_t> picture(static_cast<std::size_t>(width) * height);
    std::vector<std::uint32_t> source(picture.size(), 0xFF336699);
    std::vector<std::uint32_t> copy(picture.size());
    double scaling = 0;
    double copying = 0;
    double writing = 0;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        scaleSharp(page, 800, 600, width, height, picture);
        benchmark::DoNotOptimize(picture.data());
        benchmark::ClobberMemory();
        const double scaled = secondsSince(start);
        start = Clock::now();
        std::copy(source.begin(), source.end(), copy.begin());
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
        copying += secondsSince(start);
        start = Clock::now();
        std::memset(copy.data(), 0x5A, copy.size() * sizeof(std::uint32_t));
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
        writing += secondsSince(start);
        scaling += scaled;
        state.SetIterationTime(scaled);
    }
    state.counters["perCopy"] = copying > 0 ? scaling / copying : 0;
    state.counters["perWrite"] = writing > 0 ? scaling / writing : 0;
    state.counters["copyMs"] = benchmark::Counter(copying * 1000, benchmark::Counter::kAvgIterations);
    state.counters["writeMs"] = benchmark::Counter(writing * 1000, benchmark::Counter::kAvgIterations);
}
BENCHMARK(scalePage)
    ->Args({160, 120})
    ->Args({400, 300})
    ->Args({801, 601})
    ->Args({1024, 768})
    ->Args({1067, 800})
    ->Args({1440, 1080})
    ->Args({1599, 1199})
    ->Args({1601, 1201})
    ->Args({1920, 1440})
    ->Args({2880, 2160})
    ->Args({5760, 4320})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
