// The window's language submenu: where it stands in the system menu, what it offers, which
// system commands are its own.
#include <gtest/gtest.h>

#include <string>

#include "platform/windows/LanguageMenu.h"

namespace {

LanguageMenu threeLanguages()
{
    return {{{"de", "Deutsch"}, {"tr", "T\xC3\xBCrk\xC3\xA7" "e"}, {"fa", "\xD9\x81\xD8\xA7\xD8\xB1\xD8\xB3\xDB\x8C"}}, "tr"};
}

std::wstring itemText(HMENU menu, int position)
{
    wchar_t text[64] = {};
    GetMenuStringW(menu, static_cast<UINT>(position), text, 64, MF_BYPOSITION);
    return text;
}

TEST(LanguageMenu, FollowsTheSystemMenusEntriesWithEachLanguageInItselfTheRunsOneCheckedAndThenContrast)
{
    // A menu as the system's window menu holds it: restore, move, size, close.
    HMENU system = CreatePopupMenu();
    for (UINT command : {SC_RESTORE, SC_MOVE, SC_SIZE, SC_CLOSE}) AppendMenuW(system, MF_STRING, command, L"x");
    const int before = GetMenuItemCount(system);
    appendLanguageMenu(system, threeLanguages());
    ASSERT_EQ(GetMenuItemCount(system), before + 3) << "a separator, the submenu and the contrast item";
    EXPECT_EQ(GetMenuState(system, static_cast<UINT>(before), MF_BYPOSITION) & MF_SEPARATOR, static_cast<UINT>(MF_SEPARATOR));
    EXPECT_EQ(itemText(system, before + 1), languageMenuTitle);
    EXPECT_EQ(itemText(system, before + 2), contrastMenuTitle);
    EXPECT_EQ(GetMenuItemID(system, before + 2), contrastCommand);
    HMENU list = GetSubMenu(system, before + 1);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(GetMenuItemCount(list), 3);
    EXPECT_EQ(itemText(list, 1), L"T\u00fcrk\u00e7e");
    EXPECT_EQ(itemText(list, 2), L"\u0641\u0627\u0631\u0633\u06cc");
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(GetMenuItemID(list, i), languageCommand(i));
        EXPECT_EQ((GetMenuState(list, static_cast<UINT>(i), MF_BYPOSITION) & MF_CHECKED) != 0, i == 1) << i;
    }
    DestroyMenu(system);
}

TEST(LanguageMenu, OwnsOnlyItsCommandsWhateverTheSystemsLowBits)
{
    const LanguageMenu menu = threeLanguages();
    struct Case {
        WPARAM command;
        int index;
    };
    const Case cases[] = {
        {languageCommand(0), 0},
        {languageCommand(2), 2},
        {languageCommand(1) | 0x000F, 1},  // the system's own low bits
        {languageCommand(3), -1},          // one past the last language
        {languageCommand(0) - 16, -1},
        {SC_CLOSE, -1},
        {SC_KEYMENU, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(chosenLanguage(c.command, menu), c.index) << std::hex << c.command;
    EXPECT_LT(languageCommand(7), static_cast<UINT>(SC_SIZE)) << "below the system's commands";
}

TEST(LanguageMenu, NothingIsAddedForAnEmptyOffer)
{
    HMENU system = CreatePopupMenu();
    AppendMenuW(system, MF_STRING, SC_CLOSE, L"x");
    appendLanguageMenu(system, {});
    EXPECT_EQ(GetMenuItemCount(system), 1);
    DestroyMenu(system);
}

}  // namespace
