// The bevelled push button: a filled box in the button colour, a black caption centred on
// it, then three one-pixel rings of lighter (left, top) and darker (right, bottom) shades.
#include "furniture/Button.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "furniture/ShownLines.h"
#include "furniture/Stamps.h"
#include "records/PageRoles.h"
#include "surface/Surface.h"

namespace {

constexpr int boxHeight = 18;     // the box spans rows y .. y + 18
constexpr int captionDrop = 2;    // the caption's top edge lies 2 rows below the box's
constexpr int ringCount = 3;      // ring 0 on the box's outermost pixels, 1 and 2 outside
constexpr std::uint32_t opaque = 0xFF000000;
constexpr std::uint32_t captionColour = 0xFF000000;

// The shades in integer form. They reproduce c + (255 - c) * 0.4, c + (255 - c) * 0.7,
// c * 0.7 and c * 0.5 as the extended-precision original rounds them: the double nearest
// 0.7 lies just below it, so the halves of the 0.7 shades go down, and c * 0.5 rounds to
// even. Plain double arithmetic would round 35 * 0.7 and 5 * 0.7 up.
int lighterLeft(int c) { return c + ((255 - c) * 4 + 5) / 10; }
int lighterTop(int c) { return c + ((255 - c) * 7 + 4) / 10; }
int darkerRight(int c) { return (7 * c + 4) / 10; }
int darkerBottom(int c) { return (c + ((c / 2) % 2)) / 2; }

// One bevel pass: where ring i's line starts and how it is shaded. The start is
// (x + widthShare * width + stepX * i, y + heightShare * 18 + stepY * i); vertical lines run
// down 18 + 2i rows from it, horizontal ones right over width + 2i columns.
struct BevelPass {
    int (*shade)(int channel);
    int widthShare;
    int stepX;
    int heightShare;
    int stepY;
    bool vertical;
};

// In painting order: where lines meet, the later pass wins, so the top-left corners take
// the top shade, the top-right corners the right shade, both bottom corners the bottom one.
constexpr std::array<BevelPass, 4> bevelPasses{{
    {lighterLeft, 0, -1, 0, -1, true},
    {lighterTop, 0, -1, 0, -1, false},
    {darkerRight, 1, +1, 0, -1, true},
    {darkerBottom, 0, -1, 1, +1, false},
}};

std::uint32_t shadedColour(int (*shade)(int), int r, int g, int b)
{
    return opaque | static_cast<std::uint32_t>(shade(r)) << 16 |
           static_cast<std::uint32_t>(shade(g)) << 8 | static_cast<std::uint32_t>(shade(b));
}

void drawBevelLine(const BevelPass& pass, int x, int y, int width, int ring, std::uint32_t colour)
{
    const int startX = x + pass.widthShare * width + pass.stepX * ring;
    const int startY = y + pass.heightShare * boxHeight + pass.stepY * ring;
    const int spanX = pass.vertical ? 0 : width + 2 * ring;
    const int spanY = pass.vertical ? boxHeight + 2 * ring : 0;
    drawLine(static_cast<float>(startX), static_cast<float>(startY), static_cast<float>(spanX),
             static_cast<float>(spanY), colour, filledBox, solidStyle, secondRelative);
}

// (width - 8 * len) / 2 to the nearest integer, halves to even: 5.5 gives 6, 4.5 gives 4.
// The halving is exact in double, so nearbyint under the default rounding mode decides.
int captionOffset(int width, std::size_t captionLength)
{
    const double spare = static_cast<double>(width) - 8.0 * static_cast<double>(captionLength);
    return static_cast<int>(std::nearbyint(spare / 2.0));
}

// A caption that fills its box (Polish "Koniec" on the end button) would put ink on the face's
// outermost column, next to the bevel: it moves the least that leaves a face column free on
// either side where its ink fits. Captions that clear the bevel stay where the cells put them.
constexpr int bevelClearance = 2;  // ink from x + 2 to x + width - 2; rings 0 at x, x + width

int clearedOffset(int width, ShownText caption)
{
    const int offset = captionOffset(width, cellCount(caption));
    const InkBox ink = inkBox(caption);
    if (ink.right < ink.left || ink.right - ink.left > width - 2 * bevelClearance) return offset;
    if (offset + ink.left < bevelClearance) return bevelClearance - ink.left;
    if (offset + ink.right > width - bevelClearance) return width - bevelClearance - ink.right;
    return offset;
}

// The Latin and Cyrillic letters' ink centres on the middle of a cell's rows 0 to 15 (7.5),
// give or take half a row: that is where a caption sits centred in its box. The Arabic
// letters' weight lies lower in the cell (around row 10 in the Arabic "Ende"): such a
// caption rises by whole rows until its ink centre is as near that row as the Latin ones.
constexpr double centredInkRow = 7.5;

int captionRise(ShownText caption)
{
    const InkBox ink = inkBox(caption);
    if (ink.pixels == 0) return 0;
    const double below = static_cast<double>(ink.rowSum) / ink.pixels - centredInkRow;
    const double rows = std::ceil(std::fabs(below) - 0.5);  // halves toward none
    return static_cast<int>(below < 0 ? -rows : rows);
}

}  // namespace

void drawButton(int x, int y, int width, int r, int g, int b, ShownText caption)
{
    setPages(staticPage, displayPage);
    const std::uint32_t face = opaque + static_cast<std::uint32_t>(r * 65536 + g * 256 + b);
    drawLine(static_cast<float>(x), static_cast<float>(y), static_cast<float>(width),
             static_cast<float>(boxHeight), face, filledBox, solidStyle, secondRelative);

    // Opaque on the face colour, so the caption's rectangle merges into the box.
    stampText(caption, captionColour, face, staticPage, x + clearedOffset(width, caption),
              y + captionDrop - captionRise(caption), false);

    for (const BevelPass& pass : bevelPasses) {
        const std::uint32_t colour = shadedColour(pass.shade, r, g, b);
        for (int ring = 0; ring < ringCount; ++ring) drawBevelLine(pass, x, y, width, ring, colour);
    }
}

void drawButton(int x, int y, int width, int r, int g, int b, std::string_view caption)
{
    drawButton(x, y, width, r, g, b, ShownText{caption, {}});
}
