// The language chosen in a menu on an earlier start, kept as one code and a line end ("tr\n")
// in the file `language` of the program's own folder of user settings. Each platform names the
// folder; the file's form, how it is read and how it is replaced are these, everywhere. The
// browser keeps the same code in its storage and reads it by the same rule (start-check.js).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "texts/Language.h"

// Larger files are no choice of the program's: a code, a region and an encoding fit many times.
inline constexpr std::size_t languageFileLimit = 64;

// The language the file's contents name: one code ("tr", "TR", "tr_TR", "FA_ir", "tr-TR.UTF-8")
// with white space and blank lines around it and a UTF-8 byte-order mark before it; none for
// anything else and for contents larger than languageFileLimit.
std::optional<Language> languageInFile(std::string_view contents);

// The language remembered in the file at `path`; none when it is missing, no small regular
// file or names none.
std::optional<Language> rememberedLanguageAt(const std::string& path);
// Replaces the file at `path` with the language's code; false (and one line on standard
// error) when it could not.
bool rememberLanguageAt(const std::string& path, Language language);
