// The table of keys that type no text.
#include "platform/common/KeyTable.h"

#include <algorithm>
#include <array>

namespace {

struct CodeKey {
    std::string_view code;  // UI Events code name
    std::string_view key;   // the key string
};

// Keys that type no text. Two-byte strings are 0xFF and the PC scan code.
constexpr std::array<CodeKey, 27> codeKeys = {{
    {"Enter", "\r"}, {"NumpadEnter", "\r"}, {"Escape", "\x1B"}, {"Backspace", "\b"},
    {"Tab", "\t"},
    {"F1", "\xFF;"}, {"F2", "\xFF<"}, {"F3", "\xFF="}, {"F4", "\xFF>"}, {"F5", "\xFF?"},
    {"F6", "\xFF@"}, {"F7", "\xFF" "A"}, {"F8", "\xFF" "B"}, {"F9", "\xFF" "C"},
    {"F10", "\xFF" "D"}, {"F11", "\xFF\x85"}, {"F12", "\xFF\x86"},
    {"Insert", "\xFFR"}, {"Home", "\xFFG"}, {"PageUp", "\xFFI"}, {"Delete", "\xFFS"},
    {"End", "\xFFO"}, {"PageDown", "\xFFQ"}, {"ArrowRight", "\xFFM"}, {"ArrowLeft", "\xFFK"},
    {"ArrowDown", "\xFFP"}, {"ArrowUp", "\xFFH"},
}};

// The number pad while Num Lock is off: 1 End, 2 Down, 3 PgDn, 4 Left, 6 Right, 7 Home,
// 8 Up, 9 PgUp, 0 Insert, point Delete.
constexpr std::array<CodeKey, 10> numberPadKeys = {{
    {"Numpad1", "\xFFO"}, {"Numpad2", "\xFFP"}, {"Numpad3", "\xFFQ"}, {"Numpad4", "\xFFK"},
    {"Numpad6", "\xFFM"}, {"Numpad7", "\xFFG"}, {"Numpad8", "\xFFH"}, {"Numpad9", "\xFFI"},
    {"Numpad0", "\xFFR"}, {"NumpadDecimal", "\xFFS"},
}};

template <std::size_t N>
const CodeKey* find(const std::array<CodeKey, N>& table, std::string_view code)
{
    auto found = std::find_if(table.begin(), table.end(),
                              [code](const CodeKey& entry) { return entry.code == code; });
    return found == table.end() ? nullptr : &*found;
}

}  // namespace

std::string keyStringOfCode(std::string_view code, bool numLock, bool shift)
{
    if (shift && code == "Tab") return "\xFF\x0F";
    if (const CodeKey* entry = find(codeKeys, code)) return std::string(entry->key);
    if (numLock) return {};
    const CodeKey* entry = find(numberPadKeys, code);
    return entry ? std::string(entry->key) : std::string{};
}
