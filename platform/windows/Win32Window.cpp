// The Win32 window on the main thread: made hidden at start, shown with the first picture,
// painted from the last presented page (filling the window or, after F11, the screen that
// it is on; 1:1 and whole multiples exact, in between the picture that the program's thread
// scaled sharply, smooth below 1 x, letterboxed black), and its messages turned into key
// strings and pointer state for the program.
#include "platform/windows/Win32Window.h"

#include <windowsx.h>

#include <algorithm>
#include <cstdio>

#include "platform/common/FullscreenKey.h"
#include "platform/common/KeyTable.h"
#include "platform/common/ModeChoices.h"
#include "platform/common/PictureFit.h"
#include "platform/windows/WindowsKeys.h"

namespace {

constexpr DWORD windowStyle = WS_OVERLAPPEDWINDOW;
constexpr DWORD windowExStyle = 0;
constexpr int baseDpi = 96;
// When the queue holds this many entries the oldest is dropped to make room, so the newest input
// is kept. The waker in connectMirror follows the same limit as queueKey.
constexpr std::size_t keyQueueLimit = KeyBuffer::capacity;
// Mouse messages that Windows makes up from touch and pen input carry this signature in
// their extra information; the pointer messages have already told of that input.
constexpr LPARAM promotedSignatureMask = static_cast<LPARAM>(0xFFFFFF00);
// The low byte of the extra information varies and is masked off before comparing: 0xFF515780 &
// 0xFFFFFF00 gives 0xFF515700 and matches. In a 64-bit build the mask widens with zeros, so the
// upper half of the value is ignored too.
constexpr LPARAM promotedSignature = static_cast<LPARAM>(0xFF515700);

// GetProcAddress gives null for a name the module does not export, so function ends up null on a
// Windows without it. Callers test the pointer before each use and take their older path.
template <typename Fn>
void lookUp(Fn& function, HMODULE module, const char* name)
{
    function = reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

// The bits are the masks that the pointer state's press and release take; a message that is no
// button gives 0, which stands for no button.
int maskOfButtonMessage(UINT message)
{
    switch (message) {
    case WM_LBUTTONDOWN: case WM_LBUTTONUP: return 1;
    case WM_RBUTTONDOWN: case WM_RBUTTONUP: return 2;
    case WM_MBUTTONDOWN: case WM_MBUTTONUP: return 4;
    default: return 0;
    }
}

// With Num Lock off the same physical keys arrive as VK_HOME, VK_UP and so on, with the same scan
// codes. Only the virtual key tells whether the pad types digits now, so the scan code alone would
// not do.
bool numberPadTypes(WPARAM virtualKey)
{
    return (virtualKey >= VK_NUMPAD0 && virtualKey <= VK_NUMPAD9) || virtualKey == VK_DECIMAL;
}

}  // namespace

// Looking the functions up at run time lets the program start on a Windows that lacks them;
// linking to them directly would stop it from loading there. GetModuleHandleW finds only modules
// already in the process and loads none.
NewerFunctions::NewerFunctions()
{
    if (HMODULE uiAutomation = GetModuleHandleW(L"uiautomationcore.dll"))
        lookUp(raiseNotification, uiAutomation, "UiaRaiseNotificationEvent");
    HMODULE user32 = GetModuleHandleW(L"user32.dll");
    if (!user32) return;
    lookUp(getDpiForWindow, user32, "GetDpiForWindow");
    lookUp(adjustWindowRectForDpi, user32, "AdjustWindowRectExForDpi");
    lookUp(getPointerType, user32, "GetPointerType");
    lookUp(setProcessDpiContext, user32, "SetProcessDpiAwarenessContext");
}

// Built on the first call, which C++ makes safe from several threads at once, and fixed from then
// on: a module loaded later changes nothing here.
const NewerFunctions& newer()
{
    static const NewerFunctions functions;
    return functions;
}

// CreateWindowExW is given the Window object as its last argument; WM_NCCREATE brings it here, and
// it is stored in the window's user data so that each later message finds it again. What handle
// declines goes to the system's default.
LRESULT CALLBACK WindowsBackend::Window::procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* w = reinterpret_cast<Window*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        w = static_cast<Window*>(create->lpCreateParams);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(w));
    }
    // WM_GETMINMAXINFO reaches a new window before WM_NCCREATE does, when there is no object to
    // ask yet.
    if (!w) return DefWindowProcW(hwnd, message, wParam, lParam);
    LRESULT result = 0;
    if (w->handle(hwnd, message, wParam, lParam, result)) return result;
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

// Tries the window's own DPI first, then the DPI of the whole screen, then 96, so the result is
// never 0 and openingFactor can rely on it.
UINT WindowsBackend::Window::dpiOf(HWND window) const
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

// Turns a client size into the outer size with border and title bar. The system widens the
// rectangle to all sides, so left and top turn negative and only the differences count: {-8, -31,
// 648, 488} gives 656 x 519. Without the per-DPI function dpi has no effect.
SIZE WindowsBackend::Window::frameSize(int width, int height, UINT dpi) const
{
    RECT rect{0, 0, width, height};
    if (newer().adjustWindowRectForDpi)
        newer().adjustWindowRectForDpi(&rect, windowStyle, FALSE, windowExStyle, dpi);
    else
        AdjustWindowRectEx(&rect, windowStyle, FALSE, windowExStyle);
    return {rect.right - rect.left, rect.bottom - rect.top};
}

// The largest whole multiple of the page that the DPI calls for and the work area can hold. 96 to
// 191 DPI start at 1, 192 at 2, 288 at 3; each step down measures the frame again. Factor 1 is not
// tested, so a page too large for the work area still gets 1.
int WindowsBackend::Window::openingFactor(UINT dpi, const RECT& workArea, int width, int height) const
{
    int factor = std::max(1, static_cast<int>(dpi / baseDpi));
    for (; factor > 1; --factor) {
        SIZE outer = frameSize(width * factor, height * factor, dpi);
        if (outer.cx <= workArea.right - workArea.left && outer.cy <= workArea.bottom - workArea.top)
            break;
    }
    return factor;
}

// Centres the window in the work area, which leaves out the taskbar: an outer width of 1000 in
// 1920 gives a left margin of 460. For a window larger than the area the margin would be negative;
// max holds it at 0, so the title bar stays reachable.
void WindowsBackend::Window::placeForDpi(HWND window, UINT dpi, int width, int height)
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

// On failure returns false with the reason in why. Messages already run through procedure while
// CreateWindowExW and placeForDpi are at work, before shared.hwnd is set, so the handlers work
// with the window handle they are passed.
bool WindowsBackend::Window::create(std::string& why)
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
    // A class left registered by an earlier call in this process is used again instead of counting
    // as an error.
    if (!RegisterClassExW(&windowClass) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
        why = "the window class cannot be registered (error " + std::to_string(GetLastError()) + ")";
        return false;
    }
    // The page size stands in as the outer size here, because the DPI can be asked only once a
    // window exists; placeForDpi then sets the real size.
    HWND window = CreateWindowExW(windowExStyle, L"optikbank", L"", windowStyle, CW_USEDEFAULT,
                                  CW_USEDEFAULT, expectedPageW, expectedPageH, nullptr, nullptr,
                                  instance, this);
    if (!window) {
        why = "the window cannot be created (error " + std::to_string(GetLastError()) + ")";
        return false;
    }
    placeForDpi(window, dpiOf(window), expectedPageW, expectedPageH);
    addLanguageMenu(window, windowSide.languages);
    // Taken only now: sizing the window sends WM_SIZE and WM_GETMINMAXINFO straight back into this
    // object, and their handlers take the same lock.
    std::lock_guard guard(shared.lock);
    shared.hwnd = window;
    shared.created = true;
    return true;
}

// Copies the title and page size under the lock and uses them after it is released, since
// SetWindowPos sends messages whose handlers take the lock again. The pending flag is cleared in
// the same locked step as the read, so no locked write can fall between the two.
void WindowsBackend::Window::configure(HWND window)
{
    std::wstring text;
    int width = 0;
    int height = 0;
    {
        std::lock_guard guard(shared.lock);
        shared.configurePending = false;
        text = shared.title;
        width = shared.pageW;
        height = shared.pageH;
    }
    SetWindowTextW(window, text.c_str());
    // create has already placed the window for the expected page size; only a page of another size
    // needs placing again.
    if (width != expectedPageW || height != expectedPageH) placeForDpi(window, dpiOf(window), width, height);
}

BITMAPINFO WindowsBackend::Window::pageBitmap(int width, int height)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down rows, as the page holds them
    info.bmiHeader.biPlanes = 1;
    // At 32 bits a row is always a multiple of 4 bytes, which bitmaps require, so the page's rows
    // follow each other without padding.
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;  // 0x00RRGGBB; the alpha byte is not shown
    return info;
}

// An empty or inverted strip is skipped, so paint can pass all four bars even where the picture
// touches the edge. The brush is a stock object and must not be deleted.
void WindowsBackend::Window::fillBlack(HDC dc, int left, int top, int right, int bottom)
{
    if (right <= left || bottom <= top) return;
    RECT rect{left, top, right, bottom};
    FillRect(dc, &rect, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
}

// The scaled picture is used only if its size is exactly what the present client area needs. Just
// after a resize it does not match yet, and the page itself is stretched until the program has
// delivered the new size.
void WindowsBackend::Window::paint(HDC dc)
{
    // Under the lock only what is painted is taken: the program's newest scaled picture by a
    // swap, or a copy of the page; the system copies and stretches it after.
    PictureFit fit{};
    int width = 0;
    int height = 0;
    int sourceW = 0;
    int sourceH = 0;
    const std::uint32_t* source = nullptr;
    {
        std::lock_guard guard(shared.lock);
        width = shared.clientW;
        height = shared.clientH;
        fit = fitPicture(width, height, shared.pageW, shared.pageH);
        if (shared.hasPicture && fit.width > 0) {
            if (scaledFit(fit) && shared.scaledW == fit.width && shared.scaledH == fit.height) {
                if (shared.scaledFresh) {
                    // The swap moves no pixels while the lock is held and hands the old buffer
                    // back. Clearing scaledFresh matters: a second paint without a new picture
                    // would otherwise swap the older one back onto the screen.
                    windowSide.shownScaled.swap(shared.scaled);
                    shared.scaledFresh = false;
                }
                source = windowSide.shownScaled.data();
                sourceW = fit.width;
                sourceH = fit.height;
            } else {
                // Copied rather than swapped, because shared.picture must stay whole for the next
                // paint and may be replaced once the lock is released.
                windowSide.shownPage.assign(shared.picture.begin(), shared.picture.end());
                source = windowSide.shownPage.data();
                sourceW = shared.pageW;
                sourceH = shared.pageH;
            }
        }
    }
    if (!source) {
        fillBlack(dc, 0, 0, width, height);
        return;
    }
    // Four bars around the picture: top and bottom over the full width, left and right only beside
    // it. For a client area of 1000 x 700 and a picture of 800 x 600 at (100, 50) they are rows
    // 0-50 and 650-700, then columns 0-100 and 900-1000. With the picture they cover every pixel,
    // which is why WM_ERASEBKGND can do nothing.
    fillBlack(dc, 0, 0, width, fit.y);
    fillBlack(dc, 0, fit.y + fit.height, width, height);
    fillBlack(dc, 0, fit.y, fit.x, fit.y + fit.height);
    fillBlack(dc, fit.x + fit.width, fit.y, width, fit.y + fit.height);
    BITMAPINFO info = pageBitmap(sourceW, sourceH);
    // 1:1, and between whole multiples the shared scaler's picture, sharp by its rule; the
    // system's stretching filters (HALFTONE) reach beyond a pixel's own area.
    if (sourceW == fit.width && sourceH == fit.height) {
        SetDIBitsToDevice(dc, fit.x, fit.y, static_cast<DWORD>(sourceW), static_cast<DWORD>(sourceH), 0, 0, 0,
                          static_cast<UINT>(sourceH), source, &info, DIB_RGB_COLORS);
        return;
    }
    // Exact multiples copy every page pixel to a sharp square, and so does a size the
    // program has not scaled for yet, roughly; below 1 x smooth.
    SetStretchBltMode(dc, fit.whole >= 1 ? COLORONCOLOR : HALFTONE);
    // Windows asks for the brush origin to be set after HALFTONE is chosen, or its pattern can be
    // misaligned.
    SetBrushOrgEx(dc, 0, 0, nullptr);
    StretchDIBits(dc, fit.x, fit.y, fit.width, fit.height, 0, 0, sourceW, sourceH, source, &info, DIB_RGB_COLORS,
                  SRCCOPY);
}

// An empty string means the key tables know no such key. It must not enter the queue, where an
// empty entry marks a request from the mirror.
void WindowsBackend::Window::queueKey(std::string key, bool repeat)
{
    if (key.empty()) return;
    std::lock_guard guard(shared.lock);
    if (shared.keys.size() == keyQueueLimit) shared.keys.pop_front();
    shared.keys.emplace_back(std::move(key), repeat);
    ++shared.inputCount;
    SetEvent(signals.inputArrived);
}

// The listener only posts, so that raising events happens on the window's thread, and it stays
// quiet until a client has asked for the tree. The waker takes shared.lock, so it must not be
// called by a thread that holds it. Both keep a pointer to this object, which must outlive their
// use.
void WindowsBackend::Window::connectMirror()
{
    mirror->setListener([this](unsigned changes) {
        if (uia.asked()) PostMessageW(shared.hwnd, accessibleMessage, changes, 0);
    });
    mirror->setWaker([this] {
        std::lock_guard guard(shared.lock);
        if (shared.keys.size() == keyQueueLimit) shared.keys.pop_front();
        shared.keys.emplace_back(std::string(), false);  // where the requests go among the keys
        noteInput();
    });
}

// The caller must hold shared.lock, which guards the counter. The count and the event go together:
// one tells how much input came, the other wakes whoever waits for it.
void WindowsBackend::Window::noteInput()
{
    ++shared.inputCount;
    SetEvent(signals.inputArrived);
}

// The caller must hold shared.lock. The right and lower edges are outside: at a width of 800, x
// 799 is inside and 800 is not. While the mouse is captured, coordinates can be negative or beyond
// the area.
bool WindowsBackend::Window::insideClient(int x, int y) const
{
    return x >= 0 && y >= 0 && x < shared.clientW && y < shared.clientH;
}

// Without GetPointerType pointerMessage declines everything, and the made-up mouse messages are
// then the only word of a touch, so none is filtered. The extra information belongs to the message
// being handled, so this must be asked during its handling.
bool WindowsBackend::Window::promotedFromPointer()
{
    return newer().getPointerType
           && (static_cast<LPARAM>(GetMessageExtraInfo()) & promotedSignatureMask) == promotedSignature;
}

void WindowsBackend::Window::mouseMoved(HWND window, int x, int y)
{
    // One request yields one WM_MOUSELEAVE, whose handler clears the flag so that the next move
    // asks again. If the request fails the flag stays false and the next move retries.
    if (!windowSide.trackingLeave) {
        TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, window, 0};
        windowSide.trackingLeave = TrackMouseEvent(&track) != 0;
    }
    std::lock_guard guard(shared.lock);
    shared.pointer.moveTo(PointerKind::mouse, x, y);
    shared.pointer.setInside(insideClient(x, y));
    noteInput();
}

void WindowsBackend::Window::buttonPressed(HWND window, int mask, int x, int y)
{
    {
        std::lock_guard guard(shared.lock);
        shared.pointer.setInside(true);
        noteInput();
        // A refused press takes no capture, though it has been counted as input.
        if (!shared.pointer.press(PointerKind::mouse, mask, x, y)) return;
    }
    // The window keeps the mouse while a button is held, so that a drag released outside it
    // still ends. Outside the lock: taking the mouse may send WM_CAPTURECHANGED at once.
    if (GetCapture() != window) SetCapture(window);
}

void WindowsBackend::Window::buttonReleased(int mask, int x, int y)
{
    bool release = false;
    {
        std::lock_guard guard(shared.lock);
        shared.pointer.moveTo(x, y);
        shared.pointer.setInside(insideClient(x, y));
        shared.pointer.release(mask);
        release = shared.pointer.heldButtons() == 0;
        noteInput();
    }
    // Only the last button let go ends the capture: with left and right held, releasing the right
    // one keeps the drag. ReleaseCapture sends WM_CAPTURECHANGED at once, and its handler takes
    // the lock, so this stands outside it.
    if (release && GetCapture()) ReleaseCapture();
}

void WindowsBackend::Window::activated(bool active)
{
    std::lock_guard guard(shared.lock);
    shared.pointer.setFocused(active);
    noteInput();
}

// Returns false for a mouse pointer or when the type cannot be learned, so that the system goes on
// to make ordinary mouse messages. For touch and pen the order is: lost capture, then contacts
// beside the primary one, then the primary contact, which acts as button 1.
bool WindowsBackend::Window::pointerMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    POINTER_INPUT_TYPE type = PT_POINTER;
    UINT32 id = GET_POINTERID_WPARAM(wParam);
    if (!newer().getPointerType || !newer().getPointerType(id, &type)) return false;
    if (type != PT_TOUCH && type != PT_PEN) return false;
    if (message == WM_POINTERCAPTURECHANGED) {  // carries no position and no primary flag
        std::lock_guard guard(shared.lock);
        // Button 1 is released only if this very contact pressed it; a press held by the mouse
        // stays.
        if (windowSide.touchHolds && windowSide.touchPointer == id) shared.pointer.release(1);
        windowSide.touchHolds = false;
        shared.pointer.setInside(false);
        noteInput();
        return true;
    }
    if (!IS_POINTER_PRIMARY_WPARAM(wParam)) {
        // A finger beside the first: two fingers press nothing and drag nothing.
        if (type == PT_TOUCH && (message == WM_POINTERDOWN || message == WM_POINTERUP)) {
            std::lock_guard guard(shared.lock);
            shared.pointer.otherContact(message == WM_POINTERDOWN);
            noteInput();
        }
        return true;
    }
    // Pointer messages carry screen coordinates, unlike the mouse messages. They are signed: on a
    // monitor left of the primary one x may be -10, which LOWORD would read as 65526.
    POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    ScreenToClient(window, &at);
    std::lock_guard guard(shared.lock);
    const PointerKind kind = type == PT_PEN ? PointerKind::pen : PointerKind::touch;
    shared.pointer.moveTo(kind, at.x, at.y);
    noteInput();
    switch (message) {
    case WM_POINTERDOWN:
        shared.pointer.setInside(true);
        // After a refused press touchHolds stays as it was, so the lift that follows does not
        // release a button this contact never held.
        if (!shared.pointer.press(kind, 1, at.x, at.y)) return true;
        windowSide.touchPointer = id;
        windowSide.touchHolds = true;
        break;
    case WM_POINTERUP:
        if (windowSide.touchHolds && windowSide.touchPointer == id) shared.pointer.release(1);
        windowSide.touchHolds = false;
        // A lifted finger points nowhere; a pen may still hover.
        shared.pointer.setInside(type == PT_PEN && insideClient(at.x, at.y));
        break;
    case WM_POINTERLEAVE:
        shared.pointer.setInside(false);
        break;
    default:  // WM_POINTERUPDATE, WM_POINTERENTER
        shared.pointer.setInside(insideClient(at.x, at.y));
        break;
    }
    return true;
}

std::pair<int, int> WindowsBackend::Window::pageSize()
{
    std::lock_guard guard(shared.lock);
    return {shared.pageW, shared.pageH};
}

// Works from the same fitPicture call as paint, so boxes computed from it lie where the picture is
// drawn. The lock makes it usable from other threads.
PagePlacement WindowsBackend::Window::placement()
{
    std::lock_guard guard(shared.lock);
    return {fitPicture(shared.clientW, shared.clientH, shared.pageW, shared.pageH), shared.pageW, shared.pageH};
}

void WindowsBackend::Window::startSelfTest(HWND window)
{
    // A lambda that captures nothing is needed for the thread function, and statics can be used in
    // it without capture. They also live on after this call returns. A set tested keeps a second
    // showMessage from starting another run.
    static wchar_t report[MAX_PATH];
    static HWND tested = nullptr;
    if (tested || !signals.speaks || !GetEnvironmentVariableW(L"OPTIK_UIA_SELF_TEST", report, MAX_PATH)) return;
    tested = window;
    CreateThread(nullptr, 0, [](void* tree) -> DWORD {
        static_cast<UiaTree*>(tree)->selfTest(tested, report);
        return 0;
    }, &uia, 0, nullptr);
}

void WindowsBackend::Window::clientResized(int width, int height)
{
    {
        std::lock_guard guard(shared.lock);
        // An unchanged size wakes nobody, so only a real change makes the program scale anew.
        // Minimising reports 0 x 0, which is stored like any other size.
        if (shared.clientW == width && shared.clientH == height) return;
        shared.clientW = width;
        shared.clientH = height;
    }
    if (signals.resized) SetEvent(signals.resized);
}

// The system's suggestion keeps the window's size in the user's eyes, also one they sized or
// snapped themselves; the picture is fitted into whatever client area follows.
void WindowsBackend::Window::dpiChanged(HWND window, const RECT& suggested)
{
    // In full screen the suggested size would not match the monitor, so the suggestion serves only
    // to find which monitor the window is now on.
    if (windowSide.fullscreen) {
        coverMonitor(window, MonitorFromRect(&suggested, MONITOR_DEFAULTTONEAREST));
        return;
    }
    SetWindowPos(window, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

void WindowsBackend::Window::coverMonitor(HWND window, HMONITOR monitor)
{
    MONITORINFO info{};
    info.cbSize = sizeof info;
    RECT now{};
    if (!GetMonitorInfoW(monitor, &info) || !GetWindowRect(window, &now)) return;
    const RECT& screen = info.rcMonitor;
    // Ends the chain of follow-ups: a followMonitorMessage that finds the window already in place
    // moves nothing and so causes no further one.
    if (EqualRect(&now, &screen)) return;
    // The move's own WM_WINDOWPOSCHANGED must not ask for another.
    windowSide.covering = true;
    SetWindowPos(window, nullptr, screen.left, screen.top, screen.right - screen.left, screen.bottom - screen.top,
                 SWP_NOZORDER | SWP_NOOWNERZORDER | SWP_NOACTIVATE);
    windowSide.covering = false;
}

void WindowsBackend::Window::followMonitor(HWND window)
{
    // A minimised window is parked off the screen, so its position says nothing about the monitor
    // it belongs to.
    if (!windowSide.fullscreen || IsIconic(window)) return;
    coverMonitor(window, MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST));
}

// Runs beside the key queue: the program still receives the same key. A key other than F11 or
// Escape gives an empty code. The old placement, including a maximised state, and the style are
// saved before anything changes; if a query fails, the window stays as it was.
void WindowsBackend::Window::followFullscreenKey(HWND window, WPARAM key)
{
    // Windows names the two keys by their virtual-key codes; the rule takes the shared names.
    const std::string_view code = key == VK_F11 ? "F11" : key == VK_ESCAPE ? "Escape" : "";
    const std::optional<bool> wanted = fullscreenAfterKey(keyStringOfCode(code, false), windowSide.fullscreen);
    if (!wanted) return;
    if (*wanted) {
        MONITORINFO monitor{};
        monitor.cbSize = sizeof monitor;
        windowSide.placeBeforeFullscreen.length = sizeof windowSide.placeBeforeFullscreen;
        if (!GetWindowPlacement(window, &windowSide.placeBeforeFullscreen)
            || !GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor))
            return;
        windowSide.styleBeforeFullscreen = GetWindowLongPtrW(window, GWL_STYLE);
        // Set before the style and size change, because those calls send messages at once and
        // their handlers must already see full screen. The follow-up posted by this move finds the
        // window in place.
        windowSide.fullscreen = true;
        SetWindowLongPtrW(window, GWL_STYLE,
                          (windowSide.styleBeforeFullscreen & ~WS_OVERLAPPEDWINDOW) | WS_POPUP);
        const RECT& screen = monitor.rcMonitor;
        SetWindowPos(window, HWND_TOP, screen.left, screen.top, screen.right - screen.left,
                     screen.bottom - screen.top, SWP_FRAMECHANGED | SWP_NOOWNERZORDER);
        return;
    }
    // Cleared first, so that the moves back to the old place are not answered by covering the
    // monitor again.
    windowSide.fullscreen = false;
    SetWindowLongPtrW(window, GWL_STYLE, windowSide.styleBeforeFullscreen);
    SetWindowPlacement(window, &windowSide.placeBeforeFullscreen);
    // Moves nothing; SWP_FRAMECHANGED makes the system recompute the border, which a changed style
    // alone does not do.
    SetWindowPos(window, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOOWNERZORDER | SWP_FRAMECHANGED);
}

// A fifth of the page each way, plus the frame: a 1000 x 700 page gives a client area of at least
// 200 x 140. It takes shared.lock through pageSize, so no thread may size the window while holding
// that lock.
void WindowsBackend::Window::smallestSize(HWND window, MINMAXINFO& limits)
{
    auto [width, height] = pageSize();
    SIZE outer = frameSize(width / 5, height / 5, dpiOf(window));
    limits.ptMinTrackSize.x = outer.cx;
    limits.ptMinTrackSize.y = outer.cy;
}

// True means the message is done and result is its answer, 0 unless a case sets it. False passes
// it on to the system, also for cases such as WM_ACTIVATE that have done their own work first.
bool WindowsBackend::Window::handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paintInfo;
        // BeginPaint also marks the area as painted; without it Windows would keep sending
        // WM_PAINT.
        HDC dc = BeginPaint(window, &paintInfo);
        paint(dc);
        EndPaint(window, &paintInfo);
        return true;
    }
    case WM_ERASEBKGND:
        result = 1;  // painting covers the whole client area
        return true;
    case WM_SIZE:
        clientResized(LOWORD(lParam), HIWORD(lParam));
        InvalidateRect(window, nullptr, FALSE);
        return true;
    case WM_WINDOWPOSCHANGED: {
        // Followed up after the system's own handling, which sends WM_SIZE for this change.
        const auto* position = reinterpret_cast<const WINDOWPOS*>(lParam);
        bool movedOrSized = (position->flags & (SWP_NOMOVE | SWP_NOSIZE)) != (SWP_NOMOVE | SWP_NOSIZE);
        if (windowSide.fullscreen && !windowSide.covering && movedOrSized)
            PostMessageW(window, followMonitorMessage, 0, 0);
        return false;
    }
    case followMonitorMessage:
        followMonitor(window);
        return true;
    case WM_DISPLAYCHANGE:
        followMonitor(window);
        return false;
    case WM_GETMINMAXINFO:
        smallestSize(window, *reinterpret_cast<MINMAXINFO*>(lParam));
        return true;
    case WM_DPICHANGED:
        dpiChanged(window, *reinterpret_cast<const RECT*>(lParam));
        return true;
    case configureMessage:
        configure(window);
        return true;
    case showMessage:
        ShowWindow(window, SW_SHOWNORMAL);
        SetForegroundWindow(window);
        // Paints at once instead of waiting for the queue, so the picture is up before the
        // self-test starts.
        UpdateWindow(window);
        startSelfTest(window);
        return true;
    case WM_GETOBJECT:
        if (!signals.speaks) return false;
        result = uia.answer(window, wParam, lParam);
        // An answer of 0 means the question was not UI Automation's, and the system's default
        // replies.
        return result != 0;
    case accessibleMessage:
        uia.raise();
        // Each change of the values starts the wait anew: a hold is said once, at its end.
        if (wParam & statusChanged) SetTimer(window, announceTimer, valuesSettleMs, nullptr);
        if (wParam & noticeTold) uia.announce();
        return true;
    case modesMessage:
        markModes(GetSystemMenu(window, FALSE), windowSide.languages, static_cast<unsigned>(wParam));
        return true;
    case WM_TIMER:
        if (wParam != announceTimer) return false;
        // Windows timers repeat until killed; this one is meant to fire once per settled change.
        KillTimer(window, announceTimer);
        if (mirror->settle()) uia.announce();
        return true;
    case endMessage:
        // ExitProcess unwinds no stack, so text still in the buffers is written out first.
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
        // After the window's name, once: where everything stands.
        if (LOWORD(wParam) != WA_INACTIVE && signals.speaks && mirror->sayStartValues()) uia.announce();
        return false;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
        // Bit 29 is set while Alt is down. The system turns Alt+F4 into WM_CLOSE, which queues its
        // own key, so queueing it here as well would tell the program twice.
        bool altF4 = wParam == VK_F4 && (lParam & (1 << 29));
        bool repeated = (lParam & (1 << 30)) != 0;
        // A held F11 repeats, and without this test the window would flip in and out of full
        // screen.
        if (!repeated) followFullscreenKey(window, wParam);
        if (!altF4) {
            // Bits 16-23 are the scan code and bit 24 marks the extended keys: 0x01480001 is code
            // 0x48 extended, the Up arrow, while 0x00480001 is the 8 on the number pad.
            int scanCode = static_cast<int>((lParam >> 16) & 0xFF);
            bool extended = ((lParam >> 24) & 1) != 0;
            bool shift = GetKeyState(VK_SHIFT) < 0;
            queueKey(keyStringOfScanCode(scanCode, extended, numberPadTypes(wParam), shift),
                     repeated);
        }
        return message == WM_KEYDOWN;  // Alt+F4 and Alt+Tab go on to the system
    }
    case WM_CHAR:
        // Bit 30: the key was already down, so this character is its auto-repeat.
        queueKey(keyStringOfChar(static_cast<unsigned>(wParam)), (lParam & (1 << 30)) != 0);
        return true;
    case WM_SYSCOMMAND:
        // Alt or F10 alone would open the (absent) menu bar and swallow the next key;
        // Alt+Space still opens the window menu.
        if ((wParam & 0xFFF0) == SC_KEYMENU && lParam != ' ') return true;
        if (const int mode = chosenMode(wParam, windowSide.languages); mode >= 0) {
            // The menu choice goes in as the mode's key, so the program reads it in order with
            // typed keys.
            queueKey(std::string(modeChoices[static_cast<std::size_t>(mode)].key), false);
            return true;
        }
        if (const int chosen = chosenLanguage(wParam, windowSide.languages); chosen >= 0) {
            const bool other = windowSide.languages.languages[static_cast<std::size_t>(chosen)].code !=
                               windowSide.languages.current;
            // Choosing the current language does nothing. After a successful switch WM_CLOSE is
            // posted, which reaches the program as the closing key.
            if (other && switchLanguage(windowSide.languages, chosen)) PostMessageW(window, WM_CLOSE, 0, 0);
            return true;
        }
        return false;
    case WM_SETCURSOR: {
        if (LOWORD(lParam) != HTCLIENT) return false;
        bool grab = false;
        {
            std::lock_guard guard(shared.lock);
            grab = shared.grab;
        }
        SetCursor(LoadCursorW(nullptr, grab ? IDC_HAND : IDC_ARROW));
        // TRUE tells the system the cursor is set; otherwise it would put the class's arrow back.
        result = TRUE;
        return true;
    }
    case WM_MOUSEMOVE:
        if (!promotedFromPointer()) mouseMoved(window, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        return true;
    case WM_MOUSELEAVE: {
        windowSide.trackingLeave = false;
        std::lock_guard guard(shared.lock);
        shared.pointer.setInside(false);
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
            std::lock_guard guard(shared.lock);
            // The system took the mouse: the drag is over.
            if (!windowSide.touchHolds) shared.pointer.releaseAll();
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
