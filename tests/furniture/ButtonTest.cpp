// The bevelled button: the box, the caption centred with halves to even, the three rings of
// each edge in the integer shades, the corners won by the later pass.
#include <algorithm>
#include <string>
#include <utility>

#include "app/Frame.h"
#include "furniture/Button.h"
#include "tests/furniture/PageModel.h"
#include "tests/support/HeadlessSurface.h"
#include "texts/Language.h"
#include "texts/Phrases.h"

namespace {

constexpr std::uint32_t ground = 0xFF123456;

std::uint32_t rgb(int r, int g, int b)
{
    return 0xFF000000u | static_cast<std::uint32_t>(r) << 16 | static_cast<std::uint32_t>(g) << 8 |
           static_cast<std::uint32_t>(b);
}

class ButtonTest : public HeadlessSurface {
protected:
    void SetUp() override
    {
        HeadlessSurface::SetUp();
        setPages(staticPage, displayPage);
        paintPage(ground);
        setPages(compositionPage, displayPage);  // drawButton must select the static page itself
    }
};

// The "Ende" button of the panel, pixel for pixel: box 740..790 x 320..338, caption 749..780
// x 322..336, rings out to 738..792 x 318..340, nothing else touched.
TEST_F(ButtonTest, DrawsTheEndButtonExactly)
{
    const std::uint32_t face = rgb(255, 0, 0);
    const std::uint32_t left = rgb(255, 102, 102);
    const std::uint32_t top = rgb(255, 178, 178);
    const std::uint32_t right = rgb(178, 0, 0);
    const std::uint32_t bottom = rgb(128, 0, 0);
    PageModel expected(staticPage);
    expected.box(740, 320, 790, 338, face);
    expected.text(749, 322, "Ende", 0xFF000000, face, 15);
    for (int i = 0; i < 3; ++i) expected.box(740 - i, 320 - i, 740 - i, 338 + i, left);
    for (int i = 0; i < 3; ++i) expected.box(740 - i, 320 - i, 790 + i, 320 - i, top);
    for (int i = 0; i < 3; ++i) expected.box(790 + i, 320 - i, 790 + i, 338 + i, right);
    for (int i = 0; i < 3; ++i) expected.box(740 - i, 338 + i, 790 + i, 338 + i, bottom);

    drawButton(740, 320, 50, 255, 0, 0, "Ende");

    expected.expectMatches(staticPage);
    EXPECT_EQ(workPage(), staticPage);
    EXPECT_EQ(visiblePage(), displayPage);
}

struct CaptionCase {
    const char* caption;
    int width;
    int offset;
};

// (width - 8 * len) / 2 to the nearest, halves to even.
const CaptionCase captionCases[] = {
    {"Startposition", 115, 6},  // 5.5
    {"<-", 20, 2},
    {"<-", 25, 4},              // 4.5
    {"Ende", 50, 9},
    {"", 18, 0},                // no caption at all
};

TEST_F(ButtonTest, CentresTheCaptionWithHalvesToEven)
{
    for (const CaptionCase& c : captionCases) {
        SCOPED_TRACE(std::string(c.caption) + " on " + std::to_string(c.width));
        const std::uint32_t face = rgb(220, 220, 220);
        const std::string caption = c.caption;
        const int x = 200;
        const int y = 100;
        PageModel expected(staticPage);
        expected.box(x + 1, y + 1, x + c.width - 1, y + 17, face);
        expected.text(x + c.offset, y + 2, caption, 0xFF000000, face, 15);

        drawButton(x, y, c.width, 220, 220, 220, caption);

        // The interior only: the rings are the shade tests' concern.
        const PageModel actual(staticPage);
        for (int py = y + 1; py <= y + 17; ++py)
            for (int px = x + 1; px <= x + c.width - 1; ++px)
                ASSERT_EQ(actual.at(px, py), expected.at(px, py)) << px << ", " << py;
    }
}

// A caption that fills its box leaves a face column free beside each bevel: "Koniec" (6 cells
// on the 50-pixel end button) would put the K's stem on the face's first column; it moves one
// pixel right. A caption whose ink cannot clear both stays where its cells put it.
TEST_F(ButtonTest, ACaptionThatFillsItsBoxKeepsOffTheBevel)
{
    const std::uint32_t face = rgb(255, 0, 0);
    const int x = 300;
    const int y = 200;
    drawButton(x, y, 50, 255, 0, 0, "Koniec");
    const PageModel actual(staticPage);
    int left = x + 50, right = x;
    for (int py = y + 1; py <= y + 17; ++py) {
        for (int px = x + 1; px <= x + 49; ++px) {
            if (actual.at(px, py) == face) continue;
            left = std::min(left, px);
            right = std::max(right, px);
        }
    }
    EXPECT_EQ(left, x + 2);
    EXPECT_LE(right, x + 48);

    PageModel expected(staticPage);
    const std::string blocks(6, '\xDB');  // full blocks: ink over all 48 columns
    expected.text(x + 1, y + 2, blocks, 0xFF000000, face, 15);
    drawButton(x, y, 50, 255, 0, 0, blocks);
    const PageModel wide(staticPage);
    for (int py = y + 2; py <= y + 16; ++py)
        for (int px = x + 1; px <= x + 48; ++px) ASSERT_EQ(wide.at(px, py), expected.at(px, py));
}

// The end and start captions of every language: their ink centres on the box's row y + 9.5
// give or take half a row, as German "Ende" does (y + 9.2); Arabic "Ende", whose letters
// weigh low in their cells, rises three rows for it.
TEST_F(ButtonTest, CaptionsAreCentredInTheirBoxInEveryScript)
{
    const Language languages[] = {Language::de, Language::en, Language::tr, Language::uk,
                                  Language::ru, Language::pl, Language::ar, Language::fa};
    const std::pair<Phrase, int> buttons[] = {{Phrase::endButton, 50}, {Phrase::startButton, 115}};
    for (Language language : languages) {
        for (const auto& [phrase, width] : buttons) {
            SCOPED_TRACE(std::string(languageFacts(language).code) + " " +
                         std::string(phraseSource(phrase).key));
            const int x = 300;
            const int y = 200;
            drawButton(x, y, width, 220, 220, 220, shownText(phrase, language));
            const PageModel actual(staticPage);
            long rowSum = 0;
            long pixels = 0;
            for (int py = y + 1; py <= y + 17; ++py) {
                for (int px = x + 1; px < x + width; ++px) {
                    if (actual.at(px, py) != 0xFF000000) continue;
                    rowSum += py;
                    ++pixels;
                }
            }
            ASSERT_GT(pixels, 0);
            EXPECT_NEAR(static_cast<double>(rowSum) / static_cast<double>(pixels), y + 9.5, 0.5);
        }
    }
}

struct ShadeCase {
    int r, g, b;
    std::uint32_t left, top, right, bottom;
};

// Lighter by 0.4 and 0.7, darker to 0.7 and 0.5, rounded as the integer rules say: the
// halves of the 0.7 shades go down, those of 0.5 to even.
const ShadeCase shadeCases[] = {
    {220, 220, 220, rgb(234, 234, 234), rgb(244, 244, 244), rgb(154, 154, 154), rgb(110, 110, 110)},
    {255, 0, 0, rgb(255, 102, 102), rgb(255, 178, 178), rgb(178, 0, 0), rgb(128, 0, 0)},
    {5, 35, 7, rgb(105, 123, 106), rgb(180, 189, 181), rgb(3, 24, 5), rgb(2, 18, 4)},
};

TEST_F(ButtonTest, ShadesEveryRingOfEachEdge)
{
    const int x = 300;
    const int y = 200;
    const int width = 40;
    for (const ShadeCase& c : shadeCases) {
        SCOPED_TRACE(::testing::Message() << c.r << ", " << c.g << ", " << c.b);
        drawButton(x, y, width, c.r, c.g, c.b, "");
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(pagePixel(staticPage, x - i, y + 9), c.left);
            EXPECT_EQ(pagePixel(staticPage, x + 20, y - i), c.top);
            EXPECT_EQ(pagePixel(staticPage, x + width + i, y + 9), c.right);
            EXPECT_EQ(pagePixel(staticPage, x + 20, y + 18 + i), c.bottom);
            // Corners: the later pass wins.
            EXPECT_EQ(pagePixel(staticPage, x - i, y - i), c.top);
            EXPECT_EQ(pagePixel(staticPage, x + width + i, y - i), c.right);
            EXPECT_EQ(pagePixel(staticPage, x - i, y + 18 + i), c.bottom);
            EXPECT_EQ(pagePixel(staticPage, x + width + i, y + 18 + i), c.bottom);
        }
        EXPECT_EQ(pagePixel(staticPage, x + 1, y + 1), rgb(c.r, c.g, c.b));
        EXPECT_EQ(pagePixel(staticPage, x + width - 1, y + 17), rgb(c.r, c.g, c.b));
        for (const auto& [px, py] : {std::pair{x - 3, y - 3}, std::pair{x + width + 3, y + 21},
                                    std::pair{x - 3, y + 9}, std::pair{x + 20, y + 21}}) {
            EXPECT_EQ(pagePixel(staticPage, px, py), ground) << px << ", " << py;
        }
    }
}

}  // namespace
