// Text: the code page 437 glyphs, opaque cells, the cursor, control bytes, wrapping and
// scrolling.
#include <gtest/gtest.h>

#include "tests/support/HeadlessSurface.h"
#include "tests/surface/SurfaceArt.h"

namespace {

constexpr std::uint32_t white = 0xFFFFFFFF;
constexpr std::uint32_t black = 0xFF000000;

using TextTest = HeadlessSurface;

TEST_F(TextTest, ByteNinetyAPrintsUUmlaut)
{
    printText("\x9A", false);
    // The cursor starts at row 1, column 1, so the first glyph fills the 8 x 16 pixels at the
    // page's top left corner.
    EXPECT_EQ(art(0, 0, 0, 8, 16, white), (std::vector<std::string>{
                                              "........",
                                              "##...##.",
                                              "........",
                                              "##...##.",
                                              "##...##.",
                                              "##...##.",
                                              "##...##.",
                                              "##...##.",
                                              "##...##.",
                                              "##...##.",
                                              "##...##.",
                                              ".#####..",
                                              "........",
                                              "........",
                                              "........",
                                              "........",
                                          }));
}

TEST_F(TextTest, GermanLettersAndAsciiHaveTheirShapes)
{
    // In code page 437 these bytes are a, o and u with umlaut and sharp s. They land in cells 1 to
    // 4, after the 'A' in cell 0.
    printText("A" "\x84" "\x94" "\x81" "\xE1", false);
    // 'A' has its crossbar in row 7; the umlauts two dots in row 2 over two blank rows.
    EXPECT_EQ(art(0, 0, 7, 8, 1, white)[0], "#######.");
    for (int cell = 1; cell <= 3; ++cell) {
        // The three rows start at pixel row 2: the first holds the dots, and the other two, joined
        // to 16 characters, must be blank. Only the left dot is compared.
        std::vector<std::string> top = art(0, cell * 8, 2, 8, 3, white);
        EXPECT_EQ(top[0].substr(0, 4), "##..") << cell;
        EXPECT_EQ(top[1] + top[2], std::string(16, '.')) << cell;
    }
    // Sharp s: a stem on the left from row 3 to row 11.
    EXPECT_EQ(pagePixel(0, 32, 8), white);
    // Cell 4 starts at x = 4 * 8 = 32; its last column, x = 39, stays in the background colour.
    EXPECT_EQ(pagePixel(0, 32 + 7, 8), black);
}

TEST_F(TextTest, CellsAreOpaqueInTheTextColoursAlphaIncluded)
{
    // Both colours have alpha 0, while the opened page is 0xFF000000. The ink therefore differs
    // from the untouched page only in its alpha, and the counts below find just the printed cells.
    setTextColours(0x00000000, 0x00FFFFFF);
    moveTextCursor(23, 3);
    printText("||", false);
    // Rows and columns count from 1 and cells are 8 x 16 pixels: column 3 starts at x = 2 * 8 =
    // 16, row 23 at y = 22 * 16 = 352.
    int left = 16;
    int top = 22 * 16;
    // Two cells have 2 * 8 * 16 = 256 pixels, and each must be either ink or background; a
    // transparent cell would leave some of them black.
    EXPECT_EQ(countPixels(0, 0x00000000) + countPixels(0, 0x00FFFFFF), 2 * 8 * 16);
    EXPECT_EQ(pagePixel(0, left + 3, top + 8), 0x00000000u);
    EXPECT_EQ(pagePixel(0, left, top), 0x00FFFFFFu);
    // x = 32 is the first pixel right of the second cell, where the page must be untouched.
    EXPECT_EQ(pagePixel(0, left + 16, top), black);
    EXPECT_EQ(textCursor().row, 23);
    EXPECT_EQ(textCursor().column, 5);
}

TEST_F(TextTest, ControlBytesMoveTheCursorAndDrawNothing)
{
    struct Case {
        const char* text;
        int startColumn;
        int row;
        int column;
    };
    // Tabs go to columns 1, 9, 17 and so on: from 1 or 8 to 9, but from 9 on to 17. Backspace
    // stops at column 1, so two of them from column 2 end there. A carriage return keeps the row,
    // a line feed also starts the next one.
    const Case cases[] = {
        {"\a", 5, 3, 5},  {"\b", 5, 3, 4},   {"\b\b", 2, 3, 1}, {"\t", 1, 3, 9},   {"\t", 8, 3, 9},
        {"\t", 9, 3, 17}, {"\t\t", 3, 3, 17}, {"\r", 50, 3, 1}, {"\n", 50, 4, 1}, {"ab\b", 1, 3, 2},
    };
    for (const Case& c : cases) {
        // Opening again blanks the page, so the black count below sees only what this case drew.
        openSurface(800, 600, 32, 4);
        moveTextCursor(3, c.startColumn);
        printText(c.text, false);
        EXPECT_EQ(textCursor().row, c.row) << c.startColumn;
        EXPECT_EQ(textCursor().column, c.column) << c.startColumn;
        // "ab\b" starts with letters and does draw, so the blank page is expected only where the
        // text starts with a control byte.
        if (c.text[0] < ' ') {
            EXPECT_EQ(countPixels(0, black), 800 * 600) << int(c.text[0]);
        }
    }
}

TEST_F(TextTest, CursorMovesOnlyWithinTheGrid)
{
    moveTextCursor(37, 100);
    // The grid has 37 rows and 100 columns. A move outside it is ignored as a whole, not clamped:
    // clamping {38, 1} would leave the cursor at column 1 instead of 100.
    const int outside[][2] = {{0, 1}, {38, 1}, {1, 0}, {1, 101}, {-1, -1}};
    for (const auto& rc : outside) moveTextCursor(rc[0], rc[1]);
    EXPECT_EQ(textCursor().row, 37);
    EXPECT_EQ(textCursor().column, 100);
}

TEST_F(TextTest, TextWrapsPastColumnHundred)
{
    moveTextCursor(1, 99);
    // The blocks go to columns 99 and 100 of row 1 and column 1 of row 2, so the cursor ends at
    // row 2, column 2.
    printText("\xDB\xDB\xDB", false);  // full blocks
    EXPECT_EQ(pagePixel(0, 98 * 8, 0), white);
    EXPECT_EQ(pagePixel(0, 799, 15), white);
    EXPECT_EQ(pagePixel(0, 0, 16), white);
    EXPECT_EQ(pagePixel(0, 8, 16), black);
    EXPECT_EQ(textCursor().row, 2);
    EXPECT_EQ(textCursor().column, 2);
}

// A full row and its line end take one row, as a 100-character stamp needs.
TEST_F(TextTest, HundredCharactersAndALineEndTakeOneRow)
{
    // Filling column 100 must not use up a row by itself: if the cursor wrapped at once, the line
    // end would then take it to row 3.
    printText(std::string(100, '\xDB'), true);
    EXPECT_EQ(textCursor().row, 2);
    EXPECT_EQ(textCursor().column, 1);
    EXPECT_EQ(countPixels(0, white), 800 * 16);
}

TEST_F(TextTest, LineBelowRowThirtySevenScrollsTheTextRows)
{
    // 37 rows of 16 pixels end at y = 592. The 8 pixel rows below belong to no text row, and the
    // blue count further down checks that scrolling leaves them alone.
    drawLine(0, 592, 799, 599, 0xFF0000FF, filledBox, solidStyle, bothAbsolute);  // under the grid
    moveTextCursor(2, 1);
    printText("\xDB", false);
    // The grey background differs from the black page, so the checks can tell a row newly filled
    // by the scroll from old, empty ones.
    setTextColours(white, 0xFF808080);
    moveTextCursor(37, 100);
    printText("\xDB", true);
    EXPECT_EQ(textCursor().row, 37);
    EXPECT_EQ(textCursor().column, 1);
    EXPECT_EQ(pagePixel(0, 0, 0), white);         // row 2 moved to row 1
    EXPECT_EQ(pagePixel(0, 0, 16), black);
    EXPECT_EQ(pagePixel(0, 799, 35 * 16), white);  // row 37 moved to row 36
    // Row 37 starts at y = 36 * 16 = 576. The freed row must be filled over its whole width in the
    // current background colour.
    EXPECT_EQ(art(0, 0, 576, 800, 16, 0xFF808080), std::vector<std::string>(16, std::string(800, '#')));
    EXPECT_EQ(countPixels(0, 0xFF0000FF), 800 * 8);

    moveTextCursor(37, 100);
    // The first block fills column 100 of row 37, and the second needs a new row. The scroll takes
    // the first up to y = 560, and the second lands in column 1 at y = 576.
    printText("\xDB\xDB", false);  // wraps into a new row 37
    EXPECT_EQ(pagePixel(0, 0, 576), white);
    EXPECT_EQ(pagePixel(0, 799, 560), white);
    EXPECT_EQ(textCursor().row, 37);
    EXPECT_EQ(textCursor().column, 2);
}

TEST_F(TextTest, PrintingLeavesTheLastPoint)
{
    // The fractions make the point one that no text cell position could give, so a print that set
    // the last point would be noticed.
    drawLine(0, 0, 12.5f, 7.25f, white, plainLine, solidStyle, bothAbsolute);
    printText("abc", true);
    EXPECT_FLOAT_EQ(lastPoint().x, 12.5f);
    EXPECT_FLOAT_EQ(lastPoint().y, 7.25f);
}

}  // namespace
