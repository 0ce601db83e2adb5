// Telling a separate press from the auto-repeat of a held key, where the toolkit's own mark
// takes a quick release and press for a repeat.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/common/KeyRepeatMarks.h"

namespace {

constexpr unsigned returnCode = 36;
constexpr unsigned tabCode = 23;

// One event as it happened: the window system's release ('r'), the toolkit's key down as it
// marked it ('d', a repeat 'D'), for a key code.
struct Event {
    char kind;
    unsigned code;
};

struct Case {
    std::string name;
    std::vector<Event> happened;
    std::vector<bool> repeats;  // of each key down, in the queue's order
};

std::vector<bool> repeatsOf(const std::vector<Event>& happened)
{
    KeyRepeatMarks marks;
    std::vector<Event> downs;
    for (const Event& e : happened) {
        if (e.kind == 'r') marks.released(e.code);
        else {
            marks.pressed(e.code, e.kind == 'D');
            downs.push_back(e);
        }
    }
    std::vector<bool> repeats;
    for (const Event& e : downs) repeats.push_back(marks.repeatOf(e.code, e.kind == 'D'));
    return repeats;
}

TEST(KeyRepeatMarks, APressAfterAReleaseIsNoRepeatWhateverTheToolkitMarks)
{
    const Case cases[] = {
        // Five presses in one burst: the toolkit dropped the releases and marked four repeats.
        {"burst",
         {{'d', returnCode}, {'r', returnCode}, {'D', returnCode}, {'r', returnCode}, {'D', returnCode},
          {'r', returnCode}, {'D', returnCode}, {'r', returnCode}, {'D', returnCode}, {'r', returnCode}},
         {false, false, false, false, false}},
        // A held key: no release between the auto-repeats.
        {"held", {{'d', returnCode}, {'D', returnCode}, {'D', returnCode}, {'r', returnCode}}, {false, true, true}},
        // Held, let go, held again: the first down after the release is a press.
        {"held twice",
         {{'d', returnCode}, {'D', returnCode}, {'r', returnCode}, {'D', returnCode}, {'D', returnCode}},
         {false, true, false, true}},
        // Another key's release proves nothing about this one.
        {"another key released",
         {{'d', returnCode}, {'d', tabCode}, {'r', tabCode}, {'D', returnCode}}, {false, false, true}},
        // A code outside the table keeps the toolkit's mark.
        {"unknown code", {{'d', 300}, {'r', 300}, {'D', 300}}, {false, true}},
    };
    for (const Case& c : cases) EXPECT_EQ(repeatsOf(c.happened), c.repeats) << c.name;
}

// A key down whose mark is lost (more on their way than kept) or that the queue never gave
// keeps the toolkit's mark, and the marks stay in step for the key downs after it.
TEST(KeyRepeatMarks, MarksStayInStepWithTheQueue)
{
    KeyRepeatMarks marks;
    marks.pressed(tabCode, false);  // never given by the queue
    marks.released(returnCode);
    marks.pressed(returnCode, true);
    EXPECT_FALSE(marks.repeatOf(returnCode, true));
    EXPECT_TRUE(marks.repeatOf(returnCode, true)) << "no mark left: the toolkit's";

    for (std::size_t i = 0; i <= KeyRepeatMarks::capacity; ++i) {
        marks.released(returnCode);
        marks.pressed(returnCode, true);
    }
    for (std::size_t i = 0; i < KeyRepeatMarks::capacity; ++i) EXPECT_FALSE(marks.repeatOf(returnCode, true)) << i;
    EXPECT_TRUE(marks.repeatOf(returnCode, true)) << "the oldest mark was lost";
}

}  // namespace
