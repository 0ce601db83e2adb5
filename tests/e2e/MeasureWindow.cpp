// Measures the real window on a private X server: start-up to the first frame and peak
// memory of optikbank against the bare SDL2 floor program, the processor time optikbank
// takes and how often it wakes while nothing happens, and how long a key takes to reach the screen.
// Usage: measure_window OPTIKBANK SDL_FLOOR [RUNS]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/KeyLatency.h"
#include "tests/e2e/ProcessorUse.h"
#include "tests/e2e/XSession.h"

namespace {

constexpr std::uint32_t benchGrey = 0xC8C8C8;  // what both programs' first frames show at (1, 1)
constexpr Millis patience{15000};

struct StartFigures {
    double seconds = 0;  // start of the process to its first frame on the X server
    long peakKiB = 0;
};

std::string fileName(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

// Waits for the child's window to show the grey of a first frame. The window is looked up
// again on every poll: SDL may replace its first window when it sets up its renderer.
bool waitForFirstFrame(const XServer& x, const std::string& title, pid_t pid)
{
    double deadline = secondsNow() + patience.count() / 1000.0;
    while (secondsNow() < deadline) {
        XWindowId window = findWindow(x, title, pid, Millis(0));
        auto pixel = window ? capture(x, window, 1, 1, 1, 1) : std::vector<std::uint32_t>{};
        if (!pixel.empty() && pixel[0] == benchGrey) return true;
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    return false;
}

StartFigures measureStart(const XServer& x, const std::string& path)
{
    double begin = secondsNow();
    ChildProcess child(path, x.name());
    if (!waitForFirstFrame(x, fileName(path), child.pid())) {
        std::fprintf(stderr, "%s showed no first frame: %s\n", path.c_str(), child.errorOutput().c_str());
        std::exit(1);
    }
    StartFigures figures;
    figures.seconds = secondsNow() - begin;
    child.terminate();
    child.waitExit(patience);
    figures.peakKiB = child.peakKiB();
    return figures;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct IdleFigures {
    double share;           // of one core
    double wakeupsPerSecond;
};

IdleFigures idleFigures(pid_t pid, double seconds)
{
    std::this_thread::sleep_for(Millis(1000));  // let start-up settle
    ProcessorUse before = processorUse(pid);
    double begin = secondsNow();
    std::this_thread::sleep_for(Millis(static_cast<int>(seconds * 1000)));
    ProcessorUse after = processorUse(pid);
    double elapsed = secondsNow() - begin;
    return {(after.seconds - before.seconds) / elapsed, (after.runs - before.runs) / elapsed};
}

void printIdle(const char* when, IdleFigures figures)
{
    std::printf("idle over 10 s, %s: %.3f %% of one core, %.1f wake-ups per second; load average %s\n",
                when, 100 * figures.share, figures.wakeupsPerSecond, loadAverage().c_str());
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s OPTIKBANK SDL_FLOOR [RUNS]\n", argv[0]);
        return 2;
    }
    std::string program = argv[1];
    std::string floor = argv[2];
    int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 9;
    XServer x(1024, 768);

    std::vector<double> programSeconds, floorSeconds, programKiB, floorKiB;
    measureStart(x, floor);  // warms the file cache for both
    measureStart(x, program);
    for (int i = 0; i < runs; ++i) {
        StartFigures f = measureStart(x, floor);
        StartFigures p = measureStart(x, program);
        floorSeconds.push_back(f.seconds);
        floorKiB.push_back(static_cast<double>(f.peakKiB));
        programSeconds.push_back(p.seconds);
        programKiB.push_back(static_cast<double>(p.peakKiB));
    }
    double ps = median(programSeconds), fs = median(floorSeconds);
    double pm = median(programKiB) / 1024, fm = median(floorKiB) / 1024;
    std::printf("start-up to first frame (median of %d): optikbank %.1f ms, floor %.1f ms, ratio %.3f\n",
                runs, ps * 1000, fs * 1000, ps / fs);
    std::printf("peak resident memory (median): optikbank %.1f MiB, floor %.1f MiB, difference %.1f MiB\n",
                pm, fm, pm - fm);

    ChildProcess child(program, x.name());
    if (!waitForFirstFrame(x, fileName(program), child.pid())) return 1;
    XWindowId window = findWindow(x, fileName(program), child.pid(), patience);
    printIdle("window without focus", idleFigures(child.pid(), 10));
    giveFocus(x, window);
    movePointer(x, window, 400, 200);
    printIdle("focused, pointer inside", idleFigures(child.pid(), 10));
    auto latencies = keyLatencies(x, window, 40);
    std::printf("key to screen (40 keys g/k): median %.1f ms, max %.1f ms (one 60 Hz frame: 16.7 ms)\n",
                median(latencies) * 1000, *std::max_element(latencies.begin(), latencies.end()) * 1000);
    auto moves = dragLatencies(x, window, 40);
    std::printf("drag move to screen (40 moves of the object): median %.1f ms, max %.1f ms\n",
                median(moves) * 1000, *std::max_element(moves.begin(), moves.end()) * 1000);
    pressKey(x, "e");
    auto status = child.waitExit(patience);
    std::printf("exit status after the key e: %d\n", status ? *status : -1);
    return 0;
}
