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

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/e2e/AtspiSession.h"
#include "tests/e2e/KeyBursts.h"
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
    void startProgram(const std::vector<std::string>& arguments = {})
    {
        ChildSettings settings;
        settings.arguments = arguments;
        for (auto& variable : bus->environment()) settings.environment.push_back(variable);
        program = std::make_unique<ChildProcess>(OPTIK_PROGRAM, server->name(), settings);
        window = findWindow(*server, "optikbank", program->pid(), patience);
        ASSERT_NE(window, 0u) << program->errorOutput();
        placeWindow(*server, window, 0, 0, pageW, pageH);
        giveFocus(*server, window);
    }

    // Orca in a pseudo-terminal, its log in home, its speech off. Speaking, Orca's speech is on
    // but finds no speech server (none runs at the address it is given, and the command that
    // would start one fails): it logs every line it would say, also those of its own commands
    // (flat review, say all), which it drops with its speech off.
    void startOrca(bool speaking = false)
    {
        ChildSettings orcaSettings;
        const std::string speech = speaking ? "env SPEECHD_CMD=/bin/false SPEECHD_ADDRESS=unix_socket:"
                                                  + (home / "no-speech-server").string() + " "
                                            : "";
        const std::string command = "exec " + speech + "/usr/bin/orca " + (speaking ? "" : "--disable speech ")
                                    + "--user-prefs " + (home / "prefs").string() + " --debug-file /dev/stdout";
        orcaSettings.arguments = {"-q", "-f", "-e", "-c", command, "/dev/null"};
        orcaSettings.outputFile = (home / "orca.log").string();
        for (const char* variable : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
            orcaSettings.environment.push_back({variable, home.string()});
        orcaSettings.environment.push_back({"XDG_RUNTIME_DIR", (home / "run").string()});
        orcaSettings.environment.push_back({"DBUS_SESSION_BUS_ADDRESS", bus->address()});
        orcaSettings.environment.push_back({"LANG", "C.UTF-8"});
        orca = std::make_unique<ChildProcess>("/usr/bin/script", server->name(), orcaSettings);
    }

    // Orca listens from the moment it starts its registry's loop.
    bool waitForOrcaListening()
    {
        const double deadline = secondsNow() + orcaPatience.count() / 1000.0;
        while (fileText(home / "orca.log").find("ORCA: Starting ATSPI registry.") == std::string::npos
               && secondsNow() < deadline)
            std::this_thread::sleep_for(Millis(50));
        return fileText(home / "orca.log").find("ORCA: Starting ATSPI registry.") != std::string::npos;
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

    // Waits until a line from index `from` on holds all of words; its index, or -1.
    int waitForSpeechFrom(std::size_t from, const std::vector<std::string>& words, Millis timeout)
    {
        const double deadline = secondsNow() + timeout.count() / 1000.0;
        do {
            const auto lines = speech();
            for (std::size_t i = from; i < lines.size(); ++i) {
                bool all = true;
                for (const std::string& word : words) all = all && lines[i].find(word) != std::string::npos;
                if (all) return static_cast<int>(i);
            }
            std::this_thread::sleep_for(Millis(50));
        } while (secondsNow() < deadline);
        return -1;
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
    XWindowId window = 0;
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

// With Orca hearing every key first, five separate presses of Enter in one burst each act.
class OrcaKeyBursts : public OrcaTest, public ::testing::WithParamInterface<KeyBurst> {};

TEST_P(OrcaKeyBursts, EachPressActsWhileOrcaHearsTheKeys)
{
    ASSERT_TRUE(processesWith("orca", "").empty())
        << "another Orca runs on this machine; Orca does not start beside another of its user, so this test "
           "cannot run now";
    ASSERT_NO_FATAL_FAILURE(startProgram());
    startOrca();
    ASSERT_TRUE(waitForSpeech({"optikbank frame"}, orcaPatience)) << "Orca said:\n" << said();
    EXPECT_EQ(burstPressesThatAct(*server, window, GetParam(), patience), burstPresses) << "Orca said:\n" << said();
}
INSTANTIATE_TEST_SUITE_P(Bursts, OrcaKeyBursts, ::testing::ValuesIn(keyBursts), keyBurstName);

// Orca first, as on a pupil's desktop, then the program: Orca says the window, then where
// everything stands. Enter on "Info" says the card; "r" at the start, where it cannot act, says
// why, and so does the same refusal a second time.
TEST_F(OrcaTest, OrcaSaysTheStartValuesAfterTheWindowTheCardAndEachRefusal)
{
    ASSERT_TRUE(processesWith("orca", "").empty())
        << "another Orca runs on this machine; Orca does not start beside another of its user, so this test "
           "cannot run now";
    startOrca();
    ASSERT_TRUE(waitForOrcaListening()) << "Orca did not start within " << orcaPatience.count() / 1000 << " s";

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

// A blind pupil walks through every task of the worksheet with Orca, keyboard only: the keys
// of each task, and what Orca says that answers it. Orca's speech is on (with no speech
// server), so that its own commands, flat review and its "say all", are in the log as well.
// The walk's whole transcript goes to OPTIK_ORCA_TRANSCRIPTS/orca-walk-<language>.txt when
// that folder is given.
//
// The keys: Tab moves the ring, Return presses; KP_Subtract enters and leaves Orca's flat
// review, KP_Home goes a line up (from the panel's line to the scene), KP_Add pressed twice
// reads the whole window; F1 shows the help card; "set MM g" (or G, f) is a screen reader's
// value of that slider; "twice KEY" is a double press.
struct WalkStep {
    std::string task;  // the worksheet's item the step answers
    std::vector<std::string> keys;
    // One of Orca's lines after the keys holds them all, in German and in English.
    std::vector<std::string> de;
    std::vector<std::string> en;
};

const std::vector<std::string> flatReviewScene = {"KP_Subtract", "KP_Home"};
const std::vector<std::string> leaveFlatReview = {"Leaving flat review."};

const std::vector<WalkStep> walkSteps = {
    {"start", {}, {"optikbank frame"}, {"optikbank frame"}},
    {"1 b) G, B, g, b", {},
     {"notification", "Gegenstandsweite g 75 mm", "Bildweite b 50 mm", "Gegenstandsgröße G 25 mm", "Bildgröße B 16,8 mm", "Brennweite f 30 mm"},
     {"notification", "Object distance g 75 mm", "Image distance b 50 mm", "Object height G 25 mm", "Image height B 16.8 mm", "Focal length f 30 mm"}},
    {"1 a) help", {"F1"},
     {"notification", "Hilfe: Tasten und Maus", "r, l: den Gegenstand nach rechts, nach links schieben", "e, Ende: das Programm beenden"},
     {"notification", "Help: keys and mouse", "r, l: move the object right, left"}},
    {"1 a) help card in flat review", {"KP_Subtract", "twice KP_Add"},
     {"g, k: den Gegenstand größer, kleiner machen"}, {"g, k: make the object larger, smaller"}},
    {"1 a) the worksheet under it", {}, {"d) Überprüfe die sogenannte Linsengleichung"},
     {"G, g belong to the object (Gegenstand), B, b to the image (Bild)"}},
    {"1 a) leave flat review", {"KP_Subtract"}, leaveFlatReview, leaveFlatReview},
    {"1 a) the card closes, Tab", {"Escape", "Tab"}, {"Info push button"}, {"Info push button"}},
    {"1 a) Tab", {"Tab"}, {"Gegenstand nach links push button"}, {"Move object left push button"}},
    {"1 a) Tab", {"Tab"}, {"Gegenstand nach rechts push button"}, {"Move object right push button"}},
    {"1 a) Tab", {"Tab"}, {"Gegenstand kleiner push button"}, {"Make object smaller push button"}},
    {"1 a) Tab", {"Tab"}, {"Gegenstand größer push button"}, {"Make object larger push button"}},
    {"1 a) Tab", {"Tab"}, {"Startposition push button"}, {"Start position push button"}},
    {"1 a) Tab", {"Tab"}, {"Brennweite kleiner push button"}, {"Shorter focal length push button"}},
    {"1 a) Tab", {"Tab"}, {"Brennweite größer push button"}, {"Longer focal length push button"}},
    {"1 a) Tab", {"Tab"}, {"Ende push button"}, {"Quit push button"}},
    {"1 a) Orca's where am I on the last button", {"KP_Enter"}, {"Ende"}, {"Quit"}},
    {"1 a) Tab round", {"Tab"}, {"Info push button"}, {"Info push button"}},
    {"1 a) Info", {"Return"}, {"notification", "Abbildung mit Sammellinsen", "Optik-Projekt 10.03.26"},
     {"notification", "Image formation by converging lenses", "10.03.26"}},
    {"1 a) a slider", {"set 80 g"}, {"notification", "Gegenstandsweite g 80 mm"}, {"notification", "Object distance g 80 mm"}},
    {"1 a) back", {"set 75 g"}, {"notification", "Gegenstandsweite g 75 mm"}, {"notification", "Object distance g 75 mm"}},
    {"1 a) r refused", {"r"}, {"notification", "Die Taste r schiebt den Gegenstand nur näher an die Linse"},
     {"notification", "The key r moves the object closer to the lens only while"}},
    {"1 c) 1 d) the scene", flatReviewScene,
     {"Drei Strahlen", "Der Mittelpunktstrahl geht durch die Mitte der Linse und läuft geradeaus weiter", "Der Brennpunktstrahl geht durch F und läuft hinter der Linse parallel zur optischen Achse", "Der dritte Strahl trifft die Linse", "zur Spitze des Bildes hin gebrochen", "Er ist durchgehend gezeichnet"},
     {"Three rays", "The central ray passes through the middle of the lens and goes straight on", "The focal ray passes through F and behind the lens runs parallel to the optical axis", "The third ray meets the lens", "refracted towards the tip of the image", "drawn as a solid line"}},
    {"1 c) leave", {"KP_Subtract"}, leaveFlatReview, leaveFlatReview},
    {"1 e) to ->", {"Tab", "Tab"}, {"Gegenstand nach rechts push button"}, {"Move object right push button"}},
    {"1 e) press 1", {"Return"}, {"notification", "Gegenstandsweite g 74 mm"}, {"notification", "Object distance g 74 mm"}},
    {"1 e) press 2", {"Return"}, {"notification", "Gegenstandsweite g 73 mm"}, {"notification", "Object distance g 73 mm"}},
    {"1 e) press 3", {"Return"}, {"notification", "Gegenstandsweite g 72 mm"}, {"notification", "Object distance g 72 mm"}},
    {"1 e) press 4", {"Return"}, {"notification", "Gegenstandsweite g 71 mm"}, {"notification", "Object distance g 71 mm"}},
    {"1 e) press 5", {"Return"},
     {"notification", "Der Brennpunktstrahl ist jetzt hinter der Linse strichpunktiert: Er trifft die Linsenebene außerhalb der Linse.", "Gegenstandsweite g 70 mm"},
     {"notification", "The focal ray is now dash-dotted behind the lens: it meets the lens plane outside the lens.", "Object distance g 70 mm"}},
    {"1 e) why", flatReviewScene,
     {"Hinter der Linse ist er deshalb strichpunktiert gezeichnet. So zeigt er, wie eine größere Linse ihn brechen würde."},
     {"so behind the lens it is drawn dash-dotted. It shows how a larger lens would refract it."}},
    {"1 e) leave", {"KP_Subtract"}, leaveFlatReview, leaveFlatReview},
    {"2 start", {"Tab", "Tab", "Tab"}, {"Startposition push button"}, {"Start position push button"}},
    {"2 start pressed", {"Return"},
     {"notification", "Der Brennpunktstrahl ist jetzt wieder durchgehend: Er trifft die Linse.", "Gegenstandsweite g 75 mm"},
     {"notification", "The focal ray is solid again: it meets the lens.", "Object distance g 75 mm"}},
    {"2 start again", {"Return"}, {"notification", "Der Gegenstand steht schon in der Startposition."},
     {"notification", "The object is already in the start position."}},
    {"2 a) g", {"set 55 g"},
     {"notification", "Das Bild ist jetzt größer als der Gegenstand.", "Gegenstandsweite g 55 mm", "Bildweite b 66 mm", "Bildgröße B 30 mm"},
     {"notification", "The image is now larger than the object.", "Object distance g 55 mm", "Image distance b 66 mm", "Image height B 30 mm"}},
    {"2 a) f", {"set 25 f"}, {"notification", "Das Bild ist jetzt kleiner als der Gegenstand.", "Brennweite f 25 mm"},
     {"notification", "The image is now smaller than the object.", "Focal length f 25 mm"}},
    {"2 a) G", {"g"}, {"notification", "Gegenstandsgröße G 25,5 mm", "Bildgröße B"}, {"notification", "Object height G 25.5 mm", "Image height B"}},
    {"2 b) f back", {"set 30 f"}, {"notification", "Brennweite f 30 mm"}, {"notification", "Focal length f 30 mm"}},
    {"2 b) 2 c) 2 d) g = 2 f", {"set 60 g"},
     {"notification", "Das Bild ist jetzt genau so groß wie der Gegenstand.", "Gegenstandsweite g 60 mm", "Bildweite b 60 mm", "Bildgröße B 25,5 mm"},
     {"notification", "The image is now exactly as large as the object.", "Object distance g 60 mm", "Image distance b 60 mm", "Image height B 25.5 mm"}},
    {"2 b) the scene", flatReviewScene, {"Das Bild ist reell, umgekehrt und genau so groß wie der Gegenstand: B 25,5 mm."},
     {"The image is real, inverted and exactly as large as the object: B 25.5 mm."}},
    // Down to the worksheet's last row: in every language but German, which symbols belong to
    // the object and which to the image.
    {"the worksheet, said all", {"twice KP_Add"},
     {"d) Überprüfe die sogenannte Linsengleichung  1/f = 1/b + 1/g  an mindestens drei Beispielen."},
     {"G, g belong to the object (Gegenstand), B, b to the image (Bild); f focal length, F, F' foci"}},
    {"leave", {"KP_Subtract"}, leaveFlatReview, leaveFlatReview},
};

struct Walk {
    std::string language;
    std::vector<std::string> arguments;
    std::vector<std::string> WalkStep::*words;
    std::array<std::string, 3> sliders;  // g, G, f
    std::vector<std::string> foreignWords;  // in no line of this language's walk
};

const Walk germanWalk{"de", {}, &WalkStep::de, {"Gegenstandsweite g", "Gegenstandsgröße G", "Brennweite f"}, {}};
const Walk englishWalk{"en", {"--lang", "en"}, &WalkStep::en, {"Object distance g", "Object height G", "Focal length f"},
                       {"Gegenstandsweite", "Bildweite", "Brennweite", "Bildgröße", "Strahl", "Linse", "Bildbeschreibung",
                        "Arbeitsblatt", "Hilfe", "Aufgabe", "Schaltfläche", "Taste"}};

// Named by its language in the test's name.
void PrintTo(const Walk& walk, std::ostream* out) { *out << walk.language; }

// "set MM g" as the client's command, with the slider's name in the walk's language.
std::string sliderCommand(const Walk& walk, const std::string& key)
{
    const std::string symbol = key.substr(key.rfind(' ') + 1);
    const std::size_t which = symbol == "g" ? 0 : symbol == "G" ? 1 : 2;
    return key.substr(0, key.rfind(' ') + 1) + walk.sliders[which];
}

class OrcaWalkTest : public OrcaTest, public ::testing::WithParamInterface<Walk> {};

TEST_P(OrcaWalkTest, APupilWalksThroughEveryTaskOfTheWorksheet)
{
    ASSERT_TRUE(processesWith("orca", "").empty())
        << "another Orca runs on this machine; Orca does not start beside another of its user, so this test "
           "cannot run now";
    const Walk walk = GetParam();
    startOrca(true);
    ASSERT_TRUE(waitForOrcaListening()) << "Orca did not start within " << orcaPatience.count() / 1000 << " s";
    ASSERT_NO_FATAL_FAILURE(startProgram(walk.arguments));
    AtspiClient client(*bus, server->name());
    {
        // The client finds the sliders in the program's tree once it has read it.
        const double readBy = secondsNow() + patience.count() / 1000.0;
        while (client.tree("optikbank").empty() && secondsNow() < readBy) std::this_thread::sleep_for(Millis(50));
        ASSERT_FALSE(client.tree("optikbank").empty()) << "the program is not on the bus";
    }

    std::string transcript;
    std::size_t from = 0;
    for (const WalkStep& step : walkSteps) {
        transcript += "\n## " + step.task + (step.keys.empty() ? "" : ": keys");
        for (const std::string& key : step.keys) {
            if (key.rfind("set ", 0) == 0) {
                ASSERT_EQ(client.ask(sliderCommand(walk, key)), std::vector<std::string>{"done"}) << key;
            } else if (key.rfind("twice ", 0) == 0) {
                // A double press: the second a tenth of a second after the first, well within
                // Orca's double-press time, and apart enough not to be taken for one event.
                const std::string name = key.substr(6);
                pressKey(*server, name.c_str());
                std::this_thread::sleep_for(Millis(100));
                pressKey(*server, name.c_str());
            } else {
                pressKey(*server, key.c_str());
            }
            transcript += " " + key;
        }
        transcript += "\n";
        std::vector<std::string> wanted = step.*walk.words;
        if (wanted.empty()) wanted = {""};  // any line: the keys were heard
        const int at = waitForSpeechFrom(from, wanted, patience);
        const auto lines = speech();
        EXPECT_GE(at, 0) << step.task << ": Orca said nothing with all of the words after the keys; since then:\n"
                         << [&] {
                                std::string since;
                                for (std::size_t i = from; i < lines.size(); ++i) since += "  " + lines[i] + "\n";
                                return since;
                            }();
        const std::size_t until = at >= 0 ? static_cast<std::size_t>(at) + 1 : lines.size();
        for (std::size_t i = from; i < until; ++i) transcript += lines[i] + "\n";
        from = until;
    }
    EXPECT_FALSE(program->waitExit(Millis(0))) << "Orca's where am I on the last button ended the program";
    // The values are said once: the line of the last change stays the only one.
    for (const auto& [words, times] : std::vector<std::pair<std::string, int>>{
             {walk.language == "de" ? "Das Bild ist jetzt genau so groß" : "The image is now exactly as large", 1}})
        EXPECT_EQ(timesSaid(words), times) << said();
    for (const std::string& line : speech())
        for (const std::string& word : walk.foreignWords)
            EXPECT_EQ(line.find(word), std::string::npos) << "a German word in the " << walk.language << " walk: " << line;

    transcript += "\n## everything Orca said\n" + said();
    std::cout << transcript;
    if (const char* folder = std::getenv("OPTIK_ORCA_TRANSCRIPTS")) {
        std::ofstream out(fs::path(folder) / ("orca-walk-" + walk.language + ".txt"));
        out << "Orca's speech log (SPEECH OUTPUT lines), step by step: the worksheet's task, the keys, what Orca said.\n"
            << transcript;
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, OrcaWalkTest, ::testing::Values(germanWalk, englishWalk),
                         [](const ::testing::TestParamInfo<Walk>& info) { return info.param.language; });

}  // namespace
