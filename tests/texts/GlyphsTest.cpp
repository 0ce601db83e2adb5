// Which glyph shows a code point, and that every text and number of every language has one.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "surface/CodePage437.h"
#include "surface/Font8x16.h"
#include "texts/Language.h"
#include "texts/Phrases.h"

namespace {

// The lead byte gives the number of following bytes, and the mask drops its length bits; each
// following byte then adds six bits. For C3 A4, one byte follows: C3 & 1F = 3, then 3 << 6 | 24 =
// E4, all in hex. The input must be complete, well-formed UTF-8, as nothing here checks it.
std::u32string decodeUtf8(std::string_view text)
{
    std::u32string out;
    for (std::size_t at = 0; at < text.size();) {
        const auto lead = static_cast<unsigned char>(text[at]);
        const int more = lead < 0x80 ? 0 : lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
        char32_t point = more == 0 ? lead : lead & (0x3F >> more);
        for (int i = 1; i <= more; ++i) point = point << 6 | (static_cast<unsigned char>(text[at + i]) & 0x3F);
        out.push_back(point);
        at += static_cast<std::size_t>(more) + 1;
    }
    return out;
}

// Tells the neighbour test below which code points have an extra glyph of their own and so must
// not be expected to give none.
bool isExtraGlyph(char16_t codePoint)
{
    for (const ExtraGlyph& glyph : extraGlyphs)
        if (glyph.codePoint == codePoint) return true;
    return false;
}

TEST(GlyphRows, ACodePage437CharacterGivesTheFontsRows)
{
    // For ASCII the byte equals the code point; the others need the code page's mapping, such as
    // U+00E4 at byte 0x84 or the no-break space at 0xFF.
    const struct {
        char16_t codePoint;
        int byte;
    } cases[] = {{u' ', 0x20}, {u'A', 0x41}, {u'~', 0x7E}, {u'\u00E4', 0x84}, {u'\u00C7', 0x80},
                 {u'\u00DF', 0xE1}, {u'\u00A0', 0xFF}, {u'\u2591', 0xB0}};
    for (const auto& c : cases) EXPECT_EQ(glyphRows(c.codePoint), font8x16[c.byte]) << int(c.codePoint);
}

TEST(GlyphRows, ControlCharactersAndAbsentCodePointsGiveNone)
{
    // 0xFFFF is the empty table's stand-in entry, outside its span.
    for (char16_t codePoint : {u'\0', u'\n', char16_t(0x1F), char16_t(0x7F), char16_t(0x4E2D), char16_t(0xFFFF)})
        EXPECT_EQ(glyphRows(codePoint), nullptr) << int(codePoint);
}

TEST(GlyphRows, AnExtraGlyphGivesItsOwnRowsAndItsNeighboursNone)
{
    // With an empty table the loop below would pass without checking anything.
    ASSERT_FALSE(extraGlyphs.empty());
    for (const ExtraGlyph& glyph : extraGlyphs) {
        EXPECT_EQ(glyphRows(glyph.codePoint), glyph.rows) << int(glyph.codePoint);
        // A neighbour may have a glyph by its own right, as another extra or as a code page 437
        // character, and is then skipped. The rest must give null, which a search that settled for
        // the nearest entry would fail.
        for (char16_t neighbour : {char16_t(glyph.codePoint - 1), char16_t(glyph.codePoint + 1)})
            if (!isExtraGlyph(neighbour) && cp437ByteOf(neighbour) < 0) {
                EXPECT_EQ(glyphRows(neighbour), nullptr) << int(neighbour);
            }
    }
}

TEST(ExtraGlyphs, SortedUniqueNoneThatCodePage437HasNorAControlCharacter)
{
    for (std::size_t i = 0; i < extraGlyphs.size(); ++i) {
        const char16_t codePoint = extraGlyphs[i].codePoint;
        EXPECT_LT(cp437ByteOf(codePoint), 0) << int(codePoint);
        // The second range of control characters ends at 0x9F, so this bound keeps out both ranges
        // and the whole of ASCII.
        EXPECT_GE(codePoint, 0xA0) << int(codePoint);
        if (i > 0) {
            // Strictly less checks the order and the uniqueness at once, since two equal
            // neighbours fail too.
            EXPECT_LT(extraGlyphs[i - 1].codePoint, codePoint);
        }
    }
}

// The text stamps never show a cell's last pixel row.
TEST(ExtraGlyphs, LeaveRowFifteenEmpty)
{
    for (const ExtraGlyph& glyph : extraGlyphs) EXPECT_EQ(glyph.rows[15], 0) << int(glyph.codePoint);
}

TEST(Catalogues, EveryShownTextFitsItsRoomAndHasAGlyphForEachCharacter)
{
    for (const LanguageFacts& facts : languages) {
        for (int p = 0; p < phraseCount; ++p) {
            const auto phrase = static_cast<Phrase>(p);
            const PhraseSource& source = phraseSource(phrase);
            const ShownText shown = shownText(phrase, facts.language);
            // A phrase with 0 cells is left out entirely, so its glyphs are not checked here
            // either; an empty text has nothing to check.
            if (source.cells == 0 || shown.visual.empty()) continue;
            int lines = 1, cells = 0;
            for (char16_t c : shown.visual) {
                // A line feed needs no glyph and takes no cell. It starts the count again, so the
                // cell limit holds for each line: "ab\nc" has 2 lines, of 2 and 1 cells.
                if (c == u'\n') {
                    ++lines;
                    cells = 0;
                    continue;
                }
                // The count goes up before the comparison, so a line of exactly source.cells
                // characters passes and the next character fails.
                EXPECT_LE(++cells, source.cells) << facts.code << ' ' << source.key;
                EXPECT_NE(glyphRows(c), nullptr) << facts.code << ' ' << source.key << ' ' << int(c);
            }
            EXPECT_LE(lines, source.lines) << facts.code << ' ' << source.key;
        }
    }
}

TEST(Catalogues, EveryLanguagesDigitsAndDecimalSignHaveGlyphs)
{
    for (const LanguageFacts& facts : languages) {
        // A language's ten digits are taken as consecutive code points from its zero: with '0'
        // (0x30) they run to 0x39.
        for (char32_t digit = 0; digit < 10; ++digit)
            EXPECT_NE(glyphRows(static_cast<char16_t>(facts.zeroDigit + digit)), nullptr) << facts.code;
        // The sign is stored as UTF-8 and may take several bytes, while glyphRows wants a code
        // point, so it is decoded first.
        for (char32_t sign : decodeUtf8(facts.decimalSign))
            EXPECT_NE(glyphRows(static_cast<char16_t>(sign)), nullptr) << facts.code;
    }
}

}  // namespace
