// A private session bus and a screen reader's client on it.
#include "tests/e2e/AtspiSession.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <stdexcept>

namespace {

constexpr Millis busPatience{10000};

// Runs between fork and exec. An ignored signal and a blocked signal mask both survive exec, so
// the SIGPIPE that the parent ignores is put back to its default here and the mask is emptied. The
// death signal has the kernel kill the child if the test process dies without reaching a
// destructor.
void becomeChild()
{
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    signal(SIGPIPE, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
}

// A client or bus that dies leaves a pipe without a reader: writing to it must be an error
// the test reports ("the client went away"), not a signal that ends the test unheard.
void surviveClosedPipes() { signal(SIGPIPE, SIG_IGN); }

std::string privateFolder()
{
    char name[] = "/tmp/optik-e2e-bus-XXXXXX";
    if (!mkdtemp(name)) throw std::runtime_error("no folder for the session bus");
    const std::filesystem::path folder = name;
    for (const char* sub : {"home", "run"}) {
        std::filesystem::create_directory(folder / sub);
        // Replacing the permissions sets mode 0700 whatever the umask left.
        std::filesystem::permissions(folder / sub, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::replace);
    }
    return folder.string();
}

void quiet(int fd)
{
    int null = open("/dev/null", O_WRONLY);
    if (null >= 0) dup2(null, fd);
}

// Reads from fd until a line is complete or timeout passes; the line without its line feed,
// and what came after it stays in pending.
bool readLine(int fd, std::string& pending, std::string& line, Millis timeout)
{
    // Fixed once, so data that trickles in without a line feed can't extend the wait.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // Looks in pending before reading: after one read of "a\nb\n" the first call returns "a"
        // and the next returns "b" without touching fd.
        const auto end = pending.find('\n');
        if (end != std::string::npos) {
            line = pending.substr(0, end);
            pending.erase(0, end + 1);
            return true;
        }
        const auto left = std::chrono::duration_cast<Millis>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        pollfd p{fd, POLLIN, 0};
        // A timeout or an interrupted poll goes back to the top, where the deadline decides.
        if (poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
        char buffer[4096];
        const ssize_t n = read(fd, buffer, sizeof buffer);
        // End of file or a read error; an unfinished line stays in pending and is not returned.
        if (n <= 0) return false;
        pending.append(buffer, static_cast<std::size_t>(n));
    }
}

void end(pid_t pid)
{
    // kill takes 0 as the caller's whole process group and -1 as every process it may signal, so a
    // failed fork or a client already reaped must stop here.
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
}

// Undoes backslash escapes: \n and \t become line feed and tab, any other escaped character stands
// for itself, and a lone backslash at the end is kept.
std::string unescaped(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const char next = text[++i];
        out += next == 'n' ? '\n' : next == 't' ? '\t' : next;
    }
    return out;
}

}  // namespace

// Keeps empty fields, so positions stay fixed: "a\t\tb" gives three fields, and an empty line
// gives one empty field.
std::vector<std::string> splitTabs(const std::string& line)
{
    std::vector<std::string> fields;
    std::size_t from = 0;
    for (;;) {
        const auto tab = line.find('\t', from);
        fields.push_back(line.substr(from, tab == std::string::npos ? std::string::npos : tab - from));
        if (tab == std::string::npos) return fields;
        from = tab + 1;
    }
}

SessionBus::SessionBus() : folder_(privateFolder())
{
    surviveClosedPipes();
    const std::string home = folder_ + "/home";
    const std::string run = runtimeFolder();
    int fds[2];
    // Close-on-exec drops the original descriptors in the child, while the copy that dup2 makes on
    // descriptor 1 stays open for the daemon.
    if (pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe for the session bus failed");
    pid_ = fork();
    if (pid_ == 0) {
        becomeChild();
        dup2(fds[1], 1);
        quiet(2);  // it complains that it may not raise its file limit
        // What it starts (the accessibility bus) would mark a display it sees: none but the
        // tests' own, which the clients name themselves. Without a display the accessibility
        // bus's socket is named by the runtime folder alone (or, without one, by the cache
        // folder of home): both are this bus's own.
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        setenv("HOME", home.c_str(), 1);
        setenv("XDG_RUNTIME_DIR", run.c_str(), 1);
        // Where set, these take precedence over the defaults below HOME, so inherited values would
        // lead out of the private folder.
        for (const char* variable : {"XDG_CACHE_HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"})
            unsetenv(variable);
        execlp("dbus-daemon", "dbus-daemon", "--session", "--nofork", "--print-address=1", nullptr);
        _exit(127);
    }
    // With the parent's write end still open, a daemon that dies early would give no end of file,
    // and readLine would wait out its full patience.
    close(fds[1]);
    std::string pending;
    const bool read = pid_ > 0 && readLine(fds[0], pending, address_, busPatience);
    close(fds[0]);
    if (!read || address_.empty()) {
        // A constructor that throws gets no destructor call, so the process and the folder are
        // cleared up here.
        end(pid_);
        std::filesystem::remove_all(folder_);
        throw std::runtime_error("no session bus came up (dbus-daemon --session)");
    }
}

SessionBus::~SessionBus()
{
    // The daemon is stopped and reaped before its folder goes; the error_code overload keeps a
    // failed removal from throwing out of the destructor.
    end(pid_);
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

bool AtspiNode::has(const std::string& state) const
{
    for (const std::string& s : states)
        if (s == state) return true;
    return false;
}

AtspiClient::AtspiClient(const SessionBus& bus, const std::string& displayName)
{
    surviveClosedPipes();
    int in[2];
    int out[2];
    if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipes for the client failed");
    pid_ = fork();
    if (pid_ == 0) {
        becomeChild();
        dup2(in[0], 0);
        dup2(out[1], 1);
        setenv("DBUS_SESSION_BUS_ADDRESS", bus.address().c_str(), 1);
        setenv("XDG_RUNTIME_DIR", bus.runtimeFolder().c_str(), 1);
        setenv("DISPLAY", displayName.c_str(), 1);
        execl("/usr/bin/python3", "python3", OPTIK_ATSPI_CLIENT, nullptr);
        _exit(127);
    }
    close(in[0]);
    close(out[1]);
    toClient_ = in[1];
    fromClient_ = out[0];
    std::string ready;
    // The client's first line must be "ready"; until then no command is sent.
    if (pid_ < 0 || !readLine(fromClient_, pending_, ready, busPatience) || ready != "ready")
        throw std::runtime_error("the client (" OPTIK_ATSPI_CLIENT ") did not start: " + ready);
}

AtspiClient::~AtspiClient()
{
    if (toClient_ >= 0) close(toClient_);
    if (fromClient_ >= 0) close(fromClient_);
    end(pid_);
}

// Sends one command line and collects the answer up to the line "end", which is left out. The
// timeout holds for each line, not for the whole answer. A failure comes back as the last element,
// after any lines that did arrive.
std::vector<std::string> AtspiClient::ask(const std::string& command, Millis timeout)
{
    const std::string line = command + "\n";
    if (write(toClient_, line.data(), line.size()) != static_cast<ssize_t>(line.size()))
        return {"error\tthe client went away (" OPTIK_ATSPI_CLIENT ")"};
    std::vector<std::string> answer;
    for (std::string got;;) {
        if (!readLine(fromClient_, pending_, got, timeout)) {
            answer.push_back(clientGone() ? "error\tthe client went away (" OPTIK_ATSPI_CLIENT ")" : "timeout");
            return answer;
        }
        if (got == "end") return answer;
        answer.push_back(got);
    }
}

bool AtspiClient::clientGone()
{
    if (pid_ <= 0) return true;
    if (waitpid(pid_, nullptr, WNOHANG) != pid_) return false;
    // The process is reaped and its number may be reused, so the destructor must not signal it.
    pid_ = -1;
    return true;
}

std::vector<AtspiNode> AtspiClient::tree(const std::string& name)
{
    std::vector<AtspiNode> nodes;
    lastTree_.clear();
    for (const std::string& line : ask("tree " + name)) {
        lastTree_ += line + "\n";
        const auto fields = splitTabs(line);
        // Skips the "timeout" and "error" lines of ask, which have one and two fields; lastTree_
        // still holds them.
        if (fields.size() < 7) continue;
        AtspiNode node;
        node.depth = std::atoi(fields[0].c_str());
        node.role = fields[1];
        node.name = fields[2];
        std::istringstream states(fields[3]);
        for (std::string state; std::getline(states, state, ',');) node.states.push_back(state);
        if (fields[4] != "-") {
            node.hasExtents = true;
            std::sscanf(fields[4].c_str(), "%d,%d,%d,%d", &node.x, &node.y, &node.width, &node.height);
        }
        node.actions = fields[5];
        node.text = unescaped(fields[6]);
        nodes.push_back(std::move(node));
    }
    return nodes;
}

void AtspiClient::listen() { ask("listen"); }
