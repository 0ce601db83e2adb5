// Measures the Windows program under Wine on a private X server: start-up to the first frame
// with a wineserver already running (after one warm-up start, as on a machine where Wine is
// in use), the processor share of the program and of the wineserver while nothing happens,
// with Wine's own service processes reported apart, how often the program alone wakes
// meanwhile, and how long a key takes to reach the screen.
// Usage: measure_wine PROGRAM.exe [RUNS [IDLE_SECONDS]]
#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/KeyLatency.h"
#include "tests/e2e/ProcessorUse.h"
#include "tests/e2e/XSession.h"
#include "tests/windows/WineSession.h"

namespace {

constexpr std::uint32_t benchGrey = 0xC8C8C8;  // what the first frame shows at (1, 1)
constexpr Millis patience{30000};

std::string fileStem(const std::string& path)
{
    std::string name = path.substr(path.find_last_of('/') + 1);
    return name.substr(0, name.find_last_of('.'));
}

XWindowId waitForFirstFrame(const XServer& x, const std::string& title, pid_t pid)
{
    double deadline = secondsNow() + patience.count() / 1000.0;
    while (secondsNow() < deadline) {
        XWindowId window = findWindow(x, title, pid, Millis(0));
        auto pixel = window ? capture(x, window, 1, 1, 1, 1) : std::vector<std::uint32_t>{};
        if (!pixel.empty() && pixel[0] == benchGrey) return window;
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    return 0;
}

void endWithKeyE(const XServer& x, XWindowId window, ChildProcess& child)
{
    movePointer(x, window, 400, 200);
    giveFocus(x, window);
    pressKey(x, "e");
    if (!child.waitExit(patience)) std::fprintf(stderr, "the program did not end on the key e\n");
}

// Processor time (user + system) of a process, in seconds.
double processorSeconds(pid_t pid)
{
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    auto close = text.rfind(')');
    if (close == std::string::npos) return 0;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    long user = 0, system = 0;
    for (int i = 3; fields >> field; ++i) {
        if (i == 14) user = std::stol(field);
        if (i == 15) { system = std::stol(field); break; }
    }
    return static_cast<double>(user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// The processes of this Wine prefix (their environment names it), by name.
std::vector<std::pair<pid_t, std::string>> wineProcesses()
{
    std::string marker = std::string("WINEPREFIX=") + std::getenv("WINEPREFIX");
    std::vector<std::pair<pid_t, std::string>> found;
    DIR* proc = opendir("/proc");
    if (!proc) return found;
    while (dirent* entry = readdir(proc)) {
        pid_t pid = static_cast<pid_t>(std::atoi(entry->d_name));
        if (pid <= 0) continue;
        std::ifstream environ("/proc/" + std::to_string(pid) + "/environ");
        std::string variables((std::istreambuf_iterator<char>(environ)), std::istreambuf_iterator<char>());
        if (variables.find(marker + '\0') == std::string::npos) continue;
        std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
        std::string name;
        std::getline(comm, name);
        found.emplace_back(pid, name);
    }
    closedir(proc);
    return found;
}

// Processor shares while nothing happens for seconds, after start-up work settled.
void measureIdle(const char* where, pid_t program, int seconds)
{
    std::this_thread::sleep_for(std::chrono::seconds(2));
    auto processes = wineProcesses();
    std::vector<double> before;
    for (auto& [pid, name] : processes) before.push_back(processorSeconds(pid));
    ProcessorUse programBefore = processorUse(program);
    double begin = secondsNow();
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    double elapsed = secondsNow() - begin;
    ProcessorUse programAfter = processorUse(program);
    double programShare = 0, serverShare = 0, servicesShare = 0;
    for (std::size_t i = 0; i < processes.size(); ++i) {
        double share = 100.0 * (processorSeconds(processes[i].first) - before[i]) / elapsed;
        if (processes[i].first == program)
            programShare += share;
        else if (processes[i].second.rfind("wineserver", 0) == 0)  // wineserver64 on 64-bit Wine
            serverShare += share;
        else
            servicesShare += share;
    }
    std::printf("idle for %d s, %s: program %.2f %%, wineserver %.2f %%, together %.2f %% of one "
                "core; Wine's own services %.2f %%\n",
                seconds, where, programShare, serverShare, programShare + serverShare, servicesShare);
    std::printf("idle for %d s, %s: the program alone %.3f %% of one core, %.1f wake-ups per "
                "second over its threads; load average %s\n",
                seconds, where, 100 * (programAfter.seconds - programBefore.seconds) / elapsed,
                (programAfter.runs - programBefore.runs) / elapsed, loadAverage().c_str());
}

void measureKeys(const XServer& x, XWindowId window, const char* where = "800 x 600", WatchedArea area = {})
{
    movePointer(x, window, 400, 200);
    giveFocus(x, window);
    auto latencies = keyLatencies(x, window, 40, area);
    std::sort(latencies.begin(), latencies.end());
    std::printf("key to screen, %s (40 keys g/k): median %.1f ms, max %.1f ms (one 60 Hz frame: 16.7 ms)\n",
                where, latencies[latencies.size() / 2] * 1000, latencies.back() * 1000);
}

// F11, then until the window covers the screen; false if it does not within 10 s.
bool goFullscreen(const XServer& x, XWindowId window, int screenW, int screenH)
{
    pressKey(x, "F11");
    for (double until = secondsNow() + 10; secondsNow() < until;) {
        WindowSize now = windowSize(x, window);
        if (now.width == screenW && now.height == screenH) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: measure_wine PROGRAM.exe [RUNS [IDLE_SECONDS]]\n");
        return 2;
    }
    std::string program = argv[1];
    int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 9;
    int idleSeconds = argc > 3 ? std::max(1, std::atoi(argv[3])) : 20;
    std::string title = fileStem(program);
    WineDesktop desktop;
    const XServer& x = desktop.x();

    std::vector<double> starts;
    for (int run = -1; run < runs; ++run) {  // run -1 warms Wine's services up
        double begin = secondsNow();
        auto child = startUnderWine(desktop, program);
        XWindowId window = waitForFirstFrame(x, title, child->pid());
        if (!window) {
            std::fprintf(stderr, "no first frame: %s\n", child->errorOutput().c_str());
            return 1;
        }
        if (run >= 0) starts.push_back(secondsNow() - begin);
        endWithKeyE(x, window, *child);
    }
    std::sort(starts.begin(), starts.end());
    std::printf("start-up to the first frame (running wineserver, %d runs): median %.3f s, "
                "fastest %.3f s, slowest %.3f s\n",
                runs, starts[starts.size() / 2], starts.front(), starts.back());

    auto child = startUnderWine(desktop, program);
    XWindowId window = waitForFirstFrame(x, title, child->pid());
    if (!window) return 1;
    // Idle with the pointer resting on the window (where Wine would poll the pointer for a
    // window that asked to hear of its leaving), then with the pointer elsewhere.
    movePointer(x, window, 400, 200);
    giveFocus(x, window);
    measureIdle("pointer on the window", child->pid(), idleSeconds);
    movePointer(x, window, -20, -20);
    measureIdle("pointer elsewhere", child->pid(), idleSeconds);
    measureKeys(x, window);
    auto moves = dragLatencies(x, window, 40);
    std::sort(moves.begin(), moves.end());
    std::printf("drag move to screen, 800 x 600 (40 moves of the object): median %.1f ms, max %.1f ms\n",
                moves[moves.size() / 2] * 1000, moves.back() * 1000);
    // Fullscreen on Wine's 1800 x 1300 screen: the picture 1733 x 1300 (2.17 x) between bars.
    if (goFullscreen(x, window, 1800, 1300)) {
        measureKeys(x, window, "fullscreen 1800 x 1300", {33, 0, 433, 325});
        measureIdle("fullscreen", child->pid(), idleSeconds);
    } else {
        std::printf("F11 did not make the window cover the screen\n");
    }
    endWithKeyE(x, window, *child);
    return 0;
}
