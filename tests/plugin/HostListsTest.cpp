/*
 * Drives the list readers and pickers against real Win32 controls on a TestWizard page. Each test
 * fills a control by message, reads it into a HostListReading, picks an item, then checks the
 * control's selection and the command the wizard recorded. The record is cleared before the first
 * pick, so the count covers picks alone.
 */
#include <gtest/gtest.h>

#include <windows.h>
#include "plugin/HostContract.h"
#include "plugin/HostLists.h"
#include "tests/plugin/TestWizard.h"

using namespace Vantrel;
using namespace PluginTest;

TEST(HostLists, StartMenuFoldersReadAndPicked)
{
    TestWizard wizard;
    HWND list = wizard.CreatePageControl(L"ListBox", L"", HostId::StartMenuList, LBS_NOTIFY | LBS_HASSTRINGS);
    HostListReading reading;
    ReadHostListBox(list, reading);
    EXPECT_TRUE(reading.items.empty());
    EXPECT_EQ(reading.selected, -1);
    for (const wchar_t* folder : {L"Accessories", L"StartUp", L"Vantrel"})
        SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(folder));
    ReadHostListBox(list, reading);
    ASSERT_EQ(reading.items.size(), 3u);
    EXPECT_EQ(reading.items[1], L"StartUp");
    EXPECT_EQ(reading.selected, -1);

    // A pick selects the item and tells the page, as a click in the box would.
    wizard.commands().clear();
    ASSERT_TRUE(PickHostListBoxItem(list, 2));
    EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), 2);
    ASSERT_EQ(wizard.commands().size(), 1u);
    EXPECT_EQ(wizard.commands()[0].id, HostId::StartMenuList);
    EXPECT_EQ(wizard.commands()[0].code, LBN_SELCHANGE);
    EXPECT_EQ(wizard.commands()[0].control, list);
    HostListReading after;
    ReadHostListBox(list, after);
    EXPECT_EQ(after.selected, 2);
    EXPECT_NE(after, reading);

    // Three items make 0 to 2 the valid indexes. Index 0 is refused only because the box is
    // disabled, and the count staying at 1 shows that a refused pick sends no command.
    EXPECT_FALSE(PickHostListBoxItem(list, 3));
    EXPECT_FALSE(PickHostListBoxItem(list, -1));
    EnableWindow(list, FALSE);
    EXPECT_FALSE(PickHostListBoxItem(list, 0));
    EXPECT_FALSE(PickHostListBoxItem(nullptr, 0));
    EXPECT_EQ(wizard.commands().size(), 1u);
}

TEST(HostLists, InstallTypesReadAndPicked)
{
    TestWizard wizard;
    HWND combo = wizard.CreatePageControl(L"ComboBox", L"", HostId::InstallTypes, CBS_DROPDOWNLIST);
    for (const wchar_t* type : {L"Full", L"Minimal", L"Custom"})
        SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(type));
    // Windows sends no CBN_SELCHANGE for CB_SETCURSEL, so the notification checked below has to
    // come from the pick itself.
    SendMessageW(combo, CB_SETCURSEL, 0, 0);
    HostListReading reading;
    ReadHostComboBox(combo, reading);
    ASSERT_EQ(reading.items.size(), 3u);
    EXPECT_EQ(reading.items[2], L"Custom");
    EXPECT_EQ(reading.selected, 0);
    wizard.commands().clear();
    ASSERT_TRUE(PickHostComboBoxItem(combo, 1));
    EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), 1);
    ASSERT_EQ(wizard.commands().size(), 1u);
    EXPECT_EQ(wizard.commands()[0].id, HostId::InstallTypes);
    EXPECT_EQ(wizard.commands()[0].code, CBN_SELCHANGE);
    // The reading still holds three items here, so a null combo must clear it, not leave it as it
    // was.
    ReadHostComboBox(nullptr, reading);
    EXPECT_TRUE(reading.items.empty());
    EXPECT_EQ(reading.selected, -1);
}
