// How near the lens the object may come and how long the focal length may grow: by default the
// object stays at least focalLength + 2 from the lens, so that the image is real; the magnifier
// mode lifts that coupling and keeps the object only 2 px from the lens. Every other limit
// (the leftmost position, the heights, the focal length's own range) is the same in both.
#pragma once

// The largest objectX the limits allow now: lensX - focalLength - 2, or lensX - 2 in the
// magnifier mode. Even, as lensX and focalLength are.
int nearestObjectX();
// The longest focal length the limits allow now: 180, and by default at most the object
// distance - 2.
int longestFocalLength();
// Puts an object that stands nearer the lens than the default limits allow at the nearest
// position they allow (for leaving the magnifier mode).
void keepObjectOutsideFocus();
