#include "platform/common/AccessibleMirror.h"

#include <cstddef>
#include <utility>

namespace {

bool isControl(int id) { return id >= 0 && id < accessibleControlCount; }

bool sameBox(const AccessibleBox& a, const AccessibleBox& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

unsigned changesBetween(const AccessibleView& before, const AccessibleView& after)
{
    unsigned changes = 0;
    if (before.focused != after.focused) changes |= focusChanged;
    for (std::size_t i = 0; i < after.controls.size(); ++i) {
        const AccessibleControl& a = before.controls[i];
        const AccessibleControl& b = after.controls[i];
        if (a.enabled != b.enabled) changes |= statesChanged;
        if (!sameBox(a.box, b.box)) changes |= boxesChanged;
    }
    return changes;
}

// floor(a * b / c) and its ceiling, for non-negative a and b and positive c.
long long floorOf(long long a, long long b, long long c) { return a * b / c; }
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

void AccessibleMirror::refresh(bool settled)
{
    // The model is read outside the lock: it belongs to this thread alone.
    AccessibleView view = accessibleView();
    std::array<std::string, 3> texts{accessibleText(AccessibleText::heading),
                                     accessibleText(AccessibleText::worksheet),
                                     accessibleText(AccessibleText::infoCard)};
    // Only a settled refresh reads the values: a read moves the model's "previous read", which
    // belongs to the announcements, and values still moving are not worth saying.
    AccessibleStatus status;
    if (settled) status = readAccessibleStatus();

    unsigned changes = 0;
    Listener listener;
    {
        std::lock_guard guard(lock_);
        changes |= changesBetween(screen_.view, view);
        screen_.view = std::move(view);
        if (texts != screen_.texts) {
            changes |= textsChanged;
            screen_.texts = std::move(texts);
        }
        if (settled) {
            if (status.text != screen_.status) {
                changes |= statusChanged;
                screen_.status = std::move(status.text);
            }
            if (primed_ && !status.changed.empty()) {
                screen_.announcement = std::move(status.changed);
                ++screen_.announcementSerial;
                changes |= announced;
            }
            primed_ = true;
        }
        listener = listener_;
    }
    if (changes && listener) listener(changes);
}

std::vector<AccessibleKey> AccessibleMirror::takeKeys()
{
    std::vector<Request> requests;
    {
        std::lock_guard guard(lock_);
        requests.swap(requests_);
    }
    std::vector<AccessibleKey> keys;
    for (const Request& request : requests)
        for (AccessibleKey& key : accessibleKeys(request.action, request.control))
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
    Waker waker;
    {
        std::lock_guard guard(lock_);
        requests_.push_back({action, control});
        waker = waker_;
    }
    if (waker) waker();
}

bool AccessibleMirror::requestsWaiting() const
{
    std::lock_guard guard(lock_);
    return !requests_.empty();
}

AccessibleBox outputBoxOf(const AccessibleBox& page, const PictureFit& fit, int pageW, int pageH)
{
    if (page.right < page.left || page.bottom < page.top || pageW <= 0 || pageH <= 0) return page;
    AccessibleBox out;
    out.left = fit.x + static_cast<int>(floorOf(page.left, fit.width, pageW));
    out.top = fit.y + static_cast<int>(floorOf(page.top, fit.height, pageH));
    out.right = fit.x + static_cast<int>(ceilingOf(page.right + 1, fit.width, pageW)) - 1;
    out.bottom = fit.y + static_cast<int>(ceilingOf(page.bottom + 1, fit.height, pageH)) - 1;
    return out;
}
