// The desktop's remembered language: $XDG_CONFIG_HOME/optikbank/language, else
// ~/.config/optikbank/language. The desktop only reads it: its window has no language menu, and
// a language given on the command line is for that run only. The file is there for whoever
// sets an account's language for good: a school's IT, a teacher, by hand.
#pragma once

#include <optional>

#include "texts/Language.h"

// None when nothing was chosen or the file is no small regular file naming a language.
std::optional<Language> rememberedLanguage();
