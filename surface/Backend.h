// What a platform must provide to the surface: a window that shows whole pages, its
// events, a clock, and the end of the process. Nothing else of the platform reaches the
// surface. Implementations, one folder of platform/ each: HeadlessBackend (scripted input,
// virtual clock) for tests, SdlBackend (the desktop window), WebBackend (the browser page),
// WindowsBackend (the Win32 window). What they share is platform-free code in
// platform/common/ that each calls: the key table, the picture's fit and sharp scaling,
// pointer mapping, press latching and pointer tracking (PointerTracker), the pacing of polls
// and the fullscreen key.
//
// This seam is the ground floor's door. Above the surface, which includes nothing of the
// program, lie records/ (the bench record, the pages' roles), then furniture/ and bench/,
// then app/; each includes only rooms below it. The platforms stand on top and reach the
// program only through this seam, the program's entry (app/Frame.h) and the accessible
// model (app/AccessibleModel.h).
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "surface/KeyBuffer.h"
#include "surface/Surface.h"

class Backend {
public:
    virtual ~Backend() = default;

    // Opens a window of width x height titled title. On failure returns false and says
    // why in one line.
    virtual bool open(int width, int height, const std::string& title, std::string& why) = 0;
    // Shows a whole page (width * height pixels 0xAARRGGBB, alpha ignored) in one piece.
    virtual void present(std::span<const std::uint32_t> pixels) = 0;
    // Moves the window's pending events into the surface: key strings into keys, the
    // pointer into the state that mouse() reports. May wait a little for an event when none
    // is pending, so that a polling loop does not spin on the processor.
    virtual void takeEvents(KeyBuffer& keys) = 0;
    // Like takeEvents, but never waits for an event: a timed wait pumps with it between
    // its own sleeps, so no event wait can outlast the wait.
    virtual void takeDueEvents(KeyBuffer& keys) { takeEvents(keys); }
    // The mouse as one poll sees it. A press released before the poll is still seen as
    // held by this poll, and quicker presses of the same button by one poll each after it,
    // so no click is lost (every window backend latches and queues its presses with the
    // shared PointerTracker).
    virtual MouseState mouse() = 0;
    // A monotonic clock in milliseconds, and a sleep on it.
    virtual std::uint64_t milliseconds() = 0;
    virtual void sleep(int milliseconds) = 0;
    // Closes the window and ends the process with code; never returns.
    [[noreturn]] virtual void end(int code) = 0;
};
