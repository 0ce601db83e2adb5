// The "Sprache / Language" submenu of the window's system menu (Alt+Space): every language
// named in itself, the run's one checked. Choosing another remembers it and starts the
// program anew in it, as a browser page reloads; the running one then closes as through its
// close button. The menu is titled in German and English so that a pupil who reads neither
// well still finds the language list in its own script.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <string>
#include <vector>

struct LanguageOffer {
    std::string code;  // "tr"
    std::string name;  // UTF-8, in itself: "Türkçe"
};

struct LanguageMenu {
    std::vector<LanguageOffer> languages;
    std::string current;  // the run's code
    // UTF-8: the item of modeChoices[i] (ModeChoices.h) is named modeNames[i]; a mode without
    // a name has no item.
    std::vector<std::string> modeNames;
};

inline constexpr wchar_t languageMenuTitle[] = L"Sprache / Language";

// The system command of the language at `index`: system menu commands keep their low four
// bits for the system and must stay below the system's own (0xF000).
inline constexpr UINT languageCommand(int index) { return 0x1000u + 16u * static_cast<UINT>(index); }

// Below the language list, an item for each of the picture's modes turns it on and off and is
// checked while it is on: the window types the mode's key for it, so it acts as the key does.
// The contrast mode's item is "Kontrast / Contrast" in every language, as the language menu is
// named in two; the others are named in the run's language.
inline constexpr const char contrastMenuTitle[] = "Kontrast / Contrast";
inline constexpr UINT modeCommand(int index) { return 0x1800u + 16u * static_cast<UINT>(index); }
inline constexpr UINT contrastCommand = modeCommand(0);

// Appends a separator, the submenu and the modes' items to the window's system menu; nothing
// for an empty offer.
void addLanguageMenu(HWND window, const LanguageMenu& menu);
// The same on any menu.
void appendLanguageMenu(HMENU system, const LanguageMenu& menu);

// The index of the language a system command chooses, or -1 when it is no language command.
int chosenLanguage(WPARAM command, const LanguageMenu& menu);

// The index in modeChoices of the mode whose item sends a system command, or -1.
int chosenMode(WPARAM command, const LanguageMenu& menu);

// Checks the item of each mode whose bit is set in `modes` (chosenModes()), unchecks the others.
void markModes(HMENU system, const LanguageMenu& menu, unsigned modes);

// Remembers the language at `index` and starts the program anew with it; true when the new
// program started, and the caller then closes this one.
bool switchLanguage(const LanguageMenu& menu, int index);
