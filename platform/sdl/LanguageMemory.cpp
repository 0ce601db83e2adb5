#include "platform/sdl/LanguageMemory.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iomanip>

namespace {

std::filesystem::path memoryFile()
{
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::filesystem::path folder;
    // A relative XDG_CONFIG_HOME is invalid and ignored, as the base directory rules say.
    if (config && *config && std::filesystem::path(config).is_absolute()) {
        folder = config;
    } else {
        const char* home = std::getenv("HOME");
        if (!home || !*home) return {};
        folder = std::filesystem::path(home) / ".config";
    }
    return folder / "optikbank" / "language";
}

}  // namespace

std::string rememberedLanguage()
{
    const std::filesystem::path file = memoryFile();
    if (file.empty()) return {};
    std::ifstream in(file);
    std::string code;
    // A longer word than a code is no code: never read a large file whole.
    if (!(in >> std::setw(8) >> code)) return {};
    return code;
}

void rememberLanguage(std::string_view code)
{
    const std::filesystem::path file = memoryFile();
    if (file.empty()) return;
    std::error_code ignored;
    std::filesystem::create_directories(file.parent_path(), ignored);
    const std::filesystem::path fresh = file.string() + ".new";
    {
        std::ofstream out(fresh, std::ios::trunc);
        out << code << '\n';
        if (!out.flush()) return;
    }
    // Replaced whole, so a second program starting at the same moment reads the old or the new.
    std::filesystem::rename(fresh, file, ignored);
}
