// The Win32 window. The main thread creates it and handles its messages; what the program
// needs of it (keys, the pointer, the picture) passes through one lock-guarded record.
// Painting happens on the main thread only: a present stores the page and invalidates the
// window, and WM_PAINT draws the stored page whole. Functions newer than Windows 7 are looked
// up at run time, so that the program also starts where they are missing.
#include "platform/windows/WindowsBackend.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <mmsystem.h>
#include <windowsx.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <deque>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/common/PictureFit.h"
#include "platform/windows/WindowsKeys.h"

namespace {

// --- the system's newer functions, where it has them --------------------------------------

using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
using AdjustForDpiFn = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);
using GetPointerTypeFn = BOOL(WINAPI*)(UINT32, POINTER_INPUT_TYPE*);
using SetDpiContextFn = BOOL(WINAPI*)(HANDLE);

struct NewerFunctions {
    GetDpiForWindowFn getDpiForWindow = nullptr;
    AdjustForDpiFn adjustWindowRectForDpi = nullptr;
    GetPointerTypeFn getPointerType = nullptr;
    SetDpiContextFn setProcessDpiContext = nullptr;

    NewerFunctions()
    {
        HMODULE user32 = GetModuleHandleW(L"user32.dll");
        if (!user32) return;
        getDpiForWindow = lookUp<GetDpiForWindowFn>(user32, "GetDpiForWindow");
        adjustWindowRectForDpi = lookUp<AdjustForDpiFn>(user32, "AdjustWindowRectExForDpi");
        getPointerType = lookUp<GetPointerTypeFn>(user32, "GetPointerType");
        setProcessDpiContext = lookUp<SetDpiContextFn>(user32, "SetProcessDpiAwarenessContext");
    }

    template <typename Fn>
    static Fn lookUp(HMODULE module, const char* name)
    {
        return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name)));
    }
};

const NewerFunctions& newer()
{
    static const NewerFunctions functions;
    return functions;
}

// --- constants ----------------------------------------------------------------------------

constexpr UINT showMessage = WM_APP + 1;       // the program asks for the window to appear
constexpr UINT endMessage = WM_APP + 2;        // the program ends; wParam is its status
constexpr UINT configureMessage = WM_APP + 3;  // the program opened its page: size and title
// The window is made for this page before the program asks for it, so that the system's
// window set-up runs while the program draws its first frame; open adjusts it to the page
// the program asks for.
constexpr int expectedPageW = 800;
constexpr int expectedPageH = 600;
constexpr DWORD windowStyle = WS_OVERLAPPEDWINDOW;
constexpr DWORD windowExStyle = 0;
constexpr int baseDpi = 96;
// Mouse messages that Windows makes up from touch and pen input carry this signature in
// their extra information; the pointer messages have already told of that input.
constexpr LPARAM promotedSignatureMask = static_cast<LPARAM>(0xFFFFFF00);
constexpr LPARAM promotedSignature = static_cast<LPARAM>(0xFF515700);
#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
constexpr DWORD CREATE_WAITABLE_TIMER_HIGH_RESOLUTION = 0x00000002;
#endif

// A takeEvents that follows an empty one within this time belongs to a polling loop with
// nothing to do: unless a mouse button is held (the loop then repeats the click at its own
// pace), it sleeps until the window's next input instead of returning at once, so that an
// untouched program costs nothing. The call after one that brought input or left a key
// waiting never waits, so the frame that a key or click causes is not held up.
constexpr std::uint64_t busyPollGapMs = 3;
constexpr std::size_t keyQueueLimit = KeyBuffer::capacity;
constexpr MouseState outsideMouse{-1, -1, -1, -1, -1};

std::uint64_t steadyMilliseconds()
{
    using namespace std::chrono;
    return static_cast<std::uint64_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

std::wstring wideFromUtf8(const std::string& text)
{
    int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(std::max(length, 0)), L'\0');
    if (length > 0)
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
    return wide;
}

std::string utf8FromWide(const std::wstring& wide)
{
    int length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr,
                                     0, nullptr, nullptr);
    std::string text(static_cast<std::size_t>(std::max(length, 0)), '\0');
    if (length > 0)
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), text.data(),
                            length, nullptr, nullptr);
    return text;
}

int maskOfButtonMessage(UINT message)
{
    switch (message) {
    case WM_LBUTTONDOWN: case WM_LBUTTONUP: return 1;
    case WM_RBUTTONDOWN: case WM_RBUTTONUP: return 2;
    case WM_MBUTTONDOWN: case WM_MBUTTONUP: return 4;
    default: return 0;
    }
}

bool numberPadTypes(WPARAM virtualKey)
{
    return (virtualKey >= VK_NUMPAD0 && virtualKey <= VK_NUMPAD9) || virtualKey == VK_DECIMAL;
}

}  // namespace

// --- the record both threads share ------------------------------------------------------

struct WindowsBackend::Window {
    // Set by the main thread before windowReady; read by the program only after it.
    HWND hwnd = nullptr;
    bool created = false;
    HANDLE windowReady = nullptr;   // the window exists (or could not be made)
    HANDLE inputArrived = nullptr;  // a key or pointer change was queued
    HANDLE timer = nullptr;         // the program thread's waitable timer

    // Guarded by lock from here on.
    std::mutex lock;
    int pageW = expectedPageW;
    int pageH = expectedPageH;
    std::wstring title;
    bool configurePending = false;          // open asked before the window existed
    std::deque<std::string> keys;
    int inputCount = 0;                     // input messages not yet taken by the program
    bool focused = false;
    bool inside = false;
    bool trackingLeave = false;
    int pointerX = -1;                      // client coordinates
    int pointerY = -1;
    int heldButtons = 0;
    int pressedSincePoll = 0;
    int pressX = -1;
    int pressY = -1;
    PointerKind kind = PointerKind::mouse;
    UINT32 touchPointer = 0;                // the finger or pen that holds the button, if any
    bool touchHolds = false;
    int clientW = 0;
    int clientH = 0;
    std::vector<std::uint32_t> picture;     // the last presented page
    bool hasPicture = false;
    std::vector<std::uint32_t> multiple;    // the page at a whole multiple, for smooth fitting
    int multipleFactor = 0;
    bool multipleStale = true;

    // Program thread only.
    bool windowSeen = false;
    bool showRequested = false;
    std::uint64_t lastTakeEnd = 0;
    bool lastTakeHadInput = false;

    // --- main thread: creation -----------------------------------------------------------

    static LRESULT CALLBACK procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        auto* w = reinterpret_cast<Window*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        if (message == WM_NCCREATE) {
            auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
            w = static_cast<Window*>(create->lpCreateParams);
            SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(w));
        }
        if (!w) return DefWindowProcW(hwnd, message, wParam, lParam);
        LRESULT result = 0;
        if (w->handle(hwnd, message, wParam, lParam, result)) return result;
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }

    UINT dpiOf(HWND window) const
    {
        if (newer().getDpiForWindow) {
            UINT dpi = newer().getDpiForWindow(window);
            if (dpi > 0) return dpi;
        }
        HDC screen = GetDC(nullptr);
        int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSX) : baseDpi;
        if (screen) ReleaseDC(nullptr, screen);
        return dpi > 0 ? static_cast<UINT>(dpi) : baseDpi;
    }

    // The outer size of a window whose client area is width x height.
    SIZE frameSize(int width, int height, UINT dpi) const
    {
        RECT rect{0, 0, width, height};
        if (newer().adjustWindowRectForDpi)
            newer().adjustWindowRectForDpi(&rect, windowStyle, FALSE, windowExStyle, dpi);
        else
            AdjustWindowRectEx(&rect, windowStyle, FALSE, windowExStyle);
        return {rect.right - rect.left, rect.bottom - rect.top};
    }

    // The largest whole multiple of a width x height page that the scaling asks for and the
    // work area holds, at least 1.
    int openingFactor(UINT dpi, const RECT& workArea, int width, int height) const
    {
        int factor = std::max(1, static_cast<int>(dpi / baseDpi));
        for (; factor > 1; --factor) {
            SIZE outer = frameSize(width * factor, height * factor, dpi);
            if (outer.cx <= workArea.right - workArea.left && outer.cy <= workArea.bottom - workArea.top)
                break;
        }
        return factor;
    }

    // Gives the hidden window its opening size for a width x height page, centred on the
    // work area of its screen.
    void placeForDpi(HWND window, UINT dpi, int width, int height)
    {
        MONITORINFO monitor{};
        monitor.cbSize = sizeof monitor;
        GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY), &monitor);
        const RECT& work = monitor.rcWork;
        int factor = openingFactor(dpi, work, width, height);
        SIZE outer = frameSize(width * factor, height * factor, dpi);
        int left = work.left + std::max(0, static_cast<int>((work.right - work.left - outer.cx) / 2));
        int top = work.top + std::max(0, static_cast<int>((work.bottom - work.top - outer.cy) / 2));
        SetWindowPos(window, nullptr, left, top, outer.cx, outer.cy, SWP_NOZORDER | SWP_NOACTIVATE);
    }

    // Makes the hidden window; false with why when it cannot be made.
    bool create(std::string& why)
    {
        HINSTANCE instance = GetModuleHandleW(nullptr);
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.style = CS_HREDRAW | CS_VREDRAW;
        windowClass.lpfnWndProc = &Window::procedure;
        windowClass.hInstance = instance;
        windowClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(1));
        windowClass.hIconSm = windowClass.hIcon;
        windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
        windowClass.lpszClassName = L"optikbank";
        if (!RegisterClassExW(&windowClass) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
            why = "the window class cannot be registered (error " + std::to_string(GetLastError()) + ")";
            return false;
        }
        HWND window = CreateWindowExW(windowExStyle, L"optikbank", L"", windowStyle, CW_USEDEFAULT,
                                      CW_USEDEFAULT, expectedPageW, expectedPageH, nullptr, nullptr,
                                      instance, this);
        if (!window) {
            why = "the window cannot be created (error " + std::to_string(GetLastError()) + ")";
            return false;
        }
        placeForDpi(window, dpiOf(window), expectedPageW, expectedPageH);
        std::lock_guard guard(lock);
        hwnd = window;
        created = true;
        return true;
    }

    // Gives the window the title and, if it differs from the expected one, the page size
    // that the program opened.
    void configure(HWND window)
    {
        std::wstring text;
        int width = 0;
        int height = 0;
        {
            std::lock_guard guard(lock);
            configurePending = false;
            text = title;
            width = pageW;
            height = pageH;
        }
        SetWindowTextW(window, text.c_str());
        if (width != expectedPageW || height != expectedPageH) placeForDpi(window, dpiOf(window), width, height);
    }

    // --- main thread: painting -------------------------------------------------------------

    static BITMAPINFO pageBitmap(int width, int height)
    {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;  // top-down rows, as the page holds them
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;  // 0x00RRGGBB; the alpha byte is not shown
        return info;
    }

    // The page at factor times its size, every page pixel a factor x factor square.
    void prepareMultiple(int factor)
    {
        if (!multipleStale && multipleFactor == factor) return;
        int width = pageW * factor;
        multiple.resize(static_cast<std::size_t>(width) * pageH * factor);
        for (int y = 0; y < pageH * factor; ++y) {
            const std::uint32_t* source = picture.data() + static_cast<std::size_t>(y / factor) * pageW;
            std::uint32_t* target = multiple.data() + static_cast<std::size_t>(y) * width;
            for (int x = 0; x < width; ++x) target[x] = source[x / factor];
        }
        multipleFactor = factor;
        multipleStale = false;
    }

    static void fillBlack(HDC dc, int left, int top, int right, int bottom)
    {
        if (right <= left || bottom <= top) return;
        RECT rect{left, top, right, bottom};
        FillRect(dc, &rect, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    }

    // Draws the page into the whole client area, letterboxed black. Holds the lock.
    void paint(HDC dc)
    {
        PictureFit fit = fitPicture(clientW, clientH, pageW, pageH);
        if (!hasPicture || fit.width <= 0) {
            fillBlack(dc, 0, 0, clientW, clientH);
            return;
        }
        fillBlack(dc, 0, 0, clientW, fit.y);
        fillBlack(dc, 0, fit.y + fit.height, clientW, clientH);
        fillBlack(dc, 0, fit.y, fit.x, fit.y + fit.height);
        fillBlack(dc, fit.x + fit.width, fit.y, clientW, fit.y + fit.height);
        if (fit.exact && fit.whole == 1) {
            BITMAPINFO info = pageBitmap(pageW, pageH);
            SetDIBitsToDevice(dc, fit.x, fit.y, static_cast<DWORD>(pageW), static_cast<DWORD>(pageH), 0, 0,
                              0, static_cast<UINT>(pageH), picture.data(), &info, DIB_RGB_COLORS);
            return;
        }
        // Exact multiples copy every page pixel to a sharp square; in between, the nearest
        // whole multiple is fitted smoothly, so that text neither blurs nor smears.
        const std::uint32_t* source = picture.data();
        int sourceW = pageW;
        int sourceH = pageH;
        if (!fit.exact && fit.whole >= 2) {
            prepareMultiple(fit.whole);
            source = multiple.data();
            sourceW = pageW * fit.whole;
            sourceH = pageH * fit.whole;
        }
        SetStretchBltMode(dc, fit.exact ? COLORONCOLOR : HALFTONE);
        SetBrushOrgEx(dc, 0, 0, nullptr);
        BITMAPINFO info = pageBitmap(sourceW, sourceH);
        StretchDIBits(dc, fit.x, fit.y, fit.width, fit.height, 0, 0, sourceW, sourceH, source, &info,
                      DIB_RGB_COLORS, SRCCOPY);
    }

    // --- main thread: input ----------------------------------------------------------------

    void queueKey(std::string key)
    {
        if (key.empty()) return;
        std::lock_guard guard(lock);
        if (keys.size() == keyQueueLimit) keys.pop_front();
        keys.push_back(std::move(key));
        ++inputCount;
        SetEvent(inputArrived);
    }

    // Holds the lock.
    void noteInput()
    {
        ++inputCount;
        SetEvent(inputArrived);
    }

    bool insideClient(int x, int y) const { return x >= 0 && y >= 0 && x < clientW && y < clientH; }

    // Mouse messages made up from touch or pen input are dropped where the pointer messages
    // deliver that input.
    static bool promotedFromPointer()
    {
        return newer().getPointerType
               && (static_cast<LPARAM>(GetMessageExtraInfo()) & promotedSignatureMask) == promotedSignature;
    }

    void mouseMoved(HWND window, int x, int y)
    {
        if (!trackingLeave) {
            TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, window, 0};
            trackingLeave = TrackMouseEvent(&track) != 0;
        }
        std::lock_guard guard(lock);
        pointerX = x;
        pointerY = y;
        inside = insideClient(x, y);
        kind = PointerKind::mouse;
        noteInput();
    }

    void buttonPressed(HWND window, int mask, int x, int y)
    {
        std::lock_guard guard(lock);
        pointerX = x;
        pointerY = y;
        inside = true;
        kind = PointerKind::mouse;
        noteInput();
        // A press while another window is active is none of the program's.
        if (!focused) return;
        // The window keeps the mouse while a button is held, so that a drag released
        // outside it still ends.
        if (heldButtons == 0) SetCapture(window);
        heldButtons |= mask;
        pressedSincePoll |= mask;
        pressX = x;
        pressY = y;
    }

    void buttonReleased(int mask, int x, int y)
    {
        bool release = false;
        {
            std::lock_guard guard(lock);
            pointerX = x;
            pointerY = y;
            inside = insideClient(x, y);
            heldButtons &= ~mask;
            release = heldButtons == 0;
            noteInput();
        }
        if (release && GetCapture()) ReleaseCapture();
    }

    void activated(bool active)
    {
        std::lock_guard guard(lock);
        focused = active;
        if (!active) heldButtons = pressedSincePoll = 0;
        noteInput();
    }

    // Touch and pen: a contact presses the left button at once, where it touches; lifting
    // releases it. Only the primary pointer counts, so that a second finger does not press
    // again. Mouse pointer messages are left to the mouse messages.
    bool pointerMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        POINTER_INPUT_TYPE type = PT_POINTER;
        UINT32 id = GET_POINTERID_WPARAM(wParam);
        if (!newer().getPointerType || !newer().getPointerType(id, &type)) return false;
        if (type != PT_TOUCH && type != PT_PEN) return false;
        if (!IS_POINTER_PRIMARY_WPARAM(wParam)) return true;
        POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        ScreenToClient(window, &at);
        std::lock_guard guard(lock);
        kind = type == PT_PEN ? PointerKind::pen : PointerKind::touch;
        pointerX = at.x;
        pointerY = at.y;
        noteInput();
        switch (message) {
        case WM_POINTERDOWN:
            inside = true;
            if (!focused) return true;
            touchPointer = id;
            touchHolds = true;
            heldButtons |= 1;
            pressedSincePoll |= 1;
            pressX = at.x;
            pressY = at.y;
            break;
        case WM_POINTERUP:
        case WM_POINTERCAPTURECHANGED:
            if (touchHolds && touchPointer == id) heldButtons &= ~1;
            touchHolds = false;
            // A lifted finger points nowhere; a pen may still hover.
            inside = type == PT_PEN && insideClient(at.x, at.y);
            break;
        case WM_POINTERLEAVE:
            inside = false;
            break;
        default:  // WM_POINTERUPDATE, WM_POINTERENTER
            inside = insideClient(at.x, at.y);
            break;
        }
        return true;
    }

    // --- main thread: window and size ------------------------------------------------------

    std::pair<int, int> pageSize()
    {
        std::lock_guard guard(lock);
        return {pageW, pageH};
    }

    void resized(int width, int height)
    {
        std::lock_guard guard(lock);
        clientW = width;
        clientH = height;
    }

    // Moved to a screen of another scaling: the whole multiple for that scaling, where the
    // system suggests; a maximised window takes the suggested rectangle as it is.
    void dpiChanged(HWND window, UINT dpi, const RECT& suggested)
    {
        if (IsZoomed(window)) {
            SetWindowPos(window, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                         suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
            return;
        }
        MONITORINFO monitor{};
        monitor.cbSize = sizeof monitor;
        GetMonitorInfoW(MonitorFromRect(&suggested, MONITOR_DEFAULTTONEAREST), &monitor);
        auto [width, height] = pageSize();
        int factor = openingFactor(dpi, monitor.rcWork, width, height);
        SIZE outer = frameSize(width * factor, height * factor, dpi);
        SetWindowPos(window, nullptr, suggested.left, suggested.top, outer.cx, outer.cy,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }

    void smallestSize(HWND window, MINMAXINFO& limits)
    {
        auto [width, height] = pageSize();
        SIZE outer = frameSize(width / 5, height / 5, dpiOf(window));
        limits.ptMinTrackSize.x = outer.cx;
        limits.ptMinTrackSize.y = outer.cy;
    }

    // The window's messages; true when handled with result.
    bool handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
    {
        switch (message) {
        case WM_PAINT: {
            PAINTSTRUCT paintInfo;
            HDC dc = BeginPaint(window, &paintInfo);
            {
                std::lock_guard guard(lock);
                paint(dc);
            }
            EndPaint(window, &paintInfo);
            return true;
        }
        case WM_ERASEBKGND:
            result = 1;  // painting covers the whole client area
            return true;
        case WM_SIZE:
            resized(LOWORD(lParam), HIWORD(lParam));
            InvalidateRect(window, nullptr, FALSE);
            return true;
        case WM_GETMINMAXINFO:
            smallestSize(window, *reinterpret_cast<MINMAXINFO*>(lParam));
            return true;
        case WM_DPICHANGED:
            dpiChanged(window, HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
            return true;
        case configureMessage:
            configure(window);
            return true;
        case showMessage:
            ShowWindow(window, SW_SHOWNORMAL);
            SetForegroundWindow(window);
            UpdateWindow(window);
            return true;
        case endMessage:
            std::fflush(stdout);
            std::fflush(stderr);
            ExitProcess(static_cast<UINT>(wParam));
            return true;
        case WM_CLOSE:
            // The close button and Alt+F4 are a key for the program, which decides.
            queueKey("\xFF" "k");
            return true;
        case WM_ACTIVATE:
            activated(LOWORD(wParam) != WA_INACTIVE);
            return false;
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN: {
            bool altF4 = wParam == VK_F4 && (lParam & (1 << 29));
            if (!altF4) {
                int scanCode = static_cast<int>((lParam >> 16) & 0xFF);
                bool extended = ((lParam >> 24) & 1) != 0;
                queueKey(keyStringOfScanCode(scanCode, extended, numberPadTypes(wParam)));
            }
            return message == WM_KEYDOWN;  // Alt+F4 and Alt+Tab go on to the system
        }
        case WM_CHAR:
            queueKey(keyStringOfChar(static_cast<unsigned>(wParam)));
            return true;
        case WM_SYSCOMMAND:
            // Alt or F10 alone would open the (absent) menu bar and swallow the next key;
            // Alt+Space still opens the window menu.
            if ((wParam & 0xFFF0) == SC_KEYMENU && lParam != ' ') return true;
            return false;
        case WM_MOUSEMOVE:
            if (!promotedFromPointer()) mouseMoved(window, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
            return true;
        case WM_MOUSELEAVE: {
            trackingLeave = false;
            std::lock_guard guard(lock);
            inside = false;
            noteInput();
            return true;
        }
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
            if (!promotedFromPointer())
                buttonPressed(window, maskOfButtonMessage(message), GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
            return true;
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
        case WM_MBUTTONUP:
            if (!promotedFromPointer())
                buttonReleased(maskOfButtonMessage(message), GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
            return true;
        case WM_CAPTURECHANGED:
            if (reinterpret_cast<HWND>(lParam) != window) {
                std::lock_guard guard(lock);
                if (!touchHolds) heldButtons = 0;  // the system took the mouse: the drag is over
            }
            return true;
        case WM_POINTERDOWN:
        case WM_POINTERUPDATE:
        case WM_POINTERUP:
        case WM_POINTERENTER:
        case WM_POINTERLEAVE:
        case WM_POINTERCAPTURECHANGED:
            return pointerMessage(window, message, wParam, lParam);
        default:
            return false;
        }
    }

    // --- program thread ---------------------------------------------------------------------

    // Waits once for the main thread to have made the window; false when it could not.
    bool windowOpen()
    {
        if (!windowSeen) {
            if (!windowReady) return false;
            WaitForSingleObject(windowReady, INFINITE);
            windowSeen = true;
        }
        return created;
    }

    void requestShow()
    {
        if (showRequested || !hwnd) return;
        showRequested = true;
        PostMessageW(hwnd, showMessage, 0, 0);
    }

    // Moves queued keys into the buffer; true when any input arrived since the last call.
    bool drain(KeyBuffer& buffer)
    {
        std::lock_guard guard(lock);
        for (std::string& key : keys) buffer.push(std::move(key));
        keys.clear();
        bool any = inputCount > 0;
        inputCount = 0;
        return any;
    }

    void armTimer(int milliseconds)
    {
        LARGE_INTEGER due;
        due.QuadPart = -static_cast<LONGLONG>(milliseconds) * 10000;  // relative, 100 ns units
        SetWaitableTimer(timer, &due, 0, nullptr, nullptr, FALSE);
    }

    bool buttonDown()
    {
        std::lock_guard guard(lock);
        return heldButtons != 0 || pressedSincePoll != 0;
    }

    void createTimer()
    {
        if (timer) return;
        timer = CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION,
                                       TIMER_ALL_ACCESS);
        if (!timer) {
            // Before Windows 10 (1803) timers are as fine as the system's timer resolution.
            timer = CreateWaitableTimerExW(nullptr, nullptr, 0, TIMER_ALL_ACCESS);
            timeBeginPeriod(1);
        }
    }
};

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

int WindowsBackend::run(void (*program)())
{
    Window& w = *window_;
    if (newer().setProcessDpiContext)  // the manifest says so too; this covers a stripped one
        newer().setProcessDpiContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
    MSG message;
    PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);  // this thread's message queue
    w.windowReady = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    w.inputArrived = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    if (!w.windowReady || !w.inputArrived) return 1;
    static ProgramStart start{};
    start.program = program;
    HANDLE thread = CreateThread(nullptr, programStackBytes, programThread, &start,
                                 STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
    if (!thread) return 1;
    // The window is made while the program draws its first frame.
    std::string why;
    bool made = w.create(why);
    SetEvent(w.windowReady);
    if (!made) {
        std::string text = "cannot open the window: " + why;
        std::fprintf(stderr, "optikbank: %s\n", text.c_str());
        MessageBoxW(nullptr, wideFromUtf8(text).c_str(), L"optikbank", MB_ICONERROR | MB_OK);
        ExitProcess(1);
    }
    bool pending = false;
    {
        std::lock_guard guard(w.lock);
        pending = w.configurePending;
    }
    if (pending) w.configure(w.hwnd);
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
    if (!w.windowReady) {
        why = "the window's thread does not run";
        return false;
    }
    w.createTimer();
    HWND window = nullptr;
    {
        std::lock_guard guard(w.lock);
        w.pageW = width;
        w.pageH = height;
        w.title = wideFromUtf8(title);
        w.configurePending = true;
        window = w.hwnd;
    }
    if (window) PostMessageW(window, configureMessage, 0, 0);
    w.lastTakeEnd = 0;
    return true;
}

void WindowsBackend::present(std::span<const std::uint32_t> pixels)
{
    Window& w = *window_;
    if (!w.windowOpen()) return;
    std::size_t count = static_cast<std::size_t>(w.pageW) * w.pageH;
    if (pixels.size() < count) return;
    {
        std::lock_guard guard(w.lock);
        // The window appears with the first picture, not with the blank pages that come
        // before it; at the latest it appears when the program turns to its input.
        if (!w.hasPicture) {
            bool blank = std::all_of(pixels.begin(), pixels.begin() + static_cast<std::ptrdiff_t>(count),
                                     [](std::uint32_t pixel) { return (pixel & 0xFFFFFF) == 0; });
            if (blank) return;
        }
        w.picture.assign(pixels.begin(), pixels.begin() + static_cast<std::ptrdiff_t>(count));
        w.hasPicture = true;
        w.multipleStale = true;
    }
    InvalidateRect(w.hwnd, nullptr, FALSE);
    w.requestShow();
}

void WindowsBackend::takeEvents(KeyBuffer& keys)
{
    Window& w = *window_;
    if (!w.windowOpen()) return;
    w.requestShow();
    bool any = w.drain(keys);
    bool idlePolling = !w.lastTakeHadInput && steadyMilliseconds() - w.lastTakeEnd < busyPollGapMs;
    if (!any && keys.empty() && idlePolling && !w.buttonDown()) {
        WaitForSingleObject(w.inputArrived, INFINITE);
        any = w.drain(keys);
    }
    // A key still waiting is about to be read and acted on: the next call must not idle.
    w.lastTakeHadInput = any || !keys.empty();
    w.lastTakeEnd = steadyMilliseconds();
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
    std::lock_guard guard(w.lock);
    // A press is seen by one poll only, at the place where it happened, also when the
    // pointer has moved on or the poll finds it elsewhere.
    bool pressed = w.pressedSincePoll != 0;
    int buttons = w.heldButtons | w.pressedSincePoll;
    w.pressedSincePoll = 0;
    bool active = w.focused && (w.inside || pressed);
    int x = -1;
    int y = -1;
    PictureFit fit = fitPicture(w.clientW, w.clientH, w.pageW, w.pageH);
    double windowX = (pressed ? w.pressX : w.pointerX) + 0.5;
    double windowY = (pressed ? w.pressY : w.pointerY) + 0.5;
    if (!active || !pagePointOf(fit, w.pageW, w.pageH, windowX, windowY, x, y)) return outsideMouse;
    return {x, y, 0, buttons, 0, w.kind};
}

std::uint64_t WindowsBackend::milliseconds() { return steadyMilliseconds(); }

void WindowsBackend::sleep(int milliseconds)
{
    Window& w = *window_;
    if (milliseconds > 0) {
        w.createTimer();
        w.armTimer(milliseconds);
        WaitForSingleObject(w.timer, INFINITE);
    }
    w.lastTakeEnd = 0;
}

void WindowsBackend::end(int code)
{
    Window& w = *window_;
    std::fflush(stdout);
    std::fflush(stderr);
    // The window's thread ends the process, so that no message is handled half.
    if (w.windowOpen() && PostMessageW(w.hwnd, endMessage, static_cast<WPARAM>(code), 0)) {
        for (;;) Sleep(INFINITE);
    }
    ExitProcess(static_cast<UINT>(code));
}

std::string programPath()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) return "optikbank";
        if (length < path.size()) {
            path.resize(length);
            return utf8FromWide(path);
        }
        path.resize(path.size() * 2);
    }
}
