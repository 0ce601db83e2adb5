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
// the copy from 1024 x 768 up, at most 2.5 over the write at every size). Each of the three
// writes a buffer of its own that it last wrote an iteration ago, as a window's picture is:
// a write into lines another step has just written finds them in the cache, and is faster
// by up to several times at these sizes. perWarmWrite is the scaler over such a write, into
// the lines the copy has just written. Each size runs five times, on the processor it started
// on; the medians are the figures.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <vector>

#if defined(__linux__)
#include <sched.h>
#endif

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
    const std::size_t size = static_cast<std::size_t>(width) * height;
    std::vector<std::uint32_t> picture(size);
    std::vector<std::uint32_t> source(size, 0xFF336699);
    std::vector<std::uint32_t> copied(size);
    std::vector<std::uint32_t> written(size);
    double scaling = 0;
    double copying = 0;
    double writing = 0;
    double warmWriting = 0;
    auto timed = [](auto&& step, std::uint32_t* touched) {
        const Clock::time_point start = Clock::now();
        step();
        benchmark::DoNotOptimize(touched);
        benchmark::ClobberMemory();
        return secondsSince(start);
    };
    for (auto _ : state) {
        const double scaled = timed([&] { scaleSharp(page, 800, 600, width, height, picture); }, picture.data());
        copying += timed([&] { std::copy(source.begin(), source.end(), copied.begin()); }, copied.data());
        writing += timed([&] { std::memset(written.data(), 0x5A, size * sizeof(std::uint32_t)); }, written.data());
        warmWriting += timed([&] { std::memset(copied.data(), 0x5A, size * sizeof(std::uint32_t)); }, copied.data());
        scaling += scaled;
        state.SetIterationTime(scaled);
    }
    state.counters["perCopy"] = copying > 0 ? scaling / copying : 0;
    state.counters["perWrite"] = writing > 0 ? scaling / writing : 0;
    state.counters["perWarmWrite"] = warmWriting > 0 ? scaling / warmWriting : 0;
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
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

// On one processor: a move to another in the middle of a run leaves the caches behind.
void stayOnThisProcessor()
{
#if defined(__linux__)
    const int here = sched_getcpu();
    if (here < 0) return;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(here, &one);
    sched_setaffinity(0, sizeof(one), &one);
#endif
}

}  // namespace

int main(int argc, char** argv)
{
    stayOnThisProcessor();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
