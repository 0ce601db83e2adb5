// drawCircle: the closed midpoint ring, filled ellipses, aspect, and arcs by angle steps.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/HeadlessSurface.h"
#include "tests/surface/SurfaceArt.h"

namespace {

constexpr std::uint32_t ink = 0xFF000002;
constexpr std::uint32_t black = 0xFF000000;

using EllipseTest = HeadlessSurface;

TEST_F(EllipseTest, RadiusEightRingIsClosedAndBoundsAFill)
{
    drawCircle(156, 329, 8, 0x00000000, 0, 0, wholeEllipseEnd, false, pointAbsolute);
    EXPECT_EQ(countPixels(0, 0x00000000), 44);
    EXPECT_EQ(pagePixel(0, 148, 329), 0x00000000u);
    EXPECT_EQ(pagePixel(0, 164, 329), 0x00000000u);
    EXPECT_EQ(pagePixel(0, 156, 321), 0x00000000u);
    EXPECT_EQ(pagePixel(0, 156, 337), 0x00000000u);

    floodFill(156, 329, 0x00FFFFAA, 0x00000000, pointAbsolute);
    EXPECT_EQ(pagePixel(0, 150, 329), 0x00FFFFAAu);
    EXPECT_EQ(pagePixel(0, 162, 329), 0x00FFFFAAu);
    EXPECT_EQ(pagePixel(0, 147, 329), black);
    // The fill stayed within the ring's bounding square.
    int inside = countPixels(0, 0x00FFFFAA);
    int boxFill = 0;
    for (int y = 321; y <= 337; ++y)
        for (int x = 148; x <= 164; ++x) boxFill += pagePixel(0, x, y) == 0x00FFFFAAu;
    EXPECT_EQ(boxFill, inside);

    // The filled ellipse covers exactly ring and inside.
    openSurface(800, 600, 32, 4);
    drawCircle(156, 329, 8, ink, 0, 0, wholeEllipseEnd, true, pointAbsolute);
    EXPECT_EQ(countPixels(0, ink), 44 + inside);
}

TEST_F(EllipseTest, SmallRingsAreSymmetricMidpointShapes)
{
    drawCircle(10, 10, 3, ink, 0, 0, wholeEllipseEnd, false, pointAbsolute);
    EXPECT_EQ(art(0, 6, 6, 9, 9, ink), (std::vector<std::string>{
                                           ".........",
                                           "...###...",
                                           "..#...#..",
                                           ".#.....#.",
                                           ".#.....#.",
                                           ".#.....#.",
                                           "..#...#..",
                                           "...###...",
                                           ".........",
                                       }));
}

TEST_F(EllipseTest, AspectSqueezesOneAxis)
{
    struct Case {
        float aspect;
        int halfWidth;
        int halfHeight;
    };
    const Case cases[] = {{0, 20, 20}, {1, 20, 20}, {2, 10, 20}, {0.5f, 20, 10}, {4, 5, 20}};
    for (const Case& c : cases) {
        openSurface(800, 600, 32, 4);
        drawCircle(400, 300, 20, ink, c.aspect, 0, wholeEllipseEnd, true, pointAbsolute);
        EXPECT_EQ(pagePixel(0, 400 - c.halfWidth, 300), ink) << c.aspect;
        EXPECT_EQ(pagePixel(0, 400 + c.halfWidth, 300), ink) << c.aspect;
        EXPECT_EQ(pagePixel(0, 400 - c.halfWidth - 1, 300), black) << c.aspect;
        EXPECT_EQ(pagePixel(0, 400, 300 - c.halfHeight), ink) << c.aspect;
        EXPECT_EQ(pagePixel(0, 400, 300 + c.halfHeight + 1), black) << c.aspect;
    }
}

TEST_F(EllipseTest, NothingForRadiusZeroOrLessButTheCentreBecomesTheLastPoint)
{
    for (float radius : {0.0f, -5.0f}) {
        drawCircle(100, 120, radius, ink, 0, 0, wholeEllipseEnd, true, pointAbsolute);
        drawCircle(100, 120, radius, ink, 0, 1, 2, false, pointAbsolute);
    }
    EXPECT_EQ(countPixels(0, ink), 0);
    EXPECT_FLOAT_EQ(lastPoint().x, 100);
    drawCircle(5, -20, 3, ink, 0, 0, wholeEllipseEnd, false, pointRelative);
    EXPECT_FLOAT_EQ(lastPoint().x, 105);
    EXPECT_FLOAT_EQ(lastPoint().y, 100);
    EXPECT_EQ(pagePixel(0, 102, 100), ink);
}

// Every arc pixel lies within a pixel of the circle, on the side of its angles.
TEST_F(EllipseTest, ArcFollowsItsAnglesCounterClockwise)
{
    drawCircle(628, 140, 240, ink, 0, 2.8237f, 3.4593f, false, pointAbsolute);
    bool nearTop = false;
    bool nearBottom = false;
    int count = 0;
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x) {
            if (pagePixel(0, x, y) != ink) continue;
            ++count;
            EXPECT_NEAR(std::hypot(x - 628.0, y - 140.0), 240.0, 1.0) << x << "," << y;
            EXPECT_LE(x, 401);
            nearTop |= std::abs(x - 400) <= 1 && std::abs(y - 65) <= 1;
            nearBottom |= std::abs(x - 400) <= 1 && std::abs(y - 215) <= 1;
        }
    EXPECT_TRUE(nearTop);
    EXPECT_TRUE(nearBottom);
    EXPECT_GT(count, 100);
}

TEST_F(EllipseTest, ArcWithStartAfterEndRunsThroughAngleZero)
{
    // 0 points right; angles grow upwards on the screen.
    drawCircle(400, 300, 50, ink, 0, 0, 1.5707963f, false, pointAbsolute);
    EXPECT_EQ(pagePixel(0, 450, 300), ink);
    EXPECT_EQ(pagePixel(0, 400, 250), ink);
    EXPECT_EQ(pagePixel(0, 400, 350), black);

    openSurface(800, 600, 32, 4);
    drawCircle(400, 300, 50, ink, 0, 6.0f, 0.3f, false, pointAbsolute);
    EXPECT_EQ(pagePixel(0, 450, 300), ink);
    EXPECT_EQ(pagePixel(0, 350, 300), black);
}

// Angles far apart once kept an arc stepping for minutes, or for ever when the end lay so
// far behind the start that adding a turn could not move it. An arc longer than a turn
// draws that turn; one whose end lies hopelessly behind draws at most a point.
TEST_F(EllipseTest, ArcOverManyTurnsDrawsOneTurn)
{
    drawCircle(400, 300, 50, ink, 0, -3000.0f, -3000.0f + 6.2831855f, false, pointAbsolute);
    const int oneTurn = countPixels(0, ink);
    EXPECT_GT(oneTurn, 300);
    openSurface(800, 600, 32, 4);
    drawCircle(400, 300, 50, ink, 0, -3000.0f, 3000.0f, false, pointAbsolute);
    EXPECT_EQ(countPixels(0, ink), oneTurn);

    openSurface(800, 600, 32, 4);
    drawCircle(400, 300, 50, ink, 0, 1e30f, -1e30f, false, pointAbsolute);
    EXPECT_LE(countPixels(0, ink), 1);
    drawCircle(400, 300, 20000, ink, 0, -1e6f, 1e6f, false, pointAbsolute);
}

}  // namespace
