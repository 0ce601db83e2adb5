// floodFill: 4-connected through every pixel unequal to the exact 32-bit border colour.
#include <gtest/gtest.h>

#include "tests/support/HeadlessSurface.h"
#include "tests/surface/SurfaceArt.h"

namespace {

constexpr std::uint32_t black = 0xFF000000;
constexpr std::uint32_t white = 0xFFFFFFFF;
constexpr std::uint32_t fill = 0xFF00E600;

using FloodFillTest = HeadlessSurface;

// A white square 10..30 on the black page with an outline 15..25 in colour ring.
void squareWithRing(std::uint32_t ring)
{
    drawLine(10, 10, 30, 30, white, filledBox, solidStyle, bothAbsolute);
    drawLine(15, 15, 25, 25, ring, boxOutline, solidStyle, bothAbsolute);
}

TEST_F(FloodFillTest, OnlyTheExactBorderColourStopsTheFill)
{
    struct Case {
        std::uint32_t ring;
        std::uint32_t border;
        int filled;
    };
    const Case cases[] = {
        {0xFF000000, 0xFF000000, 9 * 9},     // the ring is the border
        {0xFF000002, 0xFF000000, 21 * 21},   // blue byte differs: passed through
        {0x00000000, 0xFF000000, 21 * 21},   // alpha byte differs: passed through
        {0x00000000, 0x00000000, 9 * 9},
    };
    for (const Case& c : cases) {
        openSurface(800, 600, 32, 4);
        squareWithRing(c.ring);
        floodFill(20, 20, fill, c.border, pointAbsolute);
        EXPECT_EQ(countPixels(0, fill), c.filled) << std::hex << c.ring << " " << c.border;
    }
}

// Pixels already in the fill colour are passed through, and the fill ends.
TEST_F(FloodFillTest, FillColourMetOnTheWayNeitherStopsNorLoops)
{
    squareWithRing(black);
    drawLine(16, 20, 24, 20, fill, plainLine, solidStyle, bothAbsolute);  // splits the inside
    floodFill(20, 17, fill, black, pointAbsolute);
    EXPECT_EQ(countPixels(0, fill), 9 * 9);

    floodFill(20, 17, fill, black, pointAbsolute);  // everything inside is fill-coloured
    EXPECT_EQ(countPixels(0, fill), 9 * 9);
}

TEST_F(FloodFillTest, NothingFromASeedOffTheWindowOrOnTheBorder)
{
    squareWithRing(black);
    floodFill(15, 20, fill, black, pointAbsolute);
    floodFill(-1, 20, fill, black, pointAbsolute);
    floodFill(20, 600, fill, black, pointAbsolute);
    EXPECT_EQ(countPixels(0, fill), 0);
    EXPECT_FLOAT_EQ(lastPoint().y, 600);
}

TEST_F(FloodFillTest, DiagonalGapsDoNotLeak)
{
    drawLine(100, 100, 110, 110, black + 1, plainLine, solidStyle, bothAbsolute);
    drawLine(100, 102, 108, 110, black + 1, plainLine, solidStyle, bothAbsolute);
    drawLine(100, 100, 100, 102, black + 1, plainLine, solidStyle, bothAbsolute);
    drawLine(108, 110, 110, 110, black + 1, plainLine, solidStyle, bothAbsolute);
    floodFill(104, 105, fill, black + 1, pointAbsolute);
    // The strip between the diagonals is only diagonally connected: the seed's pixel alone.
    EXPECT_EQ(countPixels(0, fill), 1);
}

// The whole page in one fill: a scanline fill with its own stack, no recursion.
TEST_F(FloodFillTest, WholePageFillsWithoutDeepRecursion)
{
    for (int x = 3; x < 800; x += 7) drawLine(x, 0, x, 598, white, plainLine, solidStyle, bothAbsolute);
    floodFill(0, 0, fill, 0x12345678, pointAbsolute);
    EXPECT_EQ(countPixels(0, fill), 800 * 600);
}

}  // namespace
