// A private X server for the end-to-end tests and the window measurements: Xvfb on a free
// display, a child program started on it, and the means to watch the child's window (its
// pixels as the X server holds them) and to drive it with real X input through XTest.
//
// Every wait is bounded. The server and the child are ended by their destructors on every
// path, and they die with this process should it crash (parent-death signal).
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using Millis = std::chrono::milliseconds;

// Xvfb with one screen, and this process's connection to it.
class XServer {
public:
    // Throws std::runtime_error when the server does not come up.
    XServer(int screenWidth, int screenHeight);
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    const std::string& name() const { return name_; }  // ":N"
    struct _XDisplay* display() const { return display_; }
    // Ends the server with signal (SIGTERM as at a logout, SIGKILL as in a crash) and waits
    // until it is gone. This process's own connection is abandoned unused, so that Xlib
    // never notices the loss; nothing may use display() afterwards.
    void end(int signal);

private:
    pid_t pid_ = -1;
    std::string name_;
    struct _XDisplay* display_ = nullptr;
};

// What a child may meet beyond its display: its arguments, environment variables set (a value)
// or removed (none), applied after the display, a limit on its address space (ulimit -v), and
// where its standard output and error go: a file made anew, a device such as /dev/null or
// /dev/full, or closedStream.
// Unless the environment names XDG_CONFIG_HOME, the child keeps its settings in a folder of
// this test process's own, so that no test reads what the user or an earlier run chose.
// (The arguments come after the limit: the fault tests list their cases as {environment, limit}.)
struct ChildSettings {
    std::vector<std::pair<std::string, std::optional<std::string>>> environment;
    long addressSpaceMiB = 0;  // 0: no limit
    std::vector<std::string> arguments{};  // after the program's name
    std::string outputFile{};  // made anew for the child's standard output; empty: discarded
    std::string errorFile{};   // empty: kept for errorOutput()
};

// As outputFile or errorFile: the stream is closed when the child starts.
inline const std::string closedStream = "(closed)";

// The settings folder children get by default (made on first use, empty at first).
const std::string& privateConfigHome();

// A program started on a display. Killed (SIGKILL) and reaped by the destructor if it
// still runs.
class ChildProcess {
public:
    // The child sees only the X display displayName (none when empty): no Wayland display
    // and no video driver chosen by the environment. Its standard error is kept.
    ChildProcess(const std::string& path, const std::string& displayName,
                 const ChildSettings& settings = {});
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t pid() const { return pid_; }
    // The exit status once the child has ended within timeout, else nothing. A child
    // ended by a signal reports 128 + the signal's number.
    std::optional<int> waitExit(Millis timeout);
    void terminate();                          // SIGTERM
    void signal(int number);
    long peakKiB() const { return peakKiB_; }  // largest resident set, after the end
    // The resident set now, and the largest so far, while the child runs (0 once it has ended).
    long residentKiB() const;
    long residentPeakKiB() const;
    // Processor time the child has used so far, in seconds, while it runs.
    double processorSeconds() const;
    bool dumpedCore() const { return dumpedCore_; }  // after the end
    std::string errorOutput();                 // what the child wrote to standard error

private:
    pid_t pid_ = -1;
    int errorPipe_ = -1;
    std::optional<int> status_;
    long peakKiB_ = 0;
    bool dumpedCore_ = false;
    std::string error_;
};

using XWindowId = unsigned long;

// The viewable top-level window titled title that the process pid owns (its _NET_WM_PID), or
// any process for pid 0, once it appears within timeout; 0 if none.
XWindowId findWindow(const XServer& x, const std::string& title, pid_t pid, Millis timeout);

// Pixels of a rectangle of the window as 0x00RRGGBB, row by row; empty when the window
// cannot be read (not viewable, or the rectangle not wholly inside).
std::vector<std::uint32_t> capture(const XServer& x, XWindowId window, int left, int top,
                                   int width, int height);
struct WindowSize {
    int width;
    int height;
};
WindowSize windowSize(const XServer& x, XWindowId window);

// Polls the window until capture of the whole window equals expected (0x00RRGGBB, a
// width x height picture) or timeout passes; returns the last capture.
std::vector<std::uint32_t> waitForPicture(const XServer& x, XWindowId window, int width,
                                          int height, const std::vector<std::uint32_t>& expected,
                                          Millis timeout);

// Polls the window until its capture (width x height from the top left) satisfies good, or
// timeout passes; returns the last capture.
std::vector<std::uint32_t> waitForPictureWhere(const XServer& x, XWindowId window, int width, int height,
                                               const std::function<bool(const std::vector<std::uint32_t>&)>& good,
                                               Millis timeout);

// Real input, through the X server's test extension, in window coordinates.
void giveFocus(const XServer& x, XWindowId window);
void takeFocusAway(const XServer& x);
void movePointer(const XServer& x, XWindowId window, int wx, int wy);
void clickButton(const XServer& x, int button);  // press and release at once
void pressKey(const XServer& x, const char* keysymName);  // press and release, e.g. "g"
// One half of a click or a key stroke: down or up.
void buttonEvent(const XServer& x, int button, bool down);
void keyEvent(const XServer& x, const char* keysymName, bool down);
// Presses and releases many keys in one burst (one round trip), keysym names in order.
void pressKeys(const XServer& x, const std::vector<const char*>& keysymNames);
// What a window manager does when the user minimises a window (marks it hidden and iconic,
// unmaps it) and when the user restores it (maps it, clears the marks).
void minimiseWindow(const XServer& x, XWindowId window);
void restoreWindow(const XServer& x, XWindowId window);
// Moves and resizes the window (Xvfb has no window manager to ask).
void placeWindow(const XServer& x, XWindowId window, int left, int top, int width, int height);
// Xvfb has no window manager to grant a window's fullscreen request either: between
// watchStateRequests and takeFullscreenRequest this process listens for it as one would, and
// takeFullscreenRequest answers the next request within timeout by placing the window over the
// whole screen (entered) or at `restore` (left). The request asked for, or nothing.
struct WindowPlace {
    int left;
    int top;
    int width;
    int height;
};
void watchStateRequests(const XServer& x);
std::optional<bool> takeFullscreenRequest(const XServer& x, XWindowId window, WindowPlace restore,
                                          Millis timeout);

// What a window manager sends when the user presses the window's close button.
void sendCloseRequest(const XServer& x, XWindowId window);

// Sends the desktop's _NET_WM_PING and waits for the window's answer (a desktop marks a
// window that does not answer within a few seconds as not responding). True when the
// answer came within timeout.
bool answersPing(const XServer& x, XWindowId window, Millis timeout);

// A wall clock for measurements.
double secondsNow();
