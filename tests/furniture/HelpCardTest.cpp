// The help card: drawn straight onto the display page, held until a key or a press (at most
// helpCardHoldMs), and gone with the next frame.
#include <string_view>

#include "app/Frame.h"
#include "furniture/HelpCard.h"
#include "furniture/TextLine.h"
#include "furniture/Worksheet.h"
#include "records/BenchState.h"
#include "tests/furniture/PageModel.h"
#include "tests/support/HeadlessSurface.h"
#include "texts/Language.h"

namespace {

// Checks the help card by comparing whole pages and by timing on the headless backend's own clock.
// Each test scripts its input in advance, at times counted from backend.milliseconds(), because
// showHelpCard returns only once its hold has ended. Tests about the picture take a PageModel
// before the call and compare afterwards; tests about the hold measure how far the clock moved and
// what readKey still finds queued.
constexpr std::uint32_t blue = 0x000000FF;
constexpr std::uint32_t yellow = 0x00FFFFAA;

// Rows and columns count from 1 in cells of 8 x 16 pixels, so {5, 8} starts at pixel (56, 64).
// Literals are split after an escape when the next letter is a hex digit: without the break in
// "\xE1" "er" the e would be read as part of the escape.
const TextLine cardLines[] = {
    {5, 8, "Hilfe: Tasten und Maus"},
    {7, 8, "r, l: den Gegenstand nach rechts, nach links schieben"},
    {8, 8, "g, k: den Gegenstand gr\x94\xE1" "er, kleiner machen"},
    {9, 8, "c, m: den Kontrast, die Lupe an und aus"},
    {10, 8, "Tab, Umschalt+Tab: den Rahmen zur n\x84" "chsten, zur vorigen Schaltfl\x84" "che"},
    {11, 8, "Enter, Leertaste: die Schaltfl\x84" "che im Rahmen dr\x81" "cken"},
    {12, 8, "Escape: den Rahmen ausblenden, das Vollbild verlassen"},
    {13, 8, "F11: Vollbild an und aus (im Browser der Knopf Vollbild)"},
    {14, 8, "F1, ?: diese Hilfe; eine Taste oder ein Klick schlie\xE1t sie"},
    {15, 8, "Ziehen mit Maus, Finger oder Stift: den Gegenstand am Stamm entlang der Achse,"},
    {16, 8, "seine Spitze nach oben oder unten, F oder F' f\x81r die Brennweite"},
    {17, 8, "e, Ende: das Programm beenden"},
};

class HelpCardTest : public HeadlessSurface {
protected:
    void SetUp() override
    {
        HeadlessSurface::SetUp();
        // The composition page starts as work page, so a test can tell that showHelpCard itself
        // selects the display page.
        setPages(compositionPage, displayPage);
        bench.lastKey.clear();
    }
};

TEST_F(HelpCardTest, DrawsTheFramedCardOnTheDisplayPage)
{
    PageModel expected(displayPage);
    expected.box(40, 40, 760, 344, blue);
    // One pixel smaller on each side than the blue box, which leaves a blue outline one pixel
    // wide.
    expected.box(41, 41, 759, 343, yellow);
    for (const TextLine& line : cardLines)
        expected.text(8 * (line.column - 1), 16 * (line.row - 1), line.text, blue, yellow, 16);
    const PageModel composition(compositionPage);
    // Due 100 ms from now, this key cuts the hold short.
    backend.typeKey("x", backend.milliseconds() + 100);

    showHelpCard();

    expected.expectMatches(displayPage);
    composition.expectMatches(compositionPage);
    EXPECT_EQ(workPage(), displayPage);
    EXPECT_EQ(visiblePage(), displayPage);
    EXPECT_EQ(bench.lastKey, "1");
}

TEST_F(HelpCardTest, HoldsUntilItsLimitWithoutAKeyOrAPress)
{
    const auto start = backend.milliseconds();

    showHelpCard();

    EXPECT_GE(backend.milliseconds() - start, static_cast<std::uint64_t>(helpCardHoldMs));
    EXPECT_LT(backend.milliseconds() - start, static_cast<std::uint64_t>(helpCardHoldMs) + 150);
    // Shows that the limit ended the hold, not a key.
    EXPECT_EQ(readKey(), "");
}

TEST_F(HelpCardTest, AKeyEndsTheHoldAndStaysQueuedButAnAutoRepeatDoesNot)
{
    const auto start = backend.milliseconds();
    backend.typeRepeat("\xFF;", start + 400);
    backend.typeKey("r", start + 1200);

    showHelpCard();

    EXPECT_GE(backend.milliseconds() - start, 1200u);
    EXPECT_LE(backend.milliseconds() - start, 1300u);
    EXPECT_EQ(readKey(), "r");
    // The repeat is gone too: it neither ended the hold at 400 ms nor stayed in the queue.
    EXPECT_EQ(readKey(), "");
}

TEST_F(HelpCardTest, AMousePressEndsTheHoldAMoveDoesNot)
{
    const auto start = backend.milliseconds();
    backend.moveMouse(300, 200, start + 500);
    // Same position as the move, so only the pressed button differs.
    backend.setMouse({300, 200, 0, 1, 0}, start + 2000);

    showHelpCard();

    EXPECT_GE(backend.milliseconds() - start, 2000u);
    EXPECT_LE(backend.milliseconds() - start, 2100u);
}

// The card lives only on the display page: the next frame overwrites it whole.
TEST_F(HelpCardTest, TheNextFrameRemovesIt)
{
    resetBench();
    drawBackground();
    printWorksheet();
    composeFrame();
    // Taken from a finished frame; nothing the frame shows is changed before the second
    // composeFrame, so both must match exactly.
    const PageModel frame(displayPage);
    backend.typeKey("x", backend.milliseconds() + 100);

    showHelpCard();
    composeFrame();

    frame.expectMatches(displayPage);
}

// In every language each line stays inside the frame, two cells clear of either side: the
// pixels outside the frame and the margins keep the page's colour and the fill.
TEST_F(HelpCardTest, EveryLanguageKeepsItsLinesInsideTheFrame)
{
    constexpr std::uint32_t page = 0xFF123456;
    for (const LanguageFacts& facts : languages) {
        SCOPED_TRACE(static_cast<int>(facts.language));
        chooseLanguage(facts.language);
        setPages(displayPage, displayPage);
        paintPage(page);
        backend.typeKey("x", backend.milliseconds() + 100);
        showHelpCard();
        // Also empties the queue, so that a leftover key cannot end the next language's hold.
        EXPECT_EQ(readKey(), "x");
        int outside = 0, inMargin = 0, ink = 0;
        for (int y = 0; y < 600; ++y) {
            for (int x = 0; x < 800; ++x) {
                const std::uint32_t pixel = pagePixel(displayPage, x, y);
                const bool inFrame = x >= 40 && x <= 760 && y >= 40 && y <= 344;
                if (!inFrame) outside += pixel != page;
                else if (x > 40 && x < 760 && y > 40 && y < 344 && pixel == blue) {
                    ++ink;
                    // Two cells are 16 pixels: 40 + 16 = 56 on the left, 760 - 16 = 744 on the
                    // right.
                    inMargin += x < 56 || x >= 744;
                }
            }
        }
        EXPECT_EQ(outside, 0);
        EXPECT_EQ(inMargin, 0);
        // Without this a card with no text would pass the two checks above.
        EXPECT_GT(ink, 1000);
    }
    chooseLanguage(Language::de);
}

}  // namespace
