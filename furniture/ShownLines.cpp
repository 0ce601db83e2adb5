/*
 * Splits a text into lines, measures, prints and places them; a non-empty visual view takes
 * precedence over the code page 437 bytes.
 */
#include "furniture/ShownLines.h"

#include <string_view>

#include "surface/Surface.h"
#include "texts/Language.h"

namespace {

template <typename View>
std::vector<View> split(View text)
{
    std::vector<View> lines;
    for (;;) {
        const std::size_t end = text.find(static_cast<typename View::value_type>('\n'));
        // On the last line end is npos, so substr takes the rest; "a\n" gives "a" and an empty
        // line.
        lines.push_back(text.substr(0, end));
        if (end == View::npos) return lines;
        text.remove_prefix(end + 1);
    }
}

}  // namespace

std::vector<ShownText> shownLines(ShownText text)
{
    // The lines are views into the caller's characters, which must outlive them.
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
    // With bounds 14 and 60, column 16 and 10 cells, end is 58 and the line starts at 49.
    const int end = firstColumn + lastColumn - column;  // the mirror of the line's first cell
    return end - static_cast<int>(cells) + 1;
}
