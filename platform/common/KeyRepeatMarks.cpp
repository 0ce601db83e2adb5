/*
 * Keeps one verdict per key down in a ring, oldest first; a release seen since the key's last
 * press overrides the toolkit's repeat mark.
 */
#include "platform/common/KeyRepeatMarks.h"

void KeyRepeatMarks::released(unsigned code)
{
    if (code < codes) releasedSincePress_.set(code);
}

void KeyRepeatMarks::pressed(unsigned code, bool markedRepeat)
{
    bool repeat = markedRepeat;
    if (code < codes) {
        repeat = markedRepeat && !releasedSincePress_.test(code);
        releasedSincePress_.reset(code);
    }
    if (count_ == capacity) {
        head_ = (head_ + 1) % capacity;
        --count_;
    }
    marks_[(head_ + count_) % capacity] = {code, repeat};
    ++count_;
}

bool KeyRepeatMarks::repeatOf(unsigned code, bool markedRepeat)
{
    // Marks of key downs the queue never gave (dropped on their way) are passed over.
    while (count_ > 0) {
        const Mark mark = marks_[head_];
        head_ = (head_ + 1) % capacity;
        --count_;
        // Marks passed over are gone for good, so a code without a mark empties the ring.
        if (mark.code == code) return mark.repeat;
    }
    return markedRepeat;
}
