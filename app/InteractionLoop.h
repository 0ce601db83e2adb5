// The interaction loop: one key and one mouse state per pass, the keyboard commands, the
// panel control under the pointer, a new frame when the pass may have changed the bench.
#pragma once

#include "records/BenchState.h"

// Runs passes until one ends with the key "e".
void runInteractionLoop();
// One pass; true when the loop should return.
bool runLoopPass();

// The pause of a pass that pressed a panel control: a held button or key repeats at this pace.
inline constexpr int clickPauseMs = 150;
// Whether control would act now (its row's condition in the control table).
bool panelControlActs(PanelControl control);
// Presses control once by its row of the control table: when its condition holds, makes its
// change and, except for "Ende" (which ends the process) and the info card (which sets it
// itself), sets the redraw token; when it fails, tells why (Notices.h) unless the press is
// the repeat of a held one. No pause. panelControlCount presses nothing.
void pressPanelControl(PanelControl control, bool repeated = false);
