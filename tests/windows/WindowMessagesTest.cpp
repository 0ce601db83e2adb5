// The window's messages as the program sees them: keys and the close button as key strings,
// the menu keys kept from opening a menu, presses latched only while the window is active.
// The messages go straight to the window's handler, without a window on the screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/windows/Win32Window.h"
#include "surface/KeyBuffer.h"

namespace {

// lParam of a key message: scan code, extended bit, context (Alt held) bit.
LPARAM keyParam(int scanCode, bool extended = false, bool alt = false)
{
    return static_cast<LPARAM>(1 | (scanCode << 16) | (extended ? 1 << 24 : 0) | (alt ? 1 << 29 : 0));
}

LPARAM pointParam(int x, int y) { return static_cast<LPARAM>((y << 16) | (x & 0xFFFF)); }

class WindowMessages : public ::testing::Test {
protected:
    // True when the handler took the message itself (the system's default is not asked).
    bool send(UINT message, WPARAM wParam, LPARAM lParam)
    {
        LRESULT result = 0;
        return window.handle(nullptr, message, wParam, lParam, result);
    }

    std::vector<std::string> keys()
    {
        KeyBuffer buffer;
        window.drain(buffer);
        std::vector<std::string> taken;
        for (std::string key = buffer.pop(); !key.empty(); key = buffer.pop()) taken.push_back(key);
        return taken;
    }

    WindowsBackend::Window window;
};

using Keys = std::vector<std::string>;

TEST_F(WindowMessages, KeysBecomeKeyStrings)
{
    send(WM_KEYDOWN, VK_UP, keyParam(0x48, true));
    send(WM_KEYDOWN, VK_UP, keyParam(0x48));               // number pad 8, Num Lock off
    send(WM_KEYDOWN, VK_NUMPAD8, keyParam(0x48));          // Num Lock on: the digit comes as text
    send(WM_CHAR, '8', keyParam(0x48));
    send(WM_CHAR, 0x00E4, keyParam(0x28));                 // ä
    send(WM_KEYDOWN, VK_RETURN, keyParam(0x1C));
    send(WM_CHAR, '\r', keyParam(0x1C));                    // Enter's text is not a second key
    EXPECT_EQ(keys(), (Keys{"\xFFH", "\xFFH", "8", "\x84", "\r"}));
}

// Bit 30 of a key message: the key was already down. Only those are auto-repeats; a second
// real press of the same key is a press of its own.
TEST_F(WindowMessages, KeysCarryTheAutoRepeatMark)
{
    const LPARAM wasDown = static_cast<LPARAM>(1) << 30;
    send(WM_KEYDOWN, VK_RETURN, keyParam(0x1C));
    send(WM_KEYDOWN, VK_RETURN, keyParam(0x1C) | wasDown);
    send(WM_KEYDOWN, VK_RETURN, keyParam(0x1C));
    send(WM_CHAR, ' ', keyParam(0x39));
    send(WM_CHAR, ' ', keyParam(0x39) | wasDown);
    KeyBuffer buffer;
    window.drain(buffer);
    std::vector<bool> repeats;
    while (!buffer.empty()) {
        repeats.push_back(buffer.frontIsRepeat());
        buffer.pop();
    }
    EXPECT_EQ(repeats, (std::vector<bool>{false, true, false, false, true}));
    EXPECT_EQ(buffer.arrivals(), 3u) << "repeats are no new presses";
}

TEST_F(WindowMessages, CloseButtonQueuesTheCloseKeyAndKeepsTheWindow)
{
    EXPECT_TRUE(send(WM_CLOSE, 0, 0)) << "the system would destroy the window";
    EXPECT_EQ(keys(), (Keys{"\xFFk"}));
}

TEST_F(WindowMessages, F10AndAltOpenNoMenuButAltSpaceOpensTheWindowMenu)
{
    EXPECT_FALSE(send(WM_SYSKEYDOWN, VK_F10, keyParam(0x44)));
    EXPECT_EQ(keys(), (Keys{"\xFF" "D"}));
    EXPECT_TRUE(send(WM_SYSCOMMAND, SC_KEYMENU, 0)) << "F10 or Alt alone would enter the menu";
    EXPECT_TRUE(send(WM_SYSCOMMAND, SC_KEYMENU, 'g')) << "Alt+g would look for a menu";
    EXPECT_FALSE(send(WM_SYSCOMMAND, SC_KEYMENU, ' '));
    EXPECT_FALSE(send(WM_SYSCOMMAND, SC_CLOSE, 0));
}

TEST_F(WindowMessages, AltF4GoesToTheSystemAsClosingNotAsTheKeyF4)
{
    EXPECT_FALSE(send(WM_SYSKEYDOWN, VK_F4, keyParam(0x3E, false, true)));
    EXPECT_EQ(keys(), Keys{});
    send(WM_KEYDOWN, VK_F4, keyParam(0x3E));
    EXPECT_EQ(keys(), (Keys{"\xFF>"}));
}

TEST_F(WindowMessages, PressIsLatchedOnlyWhileTheWindowIsActiveAndKeptWhenTheFocusGoes)
{
    send(WM_SIZE, SIZE_RESTORED, pointParam(800, 600));
    send(WM_LBUTTONDOWN, MK_LBUTTON, pointParam(100, 120));
    EXPECT_FALSE(window.shared.pointer.pressPending()) << "a press on an inactive window";
    send(WM_ACTIVATE, WA_CLICKACTIVE, 0);
    send(WM_LBUTTONDOWN, MK_LBUTTON, pointParam(100, 120));
    send(WM_LBUTTONUP, 0, pointParam(100, 120));
    EXPECT_TRUE(window.shared.pointer.pressPending());
    EXPECT_EQ(window.shared.pointer.heldButtons(), 0);
    PointerTracker::Reading seen = window.shared.pointer.take();
    EXPECT_EQ(seen.buttons, 1);
    EXPECT_EQ(seen.x, 100);
    EXPECT_EQ(seen.y, 120);
    send(WM_LBUTTONDOWN, MK_LBUTTON, pointParam(100, 120));
    send(WM_LBUTTONUP, 0, pointParam(100, 120));
    send(WM_RBUTTONDOWN, MK_RBUTTON, pointParam(5, 6));
    send(WM_ACTIVATE, WA_INACTIVE, 0);
    EXPECT_EQ(window.shared.pointer.heldButtons(), 0) << "losing the focus ends every held button";
    seen = window.shared.pointer.take();
    EXPECT_EQ(seen.buttons, 3) << "presses made while active still count once";
    EXPECT_EQ(seen.x, 5);
    EXPECT_EQ(seen.y, 6);
}

}  // namespace

// A window the user sized or snapped keeps what the system suggests when it moves to a screen
// of another scaling, instead of jumping to a whole multiple of the page.
TEST_F(WindowMessages, ScalingChangeTakesTheSuggestedRectangle)
{
    HWND hwnd = CreateWindowExW(0, L"STATIC", L"", WS_OVERLAPPEDWINDOW, 10, 10, 300, 200, nullptr,
                                nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(hwnd, nullptr);
    RECT suggested{40, 30, 40 + 1013, 30 + 707};  // no multiple of the page
    LRESULT result = 0;
    EXPECT_TRUE(window.handle(hwnd, WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&suggested),
                              result));
    RECT now{};
    GetWindowRect(hwnd, &now);
    EXPECT_EQ(now.left, suggested.left);
    EXPECT_EQ(now.top, suggested.top);
    EXPECT_EQ(now.right - now.left, 1013);
    EXPECT_EQ(now.bottom - now.top, 707);
    DestroyWindow(hwnd);
}
