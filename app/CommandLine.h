// The program's command line, the same rules on every platform: `--lang xx`, `--contrast`,
// `--magnifier`, `--help`, `--version`; where the platform's own style is a slash (Windows)
// also `/lang xx`, `/contrast`, `/magnifier`, `/?`, `/help`, `/version`, in any case. What to do is decided here; the platform
// prints and exits.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "texts/Language.h"

enum class CommandAction { run, help, version, refuse };

struct CommandLine {
    CommandAction action = CommandAction::run;
    std::optional<Language> language;  // chosen on the command line
    bool contrast = false;             // --contrast: the contrast mode for this run
    bool magnifier = false;            // --magnifier: the magnifier mode for this run
    std::string refusal;  // for refuse: one line naming the fault and what exists
};

// `arguments` without the program's own name.
CommandLine readCommandLine(std::span<const std::string_view> arguments, bool slashOptions);

// The usage in German and English, UTF-8, lines ended by '\n'.
std::string usageText(bool slashOptions);
// "optikbank 1.0.N\n".
std::string versionText();

inline constexpr int refusalStatus = 2;

// When the usage or the version cannot be written (a full disk, a closed output) the program
// ends with this status, after this one line on the error output if that takes it; reason is
// the system's word for the fault.
inline constexpr int unwritableOutputStatus = 1;
std::string unwritableOutputLine(std::string_view reason);

// The language of this run: the command line's, else the one remembered from an earlier
// choice in a menu, else German.
Language languageOfRun(const CommandLine& line, std::optional<Language> remembered);
