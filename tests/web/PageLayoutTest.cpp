// Where the browser page puts the picture and the fullscreen control.
#include <gtest/gtest.h>

#include "platform/web/PageLayout.h"

namespace {

bool overlaps(const PageLayout& layout, int control)
{
    const PictureFit& p = layout.picture;
    return layout.controlX < p.x + p.width && p.x < layout.controlX + control
           && layout.controlY < p.y + p.height && p.y < layout.controlY + control;
}

struct LayoutCase {
    const char* what;
    int viewW, viewH, control;
    PictureFit picture;
    bool controlShown;
    int controlX, controlY;
};

TEST(PageLayout, FillsTheViewportAndPutsTheControlBesideThePicture)
{
    const LayoutCase cases[] = {
        {"room on the right", 1200, 700, 40, {133, 0, 933, 700, 1, false}, true, 1154, 6},
        {"2.3 x with room", 2400, 1400, 80, {266, 0, 1867, 1400, 2, false}, true, 2314, 6},
        {"a projector in fullscreen", 1920, 1080, 80, {240, 0, 1440, 1080, 1, false}, true, 1834, 6},
        {"room above only", 800, 710, 40, {0, 55, 800, 600, 1, true}, true, 754, 6},
        // The picture fills the page exactly: a strip would cost it its 1 x, so no control.
        {"exact fit", 800, 600, 40, {0, 0, 800, 600, 1, true}, false, 0, 0},
        {"a strip would drop below 1 x", 800, 650, 40, {0, 25, 800, 600, 1, true}, false, 0, 0},
        // Nearly the page's aspect: the strip costs the picture 7 %.
        {"near the page's aspect", 1000, 700, 40, {68, 0, 864, 648, 1, false}, true, 954, 654},
        {"a tablet's page", 2048, 1536, 80, {61, 0, 1925, 1444, 2, false}, true, 1962, 1450},
        {"a strip costs under 1 %", 1800, 1400, 40, {1, 0, 1797, 1348, 2, false}, true, 1754, 1354},
        {"no fullscreen", 1000, 700, 0, {33, 0, 933, 700, 1, false}, false, 0, 0},
        // Smaller than the page: smooth either way, so the strip is given up for the control.
        {"small", 400, 300, 40, {34, 0, 331, 248, 0, false}, true, 354, 254},
    };
    for (const LayoutCase& c : cases) {
        PageLayout got = layoutPage(c.viewW, c.viewH, c.control, 6, 800, 600);
        EXPECT_EQ(got.picture.x, c.picture.x) << c.what;
        EXPECT_EQ(got.picture.y, c.picture.y) << c.what;
        EXPECT_EQ(got.picture.width, c.picture.width) << c.what;
        EXPECT_EQ(got.picture.height, c.picture.height) << c.what;
        EXPECT_EQ(got.picture.whole, c.picture.whole) << c.what;
        EXPECT_EQ(got.multiple, sharpMultiple(got.picture, 800, 600)) << c.what;
        EXPECT_EQ(got.controlShown, c.controlShown) << c.what;
        if (!c.controlShown) continue;
        EXPECT_EQ(got.controlX, c.controlX) << c.what;
        EXPECT_EQ(got.controlY, c.controlY) << c.what;
        EXPECT_FALSE(overlaps(got, c.control)) << c.what;
    }
}

// In fullscreen the picture takes the whole screen: the control stays only in a free corner.
TEST(PageLayout, InFullscreenThePictureFillsTheScreenAndTheControlOnlyTakesAFreeCorner)
{
    PageLayout tablet = layoutPage(2048, 1536, 80, 12, 800, 600, true);
    EXPECT_EQ(tablet.picture.width, 2048);
    EXPECT_EQ(tablet.picture.height, 1536);
    EXPECT_FALSE(tablet.controlShown);
    PageLayout projector = layoutPage(1920, 1080, 40, 6, 800, 600, true);
    EXPECT_EQ(projector.picture.width, 1440);
    EXPECT_TRUE(projector.controlShown);
    EXPECT_FALSE(overlaps(projector, 40));
}

// Over a sweep of window sizes the control never covers the picture, and showing it never
// costs the picture its 1 x nor a whole multiple's exactness.
TEST(PageLayout, ControlNeverCoversThePictureNorCostsItsSize)
{
    for (int w = 200; w <= 2600; w += 37) {
        for (int h = 150; h <= 2000; h += 41) {
            PageLayout got = layoutPage(w, h, 48, 8, 800, 600);
            PictureFit alone = fitPicture(w, h, 800, 600);
            if (got.controlShown) {
                EXPECT_FALSE(overlaps(got, 48)) << w << "x" << h;
            }
            if (alone.whole >= 1) {
                EXPECT_GE(got.picture.whole, 1) << w << "x" << h;
                EXPECT_EQ(got.picture.exact, alone.exact) << w << "x" << h;
            }
            EXPECT_GE(got.controlX, 0);
            EXPECT_LE(got.controlY + 48, h);
        }
    }
}

}  // namespace
