// The record of the Win32 window that its two threads share. The main thread makes the
// window and handles its messages (Win32Window.cpp); the program's thread reaches it through
// the backend's seam (WindowsBackend.cpp). The record is split by owner: what both touch
// lies in SharedState beside the lock that guards it.
// Functions newer than Windows 7 are looked up at run time, so that the program also starts
// where they are missing.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/common/AccessibleMirror.h"
#include "platform/common/PictureFit.h"
#include "platform/common/PointerTracker.h"
#include "platform/common/PollPacer.h"
#include "platform/windows/LanguageMenu.h"
#include "platform/windows/UiaProvider.h"
#include "platform/windows/WindowsBackend.h"

// --- the system's newer functions, where it has them --------------------------------------

struct NewerFunctions {
    UINT(WINAPI* getDpiForWindow)(HWND) = nullptr;
    BOOL(WINAPI* adjustWindowRectForDpi)(LPRECT, DWORD, BOOL, DWORD, UINT) = nullptr;
    BOOL(WINAPI* getPointerType)(UINT32, POINTER_INPUT_TYPE*) = nullptr;
    BOOL(WINAPI* setProcessDpiContext)(HANDLE) = nullptr;
    UiaRaiseNotificationEventFunction raiseNotification = nullptr;  // UIAutomationCore.dll

    NewerFunctions();
};

const NewerFunctions& newer();

// --- what both threads agree on -----------------------------------------------------------

inline constexpr UINT showMessage = WM_APP + 1;       // the program asks for the window to appear
inline constexpr UINT endMessage = WM_APP + 2;        // the program ends; wParam is its status
inline constexpr UINT configureMessage = WM_APP + 3;  // the program opened its page: size and title
inline constexpr UINT followMonitorMessage = WM_APP + 4;  // fullscreen: cover the window's screen again
inline constexpr UINT accessibleMessage = WM_APP + 5;  // the mirror changed; wParam: AccessibleChange bits
inline constexpr UINT modesMessage = WM_APP + 6;  // a frame in other modes; wParam: chosenModes()
// Runs valuesSettleMs after the values last changed; then what changed is said.
inline constexpr UINT_PTR announceTimer = 1;
// The window is made for this page before the program asks for it, so that the system's
// window set-up runs while the program draws its first frame; open adjusts it to the page
// the program asks for.
inline constexpr int expectedPageW = 800;
inline constexpr int expectedPageH = 600;

struct WindowsBackend::Window {
    // Each part of the record has one owner, named by its type: the window's thread alone, the
    // program's thread alone, both under the lock that stands beside what it guards, or made
    // before the threads run and fixed after.

    // Made by run before the program's thread starts; neither thread changes them after.
    struct Signals {
        HANDLE windowReady = nullptr;   // the window exists (or could not be made)
        HANDLE inputArrived = nullptr;  // a key or pointer change was queued
        HANDLE resized = nullptr;       // the client area changed size: the picture is scaled anew
        bool speaks = false;            // screen readers are answered (speakToScreenReaders)
    };

    // What both threads touch. Only under lock, except where a field's comment names a sole
    // writer, whose own thread may read it without the lock.
    struct SharedState {
        std::mutex lock;
        // Written once by the window's thread before windowReady; the program's thread reads
        // them under the lock until it has seen windowReady, and without it after.
        HWND hwnd = nullptr;
        bool created = false;
        // Written by the program's thread alone (open).
        int pageW = expectedPageW;
        int pageH = expectedPageH;
        std::wstring title;
        // Written by both threads.
        bool configurePending = false;  // open asked before the window existed
        // Each with its auto-repeat mark; an empty key marks where a screen reader's requests
        // came, which the mirror holds.
        std::deque<std::pair<std::string, bool>> keys;
        int inputCount = 0;             // input messages not yet taken by the program
        PointerTracker pointer;         // in client coordinates
        bool grab = false;              // a press at the last poll's place takes a figure
        // Written by the window's thread alone.
        int clientW = 0;
        int clientH = 0;
        // The last presented page, and that page scaled sharply to scaledW x scaledH, the
        // picture's size in the client area between whole multiples. Written by the program's
        // thread alone, except scaled and scaledFresh: the window's thread takes a copy of
        // the page, or swaps the scaled picture out while it is fresh.
        std::vector<std::uint32_t> picture;
        bool hasPicture = false;
        std::vector<std::uint32_t> scaled;
        int scaledW = 0;
        int scaledH = 0;
        bool scaledFresh = false;       // scaled not yet taken by the window's thread
    };

    // The window's thread alone.
    struct WindowThreadState {
        LanguageMenu languages;         // set before run, offered in the system menu
        bool trackingLeave = false;
        UINT32 touchPointer = 0;        // the finger or pen that holds the button, if any
        bool touchHolds = false;
        // What it paints from, taken under the lock and drawn outside it.
        std::vector<std::uint32_t> shownScaled;
        std::vector<std::uint32_t> shownPage;
        // Fullscreen, and where the window was before it.
        bool fullscreen = false;
        bool covering = false;          // the window is being moved over its screen
        LONG_PTR styleBeforeFullscreen = 0;
        WINDOWPLACEMENT placeBeforeFullscreen{};
    };

    // The program's thread alone.
    struct ProgramThreadState {
        // The buffers that the next page and picture are made in, outside the lock, and then
        // swapped in.
        std::vector<std::uint32_t> nextPicture;
        std::vector<std::uint32_t> nextScaled;
        bool windowSeen = false;
        bool showRequested = false;
        unsigned modesShown = ~0u;      // the modes the window menu was last told (none yet)
        HANDLE timer = nullptr;         // its waitable timer
        PollPacer pacer;
    };

    Signals signals;
    SharedState shared;
    WindowThreadState windowSide;
    ProgramThreadState programSide;
    // Screen readers, when signals.speaks: the program's thread refreshes the mirror, UI
    // Automation's threads and the window's read it through the tree. Each guards itself.
    // Shared with the tree's nodes, which a client may hold after the window is gone.
    std::shared_ptr<AccessibleMirror> mirror = std::make_shared<AccessibleMirror>();
    UiaTree uia{mirror, [this] { return placement(); }};

    // --- main thread: creation -----------------------------------------------------------

    static LRESULT CALLBACK procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    UINT dpiOf(HWND window) const;

    // The outer size of a window whose client area is width x height.
    SIZE frameSize(int width, int height, UINT dpi) const;

    // The largest whole multiple of a width x height page that the scaling asks for and the
    // work area holds, at least 1.
    int openingFactor(UINT dpi, const RECT& workArea, int width, int height) const;

    // Gives the hidden window its opening size for a width x height page, centred on the
    // work area of its screen.
    void placeForDpi(HWND window, UINT dpi, int width, int height);

    // Makes the hidden window; false with why when it cannot be made.
    bool create(std::string& why);

    // Gives the window the title and, if it differs from the expected one, the page size
    // that the program opened.
    void configure(HWND window);

    // --- main thread: painting -------------------------------------------------------------

    static BITMAPINFO pageBitmap(int width, int height);

    static void fillBlack(HDC dc, int left, int top, int right, int bottom);

    // Draws the page into the whole client area, letterboxed black: 1:1 and whole multiples
    // from the page, between them the program's scaled picture. Scales nothing: until the
    // program has scaled the page for a new size, the page is stretched by its nearest pixels
    // there. Takes the lock only to take what it draws.
    void paint(HDC dc);

    // --- main thread: input ----------------------------------------------------------------

    void queueKey(std::string key, bool repeat = false);

    // Holds the lock.
    void noteInput();

    bool insideClient(int x, int y) const;

    // Mouse messages made up from touch or pen input are dropped where the pointer messages
    // deliver that input.
    static bool promotedFromPointer();

    void mouseMoved(HWND window, int x, int y);

    void buttonPressed(HWND window, int mask, int x, int y);

    void buttonReleased(int mask, int x, int y);

    void activated(bool active);

    // Touch and pen: a contact presses the left button at once, where it touches; lifting
    // releases it. Only the primary pointer counts, so that a second finger does not press
    // again. Mouse pointer messages are left to the mouse messages.
    bool pointerMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    // --- main thread: window and size ------------------------------------------------------

    std::pair<int, int> pageSize();

    // Where the page lies in the client area now; any thread.
    PagePlacement placement();

    // Once the first frame is shown: the tree's self-test, when OPTIK_UIA_SELF_TEST names a
    // file for its report.
    void startSelfTest(HWND window);

    // Tells the program's thread when the size changes, which then scales the picture anew.
    void clientResized(int width, int height);

    // Moved to a screen of another scaling: the window takes the rectangle the system
    // suggests; in fullscreen it covers the screen that rectangle lies on.
    void dpiChanged(HWND window, const RECT& suggested);

    // In fullscreen: the window over the whole of monitor, unless it is there already.
    void coverMonitor(HWND window, HMONITOR monitor);

    // In fullscreen, after the window was moved (to another screen by the keyboard, or by the
    // system when a screen came or went, or changed its size): the window covers the screen
    // it is on again. Minimised, it is left alone.
    void followMonitor(HWND window);

    void smallestSize(HWND window, MINMAXINFO& limits);

    // F11 toggles fullscreen: the window without its frame over the whole screen it is on;
    // Escape leaves it. The keys reach the program all the same.
    void followFullscreenKey(HWND window, WPARAM key);

    // The window's messages; true when handled with result.
    bool handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

    // --- program thread ---------------------------------------------------------------------

    // Waits once for the main thread to have made the window. When it could not, the main
    // thread says so and ends the process: the program thread then sleeps for good instead
    // of polling a window that will never be. False only before the threads run (tests).
    bool windowOpen();

    void requestShow();

    // Whether a picture of this fit is the page scaled by the shared scaler (between whole
    // multiples) rather than copied or stretched by the system.
    static bool scaledFit(const PictureFit& fit);

    // The fit of the page in the client area as it is now.
    PictureFit currentFit();

    // Takes a page (pageW x pageH) as the window's picture: copies it and, between whole
    // multiples, scales it to the client area, both outside the lock, then swaps them in.
    void handOver(std::span<const std::uint32_t> page);

    // Scales the last page anew when the client area's size no longer matches the picture;
    // true when it did.
    bool rescale();

    // Waits until handle is signalled (true) or milliseconds have passed (false; INFINITE: no
    // limit), scaling the picture anew whenever the window changes size meanwhile. Without a
    // handle it only waits out the time.
    bool waitFor(HANDLE handle, DWORD milliseconds);

    // Moves queued keys into the buffer, a screen reader's requests among them where they
    // came; true when any input arrived since the last call.
    bool drain(KeyBuffer& buffer);

    // Wires the mirror to the window: news goes to the window's thread, requests wake the
    // program's thread like a key.
    void connectMirror();

    // Sets the timer to fire once, milliseconds from now; false when it cannot.
    bool armTimer(int milliseconds);

    // A button is held, or a press waits for the next poll (pressPending).
    bool buttonDown(bool& pressPending);
    // Sleeps until input arrives, or at most milliseconds (INFINITE: no limit), and takes it.
    void awaitInput(KeyBuffer& buffer, DWORD milliseconds);

    void createTimer();
};
