// How long a key takes to reach the screen of a real window: from sending the key to the X
// server until a capture of the window's top left corner (the object figure and its label)
// has changed. Keys g and k alternate, so that every key changes the picture. And the same for
// a pointer move of a drag of the object: 4 pixels right and left in turn.
#pragma once

#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

#include "tests/e2e/XSession.h"

// The part of the window watched for the change: the page's top left corner where the
// picture shows it.
struct WatchedArea {
    int left = 0;
    int top = 0;
    int width = 200;
    int height = 140;
};

// Seconds per key, for keys keys sent 100 ms apart; a key that changes nothing within 2 s
// counts as 2 s.
inline std::vector<double> keyLatencies(const XServer& x, XWindowId window, int keys, WatchedArea area = {})
{
    std::vector<double> latencies;
    for (int i = 0; i < keys; ++i) {
        auto before = capture(x, window, area.left, area.top, area.width, area.height);
        double sent = secondsNow();
        pressKey(x, i % 2 == 0 ? "g" : "k");
        double deadline = sent + 2.0;
        // Short pauses between the reads, so that the measuring does not crowd the server.
        while (capture(x, window, area.left, area.top, area.width, area.height) == before && secondsNow() < deadline)
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        latencies.push_back(secondsNow() - sent);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return latencies;
}

// Seconds from a move to the changed picture while the object is dragged from its start
// position (trunk at page (100, 120), the window at the top left at 1:1), one per move of
// moves sent 100 ms apart; a move that changes nothing within 2 s counts as 2 s. The drag's
// first move, which the press's own pause delays, is not counted.
inline std::vector<double> dragLatencies(const XServer& x, XWindowId window, int moves, WatchedArea area = {})
{
    auto changedSince = [&](const std::vector<std::uint32_t>& before, double sent) {
        while (capture(x, window, area.left, area.top, area.width, area.height) == before && secondsNow() < sent + 2.0)
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        return secondsNow() - sent;
    };
    movePointer(x, window, 100, 120);
    buttonEvent(x, 1, true);
    auto before = capture(x, window, area.left, area.top, area.width, area.height);
    movePointer(x, window, 110, 120);
    changedSince(before, secondsNow());
    std::vector<double> latencies;
    for (int i = 0; i < moves; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        before = capture(x, window, area.left, area.top, area.width, area.height);
        double sent = secondsNow();
        movePointer(x, window, i % 2 == 0 ? 114 : 110, 120);
        latencies.push_back(changedSince(before, sent));
    }
    buttonEvent(x, 1, false);
    return latencies;
}
