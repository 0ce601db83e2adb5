// The Windows programs' stack guard: drawn wholly from the system's random numbers (the C
// runtime's rand_s), and a failure that ends the process with the status of an overrun stack
// buffer even when the program's import table has been tampered with.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "platform/windows/StackGuard.h"

extern "C" {
// MinGW's runtime calls rand_s through this pointer, which it sets to msvcrt.dll's function
// on the first call.
extern int(__cdecl* __imp_rand_s)(unsigned int*);
[[noreturn]] void __stack_chk_fail();
}

namespace {

constexpr unsigned int drawn[] = {0x89ABCDEF, 0x01234567};
int draws = 0;

int __cdecl knownRandom(unsigned int* value)
{
    *value = drawn[draws++ % 2];
    return 0;
}

TEST(StackGuard, IsDrawnWhollyFromTheSystemsRandomNumbers)
{
    auto* system = __imp_rand_s;
    __imp_rand_s = &knownRandom;
    draws = 0;
    std::uintptr_t guard = drawStackGuard();
    __imp_rand_s = system;
    EXPECT_EQ(draws, 2);
    // The low byte zero, so that a string copy cannot write the guard back.
    EXPECT_EQ(guard, std::uintptr_t{0x0123456789ABCD00}) << std::hex << guard;
}

// The entry of `function` imported from `dll` in this program's import table pointed at
// replacement, as an attack that overwrote it would leave it.
bool replaceImport(const char* dll, const char* function, void* replacement)
{
    auto* base = reinterpret_cast<std::uint8_t*>(GetModuleHandleW(nullptr));
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* headers = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& imports = headers->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    for (auto* module = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress);
         module->Name != 0; ++module) {
        if (lstrcmpiA(reinterpret_cast<const char*>(base + module->Name), dll) != 0) continue;
        auto* names = reinterpret_cast<const IMAGE_THUNK_DATA*>(base + module->OriginalFirstThunk);
        auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + module->FirstThunk);
        for (; names->u1.AddressOfData != 0; ++names, ++slots) {
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
            const auto* byName = reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
            if (std::strcmp(reinterpret_cast<const char*>(byName->Name), function) != 0) continue;
            DWORD before = 0;
            if (!VirtualProtect(&slots->u1.Function, sizeof slots->u1.Function, PAGE_READWRITE, &before))
                return false;
            slots->u1.Function = reinterpret_cast<ULONG_PTR>(replacement);
            return true;
        }
    }
    return false;
}

BOOL WINAPI terminateNothing(HANDLE, UINT) { return TRUE; }

TEST(StackGuardDeathTest, FailureEndsTheProcessPastATamperedImportTable)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            if (!replaceImport("kernel32.dll", "TerminateProcess", reinterpret_cast<void*>(&terminateNothing)))
                std::exit(3);
            __stack_chk_fail();
        },
        ::testing::ExitedWithCode(static_cast<int>(0xC0000409u)), "");
}

}  // namespace
