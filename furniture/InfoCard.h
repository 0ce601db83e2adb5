// The info card: drawn straight onto the display page, held five seconds, removed by the
// next frame.
#pragma once

#include <span>

#include "furniture/TextLine.h"

void showInfoCard();
// The card's lines, in code page 437.
std::span<const TextLine> infoCardText();
