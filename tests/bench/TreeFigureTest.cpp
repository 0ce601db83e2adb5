// The tree figure: the stroke table walked for the object and, turned about the axis, for
// the image, to the float bit; which fills are made; and that no fill leaves its figure.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <vector>

#include "bench/FillConfinement.h"
#include "bench/OpticalModel.h"
#include "bench/TreeFigure.h"
#include "tests/bench/BenchFrame.h"

void PrintTo(const Pixel& p, std::ostream* os)
{
    *os << "(" << p.x << ", " << p.y << ")";
}

namespace {

using Pixels = std::vector<Pixel>;
constexpr FigurePartName trunk = FigurePartName::trunk;
constexpr FigurePartName crown = FigurePartName::crown;

FigurePlacement objectAt(int x, int heightG)
{
    return {static_cast<double>(x), 140.0, heightG, FigurePose::upright};
}

FigurePlacement imageOf(int objectX, int objectHeight, int focalLength)
{
    const ImageValues v = imageValues(400, objectX, objectHeight, focalLength);
    return {400 + static_cast<double>(v.imageDistance), 140.0, v.imageHeight, FigurePose::hanging};
}

Pixels corners(FigurePartName part, const FigurePlacement& where)
{
    const OutlineCorners ring = outlineCorners(outlineStrokes(part, where));
    return {ring.begin(), ring.end()};
}

// The seed pixel of the fill the figure asks for; fails when it asks for none.
Pixel seedOf(FigurePartName part, const FigurePlacement& where)
{
    FillCall fill{};
    EXPECT_TRUE(wantedFill(part, where, fill));
    return seedPixel(fill, outlinePoints(outlineStrokes(part, where)).back());
}

bool confined(FigurePartName part, const FigurePlacement& where)
{
    FillCall fill{};
    return wantedFill(part, where, fill) && fillConfined(outlineStrokes(part, where), fill);
}

void expectPoints(const OutlinePoints& points, const std::vector<FloatPoint>& expected)
{
    ASSERT_EQ(points.size(), expected.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        EXPECT_NEAR(points[i].x, expected[i].x, 1e-4) << "point " << i;
        EXPECT_NEAR(points[i].y, expected[i].y, 1e-4) << "point " << i;
    }
}

TEST(TreeFigure, ObjectAtTheStartPosition)
{
    const FigurePlacement object = objectAt(100, 100);
    EXPECT_EQ(corners(trunk, object),
              (Pixels{{95, 135}, {105, 145}, {105, 125}, {95, 115}, {95, 135}}));
    EXPECT_EQ(corners(crown, object), (Pixels{{90, 110}, {110, 130}, {100, 40}, {90, 110}}));
    EXPECT_EQ(seedOf(trunk, object), (Pixel{100, 138}));
    EXPECT_EQ(seedOf(crown, object), (Pixel{91, 110}));
}

TEST(TreeFigure, ImageAtTheStartPositionIsTheObjectTurnedAndScaledByB)
{
    const FigurePlacement image = imageOf(100, 100, 120);
    ASSERT_EQ(image.scale, 67);
    expectPoints(outlinePoints(outlineStrokes(trunk, image)),
                 {{603.35f, 143.35f}, {596.65f, 136.65f}, {596.65f, 150.05f}, {603.35f, 156.75f},
                  {603.35f, 143.35f}});
    expectPoints(outlinePoints(outlineStrokes(crown, image)),
                 {{606.7f, 160.1f}, {593.3f, 146.7f}, {600.0f, 207.0f}, {606.7f, 160.1f}});
    EXPECT_EQ(corners(trunk, image),
              (Pixels{{603, 143}, {597, 137}, {597, 150}, {603, 157}, {603, 143}}));
    EXPECT_EQ(corners(crown, image), (Pixels{{607, 160}, {593, 147}, {600, 207}, {607, 160}}));
    EXPECT_EQ(seedOf(trunk, image), (Pixel{600, 142}));
    FillCall fill{};
    ASSERT_TRUE(wantedFill(crown, image, fill));
    EXPECT_EQ(fill.mode, pointAbsolute);
    EXPECT_EQ(fill.x, 600.0f);
    EXPECT_EQ(fill.y, 155.4f);
}

// The figure's arithmetic: an absolute float start, then float offsets that the surface
// adds to its float last point; the object's crown seed is relative to that point.
TEST(TreeFigure, StrokesAreAnAbsoluteStartThenRelativeOffsets)
{
    const Outline strokes = outlineStrokes(crown, objectAt(100, 100));
    ASSERT_EQ(strokes.size(), 3u);
    EXPECT_EQ(strokes[0].mode, secondRelative);
    EXPECT_EQ(strokes[0].x1, 90.0f);
    EXPECT_EQ(strokes[0].x2, 20.0f);
    for (std::size_t i = 1; i < strokes.size(); ++i) {
        EXPECT_EQ(strokes[i].mode, bothRelative);
        EXPECT_EQ(strokes[i].x1, 0.0f);
        EXPECT_EQ(strokes[i].y1, 0.0f);
    }
    FillCall fill{};
    ASSERT_TRUE(wantedFill(crown, objectAt(100, 100), fill));
    EXPECT_EQ(fill.mode, pointRelative);
    EXPECT_EQ(fill.x, 1.0f);
    EXPECT_EQ(fill.y, 0.0f);
}

TEST(TreeFigure, TrunkIsFilledOnlyAboveScale10)
{
    FillCall fill{};
    for (FigurePose pose : {FigurePose::upright, FigurePose::hanging}) {
        EXPECT_FALSE(wantedFill(trunk, {100, 140, 10, pose}, fill));
        EXPECT_TRUE(wantedFill(trunk, {100, 140, 11, pose}, fill));
        EXPECT_TRUE(wantedFill(crown, {100, 140, 0, pose}, fill));
    }
}

TEST(StrictlyInside, EdgesAndCornersAreNotInside)
{
    const Pixels square{{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}};
    EXPECT_TRUE(strictlyInside(square, {2, 2}));
    EXPECT_TRUE(strictlyInside(square, {1, 3}));
    EXPECT_FALSE(strictlyInside(square, {0, 2}));
    EXPECT_FALSE(strictlyInside(square, {2, 4}));
    EXPECT_FALSE(strictlyInside(square, {4, 4}));
    EXPECT_FALSE(strictlyInside(square, {5, 2}));
    EXPECT_FALSE(strictlyInside(square, {2, -1}));
    const Pixels narrow{{10, 10}, {11, 11}, {10, 17}, {10, 10}};  // one column wide
    EXPECT_FALSE(strictlyInside(narrow, {10, 12}));
    EXPECT_FALSE(strictlyInside(narrow, {11, 12}));
    EXPECT_FALSE(strictlyInside(Pixels{{3, 3}, {3, 3}, {3, 3}}, {3, 3}));
}

// b = 82.5: the float strokes put the image tip at x 482, the seed rounds to 483, one pixel
// beside the tip and outside the crown.
TEST(FillConfinement, SkipsTheImageCrownWhoseSeedMissesTheTip)
{
    const FigurePlacement image = imageOf(70, 11, 66);
    ASSERT_EQ(image.scale, 3);
    EXPECT_EQ(corners(crown, image)[2], (Pixel{482, 143}));
    EXPECT_EQ(seedOf(crown, image), (Pixel{483, 143}));
    EXPECT_FALSE(confined(crown, image));
}

TEST(FillConfinement, SkipsOnlyTheDegenerateCrowns)
{
    for (int heightG = 0; heightG <= 4; ++heightG)
        EXPECT_FALSE(confined(crown, objectAt(100, heightG))) << "G " << heightG;
    for (int heightG = 6; heightG <= 201; ++heightG) {
        EXPECT_TRUE(confined(crown, objectAt(100, heightG))) << "G " << heightG;
        EXPECT_TRUE(confined(crown, objectAt(-2, heightG))) << "G " << heightG;
    }
    for (int heightB = 0; heightB <= 1; ++heightB)
        EXPECT_FALSE(confined(crown, {600, 140, heightB, FigurePose::hanging})) << "B " << heightB;
    for (int heightB = 10; heightB <= 400; ++heightB)
        EXPECT_TRUE(confined(crown, {600, 140, heightB, FigurePose::hanging})) << "B " << heightB;
    for (int heightB = 20; heightB <= 400; ++heightB)
        EXPECT_TRUE(confined(trunk, {600, 140, heightB, FigurePose::hanging})) << "B " << heightB;
}

class FigurePixels : public BenchFrame {};

TEST_F(FigurePixels, StartFrameFillsAllFourParts)
{
    drawBench();
    EXPECT_EQ(pixel(100, 138), brown);
    EXPECT_EQ(pixel(91, 110), green);
    EXPECT_EQ(pixel(100, 45), green);
    EXPECT_EQ(pixel(600, 142), brown);
    EXPECT_EQ(pixel(600, 155), green);
    EXPECT_EQ(pixel(600, 200), green);
    for (Pixel corner : Pixels{{95, 135}, {105, 145}, {105, 125}, {95, 115}, {90, 110}, {110, 130},
                               {100, 40}, {597, 137}, {597, 150}, {603, 157}, {593, 147}})
        EXPECT_EQ(pixel(corner.x, corner.y), black) << corner.x << ", " << corner.y;
}

// At G 11 the crown's base, drawn after the trunk fill, covers the seed pixel (100, 138);
// the fill shows in the pixels beside it.
TEST_F(FigurePixels, ObjectTrunkFilledFromHeight11)
{
    clearPage();
    place(100, 10, 120);
    drawObject();
    EXPECT_FALSE(anyPixel(0, 0, 799, 599, brown));
    clearPage();
    place(100, 11, 120);
    drawObject();
    EXPECT_TRUE(anyPixel(99, 137, 101, 141, brown));
}

// G 201 puts the tip at y -61: the window's top edge bounds the crown fill.
TEST_F(FigurePixels, TallObjectCrownIsCutByTheTopEdge)
{
    clearPage();
    place(100, 201, 120);
    drawObject();
    EXPECT_EQ(pixel(100, 0), green);
    EXPECT_EQ(pixel(80, 80), black);  // the base's left corner; the seed is one pixel right
    EXPECT_EQ(pixel(81, 80), green);
    EXPECT_NE(pixel(88, 0), green);
    EXPECT_NE(pixel(110, 0), green);
    EXPECT_FALSE(anyPixel(0, 0, 70, 599, green));
    EXPECT_FALSE(anyPixel(130, 0, 799, 599, green));
}

// The surface's float arithmetic is the one the trace assumes: the object's crown fill
// leaves the surface's last point one pixel right of the traced outline end, to the bit.
TEST_F(FigurePixels, SurfaceReachesTheTracedPoints)
{
    struct Spot {
        int x;
        int heightG;
    };
    for (Spot spot : {Spot{100, 100}, Spot{332, 201}, Spot{-542, 197}, Spot{26, 73}, Spot{-2, 7}}) {
        clearPage();
        place(spot.x, spot.heightG, 120);
        drawObject();
        const FloatPoint end =
            outlinePoints(outlineStrokes(crown, objectAt(spot.x, spot.heightG))).back();
        EXPECT_EQ(lastPoint().x, end.x + 1.0f) << spot.x << " " << spot.heightG;
        EXPECT_EQ(lastPoint().y, end.y) << spot.x << " " << spot.heightG;
    }
}

TEST_F(FigurePixels, HalfPixelImageKeepsItsGreenInsideTheFigure)
{
    place(70, 11, 66);
    drawBench();
    const FigurePlacement image = imageOf(70, 11, 66);
    const Pixels ring = corners(crown, image);
    const auto [left, right] = std::minmax_element(ring.begin(), ring.end(),
                                                   [](Pixel a, Pixel b) { return a.x < b.x; });
    const auto [top, bottom] = std::minmax_element(ring.begin(), ring.end(),
                                                   [](Pixel a, Pixel b) { return a.y < b.y; });
    for (int y = 0; y < 600; ++y)
        for (int x = 413; x < 800; ++x)
            if (x < left->x || x > right->x || y < top->y || y > bottom->y) {
                ASSERT_NE(pixel(x, y), green) << "at " << x << ", " << y;
            }

    // The fill as literally asked for escapes and floods the bench.
    FillCall fill{};
    ASSERT_TRUE(wantedFill(crown, image, fill));
    floodFill(fill.x, fill.y, fill.colour, black, fill.mode);
    EXPECT_EQ(pixel(799, 599), green);
}

TEST_F(FigurePixels, DegenerateCrownsColourNothing)
{
    for (int heightG = 0; heightG <= 4; ++heightG) {
        clearPage();
        place(100, heightG, 120);
        drawObject();
        EXPECT_FALSE(anyPixel(0, 0, 799, 599, green)) << "G " << heightG;
    }
    for (int heightG : {0, 1}) {  // B 0 and 1
        clearPage();
        place(100, heightG, 120);
        drawImageAndRays();
        ASSERT_EQ(bench.imageHeight, heightG);
        EXPECT_FALSE(anyPixel(0, 0, 799, 599, green)) << "G " << heightG;
    }
}

// Every small image at f 66 (where b ends in .5 most often) and every small object: the
// fills stay inside, so the page corners keep the background.
TEST_F(FigurePixels, NoSmallFigureLeaksItsFill)
{
    clearPage();
    const auto leaked = [] {
        return pixel(0, 0) != backgroundGrey || pixel(799, 0) != backgroundGrey
               || pixel(0, 599) != backgroundGrey || pixel(799, 599) != backgroundGrey;
    };
    for (int objectX = -542; objectX <= 332; objectX += 2)
        for (int objectHeight = 0; objectHeight <= 24; ++objectHeight) {
            const FigurePlacement image = imageOf(objectX, objectHeight, 66);
            if (image.footX > 780)
                continue;
            drawTreeFigure(image);
            ASSERT_FALSE(leaked()) << "X " << objectX << " G " << objectHeight;
            const double halfWidth = image.scale / 5.0 + 3;
            drawLine(static_cast<float>(image.footX - halfWidth), 130,
                     static_cast<float>(image.footX + halfWidth), 143.0f + image.scale,
                     backgroundGrey, filledBox, solidStyle, bothAbsolute);
        }
    for (int heightG = 0; heightG <= 40; ++heightG) {
        drawTreeFigure(objectAt(100, heightG));
        ASSERT_FALSE(leaked()) << "G " << heightG;
        drawLine(80, 90, 120, 150, backgroundGrey, filledBox, solidStyle, bothAbsolute);
    }
}

}  // namespace
