// What the end-to-end tests under Wine share: the prefix that the fixture made, a private X
// server with Wine's desktop on it, and keys for characters the server's keyboard lacks.
#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "tests/e2e/XSession.h"

// Xvfb and a wineserver of its own (killed and waited for by the destructor), so that Wine's
// desktop process starts on this X server and ends with it. Umlauts and ß are put on spare
// keys first: Wine reads the keyboard map when its desktop starts.
class WineDesktop {
public:
    WineDesktop();
    ~WineDesktop();
    WineDesktop(const WineDesktop&) = delete;
    WineDesktop& operator=(const WineDesktop&) = delete;

    const XServer& x() const { return *server_; }

private:
    std::unique_ptr<XServer> server_;
};

// A Windows program started under Wine on the desktop's display, with its arguments.
std::unique_ptr<ChildProcess> startUnderWine(const WineDesktop& desktop, const std::string& program,
                                            std::vector<std::string> arguments = {});
// The same with what else the settings say (its standard output and error).
std::unique_ptr<ChildProcess> startUnderWineWith(const WineDesktop& desktop, const std::string& program,
                                                ChildSettings settings);

// The Windows path of a file of this machine, as Wine's drive Z: shows it.
std::string windowsPath(const std::string& path);

// A Windows program's output as lines, without Windows' carriage returns.
std::vector<std::string> linesOf(const std::string& text);

// The prefix the fixture made, whose users' folders the program's settings go to.
std::string winePrefix();

// The keysyms that WineDesktop puts on spare keys, for pressKey.
inline constexpr std::initializer_list<const char*> germanKeysyms = {
    "adiaeresis", "odiaeresis", "udiaeresis", "ssharp", "Adiaeresis", "Odiaeresis", "Udiaeresis"};
