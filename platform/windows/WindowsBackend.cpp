// The backend's seam on the program's thread, and the start of both threads. The program
// hands pages over and takes keys and the pointer through the window's shared record; its
// waits sleep on a high-resolution waitable timer, and an idle poll sleeps until the window's
// next input.
#include "platform/windows/WindowsBackend.h"

#include "platform/windows/Win32Window.h"
#include "platform/common/WideText.h"

#include <mmsystem.h>

#include <algorithm>
#include <chrono>
#include <utility>

#include "app/Frame.h"
#include "platform/common/ModeChoices.h"
#include "platform/common/PictureFit.h"
#include "platform/common/SharpScale.h"
#include "platform/windows/ProgramStart.h"

namespace {

#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
constexpr DWORD CREATE_WAITABLE_TIMER_HIGH_RESOLUTION = 0x00000002;
#endif

// The polls are paced by the shared rule (PollPacer): a poll of a loop with nothing to do
// sleeps until the window's next input, so that an untouched program costs nothing; while a
// button is held and a whole pass goes by without the program's own wait (a right or middle
// button, two buttons, a drag off the picture), a poll waits for input at most this long, so
// that holding a button never spins the processor.
constexpr DWORD heldButtonTickMs = 10;
constexpr MouseState outsideMouse{-1, -1, -1, -1, -1};

std::uint64_t steadyMilliseconds()
{
    using namespace std::chrono;
    return static_cast<std::uint64_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

}  // namespace

bool WindowsBackend::Window::windowOpen()
{
    if (!programSide.windowSeen) {
        if (!signals.windowReady) return false;
        WaitForSingleObject(signals.windowReady, INFINITE);
        programSide.windowSeen = true;
    }
    if (!shared.created) {
        for (;;) Sleep(INFINITE);
    }
    return true;
}

void WindowsBackend::Window::requestShow()
{
    if (programSide.showRequested || !shared.hwnd) return;
    programSide.showRequested = true;
    PostMessageW(shared.hwnd, showMessage, 0, 0);
}

bool WindowsBackend::Window::drain(KeyBuffer& buffer)
{
    std::lock_guard guard(shared.lock);
    for (auto& [key, repeat] : shared.keys) {
        if (!key.empty()) {
            buffer.push(std::move(key), repeat);
            continue;
        }
        for (AccessibleKey& request : mirror->takeKeys()) buffer.push(std::move(request.key), request.repeat);
    }
    shared.keys.clear();
    bool any = shared.inputCount > 0;
    shared.inputCount = 0;
    return any;
}

bool WindowsBackend::Window::armTimer(int milliseconds)
{
    LARGE_INTEGER due;
    due.QuadPart = -static_cast<LONGLONG>(milliseconds) * 10000;  // relative, 100 ns units
    return SetWaitableTimer(programSide.timer, &due, 0, nullptr, nullptr, FALSE) != 0;
}

bool WindowsBackend::Window::buttonDown(bool& pressPending)
{
    std::lock_guard guard(shared.lock);
    pressPending = shared.pointer.pressPending();
    return shared.pointer.buttonDown();
}

void WindowsBackend::Window::awaitInput(KeyBuffer& buffer, DWORD milliseconds)
{
    if (!waitFor(signals.inputArrived, milliseconds)) return;
    drain(buffer);
    programSide.pacer.eventArrived();
}

bool WindowsBackend::Window::scaledFit(const PictureFit& fit)
{
    return !fit.exact && fit.whole >= 1;
}

PictureFit WindowsBackend::Window::currentFit()
{
    std::lock_guard guard(shared.lock);
    return fitPicture(shared.clientW, shared.clientH, shared.pageW, shared.pageH);
}

void WindowsBackend::Window::handOver(std::span<const std::uint32_t> page)
{
    PictureFit fit = currentFit();
    programSide.nextPicture.assign(page.begin(), page.end());
    bool scale = scaledFit(fit);
    if (scale) {
        programSide.nextScaled.resize(static_cast<std::size_t>(fit.width) * fit.height);
        scaleSharp(programSide.nextPicture, shared.pageW, shared.pageH, fit.width, fit.height,
                   programSide.nextScaled);
    }
    std::lock_guard guard(shared.lock);
    shared.picture.swap(programSide.nextPicture);
    shared.hasPicture = true;
    if (scale) shared.scaled.swap(programSide.nextScaled);
    shared.scaledW = scale ? fit.width : 0;
    shared.scaledH = scale ? fit.height : 0;
    shared.scaledFresh = scale;
}

bool WindowsBackend::Window::rescale()
{
    if (!shared.hasPicture) return false;
    PictureFit fit = currentFit();
    if (!scaledFit(fit) || (shared.scaledW == fit.width && shared.scaledH == fit.height)) return false;
    programSide.nextScaled.resize(static_cast<std::size_t>(fit.width) * fit.height);
    scaleSharp(shared.picture, shared.pageW, shared.pageH, fit.width, fit.height, programSide.nextScaled);
    {
        std::lock_guard guard(shared.lock);
        shared.scaled.swap(programSide.nextScaled);
        shared.scaledW = fit.width;
        shared.scaledH = fit.height;
        shared.scaledFresh = true;
    }
    if (shared.hwnd) InvalidateRect(shared.hwnd, nullptr, FALSE);
    return true;
}

bool WindowsBackend::Window::waitFor(HANDLE handle, DWORD milliseconds)
{
    const std::uint64_t start = steadyMilliseconds();
    HANDLE handles[2];
    DWORD count = 0;
    if (handle) handles[count++] = handle;
    const DWORD resizedIndex = count;
    if (signals.resized) handles[count++] = signals.resized;
    for (;;) {
        DWORD left = milliseconds;
        if (milliseconds != INFINITE) {
            std::uint64_t gone = steadyMilliseconds() - start;
            left = gone >= milliseconds ? 0 : milliseconds - static_cast<DWORD>(gone);
        }
        if (count == 0) {
            Sleep(left);
            return false;
        }
        DWORD which = WaitForMultipleObjects(count, handles, FALSE, left);
        if (handle && which == WAIT_OBJECT_0) return true;
        if (signals.resized && which == WAIT_OBJECT_0 + resizedIndex) {
            rescale();
            continue;
        }
        return false;
    }
}

void WindowsBackend::Window::createTimer()
{
    if (programSide.timer) return;
    programSide.timer = CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION,
                                               TIMER_ALL_ACCESS);
    if (!programSide.timer) {
        // Before Windows 10 (1803) timers are as fine as the system's timer resolution.
        programSide.timer = CreateWaitableTimerExW(nullptr, nullptr, 0, TIMER_ALL_ACCESS);
        timeBeginPeriod(1);
    }
}

// --- the program thread's side of the seam -------------------------------------------------

WindowsBackend::WindowsBackend() : window_(std::make_unique<Window>()) {}

WindowsBackend::~WindowsBackend() = default;

namespace {

struct ProgramStart {
    void (*program)();
};

DWORD WINAPI programThread(void* start)
{
    static_cast<ProgramStart*>(start)->program();
    return 1;
}

// The program's thread gets the stack a program's main thread would have.
constexpr SIZE_T programStackBytes = 8u << 20;

}  // namespace

void WindowsBackend::offerLanguages(LanguageMenu menu) { window_->windowSide.languages = std::move(menu); }

void WindowsBackend::speakToScreenReaders()
{
    window_->signals.speaks = true;
    window_->connectMirror();
}

int WindowsBackend::run(void (*program)())
{
    Window& w = *window_;
    if (newer().setProcessDpiContext)  // the manifest says so too; this covers a stripped one
        newer().setProcessDpiContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
    MSG message;
    PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);  // this thread's message queue
    w.signals.windowReady = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    w.signals.inputArrived = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    w.signals.resized = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    if (!w.signals.windowReady || !w.signals.inputArrived || !w.signals.resized) return 1;
    static ProgramStart start{};
    start.program = program;
    HANDLE thread = CreateThread(nullptr, programStackBytes, programThread, &start,
                                 STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
    if (!thread) return 1;
    // The window is made while the program draws its first frame.
    std::string why;
    bool made = w.create(why);
    SetEvent(w.signals.windowReady);
    if (!made) {
        // Said where the command line's messages go: a box only for a start by hand.
        tell("optikbank: cannot open the window: " + why + "\n", true);
        ExitProcess(1);
    }
    bool pending = false;
    {
        std::lock_guard guard(w.shared.lock);
        pending = w.shared.configurePending;
    }
    if (pending) w.configure(w.shared.hwnd);
    for (;;) {
        DWORD which = MsgWaitForMultipleObjectsEx(1, &thread, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        if (which == WAIT_OBJECT_0) return 1;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
}

// Hands the page size and title to the window's thread and returns at once: the window is
// being made meanwhile, and a window that cannot be made ends the process there.
bool WindowsBackend::open(int width, int height, const std::string& title, std::string& why)
{
    Window& w = *window_;
    if (!w.signals.windowReady) {
        why = "the window's thread does not run";
        return false;
    }
    w.createTimer();
    HWND window = nullptr;
    {
        std::lock_guard guard(w.shared.lock);
        w.shared.pageW = width;
        w.shared.pageH = height;
        w.shared.title = wideOf(title);
        w.shared.configurePending = true;
        window = w.shared.hwnd;
    }
    if (window) PostMessageW(window, configureMessage, 0, 0);
    w.programSide.pacer = PollPacer{};
    return true;
}

// The picture is scaled here, on the program's thread, and only copied to the screen by the
// window's thread, which so never keeps input or a present waiting behind the scaler.
void WindowsBackend::present(std::span<const std::uint32_t> pixels)
{
    Window& w = *window_;
    if (!w.windowOpen()) return;
    std::size_t count = static_cast<std::size_t>(w.shared.pageW) * w.shared.pageH;
    if (pixels.size() < count) return;
    // The window appears with the first picture, not with the blank pages that come before
    // it; at the latest it appears when the program turns to its input.
    if (!w.shared.hasPicture) {
        bool blank = std::all_of(pixels.begin(), pixels.begin() + static_cast<std::ptrdiff_t>(count),
                                 [](std::uint32_t pixel) { return (pixel & 0xFFFFFF) == 0; });
        if (blank) return;
    }
    w.handOver(pixels.first(count));
    InvalidateRect(w.shared.hwnd, nullptr, FALSE);
    // The window menu's check marks follow the frames' modes.
    if (const unsigned modes = chosenModes(); modes != w.programSide.modesShown) {
        w.programSide.modesShown = modes;
        PostMessageW(w.shared.hwnd, modesMessage, modes, 0);
    }
    w.requestShow();
    if (w.signals.speaks) w.mirror->refresh();
}

void WindowsBackend::takeEvents(KeyBuffer& keys)
{
    Window& w = *window_;
    if (!w.windowOpen()) return;
    w.requestShow();
    if (w.drain(keys)) w.programSide.pacer.eventArrived();
    bool pressPending = false;
    bool buttonDown = w.buttonDown(pressPending);
    switch (w.programSide.pacer.beforeTake(!keys.empty(), pressPending, buttonDown)) {
    case PollPacer::Pause::untilEvent:
        // Nothing left to do: the self-test's press has been taken.
        if (w.signals.speaks) {
            w.mirror->refresh();
            w.uia.noteSettled();
        }
        w.awaitInput(keys, INFINITE);
        break;
    case PollPacer::Pause::moment:
        w.awaitInput(keys, heldButtonTickMs);
        w.programSide.pacer.slept();
        break;
    case PollPacer::Pause::none: break;
    }
    // A key still waiting is about to be read and acted on: the next call must not idle.
    w.programSide.pacer.tookEvents(!keys.empty());
}

void WindowsBackend::takeDueEvents(KeyBuffer& keys)
{
    Window& w = *window_;
    if (!w.windowOpen()) return;
    w.requestShow();
    w.drain(keys);
}

MouseState WindowsBackend::mouse()
{
    Window& w = *window_;
    if (!w.windowOpen()) return outsideMouse;
    std::lock_guard guard(w.shared.lock);
    const PictureFit fit = fitPicture(w.shared.clientW, w.shared.clientH, w.shared.pageW, w.shared.pageH);
    // Client pixels are whole numbers at the pixels' corners; the pointer is at the centre.
    const MouseState m = w.shared.pointer.poll([&](int clientX, int clientY, int& x, int& y) {
        return pagePointOf(fit, w.shared.pageW, w.shared.pageH, clientX + 0.5, clientY + 0.5, x, y);
    });
    // The window's thread shows it at the pointer's next move.
    w.shared.grab = m.x >= 0 && benchGrabbableAt(m.x, m.y);
    return m;
}

std::uint64_t WindowsBackend::milliseconds() { return steadyMilliseconds(); }

void WindowsBackend::sleep(int milliseconds)
{
    Window& w = *window_;
    if (milliseconds > 0) {
        w.createTimer();
        if (w.programSide.timer && w.armTimer(milliseconds))
            w.waitFor(w.programSide.timer, INFINITE);
        else
            w.waitFor(nullptr, static_cast<DWORD>(milliseconds));  // no timer to be had: the coarse sleep
    }
    w.programSide.pacer.slept();
}

void WindowsBackend::end(int code)
{
    Window& w = *window_;
    std::fflush(stdout);
    std::fflush(stderr);
    // The window's thread ends the process, so that no message is handled half.
    if (w.windowOpen() && PostMessageW(w.shared.hwnd, endMessage, static_cast<WPARAM>(code), 0)) {
        for (;;) Sleep(INFINITE);
    }
    ExitProcess(static_cast<UINT>(code));
}
