// The copy of the accessible model that a screen reader's layer reads on its own thread: what
// a refresh reports, when the values are announced, requests from another thread, and the
// controls' boxes on a scaled window.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

#include "app/KeyboardRoute.h"
#include "furniture/Panel.h"
#include "furniture/PanelFocus.h"
#include "platform/common/AccessibleMirror.h"
#include "surface/KeyBuffer.h"
#include "tests/app/AppFixture.h"

namespace {

class Mirror : public StartedProgram {
protected:
    void SetUp() override
    {
        StartedProgram::SetUp();
        mirror.setListener([this](unsigned changes) { heard.push_back(changes); });
    }

    // One pass with the keys of every queued request, as a backend hands them on.
    void passWithRequests()
    {
        for (const AccessibleKey& key : mirror.takeKeys()) backend.typeKey(key.key, now());
        passWithMouse(700, 200, noButton);
    }

    unsigned lastHeard() const { return heard.empty() ? 0u : heard.back(); }

    // Whether a key waits in the program's key buffer (it stays there).
    static bool keyWaits()
    {
        ArrivedKey key = readArrivedKey();
        if (key.key.empty()) return false;
        unreadKey(std::move(key));
        return true;
    }

    AccessibleMirror mirror;
    std::vector<unsigned> heard;
};

TEST_F(Mirror, TheFirstRefreshLearnsTheValuesAndSaysNothing)
{
    mirror.refresh();
    const AccessibleScreen screen = mirror.screen();
    EXPECT_EQ(screen.status.substr(0, 19), "Gegenstandsweite g ");
    EXPECT_EQ(screen.view.controls[0].name, "Info");
    EXPECT_EQ(screen.texts[0], "Abbildung mit Linsen\n");
    EXPECT_FALSE(mirror.settle());
    EXPECT_EQ(mirror.screen().announcementSerial, 0u);
    EXPECT_TRUE(mirror.screen().announcement.empty());
}

// Each step of a hold is reported, so that the layer restarts its timer; when it runs out,
// everything that changed since the last announcement is said once, not just the last step.
TEST_F(Mirror, ValuesAreSaidOnceWhenTheySettleWithAllThatChanged)
{
    mirror.refresh();
    heard.clear();
    keyPass("g");  // G and B grow
    mirror.refresh();
    EXPECT_TRUE(lastHeard() & statusChanged);
    keyPass("l");  // the object moves left: g, b and B follow
    mirror.refresh();
    EXPECT_TRUE(lastHeard() & statusChanged);
    ASSERT_TRUE(mirror.settle());
    const AccessibleScreen screen = mirror.screen();
    EXPECT_EQ(screen.announcementSerial, 1u);
    // B grew with G and shrank with the move: back where it was said, so not news.
    EXPECT_EQ(screen.announcement,
              "Gegenstandsweite g 75,5 mm, Bildweite b 49,8 mm, Gegenstandsgr\u00f6\u00dfe G 25,5 mm");
    EXPECT_FALSE(mirror.settle());  // nothing moved since
    EXPECT_EQ(mirror.screen().announcementSerial, 1u);
}

// A value that moved and came back is not news; back at the start, all five are said.
TEST_F(Mirror, AValueBackWhereItWasIsNotSaidButTheStartIsSaidWhole)
{
    mirror.refresh();
    const std::string start = mirror.screen().status;
    // "g" grows the object by two steps of "k".
    keyPass("g");
    mirror.refresh();
    keyPass("k");
    keyPass("k");  // back
    mirror.refresh();
    EXPECT_FALSE(mirror.settle());

    keyPass("g");
    mirror.refresh();
    ASSERT_TRUE(mirror.settle());
    keyPass("k");
    keyPass("k");
    mirror.refresh();
    ASSERT_TRUE(mirror.settle());
    EXPECT_EQ(mirror.screen().announcement, start);
}

// The scene is in the copy with the values; what changed in it since the last announcement is
// said first. At X 158 the image is 98 px high against an object of 100, at X 160 as high.
TEST_F(Mirror, TheAnnouncementNamesWhatChangedInTheSceneFirst)
{
    setBench({158, 100, 120});
    mirror.refresh();
    EXPECT_EQ(mirror.screen().texts[static_cast<std::size_t>(AccessibleText::scene)],
              accessibleText(AccessibleText::scene));
    EXPECT_EQ(mirror.screen().textNames[static_cast<std::size_t>(AccessibleText::scene)], "Bildbeschreibung");
    setBench({160, 100, 120});
    mirror.refresh();
    ASSERT_TRUE(mirror.settle());
    EXPECT_EQ(mirror.screen().announcement,
              "Das Bild ist jetzt genau so gro\u00df wie der Gegenstand. Gegenstandsweite g 60 mm, "
              "Bildweite b 60 mm, Bildgr\u00f6\u00dfe B 25 mm");
    setBench({162, 100, 120});
    mirror.refresh();
    ASSERT_TRUE(mirror.settle());
    EXPECT_EQ(mirror.screen().announcement.find("Das Bild ist jetzt gr\u00f6\u00dfer als der Gegenstand. "
                                                "Gegenstandsweite g 59,5 mm"),
              0u)
        << mirror.screen().announcement;
    // A move that keeps the image larger says only the values.
    setBench({164, 100, 120});
    mirror.refresh();
    ASSERT_TRUE(mirror.settle());
    EXPECT_EQ(mirror.screen().announcement.find("Gegenstandsweite g 59 mm"), 0u) << mirror.screen().announcement;
}

// A notice is the announcement at the next refresh, without waiting for the values to rest;
// the same refusal twice is two announcements.
TEST_F(Mirror, ANoticeIsSaidAtOnceAndTheSameOneAgain)
{
    mirror.refresh();
    heard.clear();
    keyPass("r");  // at the start "r" cannot act
    mirror.refresh();
    EXPECT_TRUE(lastHeard() & noticeTold);
    EXPECT_FALSE(lastHeard() & statusChanged);
    EXPECT_EQ(mirror.screen().announcementSerial, 1u);
    EXPECT_EQ(mirror.screen().announcement.find("Die Taste r "), 0u) << mirror.screen().announcement;
    mirror.refresh();
    EXPECT_EQ(mirror.screen().announcementSerial, 1u) << "told once";
    keyPass("r");
    mirror.refresh();
    EXPECT_EQ(mirror.screen().announcementSerial, 2u);
}

// The start values are said once, when the window first has the keyboard: at the first
// refresh when it had it before.
TEST_F(Mirror, TheStartValuesAreSaidOnceWhenTheWindowFirstHasTheKeyboard)
{
    EXPECT_FALSE(mirror.sayStartValues()) << "nothing to say before the first refresh";
    mirror.refresh();
    EXPECT_TRUE(lastHeard() & noticeTold);
    const AccessibleScreen screen = mirror.screen();
    EXPECT_EQ(screen.announcementSerial, 1u);
    EXPECT_EQ(screen.announcement, screen.status);
    EXPECT_FALSE(mirror.sayStartValues());
    EXPECT_EQ(mirror.screen().announcementSerial, 1u);

    AccessibleMirror later;
    later.refresh();
    EXPECT_EQ(later.screen().announcementSerial, 0u);
    EXPECT_TRUE(later.sayStartValues());
    EXPECT_EQ(later.screen().announcement, later.screen().status);
    EXPECT_FALSE(later.sayStartValues());
}

TEST_F(Mirror, AFocusMoveAndALimitAreReportedAsTheyHappen)
{
    mirror.refresh();
    heard.clear();
    mirror.request(AccessibleAction::focus, sizeUpButton);
    passWithRequests();
    mirror.refresh();
    EXPECT_EQ(lastHeard(), focusChanged);
    EXPECT_EQ(mirror.screen().view.focused, sizeUpButton);

    setBench({bench.objectX, 140, bench.focalLength});  // the larger button's limit
    mirror.refresh();
    EXPECT_TRUE(lastHeard() & statesChanged);
    EXPECT_FALSE(lastHeard() & focusChanged);
}

// Requests come from the layer's thread; each wakes the program, which then reads them as
// keys in order: a press is one key, the focus move and the press at once.
TEST_F(Mirror, RequestsFromAnotherThreadBecomeKeysInOrder)
{
    std::atomic<int> wakes = 0;
    mirror.setWaker([&wakes] { ++wakes; });
    std::thread layer([this] {
        mirror.request(AccessibleAction::press, focalRightButton);
        mirror.request(AccessibleAction::press, accessibleControlCount);  // no such control
        mirror.request(AccessibleAction::focus, -1);
    });
    layer.join();
    EXPECT_EQ(wakes, 2);
    EXPECT_TRUE(mirror.requestsWaiting());
    const std::vector<AccessibleKey> keys = mirror.takeKeys();
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0].key, pressKeyOf(focalRightButton));
    EXPECT_EQ(keys[1].key, escapeKey);
    EXPECT_FALSE(mirror.requestsWaiting());
    EXPECT_TRUE(mirror.takeKeys().empty());
}

TEST_F(Mirror, APressFromTheLayerActsAsTheKeyboardsPress)
{
    const Movable before = movable();
    mirror.request(AccessibleAction::press, focalRightButton);
    passWithRequests();
    passWithMouse(700, 200, noButton);
    EXPECT_EQ(movable().focalLength, before.focalLength + 2);  // one step, not two
}

// A burst of presses far beyond every queue's room, from the layer's thread while the ring
// stands on "Ende", all handed on at once as the desktop does: each acts on the control it
// names or not at all. The queues keep the newest; "Ende" is never pressed.
TEST_F(Mirror, ABurstOfPressesBeyondTheBuffersRoomActsOnlyOnTheControlNamed)
{
    keyPass(focusKeyOf(endButton));
    ASSERT_EQ(panelFocus.control, endButton);
    const int startHeight = bench.objectHeight;
    constexpr int burst = 1000;
    std::thread layer([this] {
        for (int i = 0; i < burst; ++i) mirror.request(AccessibleAction::press, sizeDownButton);
    });
    layer.join();
    const std::vector<AccessibleKey> keys = mirror.takeKeys();
    EXPECT_EQ(keys.size(), KeyBuffer::capacity) << "the newest that the key buffer can hold";
    for (const AccessibleKey& key : keys) EXPECT_EQ(key.key, pressKeyOf(sizeDownButton));
    // Handed on twice over, beyond the key buffer's room too.
    for (int round = 0; round < 2; ++round)
        for (const AccessibleKey& key : keys) backend.typeKey(key.key, now());
    try {
        for (int pass = 0; pass < 2 * burst && (!backend.scriptDone() || keyWaits()); ++pass)
            passWithMouse(700, 200, noButton);
        // A real key after the burst shows that every press that was kept has been read.
        keyPass("\t");
    } catch (const ProcessEnded&) {
        FAIL() << "a press ended the program";
    }
    EXPECT_EQ(panelFocus.control, sizeUpButton) << "Tab from the button pressed";
    // The newest presses that the buffer holds acted, each one step of G (four pixels).
    EXPECT_EQ(bench.objectHeight, startHeight - 4 * static_cast<int>(KeyBuffer::capacity));
}

// A value set from the layer's thread is the model's one key for it, in order with the presses
// around it, and the copy's ranges follow at the next refresh.
TEST_F(Mirror, ASetValueFromTheLayerIsOneKeyInOrderAndTheRangesFollow)
{
    mirror.refresh();
    EXPECT_EQ(mirror.screen().ranges, accessibleRanges());
    heard.clear();
    std::thread layer([this] {
        mirror.request(AccessibleAction::press, sizeUpButton);
        mirror.requestValue(0, 60.25);
        mirror.requestValue(3, 60.0);                  // no such range
        mirror.requestValue(1, std::nan(""));          // no number
        mirror.requestValue(2, 1000.0);
    });
    layer.join();
    const std::vector<AccessibleKey> keys = mirror.takeKeys();
    ASSERT_EQ(keys.size(), 3u);
    EXPECT_EQ(keys[0].key, pressKeyOf(sizeUpButton));
    EXPECT_EQ(keys[1].key, accessibleValueKeys(0, 60.25)[0].key);
    EXPECT_EQ(keys[2].key, accessibleValueKeys(2, 1000.0)[0].key);
    for (const AccessibleKey& key : keys) backend.typeKey(key.key, now());
    for (int pass = 0; pass < 3; ++pass) passWithMouse(700, 200, noButton);
    // G one press up; g 60 mm (60.25 to the even step); f at its upper limit, 45 mm.
    EXPECT_EQ(movable(), (Movable{160, 104, 180}));
    mirror.refresh();
    EXPECT_TRUE(lastHeard() & rangesChanged);
    const AccessibleScreen screen = mirror.screen();
    EXPECT_EQ(screen.ranges[0].valueText, "60 mm");
    EXPECT_EQ(screen.ranges[2].value, 45.0);
    EXPECT_EQ(screen.ranges[0].minimum, 45.5);
}

struct BoxCase {
    int outW, outH;
    AccessibleBox page;
    AccessibleBox expected;
};

// Whole output pixels that cover the page box, at the edges where rounding differs.
TEST(OutputBox, CoversThePagePixelsOfTheBox)
{
    const BoxCase cases[] = {
        {800, 600, {10, 20, 19, 29}, {10, 20, 19, 29}},          // 1:1
        {1600, 1200, {10, 20, 19, 29}, {20, 40, 39, 59}},        // 2x
        {1200, 900, {11, 11, 11, 12}, {16, 16, 17, 19}},         // 1.5x: half pixels widen
        {1400, 900, {0, 0, 799, 599}, {100, 0, 1299, 899}},      // letterboxed left and right
        {400, 300, {3, 3, 3, 3}, {1, 1, 1, 1}},                  // below 1x
        {800, 600, {0, 0, -1, -1}, {0, 0, -1, -1}},              // empty stays empty
    };
    for (const BoxCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.outW << "x" << c.outH);
        const AccessibleBox box = outputBoxOf(c.page, fitPicture(c.outW, c.outH, 800, 600), 800, 600);
        EXPECT_EQ(box.left, c.expected.left);
        EXPECT_EQ(box.top, c.expected.top);
        EXPECT_EQ(box.right, c.expected.right);
        EXPECT_EQ(box.bottom, c.expected.bottom);
    }
}

}  // namespace
