#include "furniture/HelpCard.h"

#include <array>
#include <cstdint>
#include <string>
#include <utility>

#include "furniture/ShownLines.h"
#include "records/BenchState.h"
#include "records/PageRoles.h"
#include "surface/Surface.h"

namespace {

// The info card's colours; the frame is wider and taller, for longer lines.
constexpr std::uint32_t frameBlue = 0x000000FF;
constexpr std::uint32_t cardYellow = 0x00FFFFAA;
constexpr float boxLeft = 40.0f;
constexpr float boxTop = 40.0f;
constexpr float boxWidth = 720.0f;
constexpr float boxHeight = 304.0f;

// The inside spans text columns 6 to 95; the texts keep two cells from each side.
constexpr int textFirst = 8;
constexpr int textLast = 93;

struct Block {
    Phrase phrase;
    int row;  // of the first line; the others follow row by row
};

constexpr std::array<Block, 2> blocks{{
    {Phrase::helpTitle, 5},
    {Phrase::helpKeys, 7},
}};

// Polled in slices: mouse events never end a timed wait.
constexpr int sliceMs = 100;

void holdUntilKeyOrPress()
{
    for (int waited = 0; waited < helpCardHoldMs; waited += sliceMs) {
        timedWait(sliceMs);
        for (ArrivedKey arrived = readArrivedKey(); !arrived.key.empty(); arrived = readArrivedKey()) {
            if (arrived.repeat) continue;
            unreadKey(std::move(arrived));
            return;
        }
        if (pollMouse().buttons > 0) return;
    }
}

}  // namespace

void showHelpCard()
{
    setPages(displayPage, displayPage);
    drawLine(boxLeft, boxTop, boxWidth, boxHeight, frameBlue, boxOutline, solidStyle, secondRelative);
    drawLine(boxLeft + 1, boxTop + 1, boxWidth - 2, boxHeight - 2, cardYellow, filledBox, solidStyle,
             secondRelative);
    setTextColours(frameBlue, cardYellow);
    for (const Block& block : blocks) {
        int row = block.row;
        for (ShownText line : shownLines(shownText(block.phrase))) {
            moveTextCursor(row++, lineStart(textFirst, cellCount(line), textFirst, textLast));
            printShown(line, true);
        }
    }
    holdUntilKeyOrPress();
    bench.lastKey = std::string("1");
}

std::vector<Phrase> helpCardPhrases() { return {Phrase::helpTitle, Phrase::helpKeys}; }
