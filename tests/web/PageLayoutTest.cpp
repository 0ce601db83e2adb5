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
    bool controlOver;
    int controlX, controlY;
};

// The control lies beside the picture where a corner is free; where none is, over the
// picture's top right corner; the picture is the whole fit either way.
TEST(PageLayout, ThePictureFillsTheViewportAndTheControlLiesBesideItOrOverIt)
{
    const LayoutCase cases[] = {
        {"room on the right", 1200, 700, 40, false, 1154, 6},
        {"2.3 x with room", 2400, 1400, 80, false, 2314, 6},
        {"a projector", 1920, 1080, 80, false, 1834, 6},
        {"room above, just enough", 800, 704, 40, false, 754, 6},
        {"room above, a pixel short", 800, 703, 40, true, 754, 57},
        {"1 x exactly: an 800 x 600 iframe", 800, 600, 40, true, 754, 6},
        {"a little larger than the page", 810, 610, 40, true, 764, 7},
        {"wider by 50", 850, 600, 40, true, 779, 6},
        {"higher by 50", 800, 650, 40, true, 754, 31},
        {"a tablet's 4:3 page", 2048, 1536, 80, true, 1962, 6},
        {"a 4:3 projector", 1024, 768, 40, true, 978, 6},
        {"640 x 480", 640, 480, 40, true, 594, 6},
        {"near the page's aspect", 1000, 700, 40, true, 920, 6},
    };
    for (const LayoutCase& c : cases) {
        const PageLayout got = layoutPage(c.viewW, c.viewH, c.control, 6, 800, 600);
        const PictureFit alone = fitPicture(c.viewW, c.viewH, 800, 600);
        EXPECT_EQ(got.picture.x, alone.x) << c.what;
        EXPECT_EQ(got.picture.y, alone.y) << c.what;
        EXPECT_EQ(got.picture.width, alone.width) << c.what;
        EXPECT_EQ(got.picture.height, alone.height) << c.what;
        EXPECT_EQ(got.multiple, sharpMultiple(got.picture, 800, 600)) << c.what;
        EXPECT_TRUE(got.controlShown) << c.what;
        EXPECT_EQ(got.controlOver, c.controlOver) << c.what;
        EXPECT_EQ(got.controlOver, overlaps(got, c.control)) << c.what;
        EXPECT_EQ(got.controlX, c.controlX) << c.what;
        EXPECT_EQ(got.controlY, c.controlY) << c.what;
    }
    const PageLayout none = layoutPage(1000, 700, 0, 6, 800, 600);
    EXPECT_FALSE(none.controlShown);
    EXPECT_EQ(none.picture.width, 933);
}

// In fullscreen as outside it: the whole screen's fit, the control over it when no corner is free.
TEST(PageLayout, InFullscreenThePictureFillsTheScreenAndTheControlStaysReachable)
{
    PageLayout tablet = layoutPage(2048, 1536, 80, 12, 800, 600, true);
    EXPECT_EQ(tablet.picture.width, 2048);
    EXPECT_EQ(tablet.picture.height, 1536);
    EXPECT_TRUE(tablet.controlShown);
    EXPECT_TRUE(tablet.controlOver);
    PageLayout projector = layoutPage(1920, 1080, 40, 6, 800, 600, true);
    EXPECT_EQ(projector.picture.width, 1440);
    EXPECT_TRUE(projector.controlShown);
    EXPECT_FALSE(overlaps(projector, 40));
}

// Over a sweep of window sizes the picture is always the whole fit, and the control always
// lies inside the viewport and, over the picture, inside the picture's top right corner.
TEST(PageLayout, TheControlNeverCostsThePictureAndStaysInsideTheViewport)
{
    for (int w = 200; w <= 2600; w += 37) {
        for (int h = 150; h <= 2000; h += 41) {
            const PageLayout got = layoutPage(w, h, 48, 8, 800, 600);
            const PictureFit alone = fitPicture(w, h, 800, 600);
            EXPECT_EQ(got.picture.width, alone.width) << w << "x" << h;
            EXPECT_EQ(got.picture.height, alone.height) << w << "x" << h;
            EXPECT_TRUE(got.controlShown);
            EXPECT_EQ(got.controlOver, overlaps(got, 48)) << w << "x" << h;
            EXPECT_GE(got.controlX, 0);
            EXPECT_GE(got.controlY, 0);
            EXPECT_LE(got.controlX + 48, w);
            EXPECT_LE(got.controlY + 48, h);
            if (got.controlOver) {
                EXPECT_EQ(got.controlX + 48 + 8, alone.x + alone.width) << w << "x" << h;
                EXPECT_EQ(got.controlY, alone.y + 8) << w << "x" << h;
            }
        }
    }
}

}  // namespace
