// Text at any pixel position. The surface only prints whole character cells at text rows
// and columns, so a stamp prints its text into the top-left corner of the scratch page,
// grabs the top 15 pixel rows of the printed cells and puts that image on the target page.
#include "furniture/Stamps.h"

#include <cstddef>
#include <vector>

#include "records/Appearance.h"
#include "records/PageRoles.h"
#include "surface/Surface.h"

namespace {

constexpr std::uint32_t darkText = 0xFF000001;  // blue byte 1: never equal to a pure black border
constexpr std::uint32_t keyMagenta = 0xFFFF00FF;  // the colour the transparent put skips

constexpr int cellWidth = 8;
constexpr int stampHeight = 15;  // pixel row 15 of a cell holds no letter and is never taken

// The buffer is sized as (8 * len + 1) x 15 words: the 8 * len x 15 grabbed pixels plus room
// for the image header in front of them. It lives only for this call.
//
// A text longer than one text row (over 100 characters) makes the grab rectangle leave the
// window; the grab then copies nothing, the buffer keeps its zero header and the put draws
// nothing. The same holds for the empty text, whose rectangle ends left of column 0. What
// printText wraps or scrolls on the scratch page in those cases is never shown.
template <typename Text>
void stampCells(Text text, std::uint32_t foreground, std::uint32_t background, int targetPage,
                int x, int y, bool transparent)
{
    const double len = static_cast<double>(text.size());  // no int overflow on any length
    std::vector<std::uint32_t> image((static_cast<std::size_t>(cellWidth) * text.size() + 1) *
                                     stampHeight);

    setTextColours(foreground, background);
    setPages(scratchPage, displayPage);
    moveTextCursor(1, 1);
    printText(text, true);
    grabImage(0.0f, 0.0f, static_cast<float>(cellWidth * len - 1.0),
              static_cast<float>(stampHeight - 1), secondRelative, image);

    setPages(targetPage, displayPage);
    putImage(x, y, image, transparent);
}

}  // namespace

void stampText(std::string_view text, std::uint32_t foreground, std::uint32_t background,
               int targetPage, int x, int y, bool transparent)
{
    stampCells(text, foreground, background, targetPage, x, y, transparent);
}

void stampText(ShownText text, std::uint32_t foreground, std::uint32_t background,
               int targetPage, int x, int y, bool transparent)
{
    if (text.visual.empty())
        stampCells(text.cp437, foreground, background, targetPage, x, y, transparent);
    else
        stampCells(text.visual, foreground, background, targetPage, x, y, transparent);
}

void stampGreyText(int x, int y, std::string_view text)
{
    stampText(text, palette().label, keyMagenta, compositionPage, x, y, true);
}

void stampGreyText(int x, int y, ShownText text)
{
    stampText(text, palette().label, keyMagenta, compositionPage, x, y, true);
}

void stampDarkText(int x, int y, std::string_view text)
{
    stampText(text, darkText, keyMagenta, staticPage, x, y, true);
}

void stampDarkText(int x, int y, ShownText text)
{
    stampText(text, darkText, keyMagenta, staticPage, x, y, true);
}
