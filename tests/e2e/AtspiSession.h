// What the screen-reader tests need beside the X server: a private session bus (on which the
// accessibility bus starts when first asked for), and a client that reads and drives programs
// on it as a screen reader does (atspi_client.py, on Debian's pyatspi).
//
// Every wait is bounded; the bus and the client are ended by their destructors and die with
// this process should it crash.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/e2e/XSession.h"

// A session bus of this process's own (dbus-daemon --session). The accessibility bus and its
// registry are started by it on demand, and end with it. The bus and everything it starts get
// a folder of their own as home and runtime folder: the accessibility bus puts its socket
// there, so that buses of tests running side by side never meet.
class SessionBus {
public:
    // Throws std::runtime_error when the bus does not come up.
    SessionBus();
    ~SessionBus();
    SessionBus(const SessionBus&) = delete;
    SessionBus& operator=(const SessionBus&) = delete;

    const std::string& address() const { return address_; }
    // The bus's runtime folder (XDG_RUNTIME_DIR), for the clients on it.
    std::string runtimeFolder() const { return folder_ + "/run"; }
    // What a program on this bus is given: the bus, and the runtime folder in which its bridge
    // opens its own socket for the clients (else it would be in the shared home).
    std::vector<std::pair<std::string, std::optional<std::string>>> environment() const
    {
        return {{"DBUS_SESSION_BUS_ADDRESS", address_}, {"XDG_RUNTIME_DIR", runtimeFolder()}};
    }

private:
    pid_t pid_ = -1;
    std::string folder_;
    std::string address_;
};

// One object of the tree as the client tells it.
struct AtspiNode {
    int depth = 0;
    std::string role;
    std::string name;
    std::vector<std::string> states;
    bool hasExtents = false;
    int x = 0, y = 0, width = 0, height = 0;
    std::string actions;
    std::string text;  // line feeds restored

    bool has(const std::string& state) const;
};

class AtspiClient {
public:
    // Starts the client on the bus, for the display displayName.
    AtspiClient(const SessionBus& bus, const std::string& displayName);
    ~AtspiClient();
    AtspiClient(const AtspiClient&) = delete;
    AtspiClient& operator=(const AtspiClient&) = delete;

    // Sends one command and returns its answer's lines (without the closing "end"); a line
    // "error\t..." when the command failed or the client went away, "timeout" when no answer
    // came within timeout.
    std::vector<std::string> ask(const std::string& command, Millis timeout = Millis(10000));
    // The application named name and what is under it, in the order of a walk; empty when
    // the bus has no such application.
    std::vector<AtspiNode> tree(const std::string& name);
    // The tree as the client printed it, for messages.
    std::string lastTreeText() const { return lastTree_; }
    // Listens from now on for the events the tests look for (focus, showing, enabled, names).
    void listen();

private:
    // Whether the client has ended (reaped here, then).
    bool clientGone();

    pid_t pid_ = -1;
    int toClient_ = -1;
    int fromClient_ = -1;
    std::string pending_;
    std::string lastTree_;
};

// The fields of a line split at tabs.
std::vector<std::string> splitTabs(const std::string& line);
