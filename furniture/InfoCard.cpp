// The info card: a framed note about the simulation, drawn straight onto the display page
// and held five seconds; the next frame overwrites the whole display page and so removes it.
#include "furniture/InfoCard.h"

#include <array>
#include <string>

#include "furniture/CardFrame.h"
#include "furniture/ShownLines.h"
#include "records/BenchState.h"
#include "surface/Surface.h"
#include "texts/Language.h"

namespace {

constexpr int holdMs = 5000;

// The card's inside spans text columns 14 to 60; its texts keep two cells from each side.
constexpr int insideFirst = 14;
constexpr int insideLast = 60;

struct Block {
    Phrase phrase;
    int row;     // of the first line; the others follow row by row
    int column;
};

constexpr std::array<Block, 3> blocks{{
    {Phrase::cardTitle, 8, 25},
    {Phrase::cardText, 10, 16},
    {Phrase::cardQuestions, 14, 16},
}};

// The credit is the same in every language. Its rows put their last word at character 36
// of the line, screen column 51: the credit (13 characters) is followed by 22 blanks and a
// date whose zeros are written as capital letters O; the contact address is padded with
// blanks to 35 characters.
constexpr std::array<TextLine, 2> creditLines{{
    {18, 16, "Optik-Projekt                      1O.O3.26"},
    {19, 16, "kontakt@example.org                Freeware"},
}};

// German keeps its title where it always stood; a translated title is centred on the card.
int titleColumn(const Block& block, std::size_t cells)
{
    if (currentLanguage() == Language::de) return block.column;
    return insideFirst + (insideLast - insideFirst + 1 - static_cast<int>(cells)) / 2;
}

}  // namespace

// Leaves the display page as the work page; the next composeFrame selects its own pages.
// A key during the hold ends it early and stays queued for the interaction loop.
void showInfoCard()
{
    drawCardFrame(infoCardBox);
    for (const Block& block : blocks) {
        int row = block.row;
        for (ShownText line : shownLines(shownText(block.phrase))) {
            const std::size_t cells = cellCount(line);
            const int column = block.phrase == Phrase::cardTitle
                                   ? titleColumn(block, cells)
                                   : lineStart(block.column, cells, insideFirst, insideLast);
            moveTextCursor(row++, column);
            printShown(line, true);
        }
    }
    for (const TextLine& line : creditLines) {
        moveTextCursor(line.row, line.column);
        printText(line.text, true);
    }
    timedWait(holdMs);
    // The redraw token, moved in: assigning the literal draws a false -Wrestrict from g++ 12.
    bench.lastKey = std::string("1");
}

std::vector<Phrase> infoCardPhrases() { return {Phrase::cardTitle, Phrase::cardText, Phrase::cardQuestions}; }

std::span<const TextLine> infoCardCredit() { return creditLines; }
