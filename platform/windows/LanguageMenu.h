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
};

inline constexpr wchar_t languageMenuTitle[] = L"Sprache / Language";

// The system command of the language at `index`: system menu commands keep their low four
// bits for the system and must stay below the system's own (0xF000).
inline constexpr UINT languageCommand(int index) { return 0x1000u + 16u * static_cast<UINT>(index); }

// Below the language list, "Kontrast / Contrast" turns the contrast mode on and off: the
// window types the key c for it, so it acts as the key does.
inline constexpr wchar_t contrastMenuTitle[] = L"Kontrast / Contrast";
inline constexpr UINT contrastCommand = 0x1800u;

// Appends a separator, the submenu and the contrast item to the window's system menu; nothing
// for an empty offer.
void addLanguageMenu(HWND window, const LanguageMenu& menu);
// The same on any menu.
void appendLanguageMenu(HMENU system, const LanguageMenu& menu);

// The index of the language a system command chooses, or -1 when it is no language command.
int chosenLanguage(WPARAM command, const LanguageMenu& menu);

// Remembers the language at `index` and starts the program anew with it; true when the new
// program started, and the caller then closes this one.
bool switchLanguage(const LanguageMenu& menu, int index);
