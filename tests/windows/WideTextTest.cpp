// Text between UTF-8 and Windows' UTF-16 both ways, and the program's own path.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "platform/windows/ProgramFile.h"
#include "platform/common/WideText.h"

namespace {

struct Pair {
    std::string_view utf8;
    std::wstring_view wide;
};

// One, two, three and four bytes a letter; the last beyond the 16 bits (a surrogate pair).
constexpr Pair pairs[] = {
    {"", L""},
    {"Linse", L"Linse"},
    {"T\xC3\xBCrk\xC3\xA7" "e", L"T\u00fcrk\u00e7e"},
    {"\xD9\x81\xD8\xA7\xD8\xB1\xD8\xB3\xDB\x8C", L"\u0641\u0627\u0631\u0633\u06cc"},
    {"\xE2\x86\x92|\xF0\x9F\x94\x8D", L"\u2192|\xD83D\xDD0D"},
};

TEST(WideText, EachTextConvertsBothWaysToItsPair)
{
    for (const Pair& pair : pairs) {
        EXPECT_EQ(wideOf(pair.utf8), pair.wide) << pair.utf8;
        EXPECT_EQ(utf8Of(pair.wide), pair.utf8) << pair.utf8;
        // The copy is made for its terminator: a view does not promise one, and the pointer
        // overload reads until it meets a null.
        EXPECT_EQ(utf8Of(std::wstring(pair.wide).c_str()), pair.utf8) << pair.utf8;
    }
}

TEST(WideText, ASizedTextKeepsWhatFollowsANulAndATerminatedOneEndsThere)
{
    // The explicit length 3 carries the null and the b into the view; built from the literal
    // alone, it would end after the a.
    EXPECT_EQ(utf8Of(std::wstring_view(L"a\0b", 3)), std::string("a\0b", 3));
    EXPECT_EQ(wideOf(std::string_view("a\0b", 3)), std::wstring(L"a\0b", 3));
    EXPECT_EQ(utf8Of(L"a\0b"), "a");
    EXPECT_EQ(utf8Of(static_cast<const wchar_t*>(nullptr)), "");
}

TEST(WideText, BrokenUtf8BecomesTheReplacementCharacter)
{
    // 0xC3 opens a two-byte sequence, so the end of the text leaves it incomplete; the a before it
    // is kept.
    EXPECT_EQ(wideOf("a\xC3"), L"a\uFFFD") << "a sequence cut short";
    EXPECT_EQ(wideOf("\x80z"), L"\uFFFDz") << "a continuation byte alone";
}

TEST(ProgramFile, IsThisTestsOwnExistingExecutable)
{
    const std::wstring file = programFile();
    const std::wstring_view name = L"\\windows_unit_test.exe";
    // Checked first because the unsigned subtraction below would wrap for a shorter path and make
    // substr throw.
    ASSERT_GT(file.size(), name.size());
    EXPECT_EQ(file.substr(file.size() - name.size()), name);
    const DWORD attributes = GetFileAttributesW(file.c_str());
    // INVALID_FILE_ATTRIBUTES has all bits set, so without this stop a missing file would look
    // like a directory below.
    ASSERT_NE(attributes, INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(attributes & FILE_ATTRIBUTE_DIRECTORY, 0u);
    EXPECT_EQ(programPath(), utf8Of(file));
}

}  // namespace
