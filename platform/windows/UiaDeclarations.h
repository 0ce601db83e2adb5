// What a UI Automation provider needs beyond MinGW-w64's headers: the Invoke and RangeValue
// patterns' interfaces, the ids of control types, events and values, and the functions of
// UIAutomationCore.dll. MinGW's uiautomationcoreapi.h is left out on purpose: it names a
// parameter `new`, which a C++ compiler refuses. The values are those of the system's headers.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <ole2.h>
#include <uiautomationclient.h>  // property and pattern ids
#include <uiautomationcore.h>    // the provider interfaces

MIDL_INTERFACE("54fcb24b-e18e-47a2-b4d3-eccbe77599a2")
IInvokeProvider : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE Invoke() = 0;
};
__CRT_UUID_DECL(IInvokeProvider, 0x54fcb24b, 0xe18e, 0x47a2, 0xb4, 0xd3, 0xec, 0xcb, 0xe7, 0x75, 0x99, 0xa2)

MIDL_INTERFACE("36dc7aef-33e6-4691-afe1-2be7274b3d33")
IRangeValueProvider : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE SetValue(double val) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Value(double* pRetVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_IsReadOnly(BOOL* pRetVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Maximum(double* pRetVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Minimum(double* pRetVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_LargeChange(double* pRetVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_SmallChange(double* pRetVal) = 0;
};
__CRT_UUID_DECL(IRangeValueProvider, 0x36dc7aef, 0x33e6, 0x4691, 0xaf, 0xe1, 0x2b, 0xe7, 0x27, 0x4b, 0x3d, 0x33)

inline constexpr CONTROLTYPEID UIA_ButtonControlTypeId = 50000;
inline constexpr CONTROLTYPEID UIA_SliderControlTypeId = 50015;
inline constexpr CONTROLTYPEID UIA_TextControlTypeId = 50020;
inline constexpr CONTROLTYPEID UIA_PaneControlTypeId = 50033;

inline constexpr EVENTID UIA_AutomationFocusChangedEventId = 20005;
inline constexpr EVENTID UIA_LiveRegionChangedEventId = 20024;

inline constexpr int uiaRootObjectId = -25;          // UiaRootObjectId
inline constexpr int uiaAppendRuntimeId = 3;         // UiaAppendRuntimeId
inline constexpr long uiaLivePolite = 1;             // LiveSetting Polite
inline constexpr long uiaHeadingLevel1 = 80051;      // HeadingLevel1
inline constexpr HRESULT uiaNotEnabled = static_cast<HRESULT>(0x80040200);      // UIA_E_ELEMENTNOTENABLED
inline constexpr HRESULT uiaNotAvailable = static_cast<HRESULT>(0x80040201);    // UIA_E_ELEMENTNOTAVAILABLE

// UiaRaiseNotificationEvent's kind and processing (Windows 10 1709).
inline constexpr int uiaNotificationActionCompleted = 2;  // NotificationKind_ActionCompleted
inline constexpr int uiaProcessingMostRecent = 3;         // NotificationProcessing_MostRecent

extern "C" {
LRESULT WINAPI UiaReturnRawElementProvider(HWND hwnd, WPARAM wParam, LPARAM lParam,
                                           IRawElementProviderSimple* provider);
HRESULT WINAPI UiaHostProviderFromHwnd(HWND hwnd, IRawElementProviderSimple** provider);
HRESULT WINAPI UiaRaiseAutomationEvent(IRawElementProviderSimple* provider, EVENTID id);
HRESULT WINAPI UiaRaiseAutomationPropertyChangedEvent(IRawElementProviderSimple* provider, PROPERTYID id,
                                                      VARIANT oldValue, VARIANT newValue);
BOOL WINAPI UiaClientsAreListening();
}

// Looked up at run time: missing before Windows 10 1709.
using UiaRaiseNotificationEventFunction = HRESULT(WINAPI*)(IRawElementProviderSimple* provider, int kind,
                                                           int processing, BSTR text, BSTR activityId);
