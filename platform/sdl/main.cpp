// The program's entry: the command line (language, help, version), the real window as the
// surface's backend, the executable's name for the window's title, then the program itself.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "app/CommandLine.h"
#include "app/Frame.h"
#include "platform/sdl/LanguageChoice.h"
#include "platform/sdl/SdlBackend.h"
#include "surface/Surface.h"
#include "texts/Language.h"

namespace {

// The usage or the version on standard output; a full disk or a closed output is a failure,
// said on standard error where that can still take it.
int print(const std::string& text)
{
    if (std::fputs(text.c_str(), stdout) >= 0 && std::fflush(stdout) == 0) return 0;
    const int fault = errno;
    std::fprintf(stderr, "%s\n", unwritableOutputLine(std::strerror(fault)).c_str());
    return unwritableOutputStatus;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    const CommandLine line = readCommandLine(arguments, false);
    switch (line.action) {
    case CommandAction::help: return print(usageText(false));
    case CommandAction::version: return print(versionText());
    case CommandAction::refuse: std::fprintf(stderr, "%s\n", line.refusal.c_str()); return refusalStatus;
    case CommandAction::run: break;
    }
    // A language given on the command line is this run's only: on a shared class account the
    // next pupil's plain start is the remembered one's (German when none is).
    chooseLanguage(languageOfRun(line, rememberedLanguage()));
    chooseContrast(line.contrast);
    chooseMagnifier(line.magnifier);

    static SdlBackend window;
    attachBackend(&window);
    setProgramName(argv[0] ? argv[0] : "optikbank");
    runProgram();
}
