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
// The five values, as a press that meant them but moved nothing tells them ("Startposition"
// with the object already there): otherwise the pupil would hear nothing.
void tellValues();

// Start-up forgets every notice.
void resetNotices();
