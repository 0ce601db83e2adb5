// Text on the work page: the 100 x 37 grid of 8 x 16 cells, the cursor, control bytes,
// wrapping and scrolling.
#include <algorithm>
#include <type_traits>

#include "surface/Font8x16.h"
#include "surface/Raster.h"
#include "surface/SurfaceState.h"

namespace {

constexpr int cellWidth = 8;
constexpr int cellHeight = 16;
constexpr int tabWidth = 8;

// One opaque cell: glyph pixels in the foreground colour, the rest in the background.
void drawCell(const raster::Canvas& canvas, int row, int column, const std::uint8_t* glyph,
              std::uint32_t fg, std::uint32_t bg)
{
    int left = (column - 1) * cellWidth;
    int top = (row - 1) * cellHeight;
    for (int line = 0; line < cellHeight; ++line) {
        std::uint8_t bits = glyph[line];
        for (int dot = 0; dot < cellWidth; ++dot)
            canvas.plot(left + dot, top + line, (bits & (0x80 >> dot)) ? fg : bg);
    }
}

// Moves text rows 2..37 up one row; row 37 takes the background colour. The pixel rows
// under the grid are left alone.
void scrollUp(const raster::Canvas& canvas, std::uint32_t bg)
{
    int width = std::min(canvas.width, textColumns * cellWidth);
    int bottom = std::min(canvas.height, textRows * cellHeight);
    for (int y = 0; y + cellHeight < bottom; ++y)
        std::copy(&canvas.at(0, y + cellHeight), &canvas.at(0, y + cellHeight) + width, &canvas.at(0, y));
    for (int y = std::max(bottom - cellHeight, 0); y < bottom; ++y) canvas.span(0, width - 1, y, bg);
}

void newLine(const raster::Canvas& canvas, SurfaceState& s)
{
    s.cursor.column = 1;
    if (s.cursor.row < textRows) {
        ++s.cursor.row;
        return;
    }
    scrollUp(canvas, s.background);
}

// Bell 7, backspace 8, tab 9, new line 10, carriage return 13; false for other bytes.
bool control(const raster::Canvas& canvas, SurfaceState& s, unsigned char code)
{
    switch (code) {
    case 7: return true;
    case 8: s.cursor.column = std::max(s.cursor.column - 1, 1); return true;
    case 9: s.cursor.column = std::min((s.cursor.column - 1) / tabWidth * tabWidth + tabWidth + 1, textColumns + 1); return true;
    case 10: newLine(canvas, s); return true;
    case 13: s.cursor.column = 1; return true;
    default: return false;
    }
}

}  // namespace

void setTextColours(std::uint32_t foreground, std::uint32_t background)
{
    surfaceState().foreground = foreground;
    surfaceState().background = background;
}

void moveTextCursor(int row, int column)
{
    if (row < 1 || row > textRows || column < 1 || column > textColumns) return;
    surfaceState().cursor = {row, column};
}

namespace {

// `glyphOf` gives the rows of a character that is no control character.
template <typename Text, typename GlyphOf>
void printCells(Text text, bool lineEnd, GlyphOf glyphOf)
{
    SurfaceState& s = surfaceState();
    raster::Canvas canvas = raster::workCanvas();
    if (!canvas.pixels) return;
    for (auto character : text) {
        const auto code = static_cast<std::make_unsigned_t<decltype(character)>>(character);
        if (code < 0x20 && control(canvas, s, static_cast<unsigned char>(code))) continue;
        // A full row wraps only when the next character needs a cell, so that exactly 100
        // characters and a line end take one row.
        if (s.cursor.column > textColumns) newLine(canvas, s);
        drawCell(canvas, s.cursor.row, s.cursor.column, glyphOf(code), s.foreground, s.background);
        ++s.cursor.column;
    }
    if (lineEnd) newLine(canvas, s);
}

}  // namespace

void printText(std::string_view text, bool lineEnd)
{
    printCells(text, lineEnd, [](unsigned char code) { return font8x16[code]; });
}

void printText(std::u16string_view text, bool lineEnd)
{
    printCells(text, lineEnd, [](char16_t code) {
        const std::uint8_t* glyph = code < 0x20 ? nullptr : glyphRows(code);
        return glyph ? glyph : font8x16[' '];
    });
}
