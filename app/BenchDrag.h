// Taking hold of the bench with a pointer: a press on the object, its tip or a focal point
// followed by a move of more than clickSlopPx is a drag, which sets that figure's value from
// the pointer on every poll, with no pause. A press and release without such a move stays a
// click (the loop's click pass: nothing changes, it pauses), and a press anywhere else is
// none of this rule's.
//
// Every value a drag sets is one the panel and the keys can reach too: objectX even, within
// -542..332 and at least focalLength + 2 left of the lens; objectHeight within 0..201;
// focalLength even, within 66..180 and at most the object distance - 2; in the magnifier mode
// the object may come to 2 px from the lens and the focal length is not bound by the object
// distance (ObjectLimits.h). The value follows
// the pointer's whole way from the press, snapped to those steps and clamped at the limits,
// so a pull past a limit holds there and moves again when the pointer comes back.
#pragma once

#include "surface/Surface.h"

// What a press takes. Tested in this order where the targets overlap.
enum class BenchFigure : int { none, objectTip, object, frontFocus, rearFocus };

// Each target is at least this many page pixels across, as a finger needs (the panel's tap
// help reaches as far round its buttons); the tip's is a square round the tip.
inline constexpr int figureTargetPx = 24;
// A press that moves no farther than this from where it went down is a click.
inline constexpr int clickSlopPx = 4;

// The figure a press at page pixel (x, y) takes, from the bench as it stands.
BenchFigure figureAt(int x, int y);
// Forgets any press in hand; start-up calls it.
void resetBenchDrag();
// Follows one mouse poll of the loop. A left press alone (mask 1) on a figure is taken in
// hand (a button already held that slides onto one takes nothing, a new press lets go of the
// press in hand); while it stays held, or when it comes up, after it has moved past clickSlopPx, the
// figure's value follows the pointer and the redraw token is set when it changed. True while
// the press in hand is a drag: that pass is no click pass and does not pause. Any other mask,
// and a reading off the picture (-1), lets go of the press where the figure stands.
bool followBenchDrag(const MouseState& mouse);
// Whether a drag is under way.
bool benchDragActive();

// The three values a screen reader sets directly, each in its own page pixels: the object
// distance (lensX - objectX), objectHeight and focalLength. Their steps and limits are the
// drag's, as they stand now.
enum class BenchRange : int { objectDistance, objectHeight, focalLength };
inline constexpr int benchRangeCount = 3;
struct BenchRangeSpan {
    int value = 0;
    int lowest = 0;
    int highest = 0;
    int step = 1;
};
BenchRangeSpan benchRangeSpan(BenchRange range);
// The allowed value nearest px: in the range's steps counted from 0 (an exact half step to
// the even count), then within the limits. Independent of the limits, so a request can be
// put on the steps before the program takes it.
int benchRangeStep(BenchRange range, double px);
// Sets the range to the allowed value nearest px, as it stands now; the redraw token when it
// changed.
void setBenchRange(BenchRange range, double px);
