// How long a key takes to reach the screen of a real window: from sending the key to the X
// server until a capture of the window's top left corner (the object figure and its label)
// has changed. Keys g and k alternate, so that every key changes the picture.
#pragma once

#include <chrono>
#include <thread>
#include <vector>

#include "tests/e2e/XSession.h"

// Seconds per key, for keys keys sent 100 ms apart; a key that changes nothing within 2 s
// counts as 2 s.
inline std::vector<double> keyLatencies(const XServer& x, XWindowId window, int keys)
{
    std::vector<double> latencies;
    for (int i = 0; i < keys; ++i) {
        auto before = capture(x, window, 0, 0, 200, 140);
        double sent = secondsNow();
        pressKey(x, i % 2 == 0 ? "g" : "k");
        double deadline = sent + 2.0;
        // Short pauses between the reads, so that the measuring does not crowd the server.
        while (capture(x, window, 0, 0, 200, 140) == before && secondsNow() < deadline)
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        latencies.push_back(secondsNow() - sent);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return latencies;
}
