// The language chosen on an earlier start, kept as one code and a line end in the file
// `language` of the program's own folder of user settings. Each platform names the folder,
// opens the file and replaces it whole; the file's form is this one.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

// The code at the file's start, or empty when it holds none. Reads at most a few bytes: a
// large or foreign file costs nothing.
std::string readLanguageCode(std::FILE* file);
// False when the code could not be written.
bool writeLanguageCode(std::FILE* file, std::string_view code);
