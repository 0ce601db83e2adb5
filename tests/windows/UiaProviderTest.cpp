// The screen readers' tree on Windows: its ids agree with the system's own (asked of
// UIAutomationCore.dll by the identifiers' GUIDs, where Wine answers), the Invoke pattern's
// interface is the system's, and a control's rectangle lies on the screen where the window
// shows the control.
#include <gtest/gtest.h>

#include "platform/windows/UiaProvider.h"

namespace {

enum IdKind { property = 0 };  // AutomationIdentifierType

struct KnownId {
    IdKind kind;
    GUID guid;
    int id;
    const char* name;
};

// Wine 8 answers UiaLookupId for properties only (0 for control types, events and patterns),
// so those are checked on real Windows (README).
const KnownId knownIds[] = {
    {property, {0xc12bcd8e, 0x2a8e, 0x4950, {0x8a, 0xe7, 0x36, 0x25, 0x11, 0x1d, 0x58, 0xeb}},
     UIA_LiveSettingPropertyId, "live setting"},
};

TEST(UiaDeclarationsTest, IdsAreTheSystemsOwn)
{
    HMODULE core = LoadLibraryW(L"uiautomationcore.dll");
    ASSERT_NE(core, nullptr);
    using LookUp = int(WINAPI*)(int, const GUID*);
    auto lookUp = reinterpret_cast<LookUp>(reinterpret_cast<void*>(GetProcAddress(core, "UiaLookupId")));
    ASSERT_NE(lookUp, nullptr);
    for (const KnownId& known : knownIds) EXPECT_EQ(lookUp(known.kind, &known.guid), known.id) << known.name;
}

TEST(UiaDeclarationsTest, InvokeProviderHasTheSystemsInterfaceId)
{
    const GUID invoke{0x54fcb24b, 0xe18e, 0x47a2, {0xb4, 0xd3, 0xec, 0xcb, 0xe7, 0x75, 0x99, 0xa2}};
    EXPECT_TRUE(IsEqualGUID(__uuidof(IInvokeProvider), invoke));
}

struct RectCase {
    AccessibleBox box;
    PagePlacement place;
    POINT origin;
    UiaRect expected;
    const char* what;
};

// An 800 x 600 page: 1:1, twice with bars left and right, 1.25 times (a pixel's edge between
// output pixels widens the rectangle to the output pixels that show any of it).
const RectCase rectCases[] = {
    {{10, 20, 29, 39}, {{0, 0, 800, 600, 1, true}, 800, 600}, {100, 50}, {110, 70, 20, 20}, "1:1"},
    {{10, 20, 29, 39}, {{40, 0, 1600, 1200, 2, true}, 800, 600}, {100, 50}, {160, 90, 40, 40}, "2 x, bars"},
    {{1, 1, 2, 2}, {{0, 0, 1000, 750, 1, false}, 800, 600}, {0, 0}, {1, 1, 3, 3}, "1.25 x"},
    {{0, 0, -1, -1}, {{0, 0, 800, 600, 1, true}, 800, 600}, {100, 50}, {0, 0, 0, 0}, "empty"},
};

TEST(UiaProviderTest, ControlsRectangleIsWhereTheWindowShowsIt)
{
    for (const RectCase& c : rectCases) {
        const UiaRect rect = screenRectOf(c.box, c.place, c.origin);
        EXPECT_EQ(rect.left, c.expected.left) << c.what;
        EXPECT_EQ(rect.top, c.expected.top) << c.what;
        EXPECT_EQ(rect.width, c.expected.width) << c.what;
        EXPECT_EQ(rect.height, c.expected.height) << c.what;
    }
}

}  // namespace
