// Which key downs are the auto-repeat of a held key. A toolkit may take a separate press for
// one: SDL on X takes a release followed, under 2 ms later, by a press of the same key for an
// auto-repeat, drops the release and marks the press as a repeat, so that a burst of presses
// (a tool typing a string, a quick pupil on a loaded machine) would act once. Where the window
// system sends no release between the auto-repeats of a held key (X's detectable auto-repeat),
// a release seen since the key's last press proves the next press a real one. The window
// system's own releases and the toolkit's presses come in in the order they happened, before
// the toolkit's queue; the toolkit's key downs are then asked about in the order it gives them.
#pragma once

#include <array>
#include <bitset>
#include <cstddef>

class KeyRepeatMarks {
public:
    // Key codes below 256 (X's); any other code keeps the toolkit's mark.
    static constexpr std::size_t codes = 256;
    // Key downs on their way through the queue that a mark is kept for; an older one's is lost.
    static constexpr std::size_t capacity = 64;

    // The window system released the key.
    void released(unsigned code);
    // The toolkit queued a key down of the key, marked as a repeat or not.
    void pressed(unsigned code, bool markedRepeat);
    // The toolkit gives the next key down: whether it is an auto-repeat. A key down that
    // pressed did not see (or whose mark was lost) keeps the toolkit's mark.
    bool repeatOf(unsigned code, bool markedRepeat);

private:
    struct Mark {
        unsigned code;
        bool repeat;
    };
    std::bitset<codes> releasedSincePress_;
    std::array<Mark, capacity> marks_{};
    std::size_t head_ = 0;
    std::size_t count_ = 0;
};
