// The font's code page: code page 437 bytes as Unicode text and back. Every text the surface
// prints is code page 437; what leaves the program as words (screen readers, typed text)
// is UTF-8.
#pragma once

#include <string>
#include <string_view>

// The code page 437 byte of a Unicode code point, or -1 when it has none. Control characters
// have none: they are never typed text.
int cp437ByteOf(char32_t codePoint);

// One code point of the Basic Multilingual Plane (surrogates excepted) appended as UTF-8.
void appendUtf8(std::string& utf8, char16_t codePoint);

// Code page 437 text as UTF-8 (bytes below 0x20 and 0x7F as they are).
std::string utf8FromCp437(std::string_view cp437);

// Typed text as key bytes: each character as its one code page 437 byte; a character without
// a byte in the code page, a control character and malformed UTF-8 are dropped.
std::string cp437FromUtf8(std::string_view utf8);

// UTF-8 text as its code points, for texts of the Basic Multilingual Plane (every text the
// font can show); a character beyond it and malformed UTF-8 are dropped.
std::u16string codePointsOf(std::string_view utf8);
