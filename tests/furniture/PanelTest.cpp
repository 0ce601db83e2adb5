// The control panel on the static page: its layout table, the white area and separator, the
// captions, the size icons and the circular info button.
#include <string>

#include "records/BenchState.h"
#include "app/Frame.h"
#include "furniture/Panel.h"
#include "tests/furniture/PageModel.h"
#include "tests/support/HeadlessSurface.h"

namespace {

constexpr std::uint32_t background = 0xFFC8C8C8;
constexpr std::uint32_t pageBlack = 0xFF000000;
constexpr std::uint32_t darkText = 0x00000001;  // near-black, as the transparent put stores it
constexpr std::uint32_t paleYellow = 0x00FFFFAA;
constexpr std::uint32_t ringBlack = 0x00000000;

// The start-up state drawPanel meets: the background box painted from (1, 1) on the static
// page, which is the work page.
class PanelTest : public HeadlessSurface {
protected:
    void SetUp() override
    {
        HeadlessSurface::SetUp();
        setPages(staticPage, displayPage);
        drawLine(1.0f, 1.0f, 800.0f, 600.0f, background, filledBox, solidStyle, bothAbsolute);
        drawPanel();
    }
};

TEST_F(PanelTest, FillsTheLayoutTable)
{
    struct Entry {
        PanelControl control;
        int left;
        int width;
    };
    const Entry entries[] = {
        {objectLeftButton, 174, 20},  {objectRightButton, 199, 20}, {sizeDownButton, 224, 18},
        {sizeUpButton, 247, 18},      {focalLeftButton, 640, 20},   {focalRightButton, 665, 20},
        {endButton, 740, 50},         {infoButton, 150, 16},        {startPositionButton, 400, 115},
    };
    EXPECT_EQ(bench.panelY, 320);
    for (const Entry& e : entries) {
        SCOPED_TRACE(e.control);
        EXPECT_EQ(bench.panel[e.control].left, e.left);
        EXPECT_EQ(bench.panel[e.control].width, e.width);
    }
}

TEST_F(PanelTest, LeavesTheStaticPageAsWorkPageAndTheOthersUntouched)
{
    EXPECT_EQ(workPage(), staticPage);
    EXPECT_EQ(visiblePage(), displayPage);
    for (const int page : {compositionPage, displayPage}) {
        for (const std::uint32_t pixel : pagePixels(page)) ASSERT_EQ(pixel, pageBlack) << page;
    }
}

TEST_F(PanelTest, PaintsTheSeparatorAndTheWhiteArea)
{
    struct Band {
        int row;
        std::uint32_t colour;
    };
    const Band bands[] = {
        {349, background}, {350, 0xFF0000F4}, {351, 0xFF8080F4}, {352, 0xFF8080F4},
        {353, 0xFF0000F4}, {354, 0xFFFFFFFF}, {599, 0xFFFFFFFF},
    };
    for (const Band& band : bands) {
        SCOPED_TRACE(band.row);
        for (int x = 1; x <= 799; ++x) ASSERT_EQ(pagePixel(staticPage, x, band.row), band.colour) << x;
        EXPECT_EQ(pagePixel(staticPage, 0, band.row), pageBlack);
    }
}

TEST_F(PanelTest, StampsTheCaptionsAndTheHeadingInNearBlack)
{
    struct Text {
        int x;
        int y;
        const char* text;
    };
    const Text texts[] = {
        {178, 300, "Gegenstand"}, {619, 300, "Brennweite"}, {320, 10, "Abbildung mit Linsen"}};
    for (const Text& t : texts) {
        SCOPED_TRACE(t.text);
        const std::string text = t.text;
        const int right = t.x + 8 * static_cast<int>(text.size());
        for (int y = t.y - 1; y <= t.y + 15; ++y) {
            for (int x = t.x - 1; x <= right; ++x) {
                const int row = y - t.y;
                const int column = (x - t.x) % 8;
                const bool inside = row >= 0 && row < 15 && x >= t.x && x < right;
                const bool glyph =
                    inside && glyphPixel(static_cast<unsigned char>(text[(x - t.x) / 8]), row, column);
                ASSERT_EQ(pagePixel(staticPage, x, y), glyph ? darkText : background) << x << ", " << y;
            }
        }
    }
}

// Each button's caption in black, centred with halves to even; the size buttons carry none.
TEST_F(PanelTest, CentresTheButtonCaptions)
{
    struct Caption {
        PanelControl control;
        int captionLeft;
        const char* caption;
        std::uint32_t face;
    };
    const Caption captions[] = {
        {objectLeftButton, 176, "<-", 0xFFDCDCDC},   {objectRightButton, 201, "->", 0xFFDCDCDC},
        {focalLeftButton, 642, "<-", 0xFFDCDCDC},    {focalRightButton, 667, "->", 0xFFDCDCDC},
        {endButton, 749, "Ende", 0xFFFF0000},        {startPositionButton, 406, "Startposition", 0xFFDCDCDC},
    };
    for (const Caption& c : captions) {
        SCOPED_TRACE(c.caption);
        const PanelButton button = bench.panel[c.control];
        PageModel expected(staticPage);
        expected.box(button.left + 1, 321, button.left + button.width - 1, 337, c.face);
        expected.text(c.captionLeft, 322, c.caption, 0xFF000000, c.face, 15);
        for (int y = 321; y <= 337; ++y)
            for (int x = button.left + 1; x < button.left + button.width; ++x)
                ASSERT_EQ(pagePixel(staticPage, x, y), expected.at(x, y)) << x << ", " << y;
    }
}

// Seven black bars 2 wide and 2k + 2 high on rows 329 - k .. 330 + k; bar 3 covers the
// outer right rings of the smaller-size button. Between the bars the faces show.
TEST_F(PanelTest, DrawsTheSizeIconStaircase)
{
    for (int k = 0; k < 7; ++k) {
        SCOPED_TRACE(k);
        const int left = 228 + 5 * k;
        for (int y = 329 - k; y <= 330 + k; ++y) {
            EXPECT_EQ(pagePixel(staticPage, left, y), pageBlack) << y;
            EXPECT_EQ(pagePixel(staticPage, left + 1, y), pageBlack) << y;
        }
        EXPECT_NE(pagePixel(staticPage, left, 328 - k), pageBlack);
        EXPECT_NE(pagePixel(staticPage, left, 331 + k), pageBlack);
    }
    for (int y = 321; y <= 337; ++y) {
        EXPECT_EQ(pagePixel(staticPage, 225, y), 0xFFDCDCDC) << y;  // no caption, no bar
        EXPECT_EQ(pagePixel(staticPage, 264, y), 0xFFDCDCDC) << y;
    }
    // Rings 1 and 2 of the smaller-size button's right edge go on above and below bar 3.
    EXPECT_EQ(pagePixel(staticPage, 243, 325), 0xFF9A9A9A);
    EXPECT_EQ(pagePixel(staticPage, 244, 334), 0xFF9A9A9A);
}

TEST_F(PanelTest, DrawsTheInfoButtonAsAFilledRingWithAnI)
{
    struct Pixel {
        int x;
        int y;
        std::uint32_t colour;
    };
    const Pixel pixels[] = {
        {150, 329, paleYellow}, {162, 329, paleYellow}, {156, 322, paleYellow},
        {148, 329, ringBlack},  {164, 329, ringBlack},  {156, 321, ringBlack}, {156, 337, ringBlack},
        {147, 329, background}, {165, 329, background}, {156, 320, background}, {156, 338, background},
    };
    for (const Pixel& p : pixels)
        EXPECT_EQ(pagePixel(staticPage, p.x, p.y), p.colour) << p.x << ", " << p.y;

    // The "i" at (152, 323): its glyph pixels near-black, the rest of its cell filled, down
    // to cell row 12; below that the cell's corners reach the ring.
    for (int row = 0; row <= 12; ++row) {
        for (int column = 0; column < 8; ++column) {
            const std::uint32_t pixel = pagePixel(staticPage, 152 + column, 323 + row);
            if (glyphPixel('i', row, column)) EXPECT_EQ(pixel, darkText) << column << ", " << row;
            else EXPECT_EQ(pixel, paleYellow) << column << ", " << row;
        }
    }
}

}  // namespace
