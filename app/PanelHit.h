// Which panel control the pointer means. A mouse means the control it lies strictly inside.
// A finger or a pen covers more than the 16 to 20 pixels of a panel button: a press of one
// that lies inside no control means the nearest control within touchReach pixels, and one
// equally near to two controls means none.
#pragma once

#include "records/BenchState.h"
#include "surface/Surface.h"

inline constexpr int touchReach = 12;

// The control whose clickable area holds (bench.mouseX, bench.mouseY), or panelControlCount.
// The area is the button without its edges: panelY < y < panelY + 20, left < x < left + width.
PanelControl controlUnderPointer();
// As controlUnderPointer for a mouse; for a touch or pen pointer outside every control, the
// control whose clickable area comes nearest within touchReach, or panelControlCount.
PanelControl controlMeantBy(PointerKind kind);
