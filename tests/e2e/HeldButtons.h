// Buttons held where the loop makes no pause of its own (a right or middle button, two
// buttons, the left one dragged off the window), and what the program costs meanwhile: every
// window platform's fault suite holds them with real X input and bounds the share.
#pragma once

#include <sys/types.h>

#include <iostream>
#include <ostream>
#include <thread>
#include <vector>

#include "tests/e2e/ProcessorUse.h"
#include "tests/e2e/XSession.h"

struct HeldCase {
    const char* name;
    std::vector<int> buttons;
    bool dragOff;  // the pointer leaves the window while they are held
};

inline void PrintTo(const HeldCase& c, std::ostream* os) { *os << c.name; }

// Far below the whole core that a spinning loop takes, far above an idle program's share.
inline constexpr double heldShareLimit = 0.10;

// Holds the case's buttons (dragging the pointer to offWindow, window coordinates, when it
// says so), measures the program's share of a core over two seconds, then releases them.
inline double processorShareWhileHeld(const XServer& x, XWindowId window, pid_t pid, const HeldCase& c,
                                      int offWindowX, int offWindowY)
{
    for (int button : c.buttons) buttonEvent(x, button, true);
    if (c.dragOff) movePointer(x, window, offWindowX, offWindowY);
    std::this_thread::sleep_for(Millis(300));  // the press and its pass are over

    ProcessorUse before = processorUse(pid);
    double start = secondsNow();
    std::this_thread::sleep_for(Millis(2000));
    ProcessorUse after = processorUse(pid);
    double seconds = secondsNow() - start;
    double share = (after.seconds - before.seconds) / seconds;
    std::cout << c.name << " held: " << share * 100 << " % of a core, " << (after.runs - before.runs) / seconds
              << " wake-ups/s (load " << loadAverage() << ")\n";
    for (int button : c.buttons) buttonEvent(x, button, false);
    return share;
}
