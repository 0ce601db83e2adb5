/*
 * Breaks a text into lines, then measures, prints and places each one. A non-empty visual view
 * decides which of the two forms is used throughout. The lines are views into the caller's
 * characters, so those must outlive them.
 */
#include "furniture/ShownLines.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "surface/Font8x16.h"

#include "surface/Surface.h"
#include "texts/Language.h"

namespace {

template <typename View>
std::vector<View> split(View text)
{
    std::vector<View> lines;
    // An empty text still gives one empty line, and a trailing newline adds an empty last one, so
    // rows keep their count.
    for (;;) {
        const std::size_t end = text.find(static_cast<typename View::value_type>('\n'));
        lines.push_back(text.substr(0, end));
        if (end == View::npos) return lines;
        text.remove_prefix(end + 1);
    }
}

}  // namespace

std::vector<ShownText> shownLines(ShownText text)
{
    std::vector<ShownText> lines;
    if (!text.visual.empty()) {
        for (std::u16string_view line : split(text.visual)) lines.push_back({{}, line});
    } else {
        for (std::string_view line : split(text.cp437)) lines.push_back({line, {}});
    }
    return lines;
}

std::size_t cellCount(ShownText line)
{
    return line.visual.empty() ? line.cp437.size() : line.visual.size();
}

InkBox inkBox(ShownText line)
{
    // The bounds start inverted, so the first ink pixel sets all four and a line without ink keeps
    // right below left.
    InkBox box{1 << 20, 1 << 20, -1, -1, 0, 0};
    const auto take = [&box](std::size_t cell, const std::uint8_t* rows) {
        for (int row = 0; rows != nullptr && row < 16; ++row) {
            for (int column = 0; column < 8; ++column) {
                // Bit 0x80 is the leftmost column: column 3 of cell 2 lands at x = 19.
                if ((rows[row] & (0x80 >> column)) == 0) continue;
                const int x = static_cast<int>(cell) * 8 + column;
                box = {std::min(box.left, x), std::min(box.top, row), std::max(box.right, x),
                       std::max(box.bottom, row), box.pixels + 1, box.rowSum + row};
            }
        }
    };
    for (std::size_t i = 0; i < line.cp437.size(); ++i)
        take(i, font8x16[static_cast<unsigned char>(line.cp437[i])]);
    for (std::size_t i = 0; i < line.visual.size(); ++i) take(i, glyphRows(line.visual[i]));
    return box;
}

void printShown(ShownText line, bool newLine)
{
    if (line.visual.empty())
        printText(line.cp437, newLine);
    else
        printText(line.visual, newLine);
}

int lineStart(int column, std::size_t cells, int firstColumn, int lastColumn)
{
    if (!languageFacts(currentLanguage()).rightToLeft) return column;
    // With column 16 in 14 to 60 the line ends at 58, so 10 cells start at 49.
    const int end = firstColumn + lastColumn - column;  // the mirror of the line's first cell
    return end - static_cast<int>(cells) + 1;
}
