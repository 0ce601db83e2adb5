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

}  // namespace
