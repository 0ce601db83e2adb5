// Windows' keyboard messages onto key strings: scan codes with their extended bit, and the
// UTF-16 units of WM_CHAR as code page 437 bytes.
#include <gtest/gtest.h>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <string>

#include "platform/windows/WindowsKeys.h"

namespace {

struct ScanCase {
    int scanCode;
    bool extended;
    bool numberPadTypes;
    std::string key;
};

class ScanCodes : public ::testing::TestWithParam<ScanCase> {};

TEST_P(ScanCodes, GiveTheKeyStringOfTheSharedTable)
{
    const ScanCase& c = GetParam();
    EXPECT_EQ(keyStringOfScanCode(c.scanCode, c.extended, c.numberPadTypes), c.key);
}

INSTANTIATE_TEST_SUITE_P(
    WindowsKeys, ScanCodes,
    ::testing::Values(
        // Cursor block: extended, whatever Num Lock says.
        ScanCase{0x48, true, false, "\xFFH"}, ScanCase{0x4B, true, false, "\xFFK"},
        ScanCase{0x4D, true, true, "\xFFM"}, ScanCase{0x50, true, false, "\xFFP"},
        ScanCase{0x47, true, false, "\xFFG"}, ScanCase{0x4F, true, false, "\xFFO"},
        ScanCase{0x49, true, false, "\xFFI"}, ScanCase{0x51, true, false, "\xFFQ"},
        ScanCase{0x52, true, false, "\xFFR"}, ScanCase{0x53, true, true, "\xFFS"},
        // Number pad, not extended: a cursor key unless Windows made it a digit.
        ScanCase{0x48, false, false, "\xFFH"}, ScanCase{0x48, false, true, ""},
        ScanCase{0x4F, false, false, "\xFFO"}, ScanCase{0x52, false, false, "\xFFR"},
        ScanCase{0x53, false, false, "\xFFS"}, ScanCase{0x53, false, true, ""},
        ScanCase{0x4C, false, false, ""},  // the middle key moves nothing
        // Function keys, F10 included, and F11/F12 with their own scan codes.
        ScanCase{0x3B, false, false, "\xFF;"}, ScanCase{0x44, false, false, "\xFF" "D"},
        ScanCase{0x57, false, false, "\xFF\x85"}, ScanCase{0x58, false, false, "\xFF\x86"},
        // Both Enter keys, Escape, Backspace, Tab.
        ScanCase{0x1C, false, false, "\r"}, ScanCase{0x1C, true, false, "\r"},
        ScanCase{0x01, false, false, "\x1B"}, ScanCase{0x0E, false, false, "\b"},
        ScanCase{0x0F, false, false, "\t"},
        // Letters come as WM_CHAR; modifiers and unknown keys give nothing.
        ScanCase{0x22, false, false, ""}, ScanCase{0x2A, false, false, ""},
        ScanCase{0x38, true, false, ""}, ScanCase{0x1D, false, false, ""},
        ScanCase{0x3B, true, false, ""}, ScanCase{0x00, false, false, ""}));

TEST(WindowsKeys, ShiftTabIsBackTab)
{
    EXPECT_EQ(keyStringOfScanCode(0x0F, false, false, true), "\xFF\x0F");
    EXPECT_EQ(keyStringOfScanCode(0x01, false, false, true), "\x1B");
}

TEST(WindowsChars, GermanLettersAreTheirCodePage437Bytes)
{
    EXPECT_EQ(keyStringOfChar(0x00E4), "\x84");  // ä
    EXPECT_EQ(keyStringOfChar(0x00F6), "\x94");  // ö
    EXPECT_EQ(keyStringOfChar(0x00FC), "\x81");  // ü
    EXPECT_EQ(keyStringOfChar(0x00C4), "\x8E");  // Ä
    EXPECT_EQ(keyStringOfChar(0x00D6), "\x99");  // Ö
    EXPECT_EQ(keyStringOfChar(0x00DC), "\x9A");  // Ü
    EXPECT_EQ(keyStringOfChar(0x00DF), "\xE1");  // ß
    EXPECT_EQ(keyStringOfChar('g'), "g");
    EXPECT_EQ(keyStringOfChar(' '), " ");
}

TEST(WindowsChars, ControlsSurrogatesAndForeignCharactersGiveNothing)
{
    for (unsigned unit : {0x00u, 0x08u, 0x09u, 0x0Du, 0x1Bu, 0x07u, 0x7Fu, 0xD83Du, 0xDE00u,
                          0x20ACu, 0x0107u, 0xFFFFu})
        EXPECT_EQ(keyStringOfChar(unit), "") << std::hex << unit;
}

// Every UTF-16 unit gives the byte that Windows' own code page 437 conversion gives, or
// nothing where that conversion has no exact byte (it would fall back to a lookalike) or the
// unit is a control character.
TEST(WindowsChars, AgreeWithWindowsCodePage437ForEveryUnit)
{
    int compared = 0;
    for (unsigned unit = 0x20; unit <= 0xFFFF; ++unit) {
        if (unit == 0x7F || (unit >= 0xD800 && unit <= 0xDFFF)) continue;
        wchar_t wide = static_cast<wchar_t>(unit);
        char byte = 0;
        BOOL lossy = FALSE;
        int written = WideCharToMultiByte(437, WC_NO_BEST_FIT_CHARS, &wide, 1, &byte, 1, nullptr, &lossy);
        bool exact = written == 1 && !lossy && static_cast<unsigned char>(byte) >= 0x20
                     && static_cast<unsigned char>(byte) != 0x7F;
        std::string expected = exact ? std::string(1, byte) : std::string{};
        ASSERT_EQ(keyStringOfChar(unit), expected) << "U+" << std::hex << unit;
        compared += exact;
    }
    EXPECT_EQ(compared, 95 + 128);  // printable ASCII and the upper half
}

}  // namespace
