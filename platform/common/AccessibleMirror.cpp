/*
 * Passes the accessible model between two threads through one copy guarded by a lock. The
 * program's thread diffs and replaces the copy in refresh and tells the listener what changed;
 * settle later turns lasting value changes into an announcement. Requests go the other way: they
 * are queued, the waker is called, and takeKeys turns them into keys. Both callbacks run after the
 * lock is released, so they may call the mirror again without deadlock.
 */
#include "platform/common/AccessibleMirror.h"

#include "surface/KeyBuffer.h"

#include <cmath>
#include <cstddef>
#include <string_view>
#include <utility>

namespace {

bool isControl(int id) { return id >= 0 && id < accessibleControlCount; }

// Controls are paired by index, so the earlier view must hold at least as many as the later one.
unsigned changesBetween(const AccessibleView& before, const AccessibleView& after)
{
    unsigned changes = 0;
    if (before.focused != after.focused) changes |= focusChanged;
    for (std::size_t i = 0; i < after.controls.size(); ++i) {
        const AccessibleControl& a = before.controls[i];
        const AccessibleControl& b = after.controls[i];
        if (a.enabled != b.enabled) changes |= statesChanged;
        if (a.box != b.box) changes |= boxesChanged;
    }
    return changes;
}

// A trailing separator adds no empty part, and an empty sentence gives no parts. The separator
// must not be empty, or the loop would not advance.
std::vector<std::string> partsOf(std::string_view sentence)
{
    std::vector<std::string> parts;
    while (!sentence.empty()) {
        const std::size_t end = sentence.find(accessibleValueSeparator());
        parts.emplace_back(sentence.substr(0, end));
        if (end == std::string_view::npos) break;
        sentence.remove_prefix(end + accessibleValueSeparator().size());
    }
    return parts;
}

// floor(a * b / c) and its ceiling, for non-negative a and b and positive c.
long long floorOf(long long a, long long b, long long c) { return a * b / c; }
// Adding c - 1 rounds up: 5 * 3 / 4 gives 18 / 4 = 4, where the floor is 3.
long long ceilingOf(long long a, long long b, long long c) { return (a * b + c - 1) / c; }

}  // namespace

void AccessibleMirror::setListener(Listener listener)
{
    std::lock_guard guard(lock_);
    listener_ = std::move(listener);
}

void AccessibleMirror::setWaker(Waker waker)
{
    std::lock_guard guard(lock_);
    waker_ = std::move(waker);
}

void AccessibleMirror::refresh()
{
    // The model is read outside the lock: it belongs to this thread alone.
    AccessibleView view = accessibleView();
    std::array<std::string, accessibleTextCount> texts;
    std::array<std::string, accessibleTextCount> names;
    std::array<AccessiblePlace, accessibleTextCount> places;
    for (std::size_t which = 0; which < texts.size(); ++which) {
        texts[which] = accessibleText(static_cast<AccessibleText>(which));
        names[which] = accessibleTextName(static_cast<AccessibleText>(which));
        places[which] = accessibleTextPlace(static_cast<AccessibleText>(which));
    }
    AccessibleStatus read = readAccessibleStatus();
    std::string status = std::move(read.text);
    AccessibleNotice notice = accessibleNotice();
    std::array<AccessibleRange, accessibleRangeCount> ranges = accessibleRanges();

    unsigned changes = 0;
    Listener listener;
    {
        std::lock_guard guard(lock_);
        // Must come before the move below, which overwrites the old view.
        changes |= changesBetween(screen_.view, view);
        screen_.view = std::move(view);
        screen_.textNames = std::move(names);
        screen_.language = accessibleLanguage();
        if (texts != screen_.texts || places != screen_.textPlaces) {
            changes |= textsChanged;
            screen_.texts = std::move(texts);
            screen_.textPlaces = places;
        }
        if (ranges != screen_.ranges) {
            changes |= rangesChanged;
            screen_.ranges = std::move(ranges);
        }
        // Taking the first values as already said makes settle return false until a value differs
        // from them. A start announcement asked for before this refresh is made here.
        if (!primed_) {
            said_ = startValues_ = status;
            saidScene_ = read.scene;
            primed_ = true;
            if (startWanted_ && !startSaid_) {
                startSaid_ = true;
                screen_.announcement = status;
                ++screen_.announcementSerial;
                changes |= noticeTold;
            }
        }
        screen_.scene = read.scene;
        // The serial is compared, not the text, so the same notice given twice is announced twice.
        if (notice.serial != noticeSeen_) {
            noticeSeen_ = notice.serial;
            screen_.announcement = std::move(notice.text);
            ++screen_.announcementSerial;
            changes |= noticeTold;
        }
        // Comes last because the status is moved away here, after the first refresh has copied it.
        if (status != screen_.status) {
            changes |= statusChanged;
            screen_.status = std::move(status);
        }
        listener = listener_;
    }
    if (changes && listener) listener(changes);
}

bool AccessibleMirror::settle()
{
    std::lock_guard guard(lock_);
    // Compared with what was last said, not with the last refresh: a value that changed and came
    // back before settling is not announced.
    if (screen_.status == said_) return false;
    const std::vector<std::string> now = partsOf(screen_.status);
    const std::vector<std::string> before = partsOf(said_);
    std::string changed;
    for (std::size_t i = 0; i < now.size(); ++i) {
        // Parts are matched by position: after A, B, C, the values A, D, C announce only D.
        if (i < before.size() && now[i] == before[i]) continue;
        if (!changed.empty()) changed += accessibleValueSeparator();
        changed += now[i];
    }
    said_ = screen_.status;
    std::string news = sceneNews(saidScene_, screen_.scene);
    saidScene_ = screen_.scene;
    if (!news.empty()) news += ' ';
    // Relies on said_ already holding the new values; back at the start values the whole sentence
    // is said, since the changed parts alone would not tell that.
    screen_.announcement = news + (said_ == startValues_ ? said_ : changed);
    ++screen_.announcementSerial;
    return true;
}

bool AccessibleMirror::sayStartValues()
{
    std::lock_guard guard(lock_);
    // Set even when this returns false, so that the first refresh can make the announcement.
    startWanted_ = true;
    if (!primed_ || startSaid_) return false;
    startSaid_ = true;
    screen_.announcement = screen_.status;
    ++screen_.announcementSerial;
    return true;
}

std::vector<AccessibleKey> AccessibleMirror::takeKeys()
{
    std::vector<Request> requests;
    {
        std::lock_guard guard(lock_);
        // The swap empties the queue under the lock and leaves the translation outside it;
        // requests arriving meanwhile wait for the next call.
        requests.swap(requests_);
    }
    std::vector<AccessibleKey> keys;
    for (const Request& request : requests)
        for (AccessibleKey& key : request.range >= 0
                                      ? accessibleValueKeys(request.range, request.millimetres)
                                      : accessibleKeys(request.action, request.control))
            keys.push_back(std::move(key));
    return keys;
}

AccessibleScreen AccessibleMirror::screen() const
{
    std::lock_guard guard(lock_);
    return screen_;
}

void AccessibleMirror::request(AccessibleAction action, int control)
{
    if (action == AccessibleAction::press && !isControl(control)) return;
    queue({action, control});
}

void AccessibleMirror::queue(Request request)
{
    Waker waker;
    {
        std::lock_guard guard(lock_);
        // More than the key buffer holds would be dropped there, oldest first: so here, where a
        // client's flood would otherwise pile up for as long as the program is busy.
        if (requests_.size() == KeyBuffer::capacity) requests_.erase(requests_.begin());
        requests_.push_back(request);
        waker = waker_;
    }
    if (waker) waker();
}

void AccessibleMirror::requestValue(int range, double millimetres)
{
    if (range < 0 || range >= accessibleRangeCount || std::isnan(millimetres)) return;
    // The action and the control are only fillers: takeKeys looks at the range first, and an id of
    // 0 or more selects the value.
    queue({AccessibleAction::press, -1, range, millimetres});
}

bool AccessibleMirror::requestsWaiting() const
{
    std::lock_guard guard(lock_);
    return !requests_.empty();
}

AccessibleBox outputBoxOf(const AccessibleBox& page, const PictureFit& fit, int pageW, int pageH)
{
    // Also keeps the divisions below from dividing by zero.
    if (page.right < page.left || page.bottom < page.top || pageW <= 0 || pageH <= 0) return page;
    AccessibleBox out;
    out.left = fit.x + static_cast<int>(floorOf(page.left, fit.width, pageW));
    out.top = fit.y + static_cast<int>(floorOf(page.top, fit.height, pageH));
    // The + 1 turns the inclusive edge into an exclusive one, and the - 1 turns it back. With page
    // pixels 1 to 2 of 4, a fit 6 wide at x = 10 gives left 10 + 1 = 11 and right 10 + 5 - 1 = 14.
    out.right = fit.x + static_cast<int>(ceilingOf(page.right + 1, fit.width, pageW)) - 1;
    out.bottom = fit.y + static_cast<int>(ceilingOf(page.bottom + 1, fit.height, pageH)) - 1;
    return out;
}
