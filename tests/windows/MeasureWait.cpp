// Measures how exactly the Win32 backend's waits keep their time: the backend's sleep of
// 100 ms on its high-resolution waitable timer, and the surface's timedWait(100), which
// sleeps in slices. Prints the median and the largest deviation over a number of waits.
// Usage (under Wine): optik_measure_wait.exe [COUNT]
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/windows/WindowsBackend.h"
#include "surface/Surface.h"

namespace {

double nowMs()
{
    LARGE_INTEGER count;
    LARGE_INTEGER frequency;
    QueryPerformanceCounter(&count);
    QueryPerformanceFrequency(&frequency);
    return 1000.0 * static_cast<double>(count.QuadPart) / static_cast<double>(frequency.QuadPart);
}

template <typename Wait>
void measure(const char* what, int count, Wait wait)
{
    std::vector<double> taken;
    for (int i = 0; i < count; ++i) {
        double begin = nowMs();
        wait();
        taken.push_back(nowMs() - begin);
    }
    std::sort(taken.begin(), taken.end());
    double worst = std::max(taken.back() - 100.0, 100.0 - taken.front());
    std::printf("%-26s median %.2f ms, 90th percentile %.2f ms, shortest %.2f ms, longest %.2f ms, "
                "largest deviation %.2f ms\n",
                what, taken[taken.size() / 2], taken[taken.size() * 9 / 10], taken.front(),
                taken.back(), worst);
}

}  // namespace

int main(int argc, char** argv)
{
    int count = argc > 1 ? std::max(1, std::atoi(argv[1])) : 30;
    HANDLE fine = CreateWaitableTimerExW(nullptr, nullptr, 0x00000002 /* high resolution */,
                                         TIMER_ALL_ACCESS);
    std::printf("high-resolution waitable timer: %s\n", fine ? "yes" : "no (system timer resolution)");
    if (fine) CloseHandle(fine);
    static WindowsBackend backend;
    measure("backend sleep(100):", count, [] { backend.sleep(100); });
    attachBackend(&backend);
    measure("surface timedWait(100):", count, [] { timedWait(100); });
    return 0;
}
