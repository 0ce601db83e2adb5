// What a process costs while it runs: its processor time and how often the kernel put one of
// its threads on a processor (its runs), summed over its threads from /proc, in the
// nanoseconds of the scheduler's own accounting (fine enough for a process that sleeps); how
// often its threads went to sleep of their own accord (its wake-ups: every wait that ended,
// not counting the processor taken from it on a crowded machine); and how crowded the
// machine was meanwhile.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

struct ProcessorUse {
    double seconds = 0;
    double runs = 0;
    double wakeUps = 0;
};

// Zero for a process that has gone.
inline ProcessorUse processorUse(pid_t pid)
{
    ProcessorUse use;
    std::error_code error;
    std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
    for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
        std::ifstream stat(task.path() / "schedstat");
        double nanoseconds = 0, waited = 0, runs = 0;
        stat >> nanoseconds >> waited >> runs;
        use.seconds += nanoseconds / 1e9;
        use.runs += runs;
        std::ifstream status(task.path() / "status");
        for (std::string line; std::getline(status, line);) {
            constexpr std::string_view voluntary = "voluntary_ctxt_switches:";
            if (line.rfind(voluntary, 0) == 0) use.wakeUps += std::stod(line.substr(voluntary.size()));
        }
    }
    return use;
}

// The first figure of /proc/loadavg, to print beside figures taken on a shared machine.
inline std::string loadAverage()
{
    std::ifstream file("/proc/loadavg");
    std::string first;
    file >> first;
    return first;
}
