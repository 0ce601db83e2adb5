#include "app/QuotedValue.h"

namespace {

// UTF-8's continuation bytes; any other byte starts a character (also in broken text).
bool continues(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

}  // namespace

std::size_t quotedBytes(std::string_view value)
{
    std::size_t characters = 0;
    for (std::size_t at = 0; at < value.size(); ++at)
        if (!continues(value[at]) && characters++ == quotedCharacters) return at;
    return value.size();
}

std::string quotedValue(std::string_view value)
{
    const std::size_t kept = quotedBytes(value);
    std::string quoted(value.substr(0, kept));
    if (kept < value.size()) quoted += "\u2026";
    return quoted;
}
