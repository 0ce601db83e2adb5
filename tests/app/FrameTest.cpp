// Start-up and the frame cycle: the first frame, the page scheme and the end of the program.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "tests/app/AppFixture.h"

namespace {

constexpr std::uint32_t black = 0xFF000000;
constexpr std::uint32_t benchGrey = 0xFFC8C8C8;
constexpr std::uint32_t green = 0xFF00E600;
constexpr std::uint32_t brown = 0xFF804040;

std::uint32_t shownPixel(const HeadlessBackend& backend, int x, int y)
{
    return backend.shown().at(static_cast<std::size_t>(y) * 800 + x);
}

std::vector<std::uint32_t> page(int number)
{
    auto pixels = pagePixels(number);
    return {pixels.begin(), pixels.end()};
}

using FirstFrame = StartedProgram;

TEST_F(FirstFrame, HoldsTheStartPositionAndItsImage)
{
    EXPECT_EQ(movable(), (Movable{100, 100, 120}));
    EXPECT_EQ(bench.lensX, 400);
    EXPECT_EQ(bench.axisY, 140);
    EXPECT_EQ(bench.lensHeight, 150);
    EXPECT_EQ(bench.objectDistance, 300);
    EXPECT_EQ(bench.imageDistance, 200.0f);
    EXPECT_EQ(bench.imageHeight, 67);
    EXPECT_EQ(bench.panelY, 320);  // the panel table is filled, so clicks can hit
    EXPECT_EQ(bench.lastKey, "");
}

TEST_F(FirstFrame, IsShownOnTheDisplayPage)
{
    EXPECT_EQ(visiblePage(), displayPage);
    EXPECT_EQ(workPage(), compositionPage);
    EXPECT_EQ(backend.shown(), page(displayPage));
    EXPECT_EQ(page(displayPage), page(compositionPage));
}

TEST_F(FirstFrame, HasABlackLineAlongTheLeftAndTopEdges)
{
    for (int y = 0; y < 600; ++y) ASSERT_EQ(shownPixel(backend, 0, y), black) << "y " << y;
    for (int x = 0; x < 800; ++x) ASSERT_EQ(shownPixel(backend, x, 0), black) << "x " << x;
}

TEST_F(FirstFrame, ShowsBackgroundObjectAndImage)
{
    EXPECT_EQ(shownPixel(backend, 1, 1), benchGrey);
    EXPECT_EQ(shownPixel(backend, 750, 60), benchGrey);
    EXPECT_EQ(shownPixel(backend, 100, 100), green);  // object crown
    EXPECT_EQ(shownPixel(backend, 100, 138), brown);  // object trunk fill seed
    EXPECT_EQ(shownPixel(backend, 600, 180), green);  // image crown
    EXPECT_EQ(shownPixel(backend, 600, 142), brown);  // image trunk fill seed
}

// The static page holds no bench figure: every frame starts from a clean bench.
TEST_F(FirstFrame, LeavesTheStaticPageWithoutFigures)
{
    auto staticPixels = pagePixels(staticPage);
    EXPECT_EQ(staticPixels[100 * 800 + 100], benchGrey);
    EXPECT_EQ(staticPixels[180 * 800 + 600], benchGrey);
}

TEST_F(FirstFrame, ComesBackWhole_AfterResetBench)
{
    const std::vector<std::uint32_t> start = backend.shown();
    setBench({-200, 37, 70});
    ASSERT_NE(backend.shown(), start);

    resetBench();
    EXPECT_EQ(movable(), (Movable{100, 100, 120}));
    EXPECT_NE(bench.objectDistance, 300);  // stale until the next frame
    composeFrame();

    EXPECT_EQ(backend.shown(), start);
    EXPECT_EQ(bench.objectDistance, 300);
    EXPECT_EQ(bench.imageDistance, 200.0f);
    EXPECT_EQ(bench.imageHeight, 67);
}

TEST_F(FirstFrame, ComposeFrameLeavesStaticPageUntouched)
{
    const std::vector<std::uint32_t> before = page(staticPage);
    setBench({-538, 201, 66});
    EXPECT_EQ(page(staticPage), before);
}

// The whole program, from an empty bench record to the end of the process.
class Program : public HeadlessSurface {
protected:
    int runUntilEnd()
    {
        try {
            runProgram();
        } catch (const ProcessEnded& ended) {
            return ended.code;
        }
        ADD_FAILURE() << "runProgram returned";
        return -1;
    }
};

TEST_F(Program, EndsWithStatusZeroOnEveryQuitKey)
{
    for (const char* quit : {"e", "\xFF" "k"}) {
        bench = BenchState{};
        backend.typeKey("g", 10);
        backend.typeKey(quit, 20);
        EXPECT_EQ(runUntilEnd(), 0);
        EXPECT_EQ(bench.objectHeight, 102);  // the key before the quit key was applied
        EXPECT_EQ(bench.lastKey, quit);
    }
}

TEST_F(Program, EndsAtOnceOnEnde_WithKeysWaiting)
{
    backend.typeKey("x", 5);
    backend.typeKey("g", 5);
    backend.typeKey("g", 5);
    backend.setMouse({765, 330, 0, 1, 0}, 5);
    EXPECT_EQ(runUntilEnd(), 0);
}

}  // namespace
