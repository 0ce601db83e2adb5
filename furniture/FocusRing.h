// The keyboard's focus ring: a frame drawn round a panel control on the work page.
#pragma once

// Inclusive pixel bounds of the ring's outer edge.
struct RingBox {
    int left;
    int top;
    int right;
    int bottom;
};

// Black, two pixels wide, inwards from box's edge: 12.6 : 1 against the bench's grey,
// 5.3 : 1 against the red of "Ende".
inline constexpr int focusRingWidth = 2;
void drawFocusRing(const RingBox& box);
