// The screen readers' tree on Windows: its ids agree with the system's own (asked of
// UIAutomationCore.dll by the identifiers' GUIDs, where Wine answers), the Invoke pattern's
// interface is the system's, and a control's rectangle lies on the screen where the window
// shows the control.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <memory>
#include <utility>
#include <vector>

#include "platform/common/WideText.h"
#include "platform/windows/UiaProvider.h"
#include "texts/Language.h"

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

// A client may keep a node after the window's tree is gone: the node counts its references,
// stays whole until the last is let go of, and then answers "not available" to everything.
TEST(UiaProviderTest, NodesCountTheirReferencesAndOutliveTheTreeAsNotAvailable)
{
    auto mirror = std::make_shared<AccessibleMirror>();
    auto tree = std::make_unique<UiaTree>(mirror, [] { return PagePlacement{}; });
    IRawElementProviderSimple* root = tree->rootProvider();
    ASSERT_NE(root, nullptr);
    IRawElementProviderFragment* fragment = nullptr;
    ASSERT_EQ(root->QueryInterface(__uuidof(IRawElementProviderFragment), reinterpret_cast<void**>(&fragment)), S_OK);
    IRawElementProviderFragment* heading = nullptr;
    ASSERT_EQ(fragment->Navigate(NavigateDirection_FirstChild, &heading), S_OK);
    ASSERT_NE(heading, nullptr);
    IRawElementProviderFragment* button = nullptr;
    ASSERT_EQ(heading->Navigate(NavigateDirection_NextSibling, &button), S_OK);
    ASSERT_NE(button, nullptr);
    // The tree's reference and the two handed out here.
    EXPECT_EQ(button->AddRef(), 3u);
    EXPECT_EQ(button->Release(), 2u);
    IRawElementProviderSimple* simple = nullptr;
    ASSERT_EQ(button->QueryInterface(__uuidof(IRawElementProviderSimple), reinterpret_cast<void**>(&simple)), S_OK);
    IUnknown* pattern = nullptr;
    ASSERT_EQ(simple->GetPatternProvider(UIA_InvokePatternId, &pattern), S_OK);
    ASSERT_NE(pattern, nullptr);
    IInvokeProvider* invoke = nullptr;
    ASSERT_EQ(pattern->QueryInterface(__uuidof(IInvokeProvider), reinterpret_cast<void**>(&invoke)), S_OK);

    // What a client asks of the button: answered while the tree lives, "not available" after.
    const std::vector<std::pair<const char*, std::function<HRESULT()>>> asks = {
        {"its name", [&] {
             VARIANT name{};
             const HRESULT result = simple->GetPropertyValue(UIA_NamePropertyId, &name);
             VariantClear(&name);
             return result;
         }},
        {"its sibling", [&] {
             IRawElementProviderFragment* next = nullptr;
             const HRESULT result = button->Navigate(NavigateDirection_NextSibling, &next);
             if (next) next->Release();
             return result;
         }},
        {"its rectangle", [&] {
             UiaRect rect{};
             return button->get_BoundingRectangle(&rect);
         }},
    };
    for (const auto& [what, ask] : asks) EXPECT_EQ(ask(), S_OK) << what;
    tree.reset();
    for (const auto& [what, ask] : asks) EXPECT_EQ(ask(), uiaNotAvailable) << what;
    EXPECT_EQ(invoke->Invoke(), uiaNotAvailable);
    EXPECT_FALSE(mirror->requestsWaiting()) << "a press reached the program after its window was gone";
    // The tree's references went with it: the last ones here free the nodes.
    EXPECT_EQ(invoke->Release(), 3u);
    EXPECT_EQ(pattern->Release(), 2u);
    EXPECT_EQ(simple->Release(), 1u);
    EXPECT_EQ(button->Release(), 0u);
    EXPECT_EQ(heading->Release(), 0u);
    EXPECT_EQ(fragment->Release(), 1u);
    EXPECT_EQ(root->Release(), 0u);
}

}  // namespace

TEST(UiaDeclarationsTest, RangeValueProviderHasTheSystemsInterfaceId)
{
    const GUID rangeValue{0x36dc7aef, 0x33e6, 0x4691, {0xaf, 0xe1, 0x2b, 0xe7, 0x27, 0x4b, 0x3d, 0x33}};
    EXPECT_TRUE(IsEqualGUID(__uuidof(IRangeValueProvider), rangeValue));
}

// The last of the root's children is the focal length's slider: a client's value set is the
// model's one key for it, whatever the copy holds.
TEST(UiaProviderTest, ASlidersSetValueIsTheModelsKeyForIt)
{
    auto mirror = std::make_shared<AccessibleMirror>();
    auto tree = std::make_unique<UiaTree>(mirror, [] { return PagePlacement{}; });
    IRawElementProviderSimple* root = tree->rootProvider();
    IRawElementProviderFragment* fragment = nullptr;
    ASSERT_EQ(root->QueryInterface(__uuidof(IRawElementProviderFragment), reinterpret_cast<void**>(&fragment)), S_OK);
    IRawElementProviderFragment* last = nullptr;
    ASSERT_EQ(fragment->Navigate(NavigateDirection_LastChild, &last), S_OK);
    ASSERT_NE(last, nullptr);
    IRawElementProviderSimple* simple = nullptr;
    ASSERT_EQ(last->QueryInterface(__uuidof(IRawElementProviderSimple), reinterpret_cast<void**>(&simple)), S_OK);
    VARIANT type{};
    ASSERT_EQ(simple->GetPropertyValue(UIA_ControlTypePropertyId, &type), S_OK);
    EXPECT_EQ(type.lVal, UIA_SliderControlTypeId);
    IUnknown* pattern = nullptr;
    ASSERT_EQ(simple->GetPatternProvider(UIA_RangeValuePatternId, &pattern), S_OK);
    ASSERT_NE(pattern, nullptr);
    IRangeValueProvider* range = nullptr;
    ASSERT_EQ(pattern->QueryInterface(__uuidof(IRangeValueProvider), reinterpret_cast<void**>(&range)), S_OK);
    IUnknown* invoke = nullptr;
    EXPECT_EQ(simple->GetPatternProvider(UIA_InvokePatternId, &invoke), S_OK);
    EXPECT_EQ(invoke, nullptr) << "a slider is not pressed";
    BOOL readOnly = TRUE;
    EXPECT_EQ(range->get_IsReadOnly(&readOnly), S_OK);
    EXPECT_FALSE(readOnly);
    EXPECT_EQ(range->SetValue(35.25), S_OK);
    const std::vector<AccessibleKey> keys = mirror->takeKeys();
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0].key, accessibleValueKeys(2, 35.25).at(0).key);
    range->Release();
    pattern->Release();
    simple->Release();
    last->Release();
    fragment->Release();
    root->Release();
}

namespace {

std::wstring localeNameOf(LCID id)
{
    wchar_t name[LOCALE_NAME_MAX_LENGTH] = {};
    return LCIDToLocaleName(id, name, LOCALE_NAME_MAX_LENGTH, 0) > 0 ? name : L"";
}

// The children of the root, in the tree's order, each as its simple provider (the caller
// releases them).
std::vector<IRawElementProviderSimple*> childrenOf(UiaTree& tree)
{
    std::vector<IRawElementProviderSimple*> children;
    IRawElementProviderSimple* root = tree.rootProvider();
    IRawElementProviderFragment* fragment = nullptr;
    root->QueryInterface(__uuidof(IRawElementProviderFragment), reinterpret_cast<void**>(&fragment));
    IRawElementProviderFragment* child = nullptr;
    fragment->Navigate(NavigateDirection_FirstChild, &child);
    while (child) {
        IRawElementProviderSimple* simple = nullptr;
        child->QueryInterface(__uuidof(IRawElementProviderSimple), reinterpret_cast<void**>(&simple));
        children.push_back(simple);
        IRawElementProviderFragment* next = nullptr;
        child->Navigate(NavigateDirection_NextSibling, &next);
        child->Release();
        child = next;
    }
    fragment->Release();
    root->Release();
    return children;
}

}  // namespace

// Every language's culture is a locale of that language, as the system names it (de-DE, fa-IR).
TEST(UiaProviderTest, EachLanguagesCultureIsALocaleOfThatLanguage)
{
    for (const LanguageFacts& language : languages) {
        const std::wstring name = localeNameOf(cultureOf(language.code));
        const std::wstring code = wideOf(std::string(language.code));
        EXPECT_EQ(name.substr(0, code.size() + 1), code + L"-") << language.code;
        EXPECT_EQ(name.size(), code.size() + 3) << "a language and its region";
    }
    EXPECT_EQ(cultureOf("xx"), cultureOf("de"));
}

// Under the window: the help card is a text after the scene in words, named by its lines as
// the info card is; every element reports the culture of the run's language, in each language.
TEST(UiaProviderTest, TheHelpCardIsATextAndEveryElementHasTheRunsCulture)
{
    for (const LanguageFacts& language : languages) {
        SCOPED_TRACE(std::string(language.code));
        chooseLanguage(language.language);
        auto mirror = std::make_shared<AccessibleMirror>();
        mirror->refresh();
        UiaTree tree(mirror, [] { return PagePlacement{}; });
        const std::vector<IRawElementProviderSimple*> children = childrenOf(tree);
        ASSERT_EQ(children.size(), static_cast<std::size_t>(UiaTree::elementCount - 1));
        for (IRawElementProviderSimple* child : children) {
            VARIANT culture{};
            EXPECT_EQ(child->GetPropertyValue(UIA_CulturePropertyId, &culture), S_OK);
            EXPECT_EQ(culture.vt, VT_I4);
            EXPECT_EQ(static_cast<LCID>(culture.lVal), cultureOf(language.code));
        }
        IRawElementProviderSimple* help = children[UiaTree::helpCard - 1];
        VARIANT type{};
        help->GetPropertyValue(UIA_ControlTypePropertyId, &type);
        EXPECT_EQ(type.lVal, UIA_TextControlTypeId);
        VARIANT name{};
        help->GetPropertyValue(UIA_NamePropertyId, &name);
        ASSERT_EQ(name.vt, VT_BSTR);
        std::string expected = accessibleText(AccessibleText::helpCard);
        for (char& c : expected)
            if (c == '\n') c = ' ';
        while (!expected.empty() && expected.back() == ' ') expected.pop_back();
        EXPECT_EQ(utf8Of(name.bstrVal), expected);
        EXPECT_EQ(utf8Of(name.bstrVal).find(accessibleTextName(AccessibleText::helpCard)), 0u) << "its title first";
        VariantClear(&name);
        for (IRawElementProviderSimple* child : children) child->Release();
    }
    chooseLanguage(Language::de);
}
