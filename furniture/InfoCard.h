// The info card: drawn straight onto the display page, held five seconds, removed by the
// next frame.
#pragma once

void showInfoCard();
