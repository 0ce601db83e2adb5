#include "platform/windows/WindowsProgram.h"

#include <string>
#include <utility>

#include "app/Frame.h"
#include "platform/windows/LanguageMenu.h"
#include "platform/windows/ProgramFile.h"
#include "platform/windows/ProgramStart.h"
#include "platform/windows/WindowsBackend.h"
#include "surface/Surface.h"
#include "texts/Language.h"

int runWindowsProgram(const CommandLine& line)
{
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
    // In the order of modeChoices.
    menu.modeNames = {contrastMenuTitle, magnifierName()};
    window.offerLanguages(std::move(menu));
    window.speakToScreenReaders();
    attachBackend(&window);
    setProgramName(programPath());
    return window.run(runProgram);
}
