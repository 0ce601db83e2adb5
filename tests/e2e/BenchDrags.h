// Drags of the bench's figures with real X input: the left button pressed on a figure, the
// pointer moved on in steps while it is held, the button released. Each must end on the
// picture that the panel's buttons (and a key) give for the same values, pixel for pixel; a
// move within the click slop is a click and changes nothing, which the key "g" after it shows
// (its picture is that of "g" alone). Every window platform's suite plays them, in a window
// of 800 x 600 at its top left, from the start position.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "platform/headless/HeadlessBackend.h"
#include "tests/support/BenchDragWays.h"
#include "tests/e2e/XSession.h"
#include "tests/support/HeadlessPicture.h"

inline std::string benchDragName(const ::testing::TestParamInfo<BenchDragWay>& info)
{
    return info.param.name;
}

inline constexpr int benchDragSteps = 8;
inline constexpr std::chrono::milliseconds benchDragStepPause{15};

// Plays way on the window and returns how its picture differs from the buttons' ("equal").
inline std::string benchDragOutcome(const XServer& x, XWindowId window, const BenchDragWay& way,
                                    Millis patience)
{
    constexpr int pageW = 800;
    constexpr int pageH = 600;
    const auto expected = headlessPicture(way.buttons);
    movePointer(x, window, way.press.x, way.press.y);
    buttonEvent(x, 1, true);
    for (int i = 1; i <= benchDragSteps; ++i) {
        std::this_thread::sleep_for(benchDragStepPause);
        movePointer(x, window, way.press.x + (way.to.x - way.press.x) * i / benchDragSteps,
                    way.press.y + (way.to.y - way.press.y) * i / benchDragSteps);
    }
    buttonEvent(x, 1, false);
    if (way.keyAfter) pressKey(x, way.keyAfter);
    const auto shown = waitForPicture(x, window, pageW, pageH, expected, patience);
    return describeDifference(shown, expected, pageW);
}
