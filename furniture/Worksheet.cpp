// The worksheet: two classroom tasks printed once under the panel. It selects no page:
// start-up calls it while the static page is the work page, so it becomes part of every
// frame.
#include "furniture/Worksheet.h"

#include <array>
#include <cstdint>

#include "furniture/ShownLines.h"
#include "surface/Surface.h"
#include "texts/Language.h"

namespace {

struct Slot {
    int row;
    int column;
};

// Each task's lines go to its rows in order: the heading at column 5, the items at column 7.
// In German row 34 ends with a blank and row 35 starts with three, so that "berechnen"
// stands under "Suche"; the longest row, 36, ends in column 98, and no row wraps.
struct Block {
    Phrase phrase;
    std::array<Slot, 6> slots;  // a text's lines beyond these are not shown
};

constexpr std::array<Block, 2> tasks{{
    {Phrase::worksheetTask1, {{{24, 5}, {25, 7}, {26, 7}, {27, 7}, {28, 7}, {29, 7}}}},
    {Phrase::worksheetTask2, {{{31, 5}, {32, 7}, {33, 7}, {34, 7}, {35, 7}, {36, 7}}}},
}};

// Which symbols belong to the object and which to the image, in the last text row from the
// tasks' column (what they measure is task 1 b's question): German readers have the words the
// symbols stand for in the tasks themselves, so German shows no such row. The row is printed
// without a line end, which would scroll the page.
constexpr Slot symbolsSlot{textRows, 7};

constexpr std::uint32_t ink = 0x00000000;    // black, zero alpha
constexpr std::uint32_t paper = 0x00FFFFFF;  // white, zero alpha

void printAt(Slot slot, ShownText line, bool lineEnd)
{
    moveTextCursor(slot.row, lineStart(slot.column, cellCount(line), 1, textColumns));
    printShown(line, lineEnd);
}

bool showsSymbols() { return currentLanguage() != Language::de; }

}  // namespace

void printWorksheet()
{
    setTextColours(ink, paper);
    for (const Block& task : tasks) {
        const std::vector<ShownText> lines = shownLines(shownText(task.phrase));
        for (std::size_t i = 0; i < lines.size() && i < task.slots.size(); ++i)
            printAt(task.slots[i], lines[i], true);
    }
    if (showsSymbols()) printAt(symbolsSlot, shownText(Phrase::worksheetSymbols), false);
}

std::vector<Phrase> worksheetPhrases()
{
    std::vector<Phrase> phrases{Phrase::worksheetTask1, Phrase::worksheetTask2};
    if (showsSymbols()) phrases.push_back(Phrase::worksheetSymbols);
    return phrases;
}

WorksheetRows worksheetRows()
{
    return {tasks.front().slots.front().row, showsSymbols() ? symbolsSlot.row : tasks.back().slots.back().row};
}
