// Letterboxing and pointer mapping of a scaled picture.
#include <gtest/gtest.h>

#include "platform/common/PictureFit.h"

namespace {

struct FitCase {
    int outW, outH;
    PictureFit fit;        // fitPicture
    PictureFit multiple;   // fitWholeMultiple
};

TEST(PictureFit, LetterboxesCentredAndFindsTheWholeMultiple)
{
    const FitCase cases[] = {
        {800, 600, {0, 0, 800, 600, 1, true}, {0, 0, 800, 600, 1, true}},
        {1600, 1200, {0, 0, 1600, 1200, 2, true}, {0, 0, 1600, 1200, 2, true}},
        // Wider than the page: bars left and right.
        {1920, 1080, {240, 0, 1440, 1080, 1, false}, {560, 240, 800, 600, 1, true}},
        // Taller: bars above and below; 2.5 x gives a crisp 2 x in the middle.
        {2000, 3000, {0, 750, 2000, 1500, 2, false}, {200, 900, 1600, 1200, 2, true}},
        // Smaller than the page: only the smooth fit.
        {400, 600, {0, 150, 400, 300, 0, false}, {0, 150, 400, 300, 0, false}},
        {0, 600, {0, 0, 0, 0, 0, false}, {0, 0, 0, 0, 0, false}},
    };
    for (const FitCase& c : cases) {
        for (auto [got, want] : {std::pair{fitPicture(c.outW, c.outH, 800, 600), c.fit},
                                 std::pair{fitWholeMultiple(c.outW, c.outH, 800, 600), c.multiple}}) {
            EXPECT_EQ(got.x, want.x) << c.outW << "x" << c.outH;
            EXPECT_EQ(got.y, want.y) << c.outW << "x" << c.outH;
            EXPECT_EQ(got.width, want.width) << c.outW << "x" << c.outH;
            EXPECT_EQ(got.height, want.height) << c.outW << "x" << c.outH;
            EXPECT_EQ(got.whole, want.whole) << c.outW << "x" << c.outH;
            EXPECT_EQ(got.exact, want.exact) << c.outW << "x" << c.outH;
        }
    }
}

TEST(PictureFit, PointsMapBackToPagePixelsAndBarsAreOutside)
{
    const PictureFit twice{100, 50, 1600, 1200, 2, true};
    int x = -1;
    int y = -1;
    ASSERT_TRUE(pagePointOf(twice, 800, 600, 100.5, 50.5, x, y));
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    ASSERT_TRUE(pagePointOf(twice, 800, 600, 1699.5, 1249.5, x, y));
    EXPECT_EQ(x, 799);
    EXPECT_EQ(y, 599);
    ASSERT_TRUE(pagePointOf(twice, 800, 600, 103.9, 55.0, x, y));
    EXPECT_EQ(x, 1);
    EXPECT_EQ(y, 2);
    // The bars and beyond.
    EXPECT_FALSE(pagePointOf(twice, 800, 600, 99.5, 60.0, x, y));
    EXPECT_FALSE(pagePointOf(twice, 800, 600, 1700.0, 60.0, x, y));
    EXPECT_FALSE(pagePointOf(twice, 800, 600, 200.0, 1250.0, x, y));
    EXPECT_FALSE(pagePointOf(PictureFit{0, 0, 0, 0, 0, false}, 800, 600, 0.5, 0.5, x, y));
}

// A pointer on whole pixels stands on a pixel's top left corner; it presses the page pixel
// under that pixel's centre. At 1.28 x, output column 248 starts on page column 193 (193.75)
// but is mostly page column 194 (its centre at 194.14): the first column beside "<-".
TEST(PictureFit, PointersPressThroughTheCentreOfThePixelTheyStandOn)
{
    const PictureFit laptop{0, 0, 1024, 768, 1, false};
    struct PointerCase {
        double x;
        double y;
        int pageX;
        int pageY;
        const char* what;
    };
    const PointerCase cases[] = {
        {248.0, 421.0, 194, 329, "on the corner: the pixel's centre counts"},
        {248.99, 421.99, 194, 329, "anywhere on the pixel"},
        {248.5, 421.5, 194, 329, "on the centre itself"},
        {247.0, 422.0, 193, 330, "the pixels before and below"},
        // 248 / 1.25 in single precision, times 1.25 (a browser's CSS pixels back to device
        // pixels): short of the corner by 8e-6.
        {static_cast<float>(248 / 1.25) * 1.25, 0.0, 194, 0, "a hair's breadth short of the corner"},
        {247.99, 0.0, 193, 0, "a hundredth short of it: the pixel before"},
    };
    for (const PointerCase& c : cases) {
        int x = -1;
        int y = -1;
        ASSERT_TRUE(pagePointOf(laptop, 800, 600, c.x, c.y, x, y)) << c.what;
        EXPECT_EQ(x, c.pageX) << c.what;
        EXPECT_EQ(y, c.pageY) << c.what;
    }
    int x = -1;
    int y = -1;
    EXPECT_FALSE(pagePointOf(laptop, 800, 600, -0.01, 10.0, x, y)) << "left of the picture";
    EXPECT_FALSE(pagePointOf(laptop, 800, 600, 1024.0, 10.0, x, y)) << "right of it";
}

}  // namespace
