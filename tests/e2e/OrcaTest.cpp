// End to end with a real screen reader: Orca on the private X server and session bus, its speech
// off and its debug log on, hears the real program. Its log's "SPEECH OUTPUT" lines are what it
// would have said: the window at its start, a control's name when the keyboard's focus comes to
// it, and the values that changed once they settle after a press.
//
// Orca writes its log through a buffer that a file fills only in large pieces; it runs in a
// pseudo-terminal here (util-linux's script), where the log goes out line by line, so that the
// test can wait for each line instead of guessing times.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/AtspiSession.h"
#include "tests/e2e/XSession.h"

namespace {

constexpr int pageW = 800;
constexpr int pageH = 600;
constexpr Millis patience{15000};
// Orca's start (Python, GTK, its settings, the bus) takes a few seconds on a quiet machine.
constexpr Millis orcaPatience{40000};

namespace fs = std::filesystem;

std::string fileText(const fs::path& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The processes of this user whose command name is comm and whose environment holds text.
std::vector<pid_t> processesWith(const std::string& comm, const std::string& text)
{
    std::vector<pid_t> found;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator("/proc", error)) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream commFile(entry.path() / "comm");
        std::string command;
        std::getline(commFile, command);
        if (command != comm) continue;
        if (fileText(entry.path() / "environ").find(text) == std::string::npos) continue;
        found.push_back(static_cast<pid_t>(std::stol(name)));
    }
    return found;
}

// Ends them by their process ids: a request first, then for good.
void endProcesses(const std::vector<pid_t>& pids)
{
    for (pid_t pid : pids) kill(pid, SIGTERM);
    std::this_thread::sleep_for(Millis(500));
    for (pid_t pid : pids) kill(pid, SIGKILL);
}

class OrcaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char name[] = "/tmp/optik-e2e-orca-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        home = name;
        fs::create_directories(home / "run");
        fs::permissions(home / "run", fs::perms::owner_all, fs::perm_options::replace);
        server = std::make_unique<XServer>(1200, 900);
        bus = std::make_unique<SessionBus>();
    }

    void TearDown() override
    {
        // Orca, and a speech server it may have started, are found by the bus they were given.
        endOrca();
        endProcesses(processesWith("speech-dispatch", bus->address()));
        program.reset();
        bus.reset();
        server.reset();
        fs::remove_all(home);
    }

    void endOrca()
    {
        if (!orca) return;
        endProcesses(processesWith("orca", bus->address()));
        orca->waitExit(Millis(5000));
        orca.reset();
    }

    // The program on the private server and bus, its window at the screen's corner with the
    // keyboard.
    void startProgram()
    {
        ChildSettings settings;
        for (auto& variable : bus->environment()) settings.environment.push_back(variable);
        program = std::make_unique<ChildProcess>(OPTIK_PROGRAM, server->name(), settings);
        const XWindowId window = findWindow(*server, "optikbank", program->pid(), patience);
        ASSERT_NE(window, 0u) << program->errorOutput();
        placeWindow(*server, window, 0, 0, pageW, pageH);
        giveFocus(*server, window);
    }

    // Orca in a pseudo-terminal, its log in home, its speech off.
    void startOrca()
    {
        ChildSettings orcaSettings;
        const std::string command = "exec /usr/bin/orca --disable speech --user-prefs " + (home / "prefs").string()
                                    + " --debug-file /dev/stdout";
        orcaSettings.arguments = {"-q", "-f", "-e", "-c", command, "/dev/null"};
        orcaSettings.outputFile = (home / "orca.log").string();
        for (const char* variable : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
            orcaSettings.environment.push_back({variable, home.string()});
        orcaSettings.environment.push_back({"XDG_RUNTIME_DIR", (home / "run").string()});
        orcaSettings.environment.push_back({"DBUS_SESSION_BUS_ADDRESS", bus->address()});
        orcaSettings.environment.push_back({"LANG", "C.UTF-8"});
        orca = std::make_unique<ChildProcess>("/usr/bin/script", server->name(), orcaSettings);
    }

    // How many of Orca's lines so far hold text.
    int timesSaid(const std::string& text) const
    {
        int times = 0;
        for (const std::string& line : speech()) times += line.find(text) != std::string::npos;
        return times;
    }

    // The SPEECH OUTPUT lines of Orca's log so far, with the log's own line ends removed.
    std::vector<std::string> speech() const
    {
        std::vector<std::string> lines;
        std::istringstream log(fileText(home / "orca.log"));
        for (std::string line; std::getline(log, line);) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            const auto at = line.find("SPEECH OUTPUT: ");
            if (at != std::string::npos) lines.push_back(line.substr(at));
        }
        return lines;
    }

    // Waits until Orca has said something with all of words in one line.
    bool waitForSpeech(const std::vector<std::string>& words, Millis timeout)
    {
        const double deadline = secondsNow() + timeout.count() / 1000.0;
        do {
            for (const std::string& line : speech()) {
                bool all = true;
                for (const std::string& word : words) all = all && line.find(word) != std::string::npos;
                if (all) return true;
            }
            std::this_thread::sleep_for(Millis(50));
        } while (secondsNow() < deadline);
        return false;
    }

    std::string said() const
    {
        std::string text;
        for (const std::string& line : speech()) text += "  " + line + "\n";
        return text.empty() ? "  (nothing)\n" : text;
    }

    fs::path home;
    std::unique_ptr<XServer> server;
    std::unique_ptr<SessionBus> bus;
    std::unique_ptr<ChildProcess> program;
    std::unique_ptr<ChildProcess> orca;
};

TEST_F(OrcaTest, OrcaSaysTheWindowTheFocusedControlAndTheValuesAfterAPress)
{
    // Orca refuses to start beside another Orca of the same user, and would be told apart
    // from it by nothing in its log: say so instead.
    ASSERT_TRUE(processesWith("orca", "").empty())
        << "another Orca runs on this machine; Orca does not start beside another of its user, so this test "
           "cannot run now";

    ASSERT_NO_FATAL_FAILURE(startProgram());
    {
        // The program is on the bus, its frame the active window, before Orca looks.
        AtspiClient client(*bus, server->name());
        auto ready = [&client] {
            const auto tree = client.tree("optikbank");
            return tree.size() > 1 && tree[1].role == "frame" && tree[1].has("active");
        };
        const double deadline = secondsNow() + patience.count() / 1000.0;
        while (!ready() && secondsNow() < deadline) std::this_thread::sleep_for(Millis(50));
        ASSERT_TRUE(ready()) << "the program's frame did not become active on the bus:\n" << client.lastTreeText();
    }

    const double started = secondsNow();
    startOrca();

    // At its start Orca presents the active window: then it listens.
    ASSERT_TRUE(waitForSpeech({"optikbank frame"}, orcaPatience))
        << "Orca did not present the window within " << orcaPatience.count() / 1000 << " s; it said:\n"
        << said() << "its log ends:\n"
        << fileText(home / "orca.log").substr(fileText(home / "orca.log").size() > 2000 ? fileText(home / "orca.log").size() - 2000 : 0);
    std::cout << "Orca presented the window " << secondsNow() - started << " s after its start\n";

    pressKey(*server, "Tab");
    EXPECT_TRUE(waitForSpeech({"Info", "push button"}, patience)) << "after Tab; Orca said:\n" << said();

    AtspiClient client(*bus, server->name());
    ASSERT_FALSE(client.tree("optikbank").empty());
    ASSERT_EQ(client.ask("press Brennweite größer"), std::vector<std::string>{"done"});
    EXPECT_TRUE(waitForSpeech({"Brennweite größer", "push button"}, patience))
        << "after the press moved the focus; Orca said:\n"
        << said();
    EXPECT_TRUE(waitForSpeech({"notification", "Brennweite f 30,5 mm"}, patience))
        << "after the press; Orca said:\n"
        << said();
    std::cout << "Orca said:\n" << said();

    // Said once: the values are not said again while nothing changes.
    std::this_thread::sleep_for(Millis(1000));
    int times = 0;
    for (const std::string& line : speech()) times += line.find("Brennweite f 30,5 mm") != std::string::npos;
    EXPECT_EQ(times, 1) << said();
}

// Orca first, as on a pupil's desktop, then the program: Orca says the window, then where
// everything stands. Enter on "Info" says the card; "r" at the start, where it cannot act, says
// why, and so does the same refusal a second time.
TEST_F(OrcaTest, OrcaSaysTheStartValuesAfterTheWindowTheCardAndEachRefusal)
{
    ASSERT_TRUE(processesWith("orca", "").empty())
        << "another Orca runs on this machine; Orca does not start beside another of its user, so this test "
           "cannot run now";
    startOrca();
    // Orca listens from the moment it starts its registry's loop.
    const double deadline = secondsNow() + orcaPatience.count() / 1000.0;
    while (fileText(home / "orca.log").find("ORCA: Starting ATSPI registry.") == std::string::npos
           && secondsNow() < deadline)
        std::this_thread::sleep_for(Millis(50));
    ASSERT_NE(fileText(home / "orca.log").find("ORCA: Starting ATSPI registry."), std::string::npos)
        << "Orca did not start within " << orcaPatience.count() / 1000 << " s";

    ASSERT_NO_FATAL_FAILURE(startProgram());
    ASSERT_TRUE(waitForSpeech({"notification", "Gegenstandsweite g 75 mm", "Brennweite f 30 mm"}, patience))
        << "at start; Orca said:\n"
        << said();
    const auto lines = speech();
    std::size_t frameAt = lines.size(), valuesAt = lines.size();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (frameAt == lines.size() && lines[i].find("optikbank frame") != std::string::npos) frameAt = i;
        if (lines[i].find("Gegenstandsweite g 75 mm") != std::string::npos) valuesAt = i;
    }
    EXPECT_LT(frameAt, valuesAt) << "the window first, then the values:\n" << said();

    pressKey(*server, "Tab");
    ASSERT_TRUE(waitForSpeech({"Info", "push button"}, patience)) << "after Tab; Orca said:\n" << said();
    pressKey(*server, "Return");
    EXPECT_TRUE(waitForSpeech({"notification", "Abbildung mit Sammellinsen", "Optik-Projekt 10.03.26"}, patience))
        << "after Enter on Info; Orca said:\n"
        << said();

    const std::string refusal = "Die Taste r schiebt den Gegenstand nur";
    pressKey(*server, "r");
    ASSERT_TRUE(waitForSpeech({"notification", refusal}, patience)) << "after r; Orca said:\n" << said();
    EXPECT_EQ(timesSaid(refusal), 1) << said();
    pressKey(*server, "r");
    const double again = secondsNow() + patience.count() / 1000.0;
    while (timesSaid(refusal) < 2 && secondsNow() < again) std::this_thread::sleep_for(Millis(50));
    EXPECT_EQ(timesSaid(refusal), 2) << "the second r; Orca said:\n" << said();

    // Orca's "where am I" (KP_Enter) on "Ende" is Orca's: it presses nothing.
    for (int tab = 0; tab < 8; ++tab) pressKey(*server, "Tab");
    ASSERT_TRUE(waitForSpeech({"Ende", "push button"}, patience)) << "after the Tabs; Orca said:\n" << said();
    const int endeSaid = timesSaid("Ende");
    pressKey(*server, "KP_Enter");
    const double whereAmI = secondsNow() + patience.count() / 1000.0;
    while (timesSaid("Ende") == endeSaid && secondsNow() < whereAmI) std::this_thread::sleep_for(Millis(50));
    EXPECT_GT(timesSaid("Ende"), endeSaid) << "Orca answered KP_Enter; it said:\n" << said();
    EXPECT_FALSE(program->waitExit(Millis(500))) << "KP_Enter on Ende ended the program";
    std::cout << "Orca said:\n" << said();
}

}  // namespace
