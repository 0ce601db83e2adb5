// What the screen-reader tests need beside the X server: a private session bus (on which the
// accessibility bus starts when first asked for), and a client that reads and drives programs
// on it as a screen reader does (atspi_client.py, on Debian's pyatspi).
//
// Every wait is bounded; the bus and the client are ended by their destructors and die with
// this process should it crash.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "tests/e2e/XSession.h"

// A session bus of this process's own (dbus-daemon --session). The accessibility bus and its
// registry are started by it on demand, and end with it.
class SessionBus {
public:
    // Throws std::runtime_error when the bus does not come up.
    SessionBus();
    ~SessionBus();
    SessionBus(const SessionBus&) = delete;
    SessionBus& operator=(const SessionBus&) = delete;

    const std::string& address() const { return address_; }

private:
    pid_t pid_ = -1;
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
    // "error\t..." when the command failed, "timeout" when no answer came within timeout.
    std::vector<std::string> ask(const std::string& command, Millis timeout = Millis(10000));
    // The application named name and what is under it, in the order of a walk; empty when
    // the bus has no such application.
    std::vector<AtspiNode> tree(const std::string& name);
    // The tree as the client printed it, for messages.
    std::string lastTreeText() const { return lastTree_; }
    // Listens from now on for the events the tests look for (focus, showing, enabled, names).
    void listen();

private:
    pid_t pid_ = -1;
    int toClient_ = -1;
    int fromClient_ = -1;
    std::string pending_;
    std::string lastTree_;
};

// The fields of a line split at tabs.
std::vector<std::string> splitTabs(const std::string& line);
