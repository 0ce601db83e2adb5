// Time of the shared sharp scaler, which is the Windows window's present between whole
// multiples: the 800 x 600 page to a 4:3 picture of 1440 x 1080 (a 1920 x 1080 screen) and of
// 2880 x 2160 (a 3840 x 2160 screen), and to 1024 x 768 (a school laptop).
#include <benchmark/benchmark.h>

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

void scalePage(benchmark::State& state)
{
    auto page = busyPage();
    int width = static_cast<int>(state.range(0));
    int height = width * 3 / 4;
    std::vector<std::uint32_t> picture(static_cast<std::size_t>(width) * height);
    for (auto _ : state) {
        scaleSharp(page, 800, 600, width, height, picture);
        benchmark::DoNotOptimize(picture.data());
    }
}
BENCHMARK(scalePage)->Arg(1024)->Arg(1440)->Arg(2880)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
