// The help card: every key and what it does, how to drag and how to leave, framed like the
// info card, drawn straight onto the display page and removed by the next frame.
#pragma once

#include <vector>

#include "furniture/CardFrame.h"
#include "texts/Phrases.h"

// Held until a key is pressed or a mouse button goes down, at most helpCardHoldMs; the key
// stays queued for the interaction loop, the auto-repeats of the key that opened the card are
// dropped. Leaves the display page as the work page and the redraw token in bench.lastKey.
inline constexpr int helpCardHoldMs = 30000;
// Drawn as the info card is, wider and taller, for longer lines.
inline constexpr CardBox helpCardBox{40, 40, 720, 304};
void showHelpCard();
// The texts it shows in the run's language, top to bottom.
std::vector<Phrase> helpCardPhrases();
