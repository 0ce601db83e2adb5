// The language chosen on an earlier start, kept in the user's configuration folder
// ($XDG_CONFIG_HOME, else ~/.config) as optikbank/language: one code and a line end.
#pragma once

#include <string>
#include <string_view>

// The code as stored, or empty when nothing was chosen or the file cannot be read.
std::string rememberedLanguage();
// Best effort: a configuration folder that cannot be written leaves the choice for this run.
void rememberLanguage(std::string_view code);
