// Five separate presses of Enter on the object's "->" in one fast burst, with real X input:
// all at once (one round trip, as a tool that types a string sends them) or 20 ms apart. Each is
// a press of its own, released before the next, so each must act once, however many fall into
// one of the loop's pauses; only the platform's auto-repeat of a held key is one press. The key
// g after them is the visible end: it acts after every press before it, so the first picture
// that shows it also tells how many presses acted. The window is 800 x 600 at its top left.
#pragma once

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

struct KeyBurst {
    const char* name;
    int gapMs;  // 0: every press and release in one round trip
};

inline void PrintTo(const KeyBurst& burst, std::ostream* os) { *os << burst.name; }
// A test name's part for the burst.
inline std::string keyBurstName(const ::testing::TestParamInfo<KeyBurst>& info)
{
    return info.param.gapMs == 0 ? std::string("AllAtOnce") : std::to_string(info.param.gapMs) + "MsApart";
}

inline constexpr KeyBurst keyBursts[] = {{"all at once", 0}, {"20 ms apart", 20}};
inline constexpr int burstPresses = 5;

// The pictures after the ring went onto "->" (three Tabs), Enter acted 0..most times, then g.
inline std::vector<std::vector<std::uint32_t>> picturesAfterEnters(int most)
{
    std::vector<std::vector<std::uint32_t>> pictures;  // index: the presses that acted
    for (int acted = 0; acted <= most; ++acted) {
        pictures.push_back(headlessPicture([acted](HeadlessBackend& b) {
            std::uint64_t at = 0;
            for (const char* key : {"\t", "\t", "\t"}) b.typeKey(key, at++);
            for (int i = 0; i < acted; ++i, at += 1000) b.typeKey("\r", at);
            b.typeKey("g", at);
        }));
    }
    return pictures;
}

// Three Tabs, and waits until the window shows the ring on "->".
inline void ringOntoObjectRight(const XServer& x, XWindowId window, Millis patience)
{
    const auto ringOnRight = headlessPicture([](HeadlessBackend& b) {
        for (const char* key : {"\t", "\t", "\t"}) b.typeKey(key, 0);
    });
    pressKeys(x, {"Tab", "Tab", "Tab"});
    waitForPicture(x, window, 800, 600, ringOnRight, patience);
}

// How many Enters acted: the index of the picture of picturesAfterEnters that the window shows
// once g has acted; -1 when it shows none of them within patience.
inline int entersThatActed(const XServer& x, XWindowId window,
                           const std::vector<std::vector<std::uint32_t>>& pictures, Millis patience)
{
    int acted = -1;
    waitForPictureWhere(x, window, 800, 600, [&](const std::vector<std::uint32_t>& shown) {
        for (std::size_t k = 0; k < pictures.size(); ++k)
            if (shown == pictures[k]) acted = static_cast<int>(k);
        return acted >= 0;
    }, patience);
    return acted;
}

// How many of the burst's presses of Enter acted: the number of Enters before g in the
// headless picture that the window shows once g has acted; -1 when it shows none of them
// within patience. The window (800 x 600) must have the keyboard, the ring hidden. Says the
// count on standard output, for the measurements.
inline int burstPressesThatAct(const XServer& x, XWindowId window, KeyBurst burst, Millis patience)
{
    const auto afterPresses = picturesAfterEnters(burstPresses);
    ringOntoObjectRight(x, window, patience);
    if (burst.gapMs == 0) {
        std::vector<const char*> keys(burstPresses, "Return");
        keys.push_back("g");
        pressKeys(x, keys);
    } else {
        auto next = std::chrono::steady_clock::now();
        for (int i = 0; i <= burstPresses; ++i) {
            std::this_thread::sleep_until(next);
            pressKey(x, i == burstPresses ? "g" : "Return");
            next += std::chrono::milliseconds(burst.gapMs);
        }
    }
    const int acted = entersThatActed(x, window, afterPresses, patience);
    std::cout << "Enter " << burstPresses << " times " << burst.name << ": " << acted << " acted\n";
    return acted;
}
