// Values that a one-line message repeats back (a word of the command line, an environment
// variable's value) are cut to a length a reader takes in at a glance: a 64 KiB DISPLAY would
// otherwise make the line 64 KiB long. The one rule for every such message.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The most characters (not bytes) of a value a message repeats.
inline constexpr std::size_t quotedCharacters = 60;

// How many bytes of value a message keeps: all of a short value, else the bytes of its first
// quotedCharacters characters, never part of one.
std::size_t quotedBytes(std::string_view value);

// The value as a message repeats it: whole, or cut and ended with "…".
std::string quotedValue(std::string_view value);
