// The info card: drawn straight onto the display page, held five seconds, removed by the
// next frame.
#pragma once

#include <span>
#include <vector>

#include "furniture/CardFrame.h"
#include "furniture/TextLine.h"
#include "texts/Phrases.h"

inline constexpr CardBox infoCardBox{100, 100, 380, 220};
void showInfoCard();
// The texts it shows in the run's language, top to bottom, then the credit's lines (the
// same in every language, code page 437).
std::vector<Phrase> infoCardPhrases();
std::span<const TextLine> infoCardCredit();
