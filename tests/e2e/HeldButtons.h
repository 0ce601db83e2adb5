// Buttons held where the loop makes no pause of its own (a right or middle button, two
// buttons, the left one dragged off the window), and what the program costs meanwhile: every
// window platform's fault suite holds them with real X input and bounds both the share of a
// core and the wake-ups. A loop that sleeps a millisecond between polls keeps well inside a
// share bound on a fast machine, yet wakes a thousand times a second: only the wake-ups
// tell it from the program's paced polls.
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
// With a button held and no pause of the loop's own, a poll waits up to 10 ms for the window's
// next event (PollPacer): at most 100 polls a second.
inline constexpr double heldPollsPerSecond = 100;
// The bound on the program's wake-ups a second while held: the polls times what one poll
// costs on the platform (one wake-up of the polling thread on the desktop; about two under
// Wine, whose waits go through the wine server), and half as much again as margin. A loop
// that polls every millisecond wakes ten times as often.
inline constexpr double heldWakeUpLimit(double wakeUpsPerPoll)
{
    return 1.5 * heldPollsPerSecond * wakeUpsPerPoll;
}

struct HeldCost {
    double share;             // of one core
    double wakeUpsPerSecond;  // over all the program's threads
};

// Holds the case's buttons (dragging the pointer to offWindow, window coordinates, when it
// says so), measures what the program costs over two seconds, then releases them.
inline HeldCost costWhileHeld(const XServer& x, XWindowId window, pid_t pid, const HeldCase& c,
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
    HeldCost cost{(after.seconds - before.seconds) / seconds, (after.wakeUps - before.wakeUps) / seconds};
    std::cout << c.name << " held: " << cost.share * 100 << " % of a core, " << cost.wakeUpsPerSecond
              << " wake-ups/s, " << (after.runs - before.runs) / seconds << " runs/s (load " << loadAverage()
              << ")\n";
    for (int button : c.buttons) buttonEvent(x, button, false);
    return cost;
}
