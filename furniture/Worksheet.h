// The worksheet of classroom tasks, printed once under the panel on the static page.
#pragma once

#include <span>

#include "furniture/TextLine.h"

void printWorksheet();
// The worksheet's rows, in code page 437.
std::span<const TextLine> worksheetText();
