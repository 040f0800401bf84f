// What each control family tells accessibility clients about itself (GetAccessibleInfo), made from
// layout attributes as the dialog builder makes it.

#include <gtest/gtest.h>

#include <memory>

#include "ui/controls/Control.h"
#include "ui/core/WindowManager.h"
#include "ui/markup/DialogBuilder.h"

using namespace SkinUI;

namespace {

// Controls are released through their own Delete method, so a plain unique_ptr would not do.
// unique_ptr does not call the deleter for a null pointer.
struct Deleter
{
    void operator()(CControlUI* c) const { c->Delete(); }
};

// The control is made without a window or a parent, so the test sees what it answers from its
// attributes alone. The result is null when the factory makes nothing for the tag.
std::unique_ptr<CControlUI, Deleter> Make(const wchar_t* tag, const wchar_t* attributes)
{
    std::unique_ptr<CControlUI, Deleter> control(CDialogBuilder::CreateControlByTag(tag));
    if (control) control->ApplyAttributeList(attributes);
    return control;
}

} // namespace

// Table-driven: each row makes one control and states what it must answer. Names, descriptions,
// values and actions must match exactly, while the state is checked only through the two masks.
TEST(AccessibleInfo, EveryFamilyAnswersItsRoleNameValueStateAndAction)
{
    // Must come before the rows are run: the label with the text "Hi %{41}" finds its string under
    // this number and is expected to read "Hi there".
    CWindowManagerUI::AddMultiLanguageString(41, L"there");
    const DWORD focusable = AccessibleStateFocusable;
    const DWORD readOnly = AccessibleStateReadOnly;
    struct Row
    {
        const wchar_t* tag;
        const wchar_t* attributes;
        LONG role;
        // The rows fix an order of preference: accname wins over the tooltip, and the tooltip
        // becomes the name when the button has neither accname nor text.
        const wchar_t* name;
        // Holds the tooltip when the name comes from elsewhere; it is empty when the tooltip
        // already serves as the name, as for "Close".
        const wchar_t* description;
        // An empty string differs from null: the password edit must report that it has a value,
        // yet give none of its text. With the same range 0 to 200 and position 50, a progress bar
        // answers "25%" (50 / 200) and a slider "50".
        const wchar_t* value; // null: no value at all
        const wchar_t* action;
        // Bits that must all be present. Bits in neither this mask nor the next are not checked,
        // so a row with 0 in both says nothing about the state.
        DWORD set;
        // Bits that must all be absent.
        DWORD clear;
    } const rows[] = {
        {L"Control", L"text=\"Plain\"", AccessibleRolePane, L"Plain", L"", nullptr, L"", 0, focusable},
        {L"Control", L"bkimage=\"logo.png\" accname=\"Vantrel\"", AccessibleRoleGraphic, L"Vantrel", L"", nullptr, L"", 0, 0},
        {L"VerticalLayout", L"accname=\"Options\"", AccessibleRoleGrouping, L"Options", L"", nullptr, L"", 0, 0},
        {L"Label", L"text=\"Status\" tooltip=\"What happens now\"", AccessibleRoleStaticText, L"Status",
         L"What happens now", nullptr, L"", readOnly, focusable},
        {L"Label", L"showhtml=\"true\" text=\"{b}Bold{/b} and {a go}link{/a}\"", AccessibleRoleStaticText,
         L"Bold and link", L"", nullptr, L"", readOnly, 0},
        {L"Label", L"text=\"Hi %{41}\"", AccessibleRoleStaticText, L"Hi there", L"", nullptr, L"", readOnly, 0},
        {L"Text", L"text=\"Log line\"", AccessibleRoleStaticText, L"Log line", L"", nullptr, L"", readOnly, 0},
        {L"Button", L"text=\"Next\"", AccessibleRolePushButton, L"Next", L"", nullptr, L"Press", focusable, readOnly},
        {L"Button", L"tooltip=\"Close\" keyboard=\"false\"", AccessibleRolePushButton, L"Close", L"", nullptr, L"Press",
         0, focusable},
        {L"Button", L"accname=\"Minimize\" tooltip=\"Minimize the window\"", AccessibleRolePushButton, L"Minimize",
         L"Minimize the window", nullptr, L"Press", focusable, 0},
        {L"Button", L"text=\"Back\" enabled=\"false\"", AccessibleRolePushButton, L"Back", L"", nullptr, L"Press",
         AccessibleStateUnavailable, focusable},
        {L"Option", L"group=\"g\" text=\"Typical\" selected=\"true\"", AccessibleRoleRadioButton, L"Typical", L"",
         nullptr, L"Select", AccessibleStateChecked | focusable, 0},
        {L"Option", L"text=\"Toggle\"", AccessibleRoleCheckButton, L"Toggle", L"", nullptr, L"Check", focusable,
         AccessibleStateChecked},
        {L"CheckBox", L"text=\"Run\" selected=\"true\"", AccessibleRoleCheckButton, L"Run", L"", nullptr, L"Uncheck",
         AccessibleStateChecked, 0},
        {L"Progress", L"min=\"0\" max=\"200\" value=\"50\"", AccessibleRoleProgressBar, L"", L"", L"25%", L"", readOnly, 0},
        // An empty range reads 0% (no division), the widest one is exact.
        {L"Progress", L"min=\"5\" max=\"5\" value=\"5\"", AccessibleRoleProgressBar, L"", L"", L"0%", L"", 0, 0},
        {L"Progress", L"min=\"-2147483648\" max=\"2147483647\" value=\"2147483647\"", AccessibleRoleProgressBar, L"",
         L"", L"100%", L"", 0, 0},
        // A slider holds a number the user sets; the busy animation is named by its author.
        {L"Slider", L"min=\"0\" max=\"200\" value=\"50\" accname=\"Volume\"", AccessibleRoleSlider, L"Volume", L"",
         L"50", L"", focusable, readOnly},
        {L"GifAnim", L"bkimage=\"busy.gif\" accname=\"Working\"", AccessibleRoleAnimation, L"Working", L"", nullptr,
         L"", 0, focusable},
        // A date picker's date is its value; its default action opens the picker.
        {L"DateTime", L"text=\"2026-12-26\" accname=\"Start date\"", AccessibleRoleComboBox, L"Start date", L"",
         L"2026-12-26", L"Open", focusable, readOnly},
        // An edit's text is its value, never its name.
        {L"Edit", L"text=\"C:\\Apps\"", AccessibleRoleText, L"", L"", L"C:\\Apps", L"", focusable, readOnly},
        {L"Edit", L"text=\"x\" readonly=\"true\" accname=\"Folder\"", AccessibleRoleText, L"Folder", L"", L"x", L"",
         readOnly, 0},
        {L"Edit", L"text=\"secret\" password=\"true\" accname=\"Password\"", AccessibleRoleText, L"Password", L"", L"",
         L"", AccessibleStateProtected, 0},
        {L"TreeView", L"", AccessibleRoleOutline, L"", L"", nullptr, L"", 0, 0},
    };
    for (const Row& row : rows) {
        // Names the row in each failure message, since all rows share the same checks below.
        SCOPED_TRACE(testing::Message() << row.tag << " " << testing::PrintToString(std::wstring(row.attributes)));
        auto control = Make(row.tag, row.attributes);
        // Stops the whole test, not just this row, because the next steps use the pointer. The
        // checks after it are EXPECTs, so one wrong field does not hide the others.
        ASSERT_TRUE(control);
        // A new object for each row, so no field can carry over from the control before.
        AccessibleInfo info;
        control->GetAccessibleInfo(info);
        EXPECT_EQ(info.role, row.role);
        EXPECT_EQ(std::wstring(info.name.GetData()), row.name);
        EXPECT_EQ(std::wstring(info.description.GetData()), row.description);
        EXPECT_EQ(info.hasValue, row.value != nullptr);
        // A null expectation must not reach the comparison, as a std::wstring cannot be compared
        // with a null pointer.
        if (row.value != nullptr) {
            EXPECT_EQ(std::wstring(info.value.GetData()), row.value);
        }
        EXPECT_EQ(std::wstring(info.defaultAction.GetData()), row.action);
        // Comparing with the mask itself demands every bit: the selected radio button must be both
        // checked and focusable, and one of the two is not enough.
        EXPECT_EQ(info.state & row.set, row.set);
        EXPECT_EQ(info.state & row.clear, 0u);
    }
}
