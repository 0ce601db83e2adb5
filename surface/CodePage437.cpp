// The code page 437 table: the font's bytes as Unicode, and back.
#include "surface/CodePage437.h"

#include <algorithm>
#include <array>

namespace {

// Unicode code points of the code page 437 bytes 0x80..0xFF, in byte order.
constexpr std::array<char16_t, 128> cp437UpperHalf = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// Decodes the UTF-8 sequence at text[at]; advances at past it (or past one byte when it is
// malformed, returning an invalid code point).
char32_t nextCodePoint(std::string_view text, std::size_t& at)
{
    // Lies above every Unicode code point, so both callers drop it by their ordinary range or
    // table test.
    constexpr char32_t invalid = 0xFFFFFFFF;
    auto lead = static_cast<unsigned char>(text[at++]);
    if (lead < 0x80) return lead;
    // Counts the continuation bytes the lead announces. A stray continuation byte (0x80..0xBF)
    // gives -1, which must be rejected before it serves as a shift or an index.
    int more = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
    if (more < 0 || lead > 0xF4) return invalid;
    // Keeps the lead's payload bits: for 0xE2, more is 2, the mask is 0x0F and 0x2 remains.
    char32_t codePoint = lead & (0x3F >> more);
    std::size_t start = at;
    for (int i = 0; i < more; ++i) {
        if (at >= text.size()) return invalid;
        auto next = static_cast<unsigned char>(text[at]);
        // Leaves at on the offending byte, so it is decoded next as a possible lead: 0xC3 0x41
        // loses only the 0xC3 and still yields "A".
        if ((next & 0xC0) != 0x80) return invalid;
        codePoint = (codePoint << 6) | (next & 0x3F);
        ++at;
    }
    // Smallest code point that needs each length, indexed by more; 0xC0 0x80 decodes to 0, below
    // 0x80, and so is overlong.
    constexpr std::array<char32_t, 4> smallest = {0, 0x80, 0x800, 0x10000};
    bool overlong = codePoint < smallest[static_cast<std::size_t>(more)];
    bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
    if (overlong || surrogate || codePoint > 0x10FFFF) {
        // Back to just after the lead; the continuation bytes then fail one by one as stray leads.
        at = start;
        return invalid;
    }
    return codePoint;
}

}  // namespace

int cp437ByteOf(char32_t codePoint)
{
    if (codePoint >= 0x20 && codePoint < 0x7F) return static_cast<int>(codePoint);
    // Control characters and 0x7F also get here and find nothing, as the table's lowest entry is
    // 0xA0.
    auto found = std::find(cp437UpperHalf.begin(), cp437UpperHalf.end(), codePoint);
    if (found == cp437UpperHalf.end()) return -1;
    // U+00E9 stands at index 2, giving byte 0x82.
    return 0x80 + static_cast<int>(found - cp437UpperHalf.begin());
}

std::string cp437FromUtf8(std::string_view utf8)
{
    std::string bytes;
    for (std::size_t at = 0; at < utf8.size();) {
        int byte = cp437ByteOf(nextCodePoint(utf8, at));
        if (byte >= 0) bytes.push_back(static_cast<char>(byte));
    }
    return bytes;
}

void appendUtf8(std::string& utf8, char16_t codePoint)
{
    // U+00E9 becomes 0xC3 0xA9 in two bytes, U+2588 becomes 0xE2 0x96 0x88 in three.
    if (codePoint < 0x80) {
        utf8 += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        utf8 += static_cast<char>(0xC0 | (codePoint >> 6));
        utf8 += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        utf8 += static_cast<char>(0xE0 | (codePoint >> 12));
        utf8 += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        utf8 += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}

std::string utf8FromCp437(std::string_view cp437)
{
    std::string utf8;
    for (char byte : cp437) {
        // Where char is signed, bytes from 0x80 up would be negative and index before the table.
        auto value = static_cast<unsigned char>(byte);
        appendUtf8(utf8, value < 0x80 ? static_cast<char16_t>(value) : cp437UpperHalf[value - 0x80]);
    }
    return utf8;
}

std::u16string codePointsOf(std::string_view utf8)
{
    std::u16string codePoints;
    // Ends on malformed text too, since each decode consumes at least one byte.
    for (std::size_t at = 0; at < utf8.size();) {
        const char32_t codePoint = nextCodePoint(utf8, at);
        // The decoder has already refused surrogates, so each unit stored is a whole character.
        if (codePoint <= 0xFFFF) codePoints.push_back(static_cast<char16_t>(codePoint));
    }
    return codePoints;
}
