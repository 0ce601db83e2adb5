// Where the picture and the fullscreen control go on the browser page. The picture gets the
// whole page unless the control needs room; the control is shown only where it covers no part
// of the picture and costs the picture no crispness.
#pragma once

#include "platform/common/PictureFit.h"

struct PageLayout {
    PictureFit picture;  // in device pixels of the page's viewport
    bool controlShown;
    int controlX;        // top left of the control, device pixels
    int controlY;
};

// viewW x viewH: the viewport in device pixels; control: the control's side in device pixels
// (0 when the browser offers no fullscreen); margin: its distance from the viewport's edges.
// The picture is crisp at whole multiples of the page and a smooth fit below 1 x
// (fitWholeMultiple). The control sits in the top right corner when the picture leaves room
// there; otherwise a strip along the bottom is given up for it, but only if the picture keeps
// its multiple; otherwise the control is not shown.
PageLayout layoutPage(int viewW, int viewH, int control, int margin, int pageW, int pageH);
