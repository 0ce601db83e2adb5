/*
 * Builds the language list and the mode switches in a menu, reads the commands they send back into
 * indexes, and starts the program anew in a chosen language. An item's command is computed from
 * its position, so building, reading and marking must work on the same unchanged LanguageMenu.
 */
#include "platform/windows/LanguageMenu.h"

#include "platform/windows/ProgramFile.h"
#include "platform/windows/ProgramStart.h"
#include "platform/common/ModeChoices.h"
#include "platform/common/WideText.h"

void addLanguageMenu(HWND window, const LanguageMenu& menu)
{
    // FALSE asks for the window's own copy of the system menu, which may be changed; TRUE would
    // reset it to the default one.
    if (HMENU system = GetSystemMenu(window, FALSE)) appendLanguageMenu(system, menu);
}

void appendLanguageMenu(HMENU system, const LanguageMenu& menu)
{
    if (menu.languages.empty()) return;
    HMENU list = CreatePopupMenu();
    if (!list) return;
    for (std::size_t i = 0; i < menu.languages.size(); ++i) {
        const LanguageOffer& offer = menu.languages[i];
        const UINT flags = MF_STRING | (offer.code == menu.current ? MF_CHECKED : MF_UNCHECKED);
        AppendMenuW(list, flags, languageCommand(static_cast<int>(i)), wideOf(offer.name).c_str());
    }
    AppendMenuW(system, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(system, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(list), languageMenuTitle);
    for (std::size_t i = 0; i < menu.modeNames.size() && i < modeChoices.size(); ++i)
        if (!menu.modeNames[i].empty())
            AppendMenuW(system, MF_STRING | MF_UNCHECKED, modeCommand(static_cast<int>(i)),
                        wideOf(menu.modeNames[i]).c_str());
}

int chosenLanguage(WPARAM command, const LanguageMenu& menu)
{
    // The system uses the low four bits itself, so they are masked off before comparing: 0x1013
    // becomes 0x1010, the language at index 1.
    const UINT id = static_cast<UINT>(command) & 0xFFF0u;
    for (std::size_t i = 0; i < menu.languages.size(); ++i)
        if (id == languageCommand(static_cast<int>(i))) return static_cast<int>(i);
    return -1;
}

int chosenMode(WPARAM command, const LanguageMenu& menu)
{
    const UINT id = static_cast<UINT>(command) & 0xFFF0u;
    // A mode without a name got no item, so its command is refused here too.
    for (std::size_t i = 0; i < menu.modeNames.size() && i < modeChoices.size(); ++i)
        if (id == modeCommand(static_cast<int>(i)) && !menu.modeNames[i].empty()) return static_cast<int>(i);
    return -1;
}

void markModes(HMENU system, const LanguageMenu& menu, unsigned modes)
{
    if (!system) return;
    for (std::size_t i = 0; i < menu.modeNames.size() && i < modeChoices.size(); ++i)
        CheckMenuItem(system, modeCommand(static_cast<int>(i)),
                      MF_BYCOMMAND | ((modes >> i) & 1u ? MF_CHECKED : MF_UNCHECKED));
}

bool switchLanguage(const LanguageMenu& menu, int index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= menu.languages.size()) return false;
    const std::string& code = menu.languages[static_cast<std::size_t>(index)].code;
    // Remembered before the start is tried, so the choice holds for the next start even when this
    // one fails.
    if (const std::optional<Language> language = languageForCode(code)) rememberLanguage(*language);
    const std::wstring path = programFile();
    if (path.empty()) return false;
    // The path is quoted because it may contain spaces. The string must be writable, since
    // CreateProcessW may change its command line in place.
    std::wstring commandLine = L"\"" + path + L"\" /lang " + wideOf(code);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    if (!CreateProcessW(path.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &started))
        return false;
    // Closing the handles does not end the new process; it only gives up this one's hold on it.
    CloseHandle(started.hThread);
    CloseHandle(started.hProcess);
    return true;
}
