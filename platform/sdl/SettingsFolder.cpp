#include "platform/sdl/SettingsFolder.h"

#include <cstdlib>

std::filesystem::path settingsFolder()
{
    const char* config = std::getenv("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is invalid and ignored, as the base directory rules say.
    if (config && *config && std::filesystem::path(config).is_absolute())
        return std::filesystem::path(config) / "optikbank";
    const char* home = std::getenv("HOME");
    if (!home || !*home) return {};
    return std::filesystem::path(home) / ".config" / "optikbank";
}
