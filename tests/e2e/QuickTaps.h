// Ten quick taps of the left button on the object's "->", with real X input, at a pupil's
// pace: faster than the loop's pause after a click, so that a press and its release fall
// within one pause. Each must act, as each of ten quick keys does. A click on "larger" after
// them is the visible end: it acts after every tap before it, so the first picture that shows
// it also tells how many taps acted. Every window platform's suite plays them, in a window
// of 800 x 600 at its top left.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <iostream>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "platform/headless/HeadlessBackend.h"
#include "tests/e2e/XSession.h"
#include "tests/support/HeadlessPicture.h"

struct TapPace {
    const char* name;
    int perSecond;
};

inline void PrintTo(const TapPace& pace, std::ostream* os) { *os << pace.name; }
// A test name's part for the pace.
inline std::string tapPaceName(const ::testing::TestParamInfo<TapPace>& info)
{
    return std::to_string(info.param.perSecond) + "ASecond";
}

inline constexpr TapPace tapPaces[] = {{"9 a second", 9}, {"12 a second", 12}};
inline constexpr int quickTaps = 10;
// How long a quick tap holds the button down.
inline constexpr std::chrono::milliseconds tapHold{40};

inline constexpr Point tappedButton{209, 330};   // the object's "->"
inline constexpr Point closingButton{256, 330};  // "larger"

// How many of the quick taps at pace acted: the number of clicks on "->" before the click on
// "larger" in the headless picture that the window shows once "larger" has acted; -1 when the
// window shows none of them within patience. Says the count on standard output, for the
// measurements.
inline int quickTapsThatAct(const XServer& x, XWindowId window, TapPace pace, Millis patience)
{
    constexpr int pageW = 800;
    constexpr int pageH = 600;
    std::vector<std::vector<std::uint32_t>> afterTaps;  // index: the taps that acted
    for (int acted = 0; acted <= quickTaps; ++acted) {
        afterTaps.push_back(headlessPicture([acted](HeadlessBackend& b) {
            std::uint64_t at = 0;
            for (int i = 0; i < acted; ++i, at += 1000) clickAt(b, tappedButton, at);
            clickAt(b, closingButton, at);
        }));
    }
    movePointer(x, window, tappedButton.x, tappedButton.y);
    const auto period = std::chrono::microseconds(1000000 / pace.perSecond);
    auto next = std::chrono::steady_clock::now();
    for (int i = 0; i <= quickTaps; ++i) {
        std::this_thread::sleep_until(next);
        if (i == quickTaps) movePointer(x, window, closingButton.x, closingButton.y);
        buttonEvent(x, 1, true);
        std::this_thread::sleep_for(tapHold);
        buttonEvent(x, 1, false);
        next += period;
    }
    int acted = -1;
    waitForPictureWhere(x, window, pageW, pageH, [&](const std::vector<std::uint32_t>& shown) {
        for (int k = 0; k <= quickTaps; ++k)
            if (shown == afterTaps[k]) acted = k;
        return acted >= 0;
    }, patience);
    std::cout << "taps at " << pace.name << ": " << acted << " of " << quickTaps << " acted\n";
    return acted;
}
