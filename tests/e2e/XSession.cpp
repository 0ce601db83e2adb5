// Xvfb, a child program on it, its window's pixels and real input through XTest.
#include "tests/e2e/XSession.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <thread>

namespace {

// The sleep between two checks in waitUntil. It keeps a wait from spinning and is about how late a
// condition can be noticed.
constexpr Millis pollPause{2};

// Errors of reads from windows that vanish or are unmapped are expected here; the default
// handler would end the whole process.
int quietErrors(Display*, XErrorEvent*) { return 0; }

// In a forked child before exec: die with the parent, and take no signal mask along.
void becomeChild()
{
    // A fork clears this setting and an exec of an ordinary program keeps it, so it has to be made
    // here, between the two.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    sigset_t none;
    sigemptyset(&none);
    // The mask survives exec: a signal blocked in the parent would stay blocked in the program,
    // and a SIGTERM sent to it would only stay pending.
    sigprocmask(SIG_SETMASK, &none, nullptr);
}

void redirect(int fd, const char* path)
{
    // Without O_CREAT the path must already exist. If it cannot be opened, fd stays what it was.
    int target = open(path, O_WRONLY);
    if (target >= 0) dup2(target, fd);
}

// A child's standard stream into a file made anew, a device, or closed.
void placeStream(int fd, const std::string& place)
{
    if (place == closedStream) {
        close(fd);
        return;
    }
    // The close-on-exec flag belongs to target alone. The copy that dup2 makes does not carry it,
    // so the stream stays open across the exec while the spare descriptor goes.
    const int target = open(place.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (target >= 0) dup2(target, fd);
}

// Reads the display number that Xvfb writes on its -displayfd, within timeout.
std::string readDisplayNumber(int fd, Millis timeout)
{
    std::string text;
    auto deadline = std::chrono::steady_clock::now() + timeout;
    // The number may arrive in pieces, so only the newline shows that it is complete: "99\n" gives
    // "99".
    while (text.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        pollfd p{fd, POLLIN, 0};
        // Waits in slices of 50 ms so that the deadline is looked at again even if nothing
        // arrives. An interrupted poll takes the same way back.
        if (poll(&p, 1, 50) <= 0) continue;
        char buffer[32];
        ssize_t n = read(fd, buffer, sizeof buffer);
        // End of file: the server ended before it wrote its number. This is seen only because the
        // caller has closed its own copy of the write end.
        if (n <= 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    auto end = text.find('\n');
    // Digits without a newline count as nothing, since the number could be cut short and name
    // another display.
    return end == std::string::npos ? std::string{} : text.substr(0, end);
}

// Checks done before the deadline, so it runs at least once: a timeout of 0 is a single look
// without a sleep. The wait can overrun by the time that done itself takes, plus one pause.
template <typename Done>
bool waitUntil(Millis timeout, Done done)
{
    auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (done()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(pollPause);
    }
}

Window rootOf(const XServer& x) { return DefaultRootWindow(x.display()); }

std::string titleOf(Display* display, Window window)
{
    char* name = nullptr;
    if (!XFetchName(display, window, &name) || !name) return {};
    std::string title = name;
    XFree(name);
    return title;
}

// Reads the process id that the window's program noted on it, or gives -1 when there is none,
// which matches no real process.
long ownerOf(Display* display, Window window)
{
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format,
                           &count, &after, &data) != Success)
        return -1;
    // Xlib hands over items of format 32 as C longs, even where a long has 64 bits, hence the
    // cast. A missing property also returns Success, but with format 0 and count 0, so both are
    // checked before data is read.
    long pid = (data && count == 1 && format == 32) ? *reinterpret_cast<long*>(data) : -1;
    if (data) XFree(data);
    return pid;
}

}  // namespace

XServer::XServer(int screenWidth, int screenHeight)
{
    // A plain pipe, not close-on-exec: Xvfb must inherit the write end, whose descriptor number it
    // is told as text.
    int fds[2];
    if (pipe(fds) != 0) throw std::runtime_error("pipe for Xvfb failed");
    std::string displayFd = std::to_string(fds[1]);
    std::string screen = std::to_string(screenWidth) + "x" + std::to_string(screenHeight) + "x24";
    pid_ = fork();
    if (pid_ == 0) {
        becomeChild();
        close(fds[0]);
        redirect(1, "/dev/null");
        redirect(2, "/dev/null");
        // With -noreset the server keeps its state when its last client disconnects, instead of
        // starting afresh.
        execlp("Xvfb", "Xvfb", "-displayfd", displayFd.c_str(), "-screen", "0", screen.c_str(),
               "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
        // Reached only if the exec failed. _exit skips the exit handlers and the buffered output
        // copied from the parent, which would otherwise run or appear twice.
        _exit(127);
    }
    // The parent's copy of the write end must go before the read, or a server that dies early
    // would never show as end of file.
    close(fds[1]);
    if (pid_ < 0) {
        close(fds[0]);
        throw std::runtime_error("fork for Xvfb failed");
    }
    std::string number = readDisplayNumber(fds[0], Millis(15000));
    close(fds[0]);
    if (!number.empty()) {
        name_ = ":" + number;
        // The connection is tried again until it succeeds. The lambda stores each result in
        // display_, so after a timeout it is still null and the check below catches that together
        // with a missing number.
        waitUntil(Millis(5000), [this] { return (display_ = XOpenDisplay(name_.c_str())) != nullptr; });
    }
    if (!display_) {
        // A constructor that throws gets no destructor call, so the process is killed and reaped
        // here.
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        throw std::runtime_error("Xvfb did not start (is the xvfb package installed?)");
    }
    // The handler holds for the whole process, not just for this connection.
    XSetErrorHandler(quietErrors);
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(display_, &event, &error, &major, &minor))
        throw std::runtime_error("the X server has no XTEST extension");
}

void XServer::end(int signal)
{
    display_ = nullptr;  // abandoned: closing it would talk to the dead server
    if (pid_ <= 0) return;
    // The signal has to be one that ends Xvfb, because the waitpid after it blocks until the
    // process is gone.
    kill(pid_, signal);
    waitpid(pid_, nullptr, 0);
    // Marks the server as reaped: a second call and the destructor then leave the process id
    // alone, which the system may have given to another process.
    pid_ = -1;
}

XServer::~XServer()
{
    // The connection is closed while the server still runs to answer. After end() it is null and
    // pid_ is -1, so nothing is left to do here.
    if (display_) XCloseDisplay(display_);
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    // The check also reaps: once waitpid has returned the id, no further wait is needed. A server
    // that ignores SIGTERM for three seconds is killed below.
    bool ended = waitUntil(Millis(3000), [this] { return waitpid(pid_, nullptr, WNOHANG) == pid_; });
    if (ended) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
}

const std::string& privateConfigHome()
{
    // Made once per process by the first call. If that call throws, the variable stays
    // uninitialised and the next call tries again.
    static const std::string folder = [] {
        // A writable array, because mkdtemp puts the chosen name in place of the X characters.
        char name[] = "/tmp/optik-e2e-config-XXXXXX";
        if (!mkdtemp(name)) throw std::runtime_error("no private settings folder");
        return std::string(name);
    }();
    return folder;
}

ChildProcess::ChildProcess(const std::string& path, const std::string& displayName,
                           const ChildSettings& settings)
{
    // Fetched before the fork. Asked for first in the child, the folder would be made by the
    // forked copy, and the parent would not know it and would make another.
    const std::string configHome = privateConfigHome();
    // The pointers lead into the caller's strings, which only have to last until the fork, as the
    // child then has its own copy of the memory. execv does not write to them.
    std::vector<char*> argv{const_cast<char*>(path.c_str())};
    for (const std::string& argument : settings.arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    int fds[2];
    // Both ends close on exec, so neither this program nor a child started later inherits them.
    // The started program holds the pipe only as its standard error, through dup2.
    if (pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe for the child failed");
    pid_ = fork();
    if (pid_ == 0) {
        becomeChild();
        // The pipe goes in first and errorFile may replace it. If that file cannot be opened, the
        // errors still reach errorOutput().
        dup2(fds[1], 2);
        placeStream(1, settings.outputFile.empty() ? "/dev/null" : settings.outputFile);
        if (!settings.errorFile.empty()) placeStream(2, settings.errorFile);
        if (displayName.empty())
            unsetenv("DISPLAY");
        else
            setenv("DISPLAY", displayName.c_str(), 1);
        unsetenv("WAYLAND_DISPLAY");
        unsetenv("SDL_VIDEODRIVER");
        setenv("XDG_CONFIG_HOME", configHome.c_str(), 1);
        // Applied last, so that a case can override each default above: DISPLAY given here
        // replaces displayName, and an entry without a value removes the variable.
        for (const auto& [variable, value] : settings.environment) {
            if (value)
                setenv(variable.c_str(), value->c_str(), 1);
            else
                unsetenv(variable.c_str());
        }
        if (settings.addressSpaceMiB > 0) {
            // MiB to bytes: 27 << 20 is 28311552. The soft and the hard limit are set alike, so an
            // ordinary program cannot raise it again, and the limit holds across the exec.
            rlim_t bytes = static_cast<rlim_t>(settings.addressSpaceMiB) << 20;
            rlimit limit{bytes, bytes};
            setrlimit(RLIMIT_AS, &limit);
        }
        execv(path.c_str(), argv.data());
        // A program that cannot be executed thus shows up in waitExit as status 127.
        _exit(127);
    }
    close(fds[1]);
    errorPipe_ = fds[0];
    if (pid_ < 0) throw std::runtime_error("fork for the child failed");
    // Lets errorOutput() return when the pipe is empty instead of waiting for the child. Only the
    // reading end is changed; the child's writes still block as usual.
    fcntl(errorPipe_, F_SETFL, O_NONBLOCK);
}

ChildProcess::~ChildProcess()
{
    // A status means that waitExit has already reaped the child. Its id may by now belong to
    // another process, which a kill would hit.
    if (pid_ > 0 && !status_) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    if (errorPipe_ >= 0) close(errorPipe_);
}

std::optional<int> ChildProcess::waitExit(Millis timeout)
{
    waitUntil(timeout, [this] {
        // A child that fills the pipe blocks in its write and would never reach its end.
        errorOutput();  // keeps the pipe drained
        // A child can be reaped only once. Later calls take the stored status, since another wait4
        // would fail until the timeout.
        if (status_) return true;
        int raw = 0;
        rusage usage{};
        if (wait4(pid_, &raw, WNOHANG, &usage) != pid_) return false;
        // An exit status is kept as it is; an end by SIGTERM (15) gives 128 + 15 = 143.
        status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
        dumpedCore_ = WIFSIGNALED(raw) && WCOREDUMP(raw);
        // Linux counts ru_maxrss in KiB. wait4 fills it for this child alone, unlike getrusage,
        // which sums over all children waited for.
        peakKiB_ = usage.ru_maxrss;
        return true;
    });
    return status_;
}

void ChildProcess::terminate() { signal(SIGTERM); }

void ChildProcess::signal(int number)
{
    if (pid_ > 0 && !status_) kill(pid_, number);
}

namespace {

// A figure of /proc/<pid>/status in KiB, such as "VmRSS:"; 0 when there is none.
long statusKiB(pid_t pid, const std::string& field)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string word;
    long kib = 0;
    // Goes through the file word by word: in "VmRSS: 5120 kB" the first word matches and the next
    // read gives 5120. The field must therefore include its colon.
    while (status >> word)
        if (word == field && status >> kib) return kib;
    return 0;
}

}  // namespace

// After the child is reaped its id may name a stranger, so /proc is not asked any more. The two
// methods below keep to the same rule.
long ChildProcess::residentKiB() const { return status_ ? 0 : statusKiB(pid_, "VmRSS:"); }

long ChildProcess::residentPeakKiB() const { return status_ ? 0 : statusKiB(pid_, "VmHWM:"); }

double ChildProcess::processorSeconds() const
{
    if (status_) return 0;
    std::ifstream stat("/proc/" + std::to_string(pid_) + "/schedstat");
    double nanoseconds = 0;
    // The first number in schedstat is the time spent on the processor in nanoseconds: 1500000000
    // gives 1.5 s. If the file cannot be read, the result stays 0.
    stat >> nanoseconds;
    return nanoseconds / 1e9;
}

std::string ChildProcess::errorOutput()
{
    char buffer[4096];
    ssize_t n = 0;
    // Ends at 0, when the child's side is closed, or at -1, when the pipe is empty for now. What
    // was read stays in error_, so each call returns the whole text since the start.
    while (errorPipe_ >= 0 && (n = read(errorPipe_, buffer, sizeof buffer)) > 0)
        error_.append(buffer, static_cast<std::size_t>(n));
    return error_;
}

XWindowId findWindow(const XServer& x, const std::string& title, pid_t pid, Millis timeout)
{
    Display* display = x.display();
    Window found = 0;
    // The tree is queried afresh on each pass, since the window may not exist yet or may not be
    // mapped. Only direct children of the root are looked at, which is where top-level windows are
    // without a window manager to reparent them.
    waitUntil(timeout, [&] {
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(display, rootOf(x), &root, &parent, &children, &count)) return false;
        for (unsigned i = 0; i < count && !found; ++i) {
            XWindowAttributes attributes{};
            // A window can vanish after the query. The call then returns 0 and quietErrors
            // swallows the X error, so the window is merely passed over.
            bool viewable = XGetWindowAttributes(display, children[i], &attributes)
                            && attributes.map_state == IsViewable;
            if (viewable && titleOf(display, children[i]) == title &&
                (pid == 0 || ownerOf(display, children[i]) == pid))
                found = children[i];
        }
        if (children) XFree(children);
        return found != 0;
    });
    return found;
}

std::vector<std::uint32_t> capture(const XServer& x, XWindowId window, int left, int top,
                                   int width, int height)
{
    XImage* image = XGetImage(x.display(), window, left, top, static_cast<unsigned>(width),
                              static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (!image) return {};
    // XDestroyImage is a macro and cannot serve as a deleter itself, hence the lambda.
    auto destroy = [](XImage* i) { XDestroyImage(i); };
    std::unique_ptr<XImage, decltype(destroy)> owned(image, destroy);
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
    // True when the stored bytes already are 0x00RRGGBB in little-endian order: 33 22 11 00 reads
    // as 0x112233. Each pixel is then copied directly; other layouts go through the slower
    // XGetPixel.
    bool direct = image->bits_per_pixel == 32 && image->byte_order == LSBFirst
                  && image->red_mask == 0xFF0000 && image->green_mask == 0xFF00
                  && image->blue_mask == 0xFF;
    for (int row = 0; row < height; ++row) {
        // Rows are bytes_per_line apart, which may include padding, so the step is not taken from
        // the width.
        const char* line = image->data + static_cast<std::ptrdiff_t>(row) * image->bytes_per_line;
        for (int column = 0; column < width; ++column) {
            std::uint32_t value = 0;
            if (direct)
                std::memcpy(&value, line + 4 * column, 4);
            else
                value = static_cast<std::uint32_t>(XGetPixel(image, column, row));
            // The top byte carries no colour and may hold anything. Cleared, it cannot upset a
            // comparison with an expected picture.
            pixels[static_cast<std::size_t>(row) * width + column] = value & 0xFFFFFF;
        }
    }
    return pixels;
}

WindowSize windowSize(const XServer& x, XWindowId window)
{
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(x.display(), window, &attributes)) return {0, 0};
    return {attributes.width, attributes.height};
}

std::vector<std::uint32_t> waitForPicture(const XServer& x, XWindowId window, int width,
                                          int height, const std::vector<std::uint32_t>& expected,
                                          Millis timeout)
{
    std::vector<std::uint32_t> last;
    waitUntil(timeout, [&] {
        last = capture(x, window, 0, 0, width, height);
        // A failed capture is empty and so differs from any real picture: the wait goes on through
        // moments when the window cannot be read.
        return last == expected;
    });
    return last;
}

std::vector<std::uint32_t> waitForPictureWhere(const XServer& x, XWindowId window, int width, int height,
                                               const std::function<bool(const std::vector<std::uint32_t>&)>& good,
                                               Millis timeout)
{
    std::vector<std::uint32_t> last;
    waitUntil(timeout, [&] {
        last = capture(x, window, 0, 0, width, height);
        // good never gets an empty picture, so it may index into the pixels without asking.
        return !last.empty() && good(last);
    });
    return last;
}

void giveFocus(const XServer& x, XWindowId window)
{
    // The window must be viewable by now, or the server refuses the focus and quietErrors hides
    // the refusal. After restoreWindow it is mapped again.
    XSetInputFocus(x.display(), window, RevertToPointerRoot, CurrentTime);
    // Xlib buffers requests. XSync sends them and waits until the server has processed them, so
    // input sent next meets the new focus; False keeps the events already queued.
    XSync(x.display(), False);
}

void takeFocusAway(const XServer& x)
{
    // With the focus on None the server discards key strokes until a new focus is set.
    XSetInputFocus(x.display(), None, RevertToNone, CurrentTime);
    XSync(x.display(), False);
}

void movePointer(const XServer& x, XWindowId window, int wx, int wy)
{
    int rootX = 0, rootY = 0;
    Window child = 0;
    // XTest moves the pointer in root coordinates: with the window at (100, 50), the point (400,
    // 200) becomes (500, 250). Points outside the window are converted just the same.
    XTranslateCoordinates(x.display(), window, rootOf(x), wx, wy, &rootX, &rootY, &child);
    XTestFakeMotionEvent(x.display(), DefaultScreen(x.display()), rootX, rootY, CurrentTime);
    XSync(x.display(), False);
}

void clickButton(const XServer& x, int button)
{
    XTestFakeButtonEvent(x.display(), static_cast<unsigned>(button), True, CurrentTime);
    XTestFakeButtonEvent(x.display(), static_cast<unsigned>(button), False, CurrentTime);
    XSync(x.display(), False);
}

void pressKey(const XServer& x, const char* keysymName)
{
    // A keycode stands for a key, not a character. No Shift is pressed here, so a name that needs
    // it types the unshifted character.
    KeyCode code = XKeysymToKeycode(x.display(), XStringToKeysym(keysymName));
    XTestFakeKeyEvent(x.display(), code, True, CurrentTime);
    XTestFakeKeyEvent(x.display(), code, False, CurrentTime);
    XSync(x.display(), False);
}

void buttonEvent(const XServer& x, int button, bool down)
{
    XTestFakeButtonEvent(x.display(), static_cast<unsigned>(button), down ? True : False, CurrentTime);
    XSync(x.display(), False);
}

void keyEvent(const XServer& x, const char* keysymName, bool down)
{
    KeyCode code = XKeysymToKeycode(x.display(), XStringToKeysym(keysymName));
    // A key sent down stays down for the server, which may repeat it, until a second call with
    // down false.
    XTestFakeKeyEvent(x.display(), code, down ? True : False, CurrentTime);
    XSync(x.display(), False);
}

void pressKeys(const XServer& x, const std::vector<const char*>& keysymNames)
{
    for (const char* name : keysymNames) {
        KeyCode code = XKeysymToKeycode(x.display(), XStringToKeysym(name));
        XTestFakeKeyEvent(x.display(), code, True, CurrentTime);
        XTestFakeKeyEvent(x.display(), code, False, CurrentTime);
    }
    XSync(x.display(), False);
}

namespace {

void setWindowState(Display* display, Window window, bool hidden)
{
    Atom netState = XInternAtom(display, "_NET_WM_STATE", False);
    Atom hiddenAtom = XInternAtom(display, "_NET_WM_STATE_HIDDEN", False);
    Atom wmState = XInternAtom(display, "WM_STATE", False);
    // Xlib takes items of format 32 as C longs, whatever their size. The second item is the icon
    // window, here none.
    long iconic[2] = {hidden ? IconicState : NormalState, None};
    XChangeProperty(display, window, wmState, wmState, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(iconic), 2);
    // Replaces the whole list of states, so others noted there are dropped too. With a count of 0
    // the property remains, but empty.
    XChangeProperty(display, window, netState, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&hiddenAtom), hidden ? 1 : 0);
}

}  // namespace

void minimiseWindow(const XServer& x, XWindowId window)
{
    // Marked before it is unmapped: the server handles requests in order, so the program finds the
    // marks in place when it learns of the unmapping.
    setWindowState(x.display(), window, true);
    XUnmapWindow(x.display(), window);
    XSync(x.display(), False);
}

void restoreWindow(const XServer& x, XWindowId window)
{
    XMapWindow(x.display(), window);
    setWindowState(x.display(), window, false);
    XSync(x.display(), False);
}

void placeWindow(const XServer& x, XWindowId window, int left, int top, int width, int height)
{
    // Width and height must be at least 1, as X refuses a window of size 0.
    XMoveResizeWindow(x.display(), window, left, top, static_cast<unsigned>(width),
                      static_cast<unsigned>(height));
    XSync(x.display(), False);
}

void sendCloseRequest(const XServer& x, XWindowId window)
{
    Display* display = x.display();
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server delivers the event to the client that created the
    // window, whatever events it has selected.
    XSendEvent(display, window, False, NoEventMask, &event);
    XSync(display, False);
}

void watchStateRequests(const XServer& x)
{
    // Requests to the window manager go to the root window, to whoever listens for its
    // substructure.
    XSelectInput(x.display(), rootOf(x), SubstructureNotifyMask);
    // Makes sure that the server has the selection before the caller provokes a request, which
    // would otherwise pass unseen.
    XSync(x.display(), False);
}

std::optional<bool> takeFullscreenRequest(const XServer& x, XWindowId window, WindowPlace restore,
                                          Millis timeout)
{
    Display* display = x.display();
    Atom state = XInternAtom(display, "_NET_WM_STATE", False);
    Atom fullscreen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
    std::optional<bool> asked;
    waitUntil(timeout, [&] {
        XEvent request{};
        // Does not block, and takes each client message off the queue, so those that fail the
        // checks below are dropped. The loop stops at the first match and leaves later requests
        // queued.
        while (!asked && XCheckTypedEvent(display, ClientMessage, &request)) {
            const XClientMessageEvent& m = request.xclient;
            if (m.window != window || m.message_type != state) continue;
            // One request can change two states at once, so fullscreen may stand in either place.
            if (m.data.l[1] != static_cast<long>(fullscreen) && m.data.l[2] != static_cast<long>(fullscreen))
                continue;
            asked = m.data.l[0] != 0;  // 0 remove, 1 add, 2 toggle (taken as add)
        }
        return asked.has_value();
    });
    // Done on a timeout as well, so the listening ends whatever the outcome.
    XSelectInput(display, rootOf(x), NoEventMask);
    if (!asked) return asked;
    // Granted as a window manager does: the state noted on the window, the window placed.
    XChangeProperty(display, window, state, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&fullscreen), *asked ? 1 : 0);
    if (*asked) {
        Screen* screen = DefaultScreenOfDisplay(display);
        placeWindow(x, window, 0, 0, WidthOfScreen(screen), HeightOfScreen(screen));
    } else {
        placeWindow(x, window, restore.left, restore.top, restore.width, restore.height);
    }
    return asked;
}

bool answersPing(const XServer& x, XWindowId window, Millis timeout)
{
    Display* display = x.display();
    // The answer goes to the root window, to whoever listens for its substructure.
    XSelectInput(display, rootOf(x), SubstructureNotifyMask);
    // A new number for each ping (the first is 1001), so that a late answer to an earlier ping is
    // not taken for this one.
    static long stamp = 1000;
    ++stamp;
    Atom ping = XInternAtom(display, "_NET_WM_PING", False);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(ping);
    event.xclient.data.l[1] = stamp;
    event.xclient.data.l[2] = static_cast<long>(window);
    XSendEvent(display, window, False, NoEventMask, &event);
    XSync(display, False);
    bool answered = waitUntil(timeout, [&] {
        XEvent reply{};
        while (XCheckTypedEvent(display, ClientMessage, &reply)) {
            if (reply.xclient.data.l[0] == static_cast<long>(ping) && reply.xclient.data.l[1] == stamp)
                return true;
        }
        return false;
    });
    // The selection replaces this connection's whole mask on the root window, so a
    // watchStateRequests still in progress would end here too.
    XSelectInput(display, rootOf(x), NoEventMask);
    return answered;
}

double secondsNow()
{
    using namespace std::chrono;
    // The steady clock never steps back, but its starting point is arbitrary: only the difference
    // between two calls means anything.
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}
