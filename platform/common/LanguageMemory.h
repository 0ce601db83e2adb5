// The language chosen on an earlier start, kept as one code and a line end in the file
// `language` of the program's own folder of the user's settings (which each platform names).
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// The code as stored, or empty when nothing was chosen, the folder is empty or the file cannot
// be read.
std::string rememberedLanguage(const std::filesystem::path& folder);
// Best effort: a folder that cannot be written leaves the choice for this run only.
void rememberLanguage(const std::filesystem::path& folder, std::string_view code);
