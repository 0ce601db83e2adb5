/*
 * Runs a table of strings through quotedValue and quotedBytes, checking for each the shortened
 * text and how many of the value's own bytes it keeps.
 */
#include "app/QuotedValue.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The count is in pieces, not bytes: n pieces of a two-byte character make 2n bytes.
std::string times(std::size_t count, std::string_view piece)
{
    std::string text;
    for (std::size_t i = 0; i < count; ++i) text += piece;
    return text;
}

struct Case {
    const char* name;
    std::string value;
    std::string quoted;
};

// The boundary lies between quotedCharacters characters and one more, counted in characters,
// whatever their bytes; a cut never splits one.
TEST(QuotedValue, KeepsShortValuesWholeAndCutsLongOnesAtACharacter)
{
    constexpr std::size_t n = quotedCharacters;
    const Case cases[] = {
        {"empty", "", ""},
        {"at the limit", times(n, "x"), times(n, "x")},
        {"one more", times(n + 1, "x"), times(n, "x") + "\u2026"},
        {"64 KiB", times(65536, "x"), times(n, "x") + "\u2026"},
        {"two bytes each at the limit", times(n, "\u00e4"), times(n, "\u00e4")},
        {"two bytes each, one more", times(n + 1, "\u00e4"), times(n, "\u00e4") + "\u2026"},
        {"four bytes each, one more", times(n + 1, "\U0001F600"), times(n, "\U0001F600") + "\u2026"},
        {"mixed", "a" + times(n, "\u0641"), "a" + times(n - 1, "\u0641") + "\u2026"},
    };
    const std::size_t ellipsis = std::string("\u2026").size();
    for (const Case& c : cases) {
        EXPECT_EQ(quotedValue(c.value), c.quoted) << c.name;
        // quotedBytes covers only what is kept of the value, so the bytes of the appended ellipsis
        // come off: n + 1 two-byte characters give 2n. An uncut value counts whole, the empty one
        // as 0.
        const bool cut = c.quoted != c.value;
        EXPECT_EQ(quotedBytes(c.value), cut ? c.quoted.size() - ellipsis : c.value.size()) << c.name;
    }
}

}  // namespace
