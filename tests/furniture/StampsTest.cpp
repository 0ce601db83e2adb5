// Text stamps: only glyph pixels reach the target page, only the top 15 rows of each cell,
// one text row at most, and the work page each form leaves behind.
#include <ostream>
#include <string>

#include "app/Frame.h"
#include "furniture/Stamps.h"
#include "tests/furniture/PageModel.h"
#include "tests/support/HeadlessSurface.h"

namespace {

constexpr std::uint32_t ground = 0xFF123456;  // a page colour no stamp produces
constexpr unsigned char fullBlock = 0xDB;     // every pixel set, row 15 included

struct StampForm {
    const char* name;
    void (*stamp)(int x, int y, std::string_view text);
    int targetPage;
    std::uint32_t written;  // the glyph colour as the transparent put stores it: alpha 0
};

void PrintTo(const StampForm& form, std::ostream* os) { *os << form.name; }

const StampForm stampForms[] = {
    {"grey", stampGreyText, compositionPage, 0x00808080},
    {"dark", stampDarkText, staticPage, 0x00000001},
};

class StampTest : public HeadlessSurface, public ::testing::WithParamInterface<StampForm> {
protected:
    // Gives the target page a ground and leaves another page as the work page.
    void SetUp() override
    {
        HeadlessSurface::SetUp();
        setPages(GetParam().targetPage, displayPage);
        paintPage(ground);
        setPages(displayPage, displayPage);
    }
};

TEST_P(StampTest, ChangesOnlyTheGlyphPixelsAndLeavesTheTargetAsWorkPage)
{
    const StampForm& form = GetParam();
    PageModel expected(form.targetPage);
    expected.text(100, 200, "F", form.written, std::nullopt, 15);

    form.stamp(100, 200, "F");

    expected.expectMatches(form.targetPage);
    EXPECT_EQ(workPage(), form.targetPage);
    EXPECT_EQ(visiblePage(), displayPage);
    // Sanity of the model itself: the F's top bar is in it, its row 0 is not.
    EXPECT_EQ(expected.at(100, 202), form.written);
    EXPECT_EQ(expected.at(100, 200), ground);
}

TEST_P(StampTest, NeverShowsTheLowestRowOfACell)
{
    const StampForm& form = GetParam();
    ASSERT_TRUE(glyphPixel(fullBlock, 15, 0));
    PageModel expected(form.targetPage);
    expected.box(300, 100, 315, 114, form.written);  // two cells, rows 0..14 only

    form.stamp(300, 100, std::string(2, static_cast<char>(fullBlock)));

    expected.expectMatches(form.targetPage);
}

TEST_P(StampTest, DrawsOneFullTextRowButNothingLonger)
{
    const StampForm& form = GetParam();
    const std::string block(1, static_cast<char>(fullBlock));
    struct Case {
        int length;
        bool drawn;
    };
    for (const Case c : {Case{100, true}, Case{101, false}, Case{0, false}, Case{250, false}}) {
        SCOPED_TRACE(c.length);
        setPages(form.targetPage, displayPage);
        paintPage(ground);
        setPages(displayPage, displayPage);
        PageModel expected(form.targetPage);
        if (c.drawn) expected.box(0, 300, 8 * c.length - 1, 314, form.written);

        std::string text;
        for (int k = 0; k < c.length; ++k) text += block;
        form.stamp(0, 300, text);

        expected.expectMatches(form.targetPage);
        EXPECT_EQ(workPage(), form.targetPage);
    }
}

TEST_P(StampTest, ClipsAtTheWindowEdges)
{
    const StampForm& form = GetParam();
    const std::string blocks(3, static_cast<char>(fullBlock));
    PageModel expected(form.targetPage);
    expected.box(0, 0, 19, 10, form.written);         // 24 x 15 put at (-4, -4)
    expected.box(790, 590, 799, 599, form.written);   // put at (790, 590)

    form.stamp(-4, -4, blocks);
    form.stamp(790, 590, blocks);

    expected.expectMatches(form.targetPage);
}

INSTANTIATE_TEST_SUITE_P(Forms, StampTest, ::testing::ValuesIn(stampForms),
                         [](const auto& info) { return std::string(info.param.name); });

using StampTextTest = HeadlessSurface;

// The opaque form copies every pixel of the 8 * len x 15 rectangle, alpha included.
TEST_F(StampTextTest, OpaquePutCopiesTheWholeRectangle)
{
    setPages(compositionPage, displayPage);
    paintPage(ground);
    PageModel expected(compositionPage);
    expected.text(40, 50, "Ag", 0xFF000000, 0xFFDCDCDC, 15);

    stampText("Ag", 0xFF000000, 0xFFDCDCDC, compositionPage, 40, 50, false);

    expected.expectMatches(compositionPage);
}

}  // namespace
