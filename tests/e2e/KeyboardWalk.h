// The keyboard-only walk that every window platform passes: real X keys, and after each the
// picture that the headless backend shows after the same key strings. Tab over all nine
// controls, back with Shift+Tab onto the focal "->", Enter and Space on it, Escape.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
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
