// The stack protector's guard and failure handlers for the Windows programs, in place of the
// ones in GCC's libssp: those seed the guard through CryptGenRandom and so add ADVAPI32 to the
// program's imports. The guard is drawn from the system's random number generator through the
// C runtime's rand_s, which MinGW's runtime library finds in msvcrt.dll at run time, so no
// import is added. A failure ends the process at once with the status Windows reports for an
// overrun stack buffer, by the processor's fast-fail interrupt: no function of the damaged
// process and no entry of its import table is used. Only where the system lacks that
// interrupt (Windows 7) is the process ended through TerminateProcess.
#define _CRT_RAND_S
#include <stdlib.h>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstdint>

#include "platform/windows/StackGuard.h"

extern "C" {
std::uintptr_t __stack_chk_guard = 0;
[[noreturn]] void __stack_chk_fail();
[[noreturn]] void __chk_fail();
}

namespace {

constexpr UINT stackBufferOverrun = 0xC0000409;
// The system's page shared with every process (KUSER_SHARED_DATA) holds, at this address, a
// byte per processor feature that the system offers; reading it calls nothing.
constexpr std::uintptr_t sharedFeatures = 0x7FFE0274;

// Without the random generator, which no supported Windows lacks: the guard as Windows' own
// compilers seed their stack cookie, from the time, the ids, the performance counter and a
// stack address (which ASLR moves).
__attribute__((no_stack_protector)) std::uintptr_t guardFromClocks()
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
    return guard;
}

// Runs before every C++ constructor of the program, so that no protected function is active
// across the change of the guard; it must not be protected itself.
__attribute__((constructor(101), no_stack_protector)) void seedStackGuard()
{
    __stack_chk_guard = drawStackGuard();
}

[[noreturn]] void failFast(unsigned int code)
{
    if (*reinterpret_cast<const volatile unsigned char*>(sharedFeatures + PF_FASTFAIL_AVAILABLE) != 0)
        __asm__ volatile("int $0x29" : : "c"(code) : "memory");
    TerminateProcess(GetCurrentProcess(), stackBufferOverrun);
    __builtin_trap();
}

}  // namespace

__attribute__((no_stack_protector)) std::uintptr_t drawStackGuard()
{
    unsigned int low = 0;
    unsigned int high = 0;
    std::uintptr_t guard = 0;
    if (rand_s(&low) == 0 && rand_s(&high) == 0)
        guard = (std::uintptr_t{high} << 32) | low;
    else
        guard = guardFromClocks();
    // A zero low byte stops string copies that run over the guard from writing it back.
    return guard & ~std::uintptr_t{0xFF};
}

// A protected function found its guard overwritten.
void __stack_chk_fail() { failFast(FAST_FAIL_STACK_COOKIE_CHECK_FAILURE); }

// A fortified call (memcpy and the like) was asked to write past its buffer.
void __chk_fail() { failFast(FAST_FAIL_RANGE_CHECK_FAILURE); }
