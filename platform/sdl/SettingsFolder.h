// The program's folder of user settings on the desktop: $XDG_CONFIG_HOME/optikbank, else
// ~/.config/optikbank; empty when neither can be told.
#pragma once

#include <filesystem>

std::filesystem::path settingsFolder();
