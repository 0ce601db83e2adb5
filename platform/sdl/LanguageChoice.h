// The desktop's memory of the chosen language: $XDG_CONFIG_HOME/optikbank/language, else
// ~/.config/optikbank/language.
#pragma once

#include <string>
#include <string_view>

// Empty when nothing was chosen or the file cannot be read.
std::string rememberedLanguage();
// Best effort: a folder that cannot be written leaves the choice for this run only.
void rememberLanguage(std::string_view code);
