// The worksheet: its rows at their grid places, byte for byte, black on white, on whatever
// page is the work page; nothing else on the page changes.
#include <algorithm>
#include <string_view>
#include <utility>

#include "app/Frame.h"
#include "furniture/TextLine.h"
#include "furniture/Worksheet.h"
#include "tests/furniture/PageModel.h"
#include "tests/support/HeadlessSurface.h"
#include "texts/Language.h"

namespace {

// ä 0x84, ö 0x94, ü 0x81, Ü 0x9A, ß 0xE1.
const TextLine worksheet[] = {
    {24, 5, "Aufgabe 1:"},
    {25, 7, "a) Mache dich mit den m\x94glichen Einstellungen vertraut."},
    {26, 7, "b) Welche Bedeutung haben die Angaben G, B, g und b?"},
    {27, 7, "c) Wie hei\xE1" "en die drei Strahlen, die du in der Startposition links von der Linse siehst?"},
    {28, 7, "d) Gib genau an, wie man den weiteren Verlauf dieser Strahlen konstruiert."},
    {29, 7, "e) Warum wird einer der Strahlen bei manchen Einstellungen gestrichelt dargestellt?"},
    {31, 5, "Aufgabe 2: Bringe den Gegenstand zun\x84" "chst in die Startposition."},
    {32, 7, "a) Beschreibe, von welchen Faktoren die Bildgr\x94\xE1" "e abh\x84ngt?"},
    {33, 7, "b) Unter welchen Bedingungen ist das Bild genau so gro\xE1 wie der Gegenstand?"},
    {34, 7, "c) Suche eine Formel, mit der man den Abbildungsma\xE1stab A = B/G aus den Gr\x94\xE1"
            "en b und g "},
    {35, 7, "   berechnen kann. \x9A" "berpr\x81" "fe deine Formel mit drei Beispielen. "},
    {36, 7, "d) \x9A" "berpr\x81" "fe die sogenannte Linsengleichung  1/f = 1/b + 1/g  an mindestens "
            "drei Beispielen."},
};

// Adds nothing to the shared fixture except a suite name; each test selects its own pages before
// printing.
class WorksheetTest : public HeadlessSurface {};

TEST_F(WorksheetTest, PrintsEveryRowInPlaceOnTheWorkPage)
{
    setPages(staticPage, displayPage);
    // This ground differs from both text colours, so a cell pixel left unprinted or a stray one
    // outside the rows fails the comparison.
    paintPage(0xFF123456);
    // The model starts from the page as it stands, so it must be made after the ground is painted
    // and before the worksheet is printed.
    PageModel expected(staticPage);
    for (const TextLine& r : worksheet) {
        // Rows and columns count from 1 in cells of 8 x 16 pixels: row 24, column 5 starts at (32,
        // 368). All 16 pixel rows of a cell count here, and both colours have alpha 0.
        expected.text(8 * (r.column - 1), 16 * (r.row - 1), r.text, 0x00000000, 0x00FFFFFF, 16);
    }

    printWorksheet();

    expected.expectMatches(staticPage);
    EXPECT_EQ(workPage(), staticPage);
    // The last line is on row 36, so the cursor must end at the start of the next one.
    EXPECT_EQ(textCursor().row, 37);
    EXPECT_EQ(textCursor().column, 1);
}

TEST_F(WorksheetTest, PrintsOnAnyWorkPageWithoutSelectingOne)
{
    setPages(scratchPage, displayPage);
    PageModel untouched(staticPage);

    printWorksheet();

    EXPECT_EQ(workPage(), scratchPage);
    untouched.expectMatches(staticPage);
    // This pixel lies in the first cell of "Aufgabe 1:", at y = 370. Printed black or white has
    // alpha 0, so either differs from the opaque black of the untouched static page.
    EXPECT_NE(pagePixel(scratchPage, 32, 16 * 23 + 2), pagePixel(staticPage, 32, 16 * 23 + 2));
}

// In every other language the last row says which symbols belong to the object and which to
// the image, from the tasks' column: its first cell (a "G") in column 7, or, right to left,
// its last cell in column 94, the mirror of column 7. German has no such row.
TEST_F(WorksheetTest, TheSymbolsRowStandsInTheTasksColumnInEveryOtherLanguage)
{
    const std::pair<Language, bool> languages[] = {
        {Language::de, false}, {Language::en, false}, {Language::tr, false},
        {Language::uk, false}, {Language::ru, false}, {Language::pl, false},
        {Language::ar, true}, {Language::fa, true},
    };
    for (const auto& [language, rightToLeft] : languages) {
        SCOPED_TRACE(languageFacts(language).code);
        chooseLanguage(language);
        setPages(staticPage, displayPage);
        paintPage(0xFF123456);
        printWorksheet();
        int left = surfaceWidth(), right = -1;
        for (int y = 16 * 36; y < 16 * 37; ++y) {
            for (int x = 0; x < surfaceWidth(); ++x) {
                if (pagePixel(staticPage, x, y) != 0x00000000) continue;
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
        if (language == Language::de) {
            EXPECT_EQ(right, -1);
        } else if (rightToLeft) {
            EXPECT_EQ(right / 8 + 1, 94);
        } else {
            EXPECT_EQ(left / 8 + 1, 7);
        }
    }
    chooseLanguage(Language::de);
}

}  // namespace
