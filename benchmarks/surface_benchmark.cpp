// Times of the surface's page copy and primitives on the headless backend, at the sizes
// the program uses them: a frame copies two whole pages, draws a few dozen lines, fills two
// figures and stamps a dozen labels.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/headless/HeadlessBackend.h"
#include "surface/Surface.h"

namespace {

constexpr std::uint32_t yellow = 0xFFFFFF00;
constexpr std::uint32_t black = 0xFF000000;

// A surface on the headless backend; page 3 visible, drawing on page 2 as a frame does.
struct BenchSurface {
    HeadlessBackend backend;
    BenchSurface()
    {
        attachBackend(&backend);
        openSurface(800, 600, 32, 4);
        setPages(2, 3);
    }
    ~BenchSurface() { attachBackend(nullptr); }
};

void pageCopy(benchmark::State& state)
{
    BenchSurface surface;
    for (auto _ : state) copyPage(0, 2);
    state.SetBytesProcessed(state.iterations() * 800 * 600 * 4);
}
BENCHMARK(pageCopy);

// The copy onto the visible page includes presenting it.
void pageCopyToVisible(benchmark::State& state)
{
    BenchSurface surface;
    for (auto _ : state) copyPage(2, 3);
}
BENCHMARK(pageCopyToVisible);

void slantedLine(benchmark::State& state)
{
    BenchSurface surface;
    for (auto _ : state) drawLine(10, 140, 790, 400, yellow, plainLine, solidStyle, bothAbsolute);
}
BENCHMARK(slantedLine);

// The axis: dash-dot, clipped at the right edge.
void clippedDashDotLine(benchmark::State& state)
{
    BenchSurface surface;
    for (auto _ : state) drawLine(2, 140, 999, 140, 0xFF804040, plainLine, dashDotStyle, bothAbsolute);
}
BENCHMARK(clippedDashDotLine);

void filledBoxOfThePanel(benchmark::State& state)
{
    BenchSurface surface;
    for (auto _ : state) drawLine(1, 350, 800, 600, 0xFFFFFFFF, filledBox, solidStyle, bothAbsolute);
}
BENCHMARK(filledBoxOfThePanel);

void wholeCircle(benchmark::State& state)
{
    BenchSurface surface;
    for (auto _ : state) drawCircle(400, 300, 100, yellow, 0, 0, wholeEllipseEnd, false, pointAbsolute);
}
BENCHMARK(wholeCircle);

void lensArc(benchmark::State& state)
{
    BenchSurface surface;
    for (auto _ : state) drawCircle(628, 140, 240, yellow, 0, 2.8237f, 3.4593f, false, pointAbsolute);
}
BENCHMARK(lensArc);

// A fill of state.range(0) x state.range(0) pixels inside a black outline.
void boundedFill(benchmark::State& state)
{
    BenchSurface surface;
    int side = static_cast<int>(state.range(0));
    drawLine(99, 99, 100 + side, 100 + side, black + 1, boxOutline, solidStyle, bothAbsolute);
    std::uint32_t colours[] = {0xFF00E600, 0xFF804040};
    int turn = 0;
    for (auto _ : state) floodFill(100, 100, colours[turn++ & 1], black + 1, pointAbsolute);
    state.SetItemsProcessed(state.iterations() * side * side);
}
BENCHMARK(boundedFill)->Arg(40)->Arg(200);

void wholePageFill(benchmark::State& state)
{
    BenchSurface surface;
    std::uint32_t colours[] = {0xFF00E600, 0xFF804040};
    int turn = 0;
    for (auto _ : state) floodFill(400, 300, colours[turn++ & 1], 0x12345678, pointAbsolute);
}
BENCHMARK(wholePageFill);

// One label as the furniture stamps it: print, grab, transparent put.
void textStamp(benchmark::State& state)
{
    BenchSurface surface;
    const std::string text = "g = 100 mm";
    const int width = 8 * static_cast<int>(text.size());
    for (auto _ : state) {
        std::vector<std::uint32_t> image(static_cast<std::size_t>(width + 1) * 15);
        setTextColours(0xFF808080, 0xFFFF00FF);
        setPages(1, 3);
        moveTextCursor(1, 1);
        printText(text, true);
        grabImage(0, 0, width - 1, 14, secondRelative, image);
        setPages(2, 3);
        putImage(300, 200, image, true);
    }
}
BENCHMARK(textStamp);

void printRow(benchmark::State& state)
{
    BenchSurface surface;
    const std::string row(98, 'x');
    for (auto _ : state) {
        moveTextCursor(20, 1);
        printText(row, true);
    }
}
BENCHMARK(printRow);

void numberTexts(benchmark::State& state)
{
    float value = 4522.5f;
    for (auto _ : state) benchmark::DoNotOptimize(numberToText(value));
}
BENCHMARK(numberTexts);

}  // namespace

BENCHMARK_MAIN();
