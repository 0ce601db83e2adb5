// The worksheet of classroom tasks, printed once under the panel on the static page.
#pragma once

#include <vector>

#include "texts/Phrases.h"

void printWorksheet();
// The texts it shows in the run's language, top to bottom.
std::vector<Phrase> worksheetPhrases();
// The text rows it fills, first and last (Surface's rows, counted from 1).
struct WorksheetRows {
    int first;
    int last;
};
WorksheetRows worksheetRows();
