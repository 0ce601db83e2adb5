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
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "platform/headless/HeadlessBackend.h"
#include "tests/e2e/XSession.h"
#include "tests/support/HeadlessPicture.h"

struct BenchDragWay {
    const char* name;
    Point press;
    Point to;
    const char* keyAfter;           // typed once the button is up; nullptr for none
    void (*buttons)(HeadlessBackend&);  // the same end by the panel's buttons and keys
};

inline void PrintTo(const BenchDragWay& way, std::ostream* os) { *os << way.name; }
inline std::string benchDragName(const ::testing::TestParamInfo<BenchDragWay>& info)
{
    return info.param.name;
}

inline void clicksAt(HeadlessBackend& b, Point at, int count)
{
    for (int i = 0; i < count; ++i) clickAt(b, at, 1000u * static_cast<unsigned>(i + 1));
}

inline constexpr Point objectRightAt{209, 330};
inline constexpr Point largerAt{256, 330};
inline constexpr Point focalRightAt{675, 330};

// From the start position: the object at 100 (trunk at 100, 120), its tip at (100, 40), F at
// (280, 140), f = 120.
inline const BenchDragWay benchDragWays[] = {
    // 40 to the right: ten steps of "->".
    {"object", {100, 120}, {141, 123}, nullptr, [](HeadlessBackend& b) { clicksAt(b, objectRightAt, 10); }},
    // 16 up: four steps of "larger".
    {"tip", {100, 40}, {102, 24}, nullptr, [](HeadlessBackend& b) { clicksAt(b, largerAt, 4); }},
    // F 20 away from the lens: ten steps of the focal "->".
    {"frontFocus", {280, 140}, {260, 141}, nullptr, [](HeadlessBackend& b) { clicksAt(b, focalRightAt, 10); }},
    // Pulled past the focus, it holds 2 beyond it, at 278: "l" once, then "->" to its limit.
    {"objectPastItsLimit", {100, 120}, {395, 120}, nullptr, [](HeadlessBackend& b) {
         b.typeKey("l", 500);
         clicksAt(b, objectRightAt, 46);
     }},
    // Two across and three down is within the slop: a click, which changes nothing.
    {"withinTheSlopIsAClick", {100, 120}, {102, 123}, "g", [](HeadlessBackend& b) { b.typeKey("g", 500); }},
};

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
