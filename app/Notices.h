// What the program tells a screen reader at once, beside the values it says once they rest:
// the info card as it opens, and why a press changed nothing. Every notice counts, the same
// refusal a second time too; a held button or key tells its refusal once, at the press.
// UTF-8, in the run's language.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "records/BenchState.h"

struct Notice {
    std::string text;
    std::uint32_t serial = 0;  // grows with each notice; 0 before the first
};
Notice lastNotice();

// The card's lines, one after the other, as it opens.
void tellInfoCard();
// The help card's lines, one after the other, as it opens.
void tellHelpCard();
// A press of control that its condition refused ("Der Gegenstand kann nicht kleiner werden.").
void tellRefusedControl(PanelControl control);
// A key command ("r", "l", "g", "k") that its condition refused.
void tellRefusedKey(std::string_view key);
// A press that acted and moved nothing ("Startposition" with the object already there): why,
// then the five values ("Der Gegenstand steht schon in der Startposition. Gegenstandsweite g
// 75 mm, ..."); otherwise the pupil would hear nothing.
void tellUnmovedControl(PanelControl control);

// The card on the picture now: from its notice until the next frame removes it.
enum class ShownCard { none, info, help };
ShownCard shownCard();
// A new frame covers whatever card was shown.
void forgetShownCard();

// Start-up forgets every notice.
void resetNotices();
