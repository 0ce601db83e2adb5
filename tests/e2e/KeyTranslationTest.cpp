// How the window turns typed text and pressed keys into the surface's key strings. Keys are
// named by their USB HID usage ids, the numbering SDL's scan codes follow.
#include <gtest/gtest.h>

#include <string>

#include "surface/SdlBackend.h"

namespace {

struct TextCase {
    const char* utf8;
    std::string cp437;
};

TEST(TypedText, BecomesCodePage437BytesAndDropsWhatHasNone)
{
    const TextCase cases[] = {
        {"g", "g"},
        {"A~ ", "A~ "},
        {"\xC3\xA4\xC3\xB6\xC3\xBC", "\x84\x94\x81"},            // ä ö ü
        {"\xC3\x84\xC3\x96\xC3\x9C\xC3\x9F", "\x8E\x99\x9A\xE1"},  // Ä Ö Ü ß
        {"\xC3\x87", "\x80"},                                    // Ç, the first of the upper half
        {"\xC2\xA0", "\xFF"},                                    // no-break space, the last
        {"\xE2\x96\x91\xCE\xA9\xC2\xB0", "\xB0\xEA\xF8"},        // ░ Ω °
        {"\xE2\x82\xAC", ""},                                    // € has no byte
        {"a\xF0\x9F\x98\x80" "b", "ab"},                         // an emoji neither
        {"\x1B\x7F", ""},                                        // control characters
        {"\xC3", ""},                                            // cut short
        {"\xC0\xA4x", "x"},                                      // overlong
        {"\xED\xA0\x80y", "y"},                                  // a surrogate
        {"\x84z", "z"},                                          // a stray continuation byte
    };
    for (const TextCase& c : cases) EXPECT_EQ(cp437FromUtf8(c.utf8), c.cp437) << c.utf8;
}

struct KeyCase {
    int usage;
    bool numLock;
    std::string key;
};

TEST(PressedKeys, GiveControlBytesOrTheScanCodeAfter0xFF)
{
    const KeyCase cases[] = {
        {0x28, true, "\r"},        {0x58, false, "\r"},       {0x29, true, "\x1B"},
        {0x2A, true, "\b"},        {0x2B, true, "\t"},
        {0x52, true, "\xFF\x48"},  {0x50, true, "\xFF\x4B"},  {0x4F, true, "\xFF\x4D"},
        {0x51, true, "\xFF\x50"},  {0x4A, true, "\xFF\x47"},  {0x4D, true, "\xFF\x4F"},
        {0x4B, true, "\xFF\x49"},  {0x4E, true, "\xFF\x51"},  {0x49, true, "\xFF\x52"},
        {0x4C, true, "\xFF\x53"},  {0x3A, true, "\xFF\x3B"},  {0x43, true, "\xFF\x44"},
        {0x44, true, "\xFF\x85"},  {0x45, true, "\xFF\x86"},
        // The number pad: text while Num Lock is on, cursor and editing keys while it is off.
        {0x60, true, ""},          {0x60, false, "\xFF\x48"}, {0x59, false, "\xFF\x4F"},
        {0x62, false, "\xFF\x52"}, {0x63, false, "\xFF\x53"}, {0x5D, false, ""},
        // Letters come as text, modifiers alone give nothing.
        {0x04, true, ""},          {0xE1, true, ""},
    };
    for (const KeyCase& c : cases)
        EXPECT_EQ(keyStringOfUsage(c.usage, c.numLock), c.key) << "usage " << c.usage;
}

TEST(PressedKeys, FunctionKeysOneToTenAreScanCodes59To68)
{
    for (int n = 0; n < 10; ++n)
        EXPECT_EQ(keyStringOfUsage(0x3A + n, true), std::string("\xFF") + char(59 + n)) << "F" << n + 1;
}

}  // namespace
