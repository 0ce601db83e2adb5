// What the window shows and where it stands. The picture between whole multiples is scaled on
// the program's thread when it presents or when the window changes size, and the window's
// thread only copies it. Fullscreen keeps covering the screen the window is on through
// changes of scaling, of the displays, and moves to another screen.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/common/PictureFit.h"
#include "platform/common/SharpScale.h"
#include "platform/windows/Win32Window.h"

namespace {

LPARAM sizeParam(int width, int height) { return static_cast<LPARAM>((height << 16) | (width & 0xFFFF)); }

// A page with strokes, a block and a busy corner, so that a shifted or unscaled picture differs.
std::vector<std::uint32_t> testPage()
{
    std::vector<std::uint32_t> page(static_cast<std::size_t>(expectedPageW) * expectedPageH, 0xFFC8C8C8);
    for (int y = 0; y < expectedPageH; ++y)
        for (int x = 0; x < expectedPageW; ++x) {
            std::uint32_t& p = page[static_cast<std::size_t>(y) * expectedPageW + x];
            if ((x * 7 + y * 3) % 11 < 3) p = 0xFF000000;
            else if (x > 600 && y < 100) p = 0xFF0000FF + static_cast<std::uint32_t>((x ^ y) & 0xFF) * 0x10100;
        }
    return page;
}

std::vector<std::uint32_t> scaledPage(const std::vector<std::uint32_t>& page, int width, int height)
{
    std::vector<std::uint32_t> picture(static_cast<std::size_t>(width) * height);
    scaleSharp(page, expectedPageW, expectedPageH, width, height, picture);
    return picture;
}

// The fitted rectangle of a client area of width x height as painted, red, green and blue only.
std::vector<std::uint32_t> paintedPicture(WindowsBackend::Window& window, int width, int height)
{
    BITMAPINFO info = WindowsBackend::Window::pageBitmap(width, height);
    void* bits = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ before = SelectObject(dc, bitmap);
    window.paint(dc);
    GdiFlush();
    PictureFit fit = fitPicture(width, height, expectedPageW, expectedPageH);
    std::vector<std::uint32_t> shown;
    const auto* pixels = static_cast<const std::uint32_t*>(bits);
    for (int y = fit.y; y < fit.y + fit.height; ++y)
        for (int x = fit.x; x < fit.x + fit.width; ++x)
            shown.push_back(pixels[static_cast<std::size_t>(y) * width + x] & 0xFFFFFF);
    SelectObject(dc, before);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return shown;
}

std::vector<std::uint32_t> withoutAlpha(std::vector<std::uint32_t> picture)
{
    for (std::uint32_t& pixel : picture) pixel &= 0xFFFFFF;
    return picture;
}

class WindowPicture : public ::testing::Test {
protected:
    void SetUp() override { window.signals.resized = CreateEventW(nullptr, FALSE, FALSE, nullptr); }
    void TearDown() override { CloseHandle(window.signals.resized); }

    void resize(int width, int height)
    {
        LRESULT result = 0;
        window.handle(nullptr, WM_SIZE, SIZE_RESTORED, sizeParam(width, height), result);
    }

    bool resizeSignalled() { return WaitForSingleObject(window.signals.resized, 0) == WAIT_OBJECT_0; }

    WindowsBackend::Window window;
    const std::vector<std::uint32_t> page = testPage();
};

// 1.25 x and then 1.375 x: both between whole multiples, where the shared scaler makes the
// picture.
TEST_F(WindowPicture, PresentScalesThePictureAndPaintingOnlyCopiesIt)
{
    resize(1000, 750);
    window.handOver(page);
    ASSERT_EQ(window.shared.scaledW, 1000) << "present left the scaling to the window's thread";
    ASSERT_EQ(window.shared.scaledH, 750);
    const auto picture = scaledPage(page, 1000, 750);
    EXPECT_TRUE(window.shared.scaled == picture);
    EXPECT_TRUE(paintedPicture(window, 1000, 750) == withoutAlpha(picture));
    EXPECT_TRUE(paintedPicture(window, 1000, 750) == withoutAlpha(picture)) << "painted again";

    // The window grows: the program's thread is told, and painting meanwhile scales nothing.
    resizeSignalled();
    resize(1100, 825);
    EXPECT_TRUE(resizeSignalled()) << "the program's thread is not told of the new size";
    paintedPicture(window, 1100, 825);
    EXPECT_EQ(window.shared.scaledW, 1000) << "painting scaled the picture on the window's thread";
    EXPECT_TRUE(window.rescale());
    EXPECT_EQ(window.shared.scaledW, 1100);
    EXPECT_EQ(window.shared.scaledH, 825);
    EXPECT_TRUE(paintedPicture(window, 1100, 825) == withoutAlpha(scaledPage(page, 1100, 825)));
    EXPECT_FALSE(window.rescale()) << "scaled again for the same size";

    // A size that is no news does not wake the program.
    resize(1100, 825);
    EXPECT_FALSE(resizeSignalled());
}

// While the program sleeps or waits for input, a new size is scaled for at once, and the wait
// still lasts as long as asked.
TEST_F(WindowPicture, AWaitingProgramScalesForANewSizeAndWaitsOn)
{
    resize(1000, 750);
    window.handOver(page);
    resize(1440, 1080);
    HANDLE never = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    DWORD start = GetTickCount();
    EXPECT_FALSE(window.waitFor(never, 200));
    DWORD waited = GetTickCount() - start;
    EXPECT_GE(waited, 150u) << "the wait ended with the rescaling";
    EXPECT_EQ(window.shared.scaledW, 1440);
    EXPECT_EQ(window.shared.scaledH, 1080);
    EXPECT_TRUE(paintedPicture(window, 1440, 1080) == withoutAlpha(scaledPage(page, 1440, 1080)));
    SetEvent(never);
    EXPECT_TRUE(window.waitFor(never, INFINITE));
    CloseHandle(never);
}

// At whole multiples and 1:1 the page itself is copied; there is nothing to scale.
TEST_F(WindowPicture, WholeMultiplesNeedNoScaledPicture)
{
    resize(1600, 1200);
    window.handOver(page);
    EXPECT_EQ(window.shared.scaledW, 0);
    EXPECT_FALSE(window.rescale());
    std::vector<std::uint32_t> doubled;
    for (int y = 0; y < 1200; ++y)
        for (int x = 0; x < 1600; ++x)
            doubled.push_back(page[static_cast<std::size_t>(y / 2) * expectedPageW + x / 2] & 0xFFFFFF);
    EXPECT_TRUE(paintedPicture(window, 1600, 1200) == doubled);
}

// --- fullscreen --------------------------------------------------------------------------

LPARAM keyParam(int scanCode) { return static_cast<LPARAM>(1 | (scanCode << 16)); }

bool same(const RECT& a, const RECT& b) { return EqualRect(&a, &b) != 0; }

std::string text(const RECT& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + " " + std::to_string(r.right - r.left) + "x"
           + std::to_string(r.bottom - r.top);
}

class WindowFullscreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string why;
        ASSERT_TRUE(window.create(why)) << why;
        hwnd = window.shared.hwnd;
    }

    void TearDown() override
    {
        if (hwnd) DestroyWindow(hwnd);
        pump();
    }

    // Handles what was posted to the window, as its thread's message loop would.
    static void pump()
    {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }

    RECT now()
    {
        RECT rect{};
        GetWindowRect(hwnd, &rect);
        return rect;
    }

    RECT screen()
    {
        MONITORINFO info{};
        info.cbSize = sizeof info;
        GetMonitorInfoW(MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST), &info);
        return info.rcMonitor;
    }

    void pressF11()
    {
        SendMessageW(hwnd, WM_KEYDOWN, VK_F11, keyParam(0x57));
        pump();
    }

    // Where the system leaves a window when the screen changes under it, or moves it by the
    // keyboard: smaller than the screen and off its corner.
    void displaceWindow() { SetWindowPos(hwnd, nullptr, 40, 30, 640, 480, SWP_NOZORDER | SWP_NOACTIVATE); }

    WindowsBackend::Window window;
    HWND hwnd = nullptr;
};

TEST_F(WindowFullscreen, CoversItsScreenAgainAfterADisplayChange)
{
    pressF11();
    ASSERT_TRUE(same(now(), screen())) << text(now());
    displaceWindow();
    SendMessageW(hwnd, WM_DISPLAYCHANGE, 32, sizeParam(screen().right - screen().left, screen().bottom - screen().top));
    EXPECT_TRUE(same(now(), screen())) << text(now()) << " instead of " << text(screen());
}

TEST_F(WindowFullscreen, CoversTheScreenOfTheSuggestedRectangleAfterAScalingChange)
{
    pressF11();
    RECT whole = screen();
    // From 150 % to 100 %: the system suggests two thirds of the size.
    RECT suggested{whole.left, whole.top, whole.left + (whole.right - whole.left) * 2 / 3,
                   whole.top + (whole.bottom - whole.top) * 2 / 3};
    SendMessageW(hwnd, WM_DPICHANGED, MAKEWPARAM(96, 96), reinterpret_cast<LPARAM>(&suggested));
    pump();
    EXPECT_TRUE(same(now(), whole)) << text(now()) << " instead of " << text(whole);
}

TEST_F(WindowFullscreen, CoversItsScreenAgainAfterAMove)
{
    pressF11();
    displaceWindow();
    pump();
    EXPECT_TRUE(same(now(), screen())) << text(now()) << " instead of " << text(screen());
}

// Outside fullscreen, and after Escape has left it, the window stays where it is put.
TEST_F(WindowFullscreen, AWindowStaysWhereItIsPutOutsideFullscreen)
{
    displaceWindow();
    SendMessageW(hwnd, WM_DISPLAYCHANGE, 32, 0);
    pump();
    RECT placed{40, 30, 40 + 640, 30 + 480};
    EXPECT_TRUE(same(now(), placed)) << text(now());
    pressF11();
    SendMessageW(hwnd, WM_KEYDOWN, VK_ESCAPE, keyParam(0x01));
    pump();
    EXPECT_TRUE(same(now(), placed)) << "back from fullscreen at " << text(now());
    SetWindowPos(hwnd, nullptr, 50, 60, 700, 500, SWP_NOZORDER | SWP_NOACTIVATE);
    SendMessageW(hwnd, WM_DISPLAYCHANGE, 32, 0);
    pump();
    RECT moved{50, 60, 50 + 700, 60 + 500};
    EXPECT_TRUE(same(now(), moved)) << text(now());
}

}  // namespace
