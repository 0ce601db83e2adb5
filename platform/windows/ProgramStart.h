// What the Windows program needs before its window: its arguments as UTF-8, a way to answer
// on the command line, and the folder of its user settings.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// The arguments after the program's name, as the C runtime split them, in UTF-8.
std::vector<std::string> programArguments();

// Writes UTF-8 text where whoever started the program reads it: into a redirected output, else
// into the console it was started from, else into a message box (started from Explorer or a
// shortcut). `fault` picks the error output and the box's warning icon.
void tell(std::string_view text, bool fault);

// %APPDATA%\optikbank; empty when APPDATA is not set.
std::filesystem::path settingsFolder();
