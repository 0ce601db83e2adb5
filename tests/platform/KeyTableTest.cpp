// The shared key table: typed text into code page 437 bytes, keys that type no text into
// key strings by their UI Events code names.
#include <gtest/gtest.h>

#include <string>

#include "platform/common/KeyTable.h"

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
    const char* code;
    bool numLock;
    std::string key;
};

TEST(PressedKeys, GiveControlBytesOrTheScanCodeAfter0xFF)
{
    const KeyCase cases[] = {
        {"Enter", true, "\r"},          {"NumpadEnter", false, "\r"},   {"Escape", true, "\x1B"},
        {"Backspace", true, "\b"},      {"Tab", true, "\t"},
        {"ArrowUp", true, "\xFF\x48"},  {"ArrowLeft", true, "\xFF\x4B"},
        {"ArrowRight", true, "\xFF\x4D"}, {"ArrowDown", true, "\xFF\x50"},
        {"Home", true, "\xFF\x47"},     {"End", true, "\xFF\x4F"},     {"PageUp", true, "\xFF\x49"},
        {"PageDown", true, "\xFF\x51"}, {"Insert", true, "\xFF\x52"},  {"Delete", true, "\xFF\x53"},
        {"F1", true, "\xFF\x3B"},       {"F10", true, "\xFF\x44"},     {"F11", true, "\xFF\x85"},
        {"F12", true, "\xFF\x86"},
        // The number pad: text while Num Lock is on, cursor and editing keys while it is off.
        {"Numpad8", true, ""},          {"Numpad8", false, "\xFF\x48"}, {"Numpad1", false, "\xFF\x4F"},
        {"Numpad0", false, "\xFF\x52"}, {"NumpadDecimal", false, "\xFF\x53"}, {"Numpad5", false, ""},
        // Letters come as text, modifiers alone give nothing, unknown names neither.
        {"KeyA", true, ""},             {"ShiftLeft", true, ""},         {"", false, ""},
        {"F13", true, ""},              {"arrowup", true, ""},
    };
    for (const KeyCase& c : cases)
        EXPECT_EQ(keyStringOfCode(c.code, c.numLock), c.key) << "code " << c.code;
}

TEST(Cp437Text, BecomesUtf8)
{
    EXPECT_EQ(utf8FromCp437("Gr\x94\xE1" "e \x9A" "ber \x84\x81 1/f"), "Gr\u00f6\u00dfe \u00dcber \u00e4\u00fc 1/f");
    EXPECT_EQ(utf8FromCp437("\xB0\xFE"), "\u2591\u25a0");
    for (int byte = 0x20; byte < 0x100; ++byte) {
        if (byte == 0x7F) continue;
        EXPECT_EQ(cp437FromUtf8(utf8FromCp437(std::string(1, static_cast<char>(byte)))),
                  std::string(1, static_cast<char>(byte)))
            << byte;
    }
}

// Shift changes only Tab: back-tab is 0xFF and Tab's scan code 15.
TEST(PressedKeys, ShiftTabIsBackTab)
{
    EXPECT_EQ(keyStringOfCode("Tab", true, true), "\xFF\x0F");
    EXPECT_EQ(keyStringOfCode("Tab", false, false), "\t");
    for (const char* code : {"Enter", "Escape", "ArrowUp", "F1", "Backspace"})
        EXPECT_EQ(keyStringOfCode(code, true, true), keyStringOfCode(code, true, false)) << code;
    EXPECT_EQ(keyStringOfCode("Numpad8", false, true), "\xFF\x48");
}

TEST(PressedKeys, FunctionKeysOneToTenAreScanCodes59To68)
{
    for (int n = 1; n <= 10; ++n)
        EXPECT_EQ(keyStringOfCode("F" + std::to_string(n), true), std::string("\xFF") + char(58 + n))
            << "F" << n;
}

}  // namespace
