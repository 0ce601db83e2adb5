// The keyboard-only walk that every window platform passes: real X keys, and after each the
// picture that the headless backend shows after the same key strings. Tab over all nine
// controls, back with Shift+Tab onto the focal "->", Enter and Space on it, Escape.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/headless/HeadlessBackend.h"
#include "tests/e2e/XSession.h"
#include "tests/support/HeadlessPicture.h"

// expect(picture, what) compares the program's window with the picture.
using ExpectPicture = std::function<void(const std::vector<std::uint32_t>&, const std::string&)>;

inline void walkByKeyboard(const XServer& x, const ExpectPicture& expect)
{
    std::vector<std::string> typed;
    auto step = [&](const char* keysym, bool shift, const char* keyString, const std::string& what) {
        if (shift) keyEvent(x, "Shift_L", true);
        pressKey(x, keysym);
        if (shift) keyEvent(x, "Shift_L", false);
        typed.push_back(keyString);
        expect(headlessPicture([&](HeadlessBackend& b) {
                   for (const std::string& key : typed) b.typeKey(key, 0);
               }),
               what);
    };
    for (int control = 1; control <= 9; ++control) step("Tab", false, "\t", "Tab number " + std::to_string(control));
    step("Tab", true, "\xFF\x0F", "Shift+Tab: the ring on the focal \"->\"");
    step("Return", false, "\r", "Enter on the focal \"->\"");
    step("space", false, " ", "Space on the focal \"->\"");
    step("Escape", false, "\x1B", "Escape");
}

// Ten real presses of Enter on the object's "->", one every 125 ms (8 a second, as a quick
// pupil types): each acts, as ten clicks would. No keyboard repeats that early, so the
// program must not take a press of the same key within its pause for an auto-repeat.
inline void pressEnterFast(const XServer& x, const ExpectPicture& expect)
{
    std::vector<std::string> typed{"\t", "\t", "\t"};
    pressKeys(x, {"Tab", "Tab", "Tab"});
    auto at = std::chrono::steady_clock::now();
    for (int i = 0; i < 10; ++i) {
        std::this_thread::sleep_until(at);
        pressKey(x, "Return");
        typed.push_back("\r");
        at += std::chrono::milliseconds(125);
    }
    expect(headlessPicture([&](HeadlessBackend& b) {
               for (const std::string& key : typed) b.typeKey(key, 0);
           }),
           "ten presses of Enter at 8 a second, each acting");
}

// Enter held for 1.5 s on "Info" (the X server's auto-repeat from 660 ms on), the window at
// 800 x 600 at its top left: the card shows from the press to the end without a frame between,
// as under a held mouse button. Returns the captures without the card while it was held.
inline int holdEnterOnInfo(const XServer& x, XWindowId window)
{
    constexpr int width = 800;
    constexpr int height = 600;
    auto cardShown = [](const std::vector<std::uint32_t>& shown) {
        return shown.size() == static_cast<std::size_t>(width) * height
               && (shown[105 * width + 105] & 0xFFFFFF) == 0xFFFFAA;  // inside the card
    };
    pressKey(x, "Tab");  // the ring on "Info"
    keyEvent(x, "Return", true);
    waitForPictureWhere(x, window, width, height, cardShown, std::chrono::milliseconds(2000));
    int gaps = 0;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
    while (std::chrono::steady_clock::now() < until) {
        if (!cardShown(capture(x, window, 0, 0, width, height))) ++gaps;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    keyEvent(x, "Return", false);
    return gaps;
}
