// The program's entry on Windows: the command line (help, version and refusals answered here),
// then the run (WindowsProgram.h).
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

#include "app/CommandLine.h"
#include "platform/windows/ProgramStart.h"
#include "platform/windows/WindowsProgram.h"

namespace {

// The usage or the version; an output that cannot take it is a failure, said on the error
// output where that can take it.
int printed(const std::string& text)
{
    if (tell(text, false)) return 0;
    tell(unwritableOutputLine("Windows error " + std::to_string(GetLastError())) + "\n", true);
    return unwritableOutputStatus;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    const std::vector<std::string> words = programArguments();
    const std::vector<std::string_view> arguments(words.begin(), words.end());
    const CommandLine line = readCommandLine(arguments, true);
    switch (line.action) {
    case CommandAction::help: return printed(usageText(true));
    case CommandAction::version: return printed(versionText());
    case CommandAction::refuse: tell(line.refusal + "\n", true); return refusalStatus;
    case CommandAction::run: break;
    }
    return runWindowsProgram(line);
}
