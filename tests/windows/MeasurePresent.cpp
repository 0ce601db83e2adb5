// Measures where a present's work falls at 2880 x 2160 (the page filling a 3840 x 2160
// screen, between whole multiples): on the program's thread, the page taken over and scaled;
// on the window's thread, painting it, and the longest time that another thread (an input
// handler) waited for the shared lock meanwhile. Paints into memory, so the screen's own
// copy is left out. Prints the medians over a number of presents.
// Usage (under Wine): optik_measure_present.exe [COUNT]
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "platform/windows/Win32Window.h"

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv)
{
    const int count = argc > 1 ? std::max(1, std::atoi(argv[1])) : 30;
    constexpr int screenW = 3840;
    constexpr int screenH = 2160;
    WindowsBackend::Window window;
    window.shared.clientW = screenW;
    window.shared.clientH = screenH;
    std::vector<std::uint32_t> page(static_cast<std::size_t>(expectedPageW) * expectedPageH, 0xFFC8C8C8);
    for (int y = 0; y < expectedPageH; ++y)
        for (int x = 0; x < expectedPageW; ++x)
            if ((x * 7 + y * 3) % 11 < 3) page[static_cast<std::size_t>(y) * expectedPageW + x] = 0xFF000000;
    BITMAPINFO info = WindowsBackend::Window::pageBitmap(screenW, screenH);
    void* bits = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!dc || !bitmap) return 1;
    SelectObject(dc, bitmap);

    std::atomic<bool> done{false};
    std::atomic<double> longestWait{0};
    std::thread handler([&] {
        while (!done) {
            Clock::time_point start = Clock::now();
            { std::lock_guard guard(window.shared.lock); }
            double waited = millisecondsSince(start);
            if (waited > longestWait) longestWait = waited;
            Sleep(1);
        }
    });
    std::vector<double> program;
    std::vector<double> painting;
    for (int i = 0; i < count; ++i) {
        page[static_cast<std::size_t>(i)] ^= 0x10;  // a new frame each time
        Clock::time_point start = Clock::now();
        window.handOver(page);
        program.push_back(millisecondsSince(start));
        start = Clock::now();
        window.paint(dc);
        GdiFlush();
        painting.push_back(millisecondsSince(start));
        Sleep(5);
    }
    done = true;
    handler.join();
    std::printf("present at 2880 x 2160 (median of %d): program's thread %.2f ms, window's thread %.2f ms; "
                "longest wait for the lock %.2f ms\n",
                count, median(program), median(painting), longestWait.load());
    DeleteObject(bitmap);
    DeleteDC(dc);
    return 0;
}
