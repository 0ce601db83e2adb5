// The info card: drawn straight onto the display page, held 5000 ms unless a key comes,
// and gone with the next frame.
#include <string_view>

#include "records/BenchState.h"
#include "app/Frame.h"
#include "furniture/InfoCard.h"
#include "furniture/TextLine.h"
#include "furniture/Worksheet.h"
#include "tests/furniture/PageModel.h"
#include "tests/support/HeadlessSurface.h"

namespace {

// The page compare covers all 32 bits, so the zero top byte of both colours is expected too.
constexpr std::uint32_t blue = 0x000000FF;
constexpr std::uint32_t yellow = 0x00FFFFAA;

const TextLine cardLines[] = {
    {8, 25, "Abbildung mit Sammellinsen"},
    {10, 16, "Die Simulation zeigt, auf welche Weise eine"},
    {11, 16, "Ideale Linse das Bild eines Genstandes"},
    {12, 16, "erzeugt."},
    {14, 16, " - Welche Strahlen spielen eine Rolle"},
    {15, 16, " - Wie kann man das Bild konstruieren?"},
    {16, 16, " - Welche Gesetze gelten?"},
    // The last words start at character 36 of the line, screen column 51.
    {18, 16, "Optik-Projekt                      1O.O3.26"},
    {19, 16, "kontakt@example.org                Freeware"},
};

class InfoCardTest : public HeadlessSurface {
protected:
    void SetUp() override
    {
        HeadlessSurface::SetUp();
        // Starting with another work page makes the later workPage() check prove that showInfoCard
        // selects the display page itself.
        setPages(compositionPage, displayPage);
        // Emptied so that a "1" found afterwards must come from the call under test.
        bench.lastKey.clear();
    }
};

TEST_F(InfoCardTest, DrawsTheFramedCardOnTheDisplayPage)
{
    PageModel expected(displayPage);
    expected.box(100, 100, 480, 320, blue);
    // Corners are inclusive, so insetting by one leaves a one-pixel blue frame; this box must
    // follow the blue one and precede the text.
    expected.box(101, 101, 479, 319, yellow);
    for (const TextLine& line : cardLines) {
        // Rows and columns count from 1 in 8 x 16 cells: row 8, column 25 starts at pixel (192,
        // 112).
        expected.text(8 * (line.column - 1), 16 * (line.row - 1), line.text, blue, yellow, 16);
    }
    const PageModel composition(compositionPage);

    showInfoCard();

    expected.expectMatches(displayPage);
    composition.expectMatches(compositionPage);
    EXPECT_EQ(workPage(), displayPage);
    EXPECT_EQ(visiblePage(), displayPage);
    EXPECT_EQ(bench.lastKey, "1");
}

TEST_F(InfoCardTest, HoldsFiveSecondsWithoutAKey)
{
    const auto start = backend.milliseconds();

    showInfoCard();

    EXPECT_GE(backend.milliseconds() - start, 5000u);
    EXPECT_LT(backend.milliseconds() - start, 5050u);
    EXPECT_EQ(readKey(), "");
}

TEST_F(InfoCardTest, AKeyEndsTheHoldEarlyAndStaysQueued)
{
    const auto start = backend.milliseconds();
    // The key time is absolute on the backend clock, hence start is read first.
    backend.typeKey("x", start + 1200);

    showInfoCard();

    EXPECT_GE(backend.milliseconds() - start, 1200u);
    EXPECT_LE(backend.milliseconds() - start, 1250u);
    EXPECT_EQ(bench.lastKey, "1");
    // The hold must notice the key without consuming it, and lastKey still becomes "1", not "x".
    EXPECT_EQ(readKey(), "x");
}

// The card lives only on the display page: the next frame overwrites it whole.
TEST_F(InfoCardTest, TheNextFrameRemovesIt)
{
    resetBench();
    drawBackground();
    printWorksheet();
    composeFrame();
    // The reference is a composed frame, so the second composeFrame must reproduce it from
    // unchanged sources, although the hold has passed and lastKey has changed.
    const PageModel frame(displayPage);

    showInfoCard();
    composeFrame();

    frame.expectMatches(displayPage);
}

}  // namespace
