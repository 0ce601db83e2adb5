// What a process costs while it runs: its processor time and how often the kernel put one of
// its threads on a processor (its wake-ups), summed over its threads from /proc, in the
// nanoseconds of the scheduler's own accounting (fine enough for a process that sleeps); and
// how crowded the machine was meanwhile.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <fstream>
#include <string>

struct ProcessorUse {
    double seconds = 0;
    double runs = 0;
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
