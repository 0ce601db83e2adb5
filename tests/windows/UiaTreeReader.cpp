// Reads the optikbank window's UI Automation tree from another process, as a screen reader
// does, and writes one line per element below the window, in the tree's order:
//   control type <TAB> name <TAB> flags
// with the flags "focusable", "enabled", "disabled", "live=polite", the element's culture as
// the system names the locale ("culture=de-DE"), and for a slider its value
// as it is said ("status=75 mm") and as numbers ("value=75 min=30.5 max=235.5"), where they
// apply; names in
// UTF-8. Exit 1 when no optikbank window is found, 3 when UI Automation fails.
//   optik_uia_tree.exe
// Wine implements the client functions used here (not the COM client, nor patterns, events or
// rectangles), so they are looked up in UIAutomationCore.dll at run time.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <ole2.h>

#include <cstdio>
#include <string>
#include <utility>

#include "platform/common/WideText.h"

namespace {

DECLARE_HANDLE(HUIANODE);

enum ConditionType { ConditionType_True = 0 };
struct UiaCondition {
    ConditionType type;
};
struct UiaCacheRequest {
    UiaCondition* viewCondition;
    int scope;  // TreeScope
    int* properties;
    int propertyCount;
    int* patterns;
    int patternCount;
    int elementMode;  // AutomationElementMode
};
struct UiaFindParams {
    int maxDepth;
    BOOL findFirst;
    BOOL excludeRoot;
    UiaCondition* findCondition;
};

constexpr int treeScopeElement = 1;
constexpr int elementModeFull = 1;
constexpr int controlTypeProperty = 30003;
constexpr int nameProperty = 30005;
constexpr int focusableProperty = 30009;
constexpr int enabledProperty = 30010;
constexpr int liveSettingProperty = 30135;
constexpr int cultureProperty = 30015;
constexpr int itemStatusProperty = 30026;
constexpr int rangeValueProperty = 30047;
constexpr int rangeMinimumProperty = 30049;
constexpr int rangeMaximumProperty = 30050;

using NodeFromHandle = HRESULT(WINAPI*)(HWND, HUIANODE*);
using Find = HRESULT(WINAPI*)(HUIANODE, UiaFindParams*, UiaCacheRequest*, SAFEARRAY**, SAFEARRAY**, SAFEARRAY**);
using GetPropertyValue = HRESULT(WINAPI*)(HUIANODE, int, VARIANT*);
using NodeFromVariant = HRESULT(WINAPI*)(VARIANT*, HUIANODE*);

const char* typeName(long type)
{
    switch (type) {
    case 50000: return "button";
    case 50015: return "slider";
    case 50020: return "text";
    case 50033: return "pane";
    case 50032: return "window";
    case 50037: return "title bar";
    default: return "other";
    }
}

}  // namespace

int main()
{
    HWND window = nullptr;
    for (int tries = 0; tries < 100 && !window; ++tries, Sleep(100)) window = FindWindowW(L"optikbank", nullptr);
    if (!window) return 1;
    HMODULE core = LoadLibraryW(L"uiautomationcore.dll");
    if (!core) return 3;
    auto nodeFromHandle = reinterpret_cast<NodeFromHandle>(reinterpret_cast<void*>(GetProcAddress(core, "UiaNodeFromHandle")));
    auto find = reinterpret_cast<Find>(reinterpret_cast<void*>(GetProcAddress(core, "UiaFind")));
    auto property = reinterpret_cast<GetPropertyValue>(reinterpret_cast<void*>(GetProcAddress(core, "UiaGetPropertyValue")));
    auto nodeFromVariant = reinterpret_cast<NodeFromVariant>(reinterpret_cast<void*>(GetProcAddress(core, "UiaHUiaNodeFromVariant")));
    if (!nodeFromHandle || !find || !property || !nodeFromVariant) return 3;
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);

    HUIANODE top = nullptr;
    if (FAILED(nodeFromHandle(window, &top))) return 3;
    UiaCondition all{ConditionType_True};
    UiaFindParams params{-1, FALSE, TRUE, &all};
    UiaCacheRequest request{&all, treeScopeElement, nullptr, 0, nullptr, 0, elementModeFull};
    SAFEARRAY* data = nullptr;
    SAFEARRAY* offsets = nullptr;
    SAFEARRAY* structures = nullptr;
    HRESULT found = find(top, &params, &request, &data, &offsets, &structures);
    if (FAILED(found) || !data) {
        std::fprintf(stderr, "UiaFind: 0x%08lx\n", static_cast<unsigned long>(found));
        return 3;
    }
    // One row per element found; its first column is the element's node.
    LONG first = 0, last = -1;
    SafeArrayGetLBound(data, 1, &first);
    SafeArrayGetUBound(data, 1, &last);
    for (LONG row = first; row <= last; ++row) {
        LONG at[2] = {row, 0};
        VARIANT cell;
        VariantInit(&cell);
        HUIANODE node = nullptr;
        if (FAILED(SafeArrayGetElement(data, at, &cell)) || FAILED(nodeFromVariant(&cell, &node))) continue;
        VARIANT value;
        VariantInit(&value);
        property(node, controlTypeProperty, &value);
        std::string line = value.vt == VT_I4 ? typeName(value.lVal) : "none";
        VariantClear(&value);
        property(node, nameProperty, &value);
        line += '\t' + (value.vt == VT_BSTR ? utf8Of(value.bstrVal) : std::string());
        VariantClear(&value);
        std::string flags;
        for (int id : {focusableProperty, enabledProperty}) {
            property(node, id, &value);
            if (value.vt == VT_BOOL && id == focusableProperty && value.boolVal) flags += " focusable";
            if (value.vt == VT_BOOL && id == enabledProperty) flags += value.boolVal ? " enabled" : " disabled";
            VariantClear(&value);
        }
        property(node, liveSettingProperty, &value);
        if (value.vt == VT_I4 && value.lVal == 1) flags += " live=polite";
        VariantClear(&value);
        property(node, cultureProperty, &value);
        wchar_t locale[LOCALE_NAME_MAX_LENGTH] = {};
        if (value.vt == VT_I4 && LCIDToLocaleName(static_cast<LCID>(value.lVal), locale, LOCALE_NAME_MAX_LENGTH, 0) > 0)
            flags += " culture=" + utf8Of(locale);
        VariantClear(&value);
        property(node, itemStatusProperty, &value);
        if (value.vt == VT_BSTR && SysStringLen(value.bstrVal) > 0) flags += " status=" + utf8Of(value.bstrVal);
        VariantClear(&value);
        for (auto [id, label] : {std::pair{rangeValueProperty, " value="}, std::pair{rangeMinimumProperty, " min="},
                                 std::pair{rangeMaximumProperty, " max="}}) {
            property(node, id, &value);
            if (value.vt == VT_R8) {
                char number[32];
                std::snprintf(number, sizeof number, "%g", value.dblVal);
                flags += label + std::string(number);
            }
            VariantClear(&value);
        }
        std::printf("%s\t%s\n", line.c_str(), flags.empty() ? "" : flags.c_str() + 1);
    }
    return 0;
}
