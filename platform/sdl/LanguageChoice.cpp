#include "platform/sdl/LanguageChoice.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>

#include "platform/common/LanguageMemory.h"

namespace {

// The settings folder, or empty when neither variable tells it.
std::string settingsFolder()
{
    const char* config = std::getenv("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is invalid and ignored, as the base directory rules say.
    if (config && config[0] == '/') return std::string(config) + "/optikbank";
    const char* home = std::getenv("HOME");
    if (!home || !*home) return {};
    return std::string(home) + "/.config/optikbank";
}

}  // namespace

std::string rememberedLanguage()
{
    const std::string folder = settingsFolder();
    if (folder.empty()) return {};
    std::FILE* file = std::fopen((folder + "/language").c_str(), "rb");
    if (!file) return {};
    std::string code = readLanguageCode(file);
    std::fclose(file);
    return code;
}

void rememberLanguage(std::string_view code)
{
    const std::string folder = settingsFolder();
    if (folder.empty()) return;
    // The configuration folder itself may not exist yet on a fresh account.
    const std::size_t parent = folder.rfind('/');
    ::mkdir(folder.substr(0, parent).c_str(), 0700);
    ::mkdir(folder.c_str(), 0700);
    const std::string fresh = folder + "/language.new";
    std::FILE* file = std::fopen(fresh.c_str(), "wb");
    if (!file) return;
    const bool written = writeLanguageCode(file, code);
    if (std::fclose(file) != 0 || !written) {
        std::remove(fresh.c_str());
        return;
    }
    // Replaced whole, so a program starting at the same moment reads the old or the new.
    std::rename(fresh.c_str(), (folder + "/language").c_str());
}
