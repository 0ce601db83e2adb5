// The stack protector's guard and failure handlers for the Windows programs, in place of the
// ones in GCC's libssp: those seed the guard through CryptGenRandom and so add ADVAPI32 to the
// program's imports. The guard is seeded as Windows' own compilers seed their stack cookie:
// from the time, the process and thread ids, the performance counter and a stack address
// (which ASLR moves). A failure ends the process at once with the status Windows reports for
// an overrun stack buffer; nothing else of the damaged process runs.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstdint>

extern "C" {
std::uintptr_t __stack_chk_guard = 0;
[[noreturn]] void __stack_chk_fail();
[[noreturn]] void __chk_fail();
}

namespace {

constexpr UINT stackBufferOverrun = 0xC0000409;

// Runs before every C++ constructor of the program, so that no protected function is active
// across the change of the guard; it must not be protected itself.
__attribute__((constructor(101), no_stack_protector)) void seedStackGuard()
{
    FILETIME time;
    GetSystemTimeAsFileTime(&time);
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    std::uintptr_t guard = (std::uintptr_t{time.dwHighDateTime} << 32) ^ time.dwLowDateTime;
    guard ^= std::uintptr_t{GetCurrentProcessId()} << 16;
    guard ^= std::uintptr_t{GetCurrentThreadId()} << 40;
    guard ^= static_cast<std::uintptr_t>(counter.QuadPart) * 0x9E3779B97F4A7C15ull;
    guard ^= reinterpret_cast<std::uintptr_t>(&counter);
    // A zero low byte stops string copies that run over the guard from writing it back.
    __stack_chk_guard = guard & ~std::uintptr_t{0xFF};
}

}  // namespace

// A protected function found its guard overwritten.
void __stack_chk_fail()
{
    TerminateProcess(GetCurrentProcess(), stackBufferOverrun);
    __builtin_trap();
}

// A fortified call (memcpy and the like) was asked to write past its buffer.
void __chk_fail()
{
    TerminateProcess(GetCurrentProcess(), stackBufferOverrun);
    __builtin_trap();
}
