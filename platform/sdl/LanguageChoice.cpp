#include "platform/sdl/LanguageChoice.h"

#include <cstdlib>
#include <string>

#include "platform/common/LanguageMemory.h"

std::optional<Language> rememberedLanguage()
{
    const char* config = std::getenv("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is invalid and ignored, as the base directory rules say.
    if (config && config[0] == '/') return rememberedLanguageAt(std::string(config) + "/optikbank/language");
    const char* home = std::getenv("HOME");
    if (!home || !*home) return std::nullopt;
    return rememberedLanguageAt(std::string(home) + "/.config/optikbank/language");
}
