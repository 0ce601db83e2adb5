// The layer's thread and its bridge to the bus. The thread owns GLib's default main context:
// it builds the objects, hands ATK's root to atk-bridge and runs the loop, in which the bridge
// answers the bus and every ATK object is asked and told. The program's thread never runs
// that context: it hands news over in atomics and wakes the loop, never by calling in, so
// that no ATK code ever runs on two threads; and it ends the layer by waiting for the thread,
// so that nothing of the bridge runs while SDL and the process end.
#include "platform/sdl/AtspiLayer.h"

#include <atk-bridge.h>
#include <atk/atk.h>
#include <glib.h>
#include <pthread.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "platform/common/AccessibleMirror.h"
#include "platform/common/PictureFit.h"
#include "platform/sdl/AtspiNodes.h"

namespace {

// A change bit of its own beside AccessibleChange's: the window's place.
constexpr unsigned placeMoved = 1u << 31;

bool isSet(const char* variable)
{
    const char* value = std::getenv(variable);
    return value && *value;
}

// Whether the desktop has a session bus that the bridge can reach without starting one: with
// no address at all, the D-Bus library would launch a bus of its own for the X display.
bool sessionBusThere()
{
    if (isSet("AT_SPI_BUS_ADDRESS") || isSet("DBUS_SESSION_BUS_ADDRESS")) return true;
    if (!isSet("XDG_RUNTIME_DIR")) return false;
    std::error_code error;
    return std::filesystem::is_socket(std::filesystem::path(std::getenv("XDG_RUNTIME_DIR")) / "bus", error);
}

bool bridgeRefused()
{
    const char* value = std::getenv("NO_AT_BRIDGE");
    return value && std::string_view(value) == "1";
}

// ATK's root and the toolkit's name, asked by the bridge through AtkUtil.
AtkObject* rootObject = nullptr;

AtkObject* getRoot() { return rootObject; }
const gchar* toolkitName() { return "optikbank"; }
const gchar* toolkitVersion() { return "1"; }

// The key listeners the bridge adds (its way of handing keys to a screen reader first). Added,
// removed and called on the layer's thread only.
struct KeyListener {
    guint id;
    AtkKeySnoopFunc listener;
    gpointer data;
};
std::vector<KeyListener> keyListeners;
guint nextListenerId = 1;

guint addKeyListener(AtkKeySnoopFunc listener, gpointer data)
{
    keyListeners.push_back({nextListenerId, listener, data});
    return nextListenerId++;
}

void removeKeyListener(guint id)
{
    std::erase_if(keyListeners, [id](const KeyListener& l) { return l.id == id; });
}

// Whether a listener kept the key: then the program never sees it.
bool keptByListeners(const ReaderKey& key)
{
    AtkKeyEventStruct event{};
    event.type = key.press ? ATK_KEY_EVENT_PRESS : ATK_KEY_EVENT_RELEASE;
    event.state = key.state;
    event.keyval = key.keyval;
    event.length = static_cast<gint>(key.text.size());
    event.string = const_cast<gchar*>(key.text.c_str());
    event.keycode = static_cast<guint16>(key.keycode);
    event.timestamp = key.time;
    bool kept = false;
    for (const KeyListener& l : std::vector<KeyListener>(keyListeners)) kept = l.listener(&event, l.data) || kept;
    return kept;
}

void installRoot(AtkObject* root)
{
    rootObject = root;
    auto* util = static_cast<AtkUtilClass*>(g_type_class_ref(ATK_TYPE_UTIL));
    util->get_root = getRoot;
    util->get_toolkit_name = toolkitName;
    util->get_toolkit_version = toolkitVersion;
    util->add_key_event_listener = addKeyListener;
    util->remove_key_event_listener = removeKeyListener;
}

}  // namespace

ScreenRect screenRectOf(const AccessibleBox& page, const WindowPlace& place)
{
    if (page.right < page.left || page.bottom < page.top || place.outW <= 0 || place.outH <= 0
        || place.width <= 0 || place.height <= 0 || place.pageW <= 0 || place.pageH <= 0)
        return {place.x, place.y, 0, 0};
    const PictureFit fit = fitPicture(place.outW, place.outH, place.pageW, place.pageH);
    const AccessibleBox out = outputBoxOf(page, fit, place.pageW, place.pageH);
    // Output pixels to window coordinates (they differ on a HiDPI screen): from the first
    // coordinate at or before the box's first pixel to the first at or after its end.
    auto before = [](long long at, int window, int output) { return static_cast<int>(at * window / output); };
    auto after = [](long long at, int window, int output) {
        return static_cast<int>((at * window + output - 1) / output);
    };
    const int left = before(out.left, place.width, place.outW);
    const int top = before(out.top, place.height, place.outH);
    const int right = after(out.right + 1LL, place.width, place.outW);
    const int bottom = after(out.bottom + 1LL, place.height, place.outH);
    return {place.x + left, place.y + top, right - left, bottom - top};
}

struct AtspiLayer::State final : AtspiSource {
    AccessibleMirror mirror;
    std::string title;
    mutable std::mutex placeLock;
    WindowPlace current;
    std::atomic<unsigned> pending{0};  // changes not yet handed to the objects
    std::atomic<bool> live{true};      // false once the bridge failed or the layer stops
    std::atomic<bool> stopping{false}; // the program ends the layer
    GMainContext* context = g_main_context_default();
    GMainLoop* loop = g_main_loop_new(context, FALSE);
    std::unique_ptr<AtspiTree> tree;   // the layer's thread's alone
    GSource* settleTimer = nullptr;    // the layer's thread's alone: runs once the values rest
    bool bridged = false;

    ~State() override
    {
        tree.reset();
        g_main_loop_unref(loop);
    }

    AccessibleScreen screen() const override { return mirror.screen(); }
    WindowPlace windowPlace() const override
    {
        std::lock_guard guard(placeLock);
        return current;
    }
    void request(AccessibleAction action, int control) override { mirror.request(action, control); }
    bool sayStartValues() override { return mirror.sayStartValues(); }

    // A key on its way to the listeners and their answer: one at a time, from the program's
    // thread to the layer's and back.
    struct OfferedKey {
        State* state;
        ReaderKey key;
        bool kept = false;
        bool answered = false;
    };
    std::mutex keyLock;
    std::condition_variable keyAnswered;
    // The key handed over, under keyLock: GLib's own hand-over of a source's data synchronises
    // in ways a race detector cannot see, so the key itself never travels with it.
    std::shared_ptr<OfferedKey> offeredKey;

    static gboolean askListeners(gpointer data)
    {
        State& state = *static_cast<State*>(data);
        std::shared_ptr<OfferedKey> offered;
        {
            std::lock_guard guard(state.keyLock);
            offered = std::move(state.offeredKey);
        }
        // A later key took this one's place after its wait gave up: it is answered instead.
        if (!offered) return G_SOURCE_REMOVE;
        const bool kept = keptByListeners(offered->key);
        std::lock_guard guard(state.keyLock);
        offered->kept = kept;
        offered->answered = true;
        state.keyAnswered.notify_all();
        return G_SOURCE_REMOVE;
    }
    void requestValue(int range, double millimetres) override
    {
        mirror.requestValue(range, millimetres);
    }

    // The program's thread: news for the objects, taken by the news source on the layer's
    // thread with every change that came before it runs. The program's thread touches no GLib
    // object but the context's wake-up, so that the hand-over is this file's atomics alone.
    void post(unsigned changes)
    {
        if (!live.load() || changes == 0) return;
        if (pending.fetch_or(changes) == 0) g_main_context_wakeup(context);
    }

    // The program's thread: the loop ends after the message it is answering.
    void stop()
    {
        live = false;
        stopping = true;
        g_main_context_wakeup(context);
    }

    bool newsWaits() const { return stopping.load() || pending.load() != 0; }

    void takeNews()
    {
        if (stopping.load()) {
            g_main_loop_quit(loop);
            return;
        }
        const unsigned changes = pending.exchange(0);
        if (tree) {
            if (changes & placeMoved) tree->placeChanged();
            if (changes & ~placeMoved) tree->follow(changes & ~placeMoved);
        }
        // Each change of the values starts the wait anew: a hold is said once, at its end.
        if (changes & statusChanged) restartSettleTimer();
    }

    // The layer's thread's source of news and of the end: asked by the loop before and after
    // each wait, and served before the bus's messages and timers, however many of them wait.
    struct NewsSource {
        GSource base;
        State* state;
    };
    static State& stateOf(GSource* source) { return *reinterpret_cast<NewsSource*>(source)->state; }
    static gboolean newsBeforeWait(GSource* source, gint* timeout)
    {
        *timeout = -1;
        return stateOf(source).newsWaits();
    }
    static gboolean newsAfterWait(GSource* source) { return stateOf(source).newsWaits(); }
    static gboolean serveNews(GSource* source, GSourceFunc, gpointer)
    {
        stateOf(source).takeNews();
        return G_SOURCE_CONTINUE;
    }
    static inline GSourceFuncs newsFuncs{newsBeforeWait, newsAfterWait, serveNews, nullptr, nullptr, nullptr};

    GSource* attachNewsSource()
    {
        GSource* source = g_source_new(&newsFuncs, sizeof(NewsSource));
        reinterpret_cast<NewsSource*>(source)->state = this;
        g_source_set_priority(source, G_PRIORITY_HIGH);
        g_source_attach(source, context);
        return source;
    }

    void stopSettleTimer()
    {
        if (!settleTimer) return;
        g_source_destroy(settleTimer);
        g_source_unref(settleTimer);
        settleTimer = nullptr;
    }

    void restartSettleTimer()
    {
        stopSettleTimer();
        settleTimer = g_timeout_source_new(valuesSettleMs);
        g_source_set_callback(settleTimer, &State::valuesRested, this, nullptr);
        g_source_attach(settleTimer, context);
    }

    static gboolean valuesRested(gpointer data)
    {
        State& state = *static_cast<State*>(data);
        g_source_unref(state.settleTimer);  // the loop lets go of it as this returns
        state.settleTimer = nullptr;
        if (state.mirror.settle() && state.tree) state.tree->follow(statusChanged);
        return G_SOURCE_REMOVE;
    }

    static void run(std::shared_ptr<State> state)
    {
        state->tree = std::make_unique<AtspiTree>(state->title, *state);
        installRoot(state->tree->root());
        // Without an accessibility bus the bridge refuses, and the layer ends here.
        state->bridged = atk_bridge_adaptor_init(nullptr, nullptr) == 0;
        if (!state->bridged) state->live = false;
        GSource* news = state->attachNewsSource();
        // A stop asked for from here on is seen by the news source before the loop waits.
        if (state->bridged && !state->stopping.load()) g_main_loop_run(state->loop);
        g_source_destroy(news);
        g_source_unref(news);
        state->stopSettleTimer();
        if (state->bridged) atk_bridge_adaptor_cleanup();
        state->tree.reset();
    }
};

AtspiLayer::AtspiLayer(std::shared_ptr<State> state, std::thread thread)
    : state_(std::move(state)), thread_(std::move(thread))
{
}

std::unique_ptr<AtspiLayer> AtspiLayer::start(const std::string& title, Waker waker)
{
    if (bridgeRefused() || !sessionBusThere()) return nullptr;
    auto state = std::make_shared<State>();
    state->title = title;
    State* news = state.get();
    state->mirror.setListener([news](unsigned changes) { news->post(changes); });
    state->mirror.setWaker(std::move(waker));
    std::thread thread(&State::run, state);
    // Named here, before anyone can look: to be told apart in /proc.
    pthread_setname_np(thread.native_handle(), "atspi-layer");
    return std::unique_ptr<AtspiLayer>(new AtspiLayer(std::move(state), std::move(thread)));
}

AtspiLayer::~AtspiLayer()
{
    State& state = *state_;
    state.mirror.setListener({});
    state.mirror.setWaker({});
    state.stop();
    // The loop returns after the message it is answering, and the bridge lets go of the bus:
    // nothing of the layer runs on once this returns, while the program ends SDL (and with it
    // SDL's own use of the D-Bus library) and exits.
    thread_.join();
}

void AtspiLayer::refresh() { state_->mirror.refresh(); }

bool AtspiLayer::keyKept(const ReaderKey& key)
{
    State& state = *state_;
    if (!state.live.load() || state.stopping.load()) return false;
    // Shared with the layer's thread, which may answer after the wait has given up. The state
    // outlives the source: the layer's thread holds it while its loop runs.
    auto offered = std::make_shared<State::OfferedKey>(State::OfferedKey{&state, key});
    {
        std::lock_guard guard(state.keyLock);
        state.offeredKey = offered;
    }
    g_main_context_invoke_full(state.context, G_PRIORITY_HIGH, &State::askListeners, &state, nullptr);
    std::unique_lock guard(state.keyLock);
    // A reader that does not answer in time loses the key to the program, never the other way.
    state.keyAnswered.wait_for(guard, std::chrono::milliseconds(keyAnswerMs), [&] { return offered->answered; });
    return offered->kept;
}

std::vector<AccessibleKey> AtspiLayer::takeKeys() { return state_->mirror.takeKeys(); }

void AtspiLayer::place(const WindowPlace& place)
{
    {
        std::lock_guard guard(state_->placeLock);
        const WindowPlace& was = state_->current;
        if (was.x == place.x && was.y == place.y && was.width == place.width && was.height == place.height
            && was.outW == place.outW && was.outH == place.outH && was.pageW == place.pageW
            && was.pageH == place.pageH && was.active == place.active)
            return;
        state_->current = place;
    }
    state_->post(placeMoved);
}
