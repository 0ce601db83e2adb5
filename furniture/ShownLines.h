// The picture's texts in the run's language, line by line: how many cells a line takes and
// printing it at the text cursor. A line holds either code page 437 bytes (German) or code
// points in screen order (every other language).
#pragma once

#include <cstddef>
#include <vector>

#include "texts/Phrases.h"

std::vector<ShownText> shownLines(ShownText text);
std::size_t cellCount(ShownText line);

// Where a line's glyphs put ink, in pixels from its first cell's top left corner; right < left
// for a line without ink. `pixels` counts the ink, `rowSum` adds up its rows (for its centre).
struct InkBox {
    int left;
    int top;
    int right;
    int bottom;
    int pixels;
    int rowSum;
};
InkBox inkBox(ShownText line);
void printShown(ShownText line, bool newLine);

// Where a line of `cells` cells starts when the language runs right to left: it ends where a
// left-to-right line starting at `column` would have its mirror image in the text area from
// `firstColumn` to `lastColumn`. Left-to-right languages keep `column`.
int lineStart(int column, std::size_t cells, int firstColumn, int lastColumn);
