// The program's entry in the browser: the command line the page gives it (`--lang xx`, the
// language the page chose; `--contrast` where the system asks for more contrast), the page as the surface's backend, then the program. The page
// remembers the choice itself; a command line the program refuses runs in German.
#include <string_view>
#include <vector>

#include "app/CommandLine.h"
#include "app/Frame.h"
#include "platform/web/WebBackend.h"
#include "surface/Surface.h"
#include "texts/Language.h"

int main(int argc, char** argv)
{
    const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    const CommandLine line = readCommandLine(arguments, false);
    chooseLanguage(line.action == CommandAction::run ? languageOfRun(line, {}) : Language::de);
    chooseContrast(line.action == CommandAction::run && line.contrast);
    chooseMagnifier(line.action == CommandAction::run && line.magnifier);

    static WebBackend page;
    attachBackend(&page);
    setProgramName("optikbank");
    runProgram();
}
