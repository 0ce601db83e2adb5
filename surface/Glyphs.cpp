// Which glyph shows a code point.
#include <algorithm>

#include "surface/CodePage437.h"
#include "surface/Font8x16.h"

const std::uint8_t* glyphRows(char16_t codePoint)
{
    // Control characters have no byte, so they show nothing rather than code page 437's
    // pictures in that range.
    const int byte = cp437ByteOf(codePoint);
    if (byte >= 0) return font8x16[byte];
    auto found = std::lower_bound(extraGlyphs.begin(), extraGlyphs.end(), codePoint,
                                  [](const ExtraGlyph& glyph, char16_t c) { return glyph.codePoint < c; });
    return found != extraGlyphs.end() && found->codePoint == codePoint ? found->rows : nullptr;
}
