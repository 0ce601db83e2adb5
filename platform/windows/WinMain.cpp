// The program's entry on Windows: the command line (language, help, version), the Win32
// window as the surface's backend, the executable's name for the window's title, then the
// program itself on a thread of its own while this thread looks after the window.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

#include "app/CommandLine.h"
#include "app/Frame.h"
#include "platform/windows/ProgramFile.h"
#include "platform/windows/ProgramStart.h"
#include "platform/windows/WindowsBackend.h"
#include "surface/Surface.h"
#include "texts/Language.h"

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
    // A language given on the command line is this run's only; the window menu's choice is
    // remembered (LanguageMenu.h).
    const Language language = languageOfRun(line, rememberedLanguage());
    chooseLanguage(language);
    // Windows' high-contrast setting asks for the contrast mode as /contrast does.
    chooseContrast(line.contrast || systemHighContrast());
    chooseMagnifier(line.magnifier);

    static WindowsBackend window;
    LanguageMenu menu;
    for (const LanguageFacts& facts : languages)
        menu.languages.push_back({std::string(facts.code), std::string(facts.ownName)});
    menu.current = languageFacts(language).code;
    window.offerLanguages(std::move(menu));
    window.speakToScreenReaders();
    attachBackend(&window);
    setProgramName(programPath());
    return window.run(runProgram);
}
