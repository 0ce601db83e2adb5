// The control panel, heading, white worksheet area and the panel layout table.
#pragma once

#include <string_view>

#include "furniture/FocusRing.h"

void drawPanel();
// Where the focus ring of a control (its index in the panel layout table) goes: over the
// two outer bevel rings of a bevelled button, which touch their neighbours' without a gap;
// round the info button's circle. Valid once drawPanel has filled the table.
RingBox focusRingBox(int control);
// Where the heading stands, edges included.
RingBox headingBox();

