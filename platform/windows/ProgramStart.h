// What the Windows program needs before its window: its arguments as UTF-8, a way to answer
// on the command line, the language chosen on an earlier start, and whether the system asks
// for high contrast.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "texts/Language.h"

// The arguments after the program's name, as the C runtime split them, in UTF-8.
std::vector<std::string> programArguments();

// Writes UTF-8 text where whoever started the program reads it: into its standard output (a
// file, a pipe, a console, a device such as NUL), else into the console it was started from,
// else, started by hand from Explorer or a shortcut, into a message box; never a box where no
// one can see it or where a script gave the program somewhere else to write. `fault` picks the
// error output and the box's warning icon. False when the output given could not take the
// text (a full disk, a broken pipe; GetLastError says why); true also when none was given.
bool tell(std::string_view text, bool fault);

// The language kept in %APPDATA%\optikbank\language; none when nothing was chosen or the file
// is no small regular file naming a language.
std::optional<Language> rememberedLanguage();
// Kept for the next start: only a choice in the window menu. A folder that cannot be written
// leaves the choice for this run only, said in one line on the error output.
void rememberLanguage(Language language);

// Whether Windows' high-contrast setting is on (Settings, Accessibility, Contrast themes).
bool systemHighContrast();
