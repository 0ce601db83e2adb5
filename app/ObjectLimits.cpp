/*
 * Limits object position and focal length against each other from the bench's current values.
 */
#include "app/ObjectLimits.h"

#include <algorithm>

#include "records/BenchState.h"

namespace {

constexpr int clearance = 2;  // from F by default, from the lens in the magnifier mode
constexpr int longestFocus = 180;

int defaultNearestObjectX() { return bench.lensX - clearance - bench.focalLength; }

}  // namespace

int nearestObjectX() { return bench.magnifier ? bench.lensX - clearance : defaultNearestObjectX(); }

int longestFocalLength()
{
    // Default mode with lensX 400, objectX 250: 148, not 180.
    return bench.magnifier ? longestFocus
                           : std::min(longestFocus, bench.lensX - clearance - bench.objectX);
}

// Moves left or not at all: lensX 400, focalLength 120 turn 390 into 278.
void keepObjectOutsideFocus() { bench.objectX = std::min(bench.objectX, defaultNearestObjectX()); }
