// The window's language submenu: where it stands in the system menu, what it offers, which
// system commands are its own.
#include <gtest/gtest.h>

#include <string>

#include "platform/common/ModeChoices.h"
#include "platform/windows/LanguageMenu.h"

namespace {

// The languages' order gives the indices the tests expect: "tr" is the run's language, so index 1
// is the checked one. The mode names go by position, the contrast first and the magnifier second,
// as modeChoices lists them.
LanguageMenu threeLanguages()
{
    // The names are UTF-8 bytes. The literal is split before "e" because a hex escape takes in
    // every hex digit after it, and "\xA7e" would be read as one number too large for a char.
    return {{{"de", "Deutsch"}, {"tr", "T\xC3\xBCrk\xC3\xA7" "e"}, {"fa", "\xD9\x81\xD8\xA7\xD8\xB1\xD8\xB3\xDB\x8C"}},
            "tr", {contrastMenuTitle, "B\xC3\xBCy\xC3\xBCte\xC3\xA7"}};
}

// Reads by position, not by command, so it also works for the submenu's title. Text beyond 63
// characters would be cut off, the 64th place being the terminator's.
std::wstring itemText(HMENU menu, int position)
{
    // Zeroed, so that a failed read gives an empty string and the comparison fails plainly.
    wchar_t text[64] = {};
    GetMenuStringW(menu, static_cast<UINT>(position), text, 64, MF_BYPOSITION);
    return text;
}

TEST(LanguageMenu, FollowsTheSystemMenusEntriesWithEachLanguageInItselfTheRunsOneCheckedAndThenTheModes)
{
    // A menu as the system's window menu holds it: restore, move, size, close.
    HMENU system = CreatePopupMenu();
    // Four entries make `before` 4: the separator is then expected at position 4, the submenu at
    // 5, the contrast at 6 and the magnifier at 7.
    for (UINT command : {SC_RESTORE, SC_MOVE, SC_SIZE, SC_CLOSE}) AppendMenuW(system, MF_STRING, command, L"x");
    const int before = GetMenuItemCount(system);
    appendLanguageMenu(system, threeLanguages());
    ASSERT_EQ(GetMenuItemCount(system), before + 4) << "a separator, the submenu and the modes' items";
    EXPECT_EQ(GetMenuState(system, static_cast<UINT>(before), MF_BYPOSITION) & MF_SEPARATOR, static_cast<UINT>(MF_SEPARATOR));
    EXPECT_EQ(itemText(system, before + 1), languageMenuTitle);
    EXPECT_EQ(itemText(system, before + 2), L"Kontrast / Contrast");
    EXPECT_EQ(GetMenuItemID(system, before + 2), contrastCommand);
    EXPECT_EQ(itemText(system, before + 3), L"B\u00fcy\u00fcte\u00e7") << "the magnifier, in the run's language";
    EXPECT_EQ(GetMenuItemID(system, before + 3), modeCommand(1));
    HMENU list = GetSubMenu(system, before + 1);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(GetMenuItemCount(list), 3);
    EXPECT_EQ(itemText(list, 1), L"T\u00fcrk\u00e7e");
    EXPECT_EQ(itemText(list, 2), L"\u0641\u0627\u0631\u0633\u06cc");
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(GetMenuItemID(list, i), languageCommand(i));
        EXPECT_EQ((GetMenuState(list, static_cast<UINT>(i), MF_BYPOSITION) & MF_CHECKED) != 0, i == 1) << i;
    }
    // Destroys the submenu too, so `list` needs no call of its own.
    DestroyMenu(system);
}

TEST(LanguageMenu, OwnsOnlyItsCommandsWhateverTheSystemsLowBits)
{
    // Windows uses the low four bits of a system command itself, so they must be masked off before
    // a command is compared: languageCommand(1) | 0x000F still has to give index 1.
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
    // SC_SIZE, 0xF000, is the lowest of the system's commands; even an eighth language has to stay
    // under it.
    EXPECT_LT(languageCommand(7), static_cast<UINT>(SC_SIZE)) << "below the system's commands";
}

// The modes' items, each toggling its mode by its key and checked exactly while the frames are
// drawn in it; a mode without a name has no item and answers no command.
TEST(LanguageMenu, EachModesItemIsCheckedExactlyWhileItsModeIsOn)
{
    ASSERT_EQ(modeChoices[0].key, "c") << "the contrast mode first, toggled as its key does";
    HMENU system = CreatePopupMenu();
    LanguageMenu menu = threeLanguages();
    appendLanguageMenu(system, menu);
    // GetMenuState answers -1 for an item that is not there, which has the MF_CHECKED bit set and
    // would pass for a checked item; hence the check before the mask.
    const auto checked = [&](int mode) {
        const UINT state = GetMenuState(system, modeCommand(mode), MF_BYCOMMAND);
        EXPECT_NE(state, static_cast<UINT>(-1)) << "mode " << mode << " has an item";
        return (state & MF_CHECKED) != 0;
    };
    ASSERT_EQ(modeChoices[1].key, "m") << "then the magnifier";
    EXPECT_FALSE(checked(0) || checked(1)) << "unchecked until the first frame says otherwise";
    // Bit n stands for mode n. Going from 1 to 2 and from 3 to 0 also shows that marks are taken
    // away again, and ~0u sets bits that belong to no mode.
    for (unsigned modes : {1u, 2u, 3u, 0u, ~0u}) {
        markModes(system, menu, modes);
        EXPECT_EQ(checked(0), (modes & 1u) != 0) << modes;
        EXPECT_EQ(checked(1), (modes & 2u) != 0) << modes;
    }
    EXPECT_EQ(GetMenuState(system, modeCommand(static_cast<int>(modeChoices.size())), MF_BYCOMMAND),
              static_cast<UINT>(-1)) << "no item past the modes";
    EXPECT_EQ(chosenMode(contrastCommand, menu), 0);
    EXPECT_EQ(chosenMode(contrastCommand | 0x000F, menu), 0) << "the system's own low bits";
    EXPECT_EQ(chosenMode(modeCommand(1), menu), 1);
    EXPECT_EQ(chosenMode(languageCommand(0), menu), -1);
    EXPECT_EQ(chosenMode(SC_CLOSE, menu), -1);
    EXPECT_EQ(chosenMode(modeCommand(static_cast<int>(modeChoices.size())), menu), -1);
    DestroyMenu(system);

    // An empty name withdraws a mode. The menu is built anew because the items are added when it
    // is appended to, while chosenMode looks at the names it is handed.
    menu.modeNames.assign(modeChoices.size(), "");
    system = CreatePopupMenu();
    appendLanguageMenu(system, menu);
    EXPECT_EQ(GetMenuItemCount(system), 2) << "the separator and the languages only";
    EXPECT_EQ(chosenMode(contrastCommand, menu), -1);
    DestroyMenu(system);
}

// Without languages and modes even the separator is left out, so the count stays at the one entry
// added here.
TEST(LanguageMenu, NothingIsAddedForAnEmptyOffer)
{
    HMENU system = CreatePopupMenu();
    AppendMenuW(system, MF_STRING, SC_CLOSE, L"x");
    appendLanguageMenu(system, {});
    EXPECT_EQ(GetMenuItemCount(system), 1);
    DestroyMenu(system);
}

}  // namespace
