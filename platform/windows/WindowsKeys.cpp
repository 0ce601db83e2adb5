// Scan codes to UI Events code names, and WM_CHAR's units to code page 437.
#include "platform/windows/WindowsKeys.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "platform/common/KeyTable.h"

namespace {

struct ScanCode {
    int scanCode;           // set 1, as Windows reports it
    bool extended;          // the E0 prefix
    std::string_view code;  // the key's UI Events code name
};

// The keys of the shared key table that type no text. The cursor block shares its scan codes
// with the number pad and differs by the extended bit; so do the two Enter keys.
constexpr std::array<ScanCode, 38> scanCodes = {{
    {0x1C, false, "Enter"}, {0x1C, true, "NumpadEnter"}, {0x01, false, "Escape"},
    {0x0E, false, "Backspace"}, {0x0F, false, "Tab"},
    {0x3B, false, "F1"}, {0x3C, false, "F2"}, {0x3D, false, "F3"}, {0x3E, false, "F4"},
    {0x3F, false, "F5"}, {0x40, false, "F6"}, {0x41, false, "F7"}, {0x42, false, "F8"},
    {0x43, false, "F9"}, {0x44, false, "F10"}, {0x57, false, "F11"}, {0x58, false, "F12"},
    {0x52, true, "Insert"}, {0x47, true, "Home"}, {0x49, true, "PageUp"},
    {0x53, true, "Delete"}, {0x4F, true, "End"}, {0x51, true, "PageDown"},
    {0x4D, true, "ArrowRight"}, {0x4B, true, "ArrowLeft"}, {0x50, true, "ArrowDown"},
    {0x48, true, "ArrowUp"},
    {0x4F, false, "Numpad1"}, {0x50, false, "Numpad2"}, {0x51, false, "Numpad3"},
    {0x4B, false, "Numpad4"}, {0x4C, false, "Numpad5"}, {0x4D, false, "Numpad6"},
    {0x47, false, "Numpad7"}, {0x48, false, "Numpad8"}, {0x49, false, "Numpad9"},
    {0x52, false, "Numpad0"}, {0x53, false, "NumpadDecimal"},
}};

constexpr unsigned firstSurrogate = 0xD800;
constexpr unsigned lastSurrogate = 0xDFFF;

}  // namespace

std::string keyStringOfScanCode(int scanCode, bool extended, bool numberPadTypes, bool shift)
{
    auto found = std::find_if(scanCodes.begin(), scanCodes.end(), [&](const ScanCode& entry) {
        return entry.scanCode == scanCode && entry.extended == extended;
    });
    return found == scanCodes.end() ? std::string{} : keyStringOfCode(found->code, numberPadTypes, shift);
}

std::string keyStringOfChar(unsigned unit)
{
    if (unit >= firstSurrogate && unit <= lastSurrogate) return {};
    int byte = cp437ByteOf(static_cast<char32_t>(unit));
    return byte < 0 ? std::string{} : std::string(1, static_cast<char>(byte));
}
