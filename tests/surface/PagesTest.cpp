// Pages: the state after opening, page selection and copies, and when the window shows
// the visible page.
#include <gtest/gtest.h>

#include "tests/support/HeadlessSurface.h"
#include "tests/surface/SurfaceArt.h"

namespace {

// Colours are written as 0xAARRGGBB, with full alpha in both. The comparisons cover all 32 bits,
// so a pixel with the right colour and another alpha would not count.
constexpr std::uint32_t black = 0xFF000000;
constexpr std::uint32_t red = 0xFFFF0000;

using PageTest = HeadlessSurface;

// The four-iterator std::equal compares the lengths too, so a shown picture of another size than
// the page gives false and is not read past its end.
bool shownEquals(const HeadlessBackend& backend, int page)
{
    auto pixels = pagePixels(page);
    return std::equal(pixels.begin(), pixels.end(), backend.shown().begin(), backend.shown().end());
}

TEST_F(PageTest, OpeningResetsEverything)
{
    // These calls move the state away from what a fresh open must give: work page 2, visible page
    // 3, last point (10.5, 3), text cursor at row 5, column 5, and other text colours.
    setPages(2, 3);
    drawLine(0, 0, 10.5f, 3, red, filledBox, solidStyle, bothAbsolute);
    moveTextCursor(5, 5);
    setTextColours(1, 2);
    backend.typeKey("x");
    readKey();
    backend.typeKey("y");
    timedWait(0);

    openSurface(800, 600, 32, 4);
    EXPECT_EQ(surfaceWidth(), 800);
    EXPECT_EQ(surfaceHeight(), 600);
    for (int page = 0; page < 4; ++page) EXPECT_EQ(countPixels(page, black), 800 * 600) << page;
    // Four pages are numbered 0 to 3, so 4 is the first number without a page, and asking for it
    // gives an empty range.
    EXPECT_TRUE(pagePixels(4).empty());
    EXPECT_EQ(workPage(), 0);
    EXPECT_EQ(visiblePage(), 0);
    EXPECT_FLOAT_EQ(lastPoint().x, 0);
    EXPECT_FLOAT_EQ(lastPoint().y, 0);
    EXPECT_EQ(textCursor().row, 1);
    EXPECT_EQ(textCursor().column, 1);
    // Byte 0xDB is a full block, so the cell's first pixel has the text colour itself. White there
    // shows that the colours set before the second open are gone.
    printText("\xDB", false);
    EXPECT_EQ(pagePixel(0, 0, 0), 0xFFFFFFFFu);
    EXPECT_TRUE(backend.opened());
}

TEST_F(PageTest, NewVisiblePageShowsAtOnce)
{
    setPages(3, 0);
    drawLine(0, 0, 9, 9, red, filledBox, solidStyle, bothAbsolute);
    EXPECT_TRUE(shownEquals(backend, 0));
    // The drawing and the openings before this may have presented already, so the counts below are
    // relative to this one.
    int presents = backend.presentCount();
    setPages(2, 3);
    EXPECT_EQ(backend.presentCount(), presents + 1);
    EXPECT_TRUE(shownEquals(backend, 3));
    EXPECT_EQ(workPage(), 2);
    // The work page still changes to 1 here, which is the value the refused call below must leave
    // in place.
    setPages(1, 3);  // the same visible page: nothing new to show
    EXPECT_EQ(backend.presentCount(), presents + 1);
    setPages(7, 3);  // no such page: nothing changes
    EXPECT_EQ(workPage(), 1);
}

TEST_F(PageTest, CopyOntoTheVisiblePageShowsItWhole)
{
    setPages(2, 3);
    // The line is wider than high, so it has one pixel in each column: 800 red pixels, the count
    // expected on both copies.
    drawLine(0, 0, 799, 599, red, plainLine, solidStyle, bothAbsolute);
    int presents = backend.presentCount();
    // Page 1 is not the visible one, so this copy must not present; the next one goes to page 3,
    // which is.
    copyPage(2, 1);
    EXPECT_EQ(backend.presentCount(), presents);
    copyPage(2, 3);
    EXPECT_EQ(backend.presentCount(), presents + 1);
    EXPECT_TRUE(shownEquals(backend, 3));
    EXPECT_EQ(countPixels(3, red), 800);
    EXPECT_EQ(countPixels(1, red), 800);
}

TEST_F(PageTest, DrawingOnTheVisiblePageShowsByTheNextPoll)
{
    struct Poll {
        const char* name;
        void (*call)();
    };
    const Poll polls[] = {
        {"readKey", [] { readKey(); }},
        {"pollMouse", [] { pollMouse(); }},
        {"timedWait", [] { timedWait(200); }},
        {"short timedWait", [] { timedWait(10); }},
    };
    for (const Poll& poll : polls) {
        // Each poll gets its own backend, so a picture shown in an earlier round cannot satisfy a
        // later one.
        HeadlessBackend fresh;
        attachBackend(&fresh);
        openSurface(800, 600, 32, 4);
        setPages(3, 3);
        drawLine(5, 5, 50, 50, red, plainLine, solidStyle, bothAbsolute);
        printText("Ende", false);
        // The drawing must still be unseen here; otherwise the check after the poll would prove
        // nothing about the poll.
        EXPECT_FALSE(shownEquals(fresh, 3)) << poll.name;
        poll.call();
        EXPECT_TRUE(shownEquals(fresh, 3)) << poll.name;
        // The fixture's backend goes back in before the local one is destroyed at the end of the
        // round, so the surface is not left with a pointer to a dead object.
        attachBackend(&backend);
    }
}

}  // namespace
