// drawLine: Bresenham pixels, clipping, where the style cycle is anchored, coordinate
// modes, rounding and the last point, boxes.
#include <gtest/gtest.h>

#include "tests/support/HeadlessSurface.h"
#include "tests/surface/SurfaceArt.h"

namespace {

constexpr std::uint32_t ink = 0xFF804040;
constexpr std::uint32_t black = 0xFF000000;

using LineTest = HeadlessSurface;

// Expected state of a run of pixels: '#' set, '.' unset.
std::string runOf(int y, int from, int to)
{
    std::string run;
    int step = from <= to ? 1 : -1;
    for (int x = from; x != to + step; x += step) run += pagePixel(0, x, y) == ink ? '#' : '.';
    return run;
}

TEST_F(LineTest, DashDotCycleIsAnchoredWhereTheLineLeavesTheWindow)
{
    drawLine(2, 140, 999, 140, ink, plainLine, dashDotStyle, bothAbsolute);
    // From x 799 leftwards: 5 off, 1 on, 3 off, 7 on, and again.
    EXPECT_EQ(runOf(140, 799, 768), ".....#...#######.....#...#######");
    // The cycle repeats every 16 pixels down to x 2, and nothing lies beyond.
    for (int x = 2; x + 16 <= 799; ++x) EXPECT_EQ(pagePixel(0, x, 140), pagePixel(0, x + 16, 140)) << x;
    EXPECT_EQ(pagePixel(0, 1, 140), black);
}

TEST_F(LineTest, DashDotCycleStartsAtTheFirstPointInsideTheWindow)
{
    drawLine(400, 65, 0, 205, ink, plainLine, dashDotStyle, secondRelative);
    std::string column;
    for (int y = 65; y <= 81; ++y) column += pagePixel(0, 400, y) == ink ? '#' : '.';
    EXPECT_EQ(column, ".....#...#######.");
    // 206 pixels, y 65..270: the last takes bit 15 - 205 % 16 = 2, which is on.
    EXPECT_EQ(pagePixel(0, 400, 270), ink);
    EXPECT_EQ(pagePixel(0, 400, 271), black);
}

// Every 16th pixel with the mask 0x8000 shows where each call starts its cycle.
TEST_F(LineTest, StyleCycleStartsAtTheFirstPixelDrawn)
{
    struct Case {
        float x1;
        float x2;
        int firstPixel;
        int secondPixel;
    };
    const Case cases[] = {
        {10, 100, 10, 26},     // inside: forwards
        {100, 10, 100, 84},    // inside: forwards, leftwards
        {10, 1000, 799, 783},  // second point outside: back from the exit
        {1000, 10, 799, 783},  // first point outside: forwards from the entry
        {-100, 1000, 799, 783},
        {1000, -100, 0, 16},   // both outside: from where the second point's side leaves
    };
    for (const Case& c : cases) {
        openSurface(800, 600, 32, 4);
        drawLine(c.x1, 300, c.x2, 300, ink, plainLine, 0x8000, bothAbsolute);
        std::vector<int> set = inkColumns(0, 300, c.firstPixel, c.secondPixel, ink);
        EXPECT_EQ(set, (std::vector<int>{c.firstPixel, c.secondPixel})) << c.x1 << " -> " << c.x2;
    }
}

// A tie (the exact line passes midway between two pixels) steps the minor axis, so the
// pixels depend on the direction of drawing.
TEST_F(LineTest, ErrorZeroStepsTheMinorAxis)
{
    drawLine(0, 0, 4, 1, ink, plainLine, solidStyle, bothAbsolute);
    EXPECT_EQ(art(0, 0, 0, 5, 2, ink), (std::vector<std::string>{"##...", "..###"}));
    openSurface(800, 600, 32, 4);
    drawLine(4, 1, 0, 0, ink, plainLine, solidStyle, bothAbsolute);
    EXPECT_EQ(art(0, 0, 0, 5, 2, ink), (std::vector<std::string>{"###..", "...##"}));
    openSurface(800, 600, 32, 4);
    drawLine(0, 0, 1, 4, ink, plainLine, solidStyle, bothAbsolute);
    EXPECT_EQ(art(0, 0, 0, 2, 5, ink), (std::vector<std::string>{"#.", "#.", ".#", ".#", ".#"}));
}

// The crossing with the window edge is computed exactly and then rounded.
TEST_F(LineTest, ClippedEndsLieOnTheExactCrossing)
{
    drawLine(0, 0, 1600, 1201, ink, plainLine, 0x8000, bothAbsolute);
    // Leaves through y = 599 at x = 599 * 1600 / 1201 = 798.0, the first pixel drawn.
    EXPECT_EQ(pagePixel(0, 798, 599), ink);
    EXPECT_EQ(pagePixel(0, 799, 599), black);
    openSurface(800, 600, 32, 4);
    drawLine(-10, -10, -5, 700, ink, plainLine, solidStyle, bothAbsolute);
    drawLine(900, 10, 10, -300, ink, plainLine, solidStyle, bothAbsolute);
    EXPECT_EQ(countPixels(0, ink), 0);
}

TEST_F(LineTest, ModesResolvePointsAndKeepTheLastPointUnrounded)
{
    struct Case {
        int mode;
        float x1, y1, x2, y2;
        int fromX, fromY, toX, toY;
        float lastX, lastY;
    };
    // The last point before each case is (10.5, 20.25).
    const Case cases[] = {
        {bothAbsolute, 30, 40, 50, 40, 30, 40, 50, 40, 50, 40},
        {secondRelative, 30, 40, 20, 0, 30, 40, 50, 40, 50, 40},
        {bothRelative, 19.5f, 19.75f, 20, 0, 30, 40, 50, 40, 50, 40},
        {bothAbsolute, 2.5f, 4.5f, -2.5f, 4.5f, 3, 5, -3, 5, -2.5f, 4.5f},
        {secondRelative, 30, 40, 0.49f, 0.5f, 30, 40, 30, 41, 30.49f, 40.5f},
    };
    for (const Case& c : cases) {
        openSurface(800, 600, 32, 4);
        drawLine(0, 0, 10.5f, 20.25f, ink, plainLine, 0x0000, bothAbsolute);  // sets the last point only
        drawLine(c.x1, c.y1, c.x2, c.y2, ink, filledBox, solidStyle, c.mode);
        EXPECT_FLOAT_EQ(lastPoint().x, c.lastX) << "mode " << c.mode;
        EXPECT_FLOAT_EQ(lastPoint().y, c.lastY) << "mode " << c.mode;
        int left = std::max(std::min(c.fromX, c.toX), 0);
        int right = std::max(c.fromX, c.toX);
        int top = std::min(c.fromY, c.toY);
        int bottom = std::max(c.fromY, c.toY);
        EXPECT_EQ(countPixels(0, ink), (right - left + 1) * (bottom - top + 1)) << "mode " << c.mode;
        EXPECT_EQ(pagePixel(0, left, top), ink) << "mode " << c.mode;
        EXPECT_EQ(pagePixel(0, right, bottom), ink) << "mode " << c.mode;
    }
}

TEST_F(LineTest, BoxesAreInclusiveWithCornersInAnyOrder)
{
    drawLine(5, 3, 1, 1, ink, boxOutline, solidStyle, bothAbsolute);
    drawLine(3, 5, 1, 7, ink, filledBox, solidStyle, bothAbsolute);
    EXPECT_EQ(art(0, 0, 0, 7, 9, ink), (std::vector<std::string>{
                                           ".......",
                                           ".#####.",
                                           ".#...#.",
                                           ".#####.",
                                           ".......",
                                           ".###...",
                                           ".###...",
                                           ".###...",
                                           ".......",
                                       }));
}

TEST_F(LineTest, BoxesAreClippedToTheWindow)
{
    drawLine(1, 350, 800, 600, 0xFFFFFFFF, filledBox, solidStyle, bothAbsolute);
    EXPECT_EQ(countPixels(0, 0xFFFFFFFF), 799 * 250);
    EXPECT_EQ(pagePixel(0, 0, 350), black);
    drawLine(-5, -5, 799 + 5, 10, ink, boxOutline, solidStyle, bothAbsolute);
    EXPECT_EQ(countPixels(0, ink), 800);  // only the bottom edge is inside
    EXPECT_EQ(pagePixel(0, 0, 10), ink);
}

}  // namespace
