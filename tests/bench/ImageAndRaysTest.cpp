// The frame's image values, the dash-dot axis and lens plane anchored as the surface draws
// them, and the three rays with the focal ray's style switch at the lens rim.
#include <gtest/gtest.h>

#include <ostream>

#include "tests/bench/BenchFrame.h"

namespace {

bool dashDotOn(int index)  // index-th pixel drawn, from 0
{
    return (dashDotStyle >> (15 - index % 16)) & 1;
}

class ImageAndRays : public BenchFrame {};

TEST_F(ImageAndRays, StartFrameStoresTheImageValues)
{
    drawBench();
    EXPECT_EQ(bench.objectDistance, 300);
    EXPECT_EQ(bench.imageDistance, 200.0f);
    EXPECT_EQ(bench.imageHeight, 67);
}

// The axis runs past the right edge, so its cycle starts at x 799 and runs leftwards.
TEST_F(ImageAndRays, AxisDashDotIsAnchoredAtTheRightEdge)
{
    drawBench();
    for (int x : {795, 796, 797, 798, 799, 791, 792, 793})
        EXPECT_NE(pixel(x, 140), brown) << x;
    for (int x : {794, 784, 785, 786, 787, 788, 789, 790})
        EXPECT_EQ(pixel(x, 140), brown) << x;
    for (int x = 620; x <= 799; ++x)
        EXPECT_EQ(pixel(x, 140) == brown, dashDotOn(799 - x)) << x;
    EXPECT_NE(pixel(1, 140), brown);
}

TEST_F(ImageAndRays, AxisReachesTheRightEdgeForTheFarImage)
{
    place(218, 201, 180);
    drawBench();
    EXPECT_EQ(bench.imageDistance, 16380.0f);
    for (int x = 700; x <= 799; ++x)
        EXPECT_EQ(pixel(x, 140) == brown, dashDotOn(799 - x)) << x;
}

// Drawn downwards from the upper lens rim at y 65.
TEST_F(ImageAndRays, LensPlaneDashDotStartsAtTheUpperRim)
{
    drawBench();
    for (int y = 65; y <= 100; ++y)
        EXPECT_EQ(pixel(400, y) == grey, dashDotOn(y - 65)) << y;
    EXPECT_EQ(pixel(400, 70), grey);
    EXPECT_EQ(pixel(400, 74), grey);
    EXPECT_EQ(pixel(400, 80), grey);
    EXPECT_NE(pixel(400, 81), grey);
    for (int y = 216; y <= 254; ++y)  // below: the tick of the f line
        EXPECT_EQ(pixel(400, y) == grey, dashDotOn(y - 65)) << y;
    EXPECT_EQ(pixel(400, 270), grey);  // 205 pixels drawn: the last one is on
    EXPECT_NE(pixel(400, 271), grey);
}

TEST_F(ImageAndRays, RaysOfTheStartFrame)
{
    clearPage();
    drawImageAndRays();
    const std::array<PrincipalRay, 3> rays = principalRays();
    EXPECT_EQ(rays[0].lensY, 140.0);
    EXPECT_EQ(140 + rays[0].rise, 274.0);       // the central ray ends at (800, 274)
    EXPECT_NEAR(rays[1].lensY, 206.667, 1e-3);  // h = 66.67 < 75: solid
    EXPECT_EQ(rays[1].afterLensStyle, solidStyle);
    EXPECT_EQ(rays[2].lensY, 113.0);
    EXPECT_EQ(rays[2].lensY + rays[2].rise, 301.0);  // the third ray ends at (800, 301)
    // The object tip's neighbour starts every ray; the third ray is drawn last.
    EXPECT_EQ(pixel(101, 40), yellow);
    EXPECT_EQ(lastPoint().x, 800.0f);
    EXPECT_EQ(lastPoint().y, 301.0f);
    for (int x = 401; x <= 799; ++x)
        EXPECT_EQ(pixel(x, 207), yellow) << x;  // the focal ray behind the lens
}

struct FocalCase {
    int objectX;
    int rayY;  // the row of the focal ray behind the lens
    bool dashed;
};

void PrintTo(const FocalCase& c, std::ostream* os)
{
    *os << "X " << c.objectX;
}

class FocalRayStyle : public BenchFrame, public ::testing::WithParamInterface<FocalCase> {};

// h = 75 at X 120 meets the rim exactly and counts as outside the lens; 73.17 at X 116 not.
TEST_P(FocalRayStyle, DashedWhenItMeetsTheLensPlaneOutsideTheLens)
{
    const FocalCase c = GetParam();
    place(c.objectX, 100, 120);
    drawBench();
    EXPECT_EQ(principalRays()[1].afterLensStyle, c.dashed ? dashDotStyle : solidStyle);
    for (int x = 700; x <= 799; ++x)
        EXPECT_EQ(pixel(x, c.rayY) == yellow, !c.dashed || dashDotOn(799 - x)) << x;
}

INSTANTIATE_TEST_SUITE_P(Rim, FocalRayStyle,
                         ::testing::Values(FocalCase{120, 215, true}, FocalCase{116, 213, false}));

TEST_F(ImageAndRays, FarImageLiesOutsideTheWindow)
{
    place(218, 201, 180);
    drawBench();
    EXPECT_EQ(bench.imageHeight, 18090);
    EXPECT_FALSE(anyPixel(413, 0, 799, 599, green));
    EXPECT_FALSE(anyPixel(413, 0, 799, 139, brown));
    EXPECT_FALSE(anyPixel(413, 141, 799, 599, brown));
    // Central and third ray still cross the window right of the lens.
    EXPECT_TRUE(anyPixel(799, 0, 799, 599, yellow));
}

TEST_F(ImageAndRays, ObjectFarLeftSendsItsRaysInThroughTheLeftEdge)
{
    place(-542, 100, 120);
    drawBench();
    EXPECT_EQ(bench.objectDistance, 942);
    EXPECT_NEAR(bench.imageDistance, 137.52, 5e-3);
    EXPECT_EQ(bench.imageHeight, 15);
    EXPECT_TRUE(anyPixel(0, 0, 0, 599, yellow));
    EXPECT_FALSE(anyPixel(0, 0, 380, 599, green));  // the object lies left of the window
    EXPECT_FALSE(anyPixel(0, 0, 380, 139, brown));
    EXPECT_EQ(pixel(538, 147), green);  // the image, 17.5 px right of F' at 520
}

}  // namespace
