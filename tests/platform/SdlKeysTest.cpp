// The desktop window's key numbers (USB HID usage ids, which SDL's scan codes follow) onto the
// shared key table.
#include <gtest/gtest.h>

#include <string>

#include "platform/sdl/SdlBackend.h"

namespace {

// One expected translation; an empty key means that the press yields an empty string.
struct UsageCase {
    int usage;
    bool numLock;
    std::string key;
};

TEST(SdlKeys, UsageIdsReachTheSharedTable)
{
    // Keypad usages such as 0x60 depend on numLock: with the lock off it gives the same string as
    // the up arrow, 0x52, and with the lock on an empty one. Letters (0x04) and bare modifiers
    // (0xE1) give an empty string too.
    const UsageCase cases[] = {
        {0x28, true, "\r"},        {0x58, false, "\r"},       {0x29, true, "\x1B"},
        {0x2A, true, "\b"},        {0x2B, true, "\t"},
        {0x52, true, "\xFF\x48"},  {0x50, true, "\xFF\x4B"},  {0x4F, true, "\xFF\x4D"},
        {0x51, true, "\xFF\x50"},  {0x4A, true, "\xFF\x47"},  {0x4D, true, "\xFF\x4F"},
        {0x4B, true, "\xFF\x49"},  {0x4E, true, "\xFF\x51"},  {0x49, true, "\xFF\x52"},
        {0x4C, true, "\xFF\x53"},  {0x3A, true, "\xFF\x3B"},  {0x43, true, "\xFF\x44"},
        {0x44, true, "\xFF\x85"},  {0x45, true, "\xFF\x86"},
        {0x60, true, ""},          {0x60, false, "\xFF\x48"}, {0x59, false, "\xFF\x4F"},
        {0x62, false, "\xFF\x52"}, {0x63, false, "\xFF\x53"}, {0x5D, false, ""},
        {0x04, true, ""},          {0xE1, true, ""},
    };
    for (const UsageCase& c : cases)
        EXPECT_EQ(keyStringOfUsage(c.usage, c.numLock), c.key) << "usage " << c.usage;
}

TEST(SdlKeys, ShiftTabIsBackTab)
{
    // With the third argument, shift, the tab key's \t becomes the two-byte \xFF\x0F, while Enter
    // keeps its \r.
    EXPECT_EQ(keyStringOfUsage(0x2B, true, true), "\xFF\x0F");
    EXPECT_EQ(keyStringOfUsage(0x28, true, true), "\r");
}

}  // namespace
