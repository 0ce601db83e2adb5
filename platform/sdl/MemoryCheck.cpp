#include "platform/sdl/MemoryCheck.h"

#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <new>

namespace {

// Address space the window's libraries map while it opens, beyond what the process holds
// before. Measured with the software OpenGL driver on two cores: started with 653 MiB of
// address space in all; under ulimit -v limits from 288 to 624 MiB it crashed, aborted or
// ended with pages of driver messages, from 672 MiB on it started every time.
constexpr std::size_t startReserve = std::size_t{640} << 20;

char programName[64] = "optikbank";

[[noreturn]] void outOfMemory()
{
    std::fprintf(stderr, "%s: not enough memory; ending\n", programName);
    std::fflush(stderr);
    _exit(1);
}

}  // namespace

bool enoughMemoryToStart(std::string& why)
{
    // Mapped without access and at once released: it takes no memory, only address space.
    void* probe = mmap(nullptr, startReserve, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (probe != MAP_FAILED) {
        munmap(probe, startReserve);
        return true;
    }
    why = "not enough memory to start (about " + std::to_string(startReserve >> 20)
          + " MiB more address space needed";
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        why += "; ulimit -v allows " + std::to_string(limit.rlim_cur >> 20) + " MiB in all";
    why += ")";
    return false;
}

void endOnMemoryExhaustion(const std::string& name)
{
    std::snprintf(programName, sizeof programName, "%s", name.c_str());
    std::set_new_handler(outOfMemory);
}
