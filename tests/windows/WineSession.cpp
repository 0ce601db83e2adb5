// Wine's environment and its wineserver, and the spare keys for umlauts.
#include "tests/windows/WineSession.h"

#include <X11/Xlib.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <vector>

namespace {

// wineserver's own commands; a server it starts keeps no pipe of the test open.
void wineserver(const char* arguments)
{
    std::string command = std::string("wineserver ") + arguments + " </dev/null >/dev/null 2>&1";
    // The status is dropped on purpose: a -k that finds no server to end must not stop the set-up.
    [[maybe_unused]] int status = std::system(command.c_str());
}

void useTheFixturesPrefix()
{
    setenv("WINEPREFIX", OPTIK_WINE_PREFIX, 1);
    setenv("WINEDEBUG", "-all", 1);
    // Nothing after the equals sign disables the whole list; without mscoree and mshtml Wine does
    // not ask to install Mono or Gecko.
    setenv("WINEDLLOVERRIDES", "mscoree,mshtml,winemenubuilder.exe,winebus.sys,wineusb.sys=", 1);
}

// Puts each keysym that no key types yet on a key that types nothing.
void mapSpareKeys(Display* display, std::initializer_list<const char*> names)
{
    int first = 0;
    int last = 0;
    XDisplayKeycodes(display, &first, &last);
    int perKey = 0;
    KeySym* map = XGetKeyboardMapping(display, static_cast<KeyCode>(first), last - first + 1, &perKey);
    if (!map) return;
    std::vector<int> spare;
    for (int code = first; code <= last; ++code) {
        bool empty = true;
        // The map holds perKey entries for each keycode, counted from first: with first 8 and
        // perKey 7, keycode 10 owns entries 14 to 20. One symbol in any of them rules the key out.
        for (int i = 0; i < perKey; ++i) empty = empty && map[(code - first) * perKey + i] == NoSymbol;
        if (empty) spare.push_back(code);
    }
    XFree(map);
    std::size_t next = 0;
    for (const char* name : names) {
        KeySym symbol = XStringToKeysym(name);
        // Skips names X does not know and symbols a key already types; once the spare keys run
        // out, the remaining names are left unmapped without an error.
        if (symbol == NoSymbol || XKeysymToKeycode(display, symbol) != 0 || next == spare.size()) continue;
        // Given alone, a letter would count as a lower and upper case pair, and Adiaeresis would
        // need Shift.
        KeySym both[2] = {symbol, symbol};
        XChangeKeyboardMapping(display, spare[next++], 2, both, 1);
    }
    XSync(display, False);
}

}  // namespace

WineDesktop::WineDesktop()
{
    useTheFixturesPrefix();
    server_ = std::make_unique<XServer>(1800, 1300);
    mapSpareKeys(server_->display(), germanKeysyms);
    setenv("DISPLAY", server_->name().c_str(), 1);
    wineserver("-k");
    // -k may return before the old server is gone, and -p must not meet it.
    wineserver("-w");
    wineserver("-p");  // stays until killed, so that each program finds it running
}

WineDesktop::~WineDesktop()
{
    // Runs before server_ is destroyed, so Wine ends while its display still exists.
    wineserver("-k");
    wineserver("-w");
}

std::unique_ptr<ChildProcess> startUnderWine(const WineDesktop& desktop, const std::string& program,
                                            std::vector<std::string> arguments)
{
    ChildSettings settings;
    settings.arguments = std::move(arguments);
    return startUnderWineWith(desktop, program, std::move(settings));
}

std::unique_ptr<ChildProcess> startUnderWineWith(const WineDesktop& desktop, const std::string& program,
                                                ChildSettings settings)
{
    // Set before the launcher starts, as a child inherits the environment of that moment; each
    // start overwrites the last.
    setenv("OPTIK_WINE_PROGRAM", program.c_str(), 1);
    return std::make_unique<ChildProcess>(OPTIK_WINE_LAUNCHER, desktop.x().name(), settings);
}

std::string windowsPath(const std::string& path)
{
    // Expects an absolute path: /tmp/a.txt becomes Z:\tmp\a.txt.
    std::string windows = "Z:" + path;
    std::replace(windows.begin(), windows.end(), '/', '\\');
    return windows;
}

std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    // Empty lines are kept, a final newline adds none, and an unfinished last line counts as a
    // line.
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

std::string winePrefix() { return OPTIK_WINE_PREFIX; }
