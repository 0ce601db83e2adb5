// The bench with the object in F and inside the focal length: b and B from the lens equation
// b = f g / (g - f), the virtual image's tip where the rays' backward extensions meet, the labels
// of b and B, and frames with the object outside F that the magnifier mode leaves as they were.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "bench/AnnotationMarks.h"
#include "bench/OpticalModel.h"
#include "bench/TreeFigure.h"
#include "tests/bench/BenchFrame.h"
#include "texts/Language.h"

namespace {

struct LensCase {
    const char* name;
    int objectDistance;
    int objectHeight;
    int focalLength;
    ImageKind kind;
    int heightB;  // B = G |b| / g rounded half to even, worked out by hand
};

// f = 120 unless named: just above F, at F, just below, half the focal length, 2 px from the
// lens; and the longest and shortest focal lengths.
constexpr LensCase lensCases[] = {
    {"justOutside", 122, 100, 120, ImageKind::real, 6000},   // b = 7320
    {"atF", 120, 100, 120, ImageKind::none, 0},
    {"justInside", 118, 100, 120, ImageKind::virtualImage, 6000},  // b = -7080
    {"halfF", 60, 100, 120, ImageKind::virtualImage, 200},         // b = -120
    {"halfFSmall", 60, 60, 120, ImageKind::virtualImage, 120},
    {"twoPixels", 2, 100, 120, ImageKind::virtualImage, 102},      // b = -2.0339, B = 101.69
    {"twoPixelsF180", 2, 201, 180, ImageKind::virtualImage, 203},  // b = -2.0225, B = 203.27
    {"thirdF66", 22, 100, 66, ImageKind::virtualImage, 150},       // b = -33
};

void PrintTo(const LensCase& c, std::ostream* os) { *os << c.name; }

class LensEquation : public BenchFrame, public ::testing::WithParamInterface<LensCase> {};

TEST_P(LensEquation, GivesTheImageOfTheLensEquation)
{
    const LensCase& c = GetParam();
    const ImageValues values = imageValues(400, 400 - c.objectDistance, c.objectHeight, c.focalLength);
    EXPECT_EQ(values.objectDistance, c.objectDistance);
    EXPECT_EQ(imageKind(c.objectDistance, c.focalLength), c.kind);
    EXPECT_EQ(values.imageHeight, c.heightB);
    if (c.kind == ImageKind::none) {
        EXPECT_TRUE(std::isinf(values.imageDistance) && values.imageDistance > 0);
        return;
    }
    const double b = static_cast<double>(c.focalLength) * c.objectDistance / (c.objectDistance - c.focalLength);
    EXPECT_EQ(values.imageDistance, static_cast<float>(b));
    EXPECT_EQ(values.imageDistance < 0, c.kind == ImageKind::virtualImage);
}

// The three rays behind a virtual image, traced back, end in one pixel: the image's tip as its
// outline reaches it, and the point that the lens equation puts at (L + b, A - B).
TEST_P(LensEquation, BackwardExtensionsMeetInTheTipOfTheVirtualImage)
{
    const LensCase& c = GetParam();
    if (c.kind != ImageKind::virtualImage) GTEST_SKIP() << "no virtual image";
    place(400 - c.objectDistance, c.objectHeight, c.focalLength);
    computeImageValues();
    const double b = static_cast<double>(c.focalLength) * c.objectDistance / (c.objectDistance - c.focalLength);
    const Pixel tip{pixelCoordinate(static_cast<float>(400 + b)), pixelCoordinate(static_cast<float>(140 - c.heightB))};
    const OutlinePoints crown = outlinePoints(outlineStrokes(
        FigurePartName::crown, {400 + b, 140, c.heightB, FigurePose::upright, FigureFill::light}));
    EXPECT_EQ((Pixel{pixelCoordinate(crown[2].x), pixelCoordinate(crown[2].y)}), tip) << "the crown's apex";
    EXPECT_EQ((Pixel{pixelCoordinate(static_cast<float>(imageTip().x)), pixelCoordinate(static_cast<float>(imageTip().y))}), tip);
    for (const PrincipalRay& ray : principalRays()) {
        ASSERT_TRUE(ray.tracedBack);
        EXPECT_EQ((Pixel{pixelCoordinate(static_cast<float>(ray.backX)), pixelCoordinate(static_cast<float>(ray.backY))}), tip);
        // The extension continues the ray's part behind the lens: the same slope.
        EXPECT_NEAR((ray.backY - ray.lensY) / (ray.backX - 400), ray.rise / ray.run, 1e-9);
        EXPECT_EQ(ray.run, 400.0) << "on to the right edge";
    }
    // The central ray and the third ray diverge behind the lens: the image is upright.
    EXPECT_LT(principalRays()[2].rise, principalRays()[0].rise + 1e-12);
}

INSTANTIATE_TEST_SUITE_P(Cases, LensEquation, ::testing::ValuesIn(lensCases),
                         [](const auto& info) { return std::string(info.param.name); });

class Magnifier : public BenchFrame {
protected:
    // As composeFrame draws: a virtual image between the lens and the object.
    static void drawBench()
    {
        clearPage();
        drawLens(bench.lensX, bench.lensHeight, 2 * bench.focalLength);
        drawVirtualImage();
        drawObject();
        drawImageAndRays();
        drawAnnotations();
    }
};

// The object in F: the central and the third ray leave the lens parallel, with the central
// ray's slope G / g; the ray through F runs parallel to the lens plane and never meets it.
TEST_F(Magnifier, ObjectInFSendsTheRaysOutParallel)
{
    place(280, 100, 120);
    computeImageValues();
    const auto rays = principalRays();
    EXPECT_DOUBLE_EQ(rays[0].rise / rays[0].run, 100.0 / 120);
    EXPECT_EQ(rays[2].rise, rays[0].rise);
    EXPECT_EQ(rays[2].lensY, 140 - 27);
    EXPECT_FALSE(rays[1].meetsLens);
    // From the ray start (281, 40) through F (280, 140), far past the window's lower edge.
    EXPECT_NEAR((rays[1].farY - 40) / (rays[1].farX - 281), -100.0, 1e-9);
    EXPECT_GT(rays[1].farY, 600);
    for (const PrincipalRay& ray : rays) EXPECT_FALSE(ray.tracedBack);

    drawBench();
    EXPECT_EQ(pixel(281, 40), yellow);
    EXPECT_EQ(pixel(278, 340), yellow) << "the ray through F, 3 px left of the start 300 rows down";
    EXPECT_EQ(pixel(500, 140 + 83), yellow) << "the central ray, 100 px behind the lens";
    EXPECT_EQ(pixel(500, 113 + 83), yellow) << "the third ray beside it, 27 px higher";
}

TEST_F(Magnifier, ObjectInFDrawsNoImageAndSaysSoForBAndB)
{
    place(280, 100, 120);
    drawBench();
    EXPECT_FALSE(anyPixel(401, 141, 799, 599, green)) << "no image figure";
    EXPECT_FALSE(anyPixel(401, 141, 799, 599, brown));
    expectLabel("b: kein Bild", 420, 268);
    expectLabel("B: kein Bild", 420, 80);
    // No dimension line of b: the row y 284 right of the lens is bare.
    for (int x = 402; x < 800; ++x) ASSERT_NE(pixel(x, 284), grey) << x;
    expectLabel("g = 30 mm", 300, 268);
}

// g = f / 2: b = -120, B = 2 G; the virtual image upright at F with lighter fills, the labels
// signed, b's dimension line from the image foot to the lens.
TEST_F(Magnifier, VirtualImageAtHalfTheFocalLength)
{
    place(340, 60, 120);
    drawBench();
    EXPECT_EQ(bench.imageDistance, -120.0f);
    EXPECT_EQ(bench.imageHeight, 120);
    expectLabel("b = -30 mm", 300, 194);
    expectLabel("B = ", 220, 65);
    expectLabel("30 mm", 220, 80);
    // b's line at y 210, from x 281 to the lens, ticks at both ends.
    for (int x = 281; x <= 400; ++x)
        if (pixel(x, 210) != yellow) {
            ASSERT_EQ(pixel(x, 210), grey) << x;
        }
    EXPECT_EQ(pixel(281, 206), grey);
    EXPECT_EQ(pixel(281, 214), grey);
    EXPECT_NE(pixel(280, 210), grey);
    // The image: its trunk and crown in the lighter colours, none in the object's own.
    EXPECT_EQ(pixel(282, 130), 0xFFBF9F9Fu) << "the light trunk";
    EXPECT_EQ(pixel(280, 50), 0xFF7FF27Fu) << "the light crown";
    EXPECT_FALSE(anyPixel(260, 15, 300, 150, green));
    EXPECT_EQ(pixel(280, 20), yellow) << "the tip, where the extensions end over the outline";
    // Each extension is dashed: on and off pixels along the central ray's, from the lens back
    // to the tip (the line from (400, 140) to (280, 20)).
    int on = 0, off = 0;
    for (int x = 300; x < 390; ++x) (pixel(x, x - 260) == yellow ? on : off)++;
    EXPECT_GT(on, 30);
    EXPECT_GT(off, 30);
}

// Everything the labels show stays inside the window, for any object inside or at F.
TEST_F(Magnifier, NoLabelLeavesTheWindow)
{
    for (int f : {66, 120, 180})
        for (int heightG : {0, 1, 60, 140, 201})
            for (int g = 2; g <= f; g += 2) {
                place(400 - g, heightG, f);
                computeImageValues();
                bench.objectDistance = g;
                for (const AnnotationMark& mark : annotationMarks()) {
                    if (mark.kind != MarkKind::greyLabel && mark.kind != MarkKind::phraseLabel) continue;
                    const int cells = mark.kind == MarkKind::greyLabel ? static_cast<int>(mark.text.size()) : 20;
                    ASSERT_GE(mark.x, 0) << "g " << g << " G " << heightG << " f " << f << " " << mark.text;
                    ASSERT_LE(mark.x + 8 * cells, 800) << "g " << g << " G " << heightG << " f " << f << " " << mark.text;
                    ASSERT_GE(mark.y, 0) << "g " << g << " G " << heightG << " f " << f << " " << mark.text;
                    ASSERT_LE(mark.y + 16, 600) << "g " << g << " G " << heightG << " f " << f << " " << mark.text;
                }
            }
}

// A far virtual image (g just below F): the labels move to the window's left and top edges.
TEST_F(Magnifier, FarVirtualImageKeepsItsLabelsInTheWindow)
{
    place(282, 100, 120);
    drawBench();
    EXPECT_EQ(bench.imageDistance, -7080.0f);
    expectLabel("b = -1770 mm", 0, 194);
    expectLabel("B = ", 0, 0);
    expectLabel("1500 mm", 0, 15);
}

// The measured values as said and shown: b with its sign, B without; none without an image.
TEST_F(Magnifier, MeasuredValuesCarryTheSign)
{
    place(340, 100, 120);
    computeImageValues();
    MeasuredValues values = measuredValues();
    EXPECT_EQ(values.imageDistance, "-30");
    EXPECT_EQ(values.imageHeight, "50");
    place(280, 100, 120);
    computeImageValues();
    values = measuredValues();
    EXPECT_EQ(values.imageDistance, "");
    EXPECT_EQ(values.imageHeight, "");
    EXPECT_EQ(values.objectDistance, "30");
}

}  // namespace
