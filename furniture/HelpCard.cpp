#include "furniture/HelpCard.h"

#include <array>
#include <string>
#include <utility>

#include "furniture/CardFrame.h"
#include "furniture/ShownLines.h"
#include "records/BenchState.h"
#include "surface/Surface.h"

namespace {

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
    drawCardFrame(helpCardBox);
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
