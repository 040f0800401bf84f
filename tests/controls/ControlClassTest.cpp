// Class names and interface queries of every control: each answers its own name and the names
// of the classes it keeps the answers of, and nothing else (the child layout no container names).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "ui/controls/ActiveX.h"
#include "ui/controls/Button.h"
#include "ui/controls/ChildLayout.h"
#include "ui/controls/Combo.h"
#include "ui/controls/DateTime.h"
#include "ui/controls/Edit.h"
#include "ui/controls/GifAnim.h"
#include "ui/controls/HorizontalLayout.h"
#include "ui/controls/List.h"
#include "ui/controls/ListElements.h"
#include "ui/controls/Option.h"
#include "ui/controls/RichEdit.h"
#include "ui/controls/ScrollBar.h"
#include "ui/controls/Slider.h"
#include "ui/controls/TabLayout.h"
#include "ui/controls/Text.h"
#include "ui/controls/TileLayout.h"
#include "ui/controls/TreeView.h"
#include "ui/controls/VerticalLayout.h"

using namespace SkinUI;

namespace {

// A new control with the parts of it its type gives (taken by the compiler: the product builds
// without run-time type information, so the test does not ask the object).
struct Made
{
    // Owned by whoever calls the factory; the test puts it into a unique_ptr.
    CControlUI* control;
    // Taken from the T pointer before conversion to a base, since a base part may lie at another
    // address.
    void* self;              // the whole object
    CContainerUI* container; // null unless the type is a container
    IListItemUI* item;       // null unless the type is a list item
};

struct Row
{
    // A factory rather than an object, so a control exists only while its row is being checked.
    std::function<Made()> make;
    const wchar_t* cls;
    std::vector<const wchar_t*> answers; // besides the class name and "Control"
};

// The if constexpr branches are dropped for types without that base, where the pointer conversion
// would not compile. For CButtonUI, for example, neither branch remains and container and item
// stay null.
template <class T>
std::function<Made()> Make()
{
    return [] {
        T* made = new T();
        Made m{made, static_cast<void*>(made), nullptr, nullptr};
        if constexpr (std::is_base_of_v<CContainerUI, T>) m.container = made;
        if constexpr (std::is_base_of_v<IListItemUI, T>) m.item = made;
        return m;
    };
}

} // namespace

TEST(ControlClass, EveryControlAnswersItsOwnAndItsBasesNamesOnly)
{
    const wchar_t* const container[] = {L"Container", L"IContainer"};
    // Takes the list by value and returns it with the two container names appended, so with({})
    // yields just those two.
    auto with = [&](std::vector<const wchar_t*> names) {
        names.insert(names.end(), std::begin(container), std::end(container));
        return names;
    };
    const std::vector<Row> rows = {
        {Make<CControlUI>(), L"Control", {}},
        {Make<CLabelUI>(), L"Label", {}},
        {Make<CButtonUI>(), L"Button", {L"Label"}},
        {Make<COptionUI>(), L"Option", {L"Button", L"Label"}},
        {Make<CCheckBoxUI>(), L"CheckBox", {L"Option", L"Button", L"Label"}},
        {Make<CTextUI>(), L"Text", {L"Label"}},
        {Make<CEditUI>(), L"Edit", {L"Label"}},
        {Make<CProgressUI>(), L"Progress", {L"Label"}},
        {Make<CSliderUI>(), L"Slider", {L"Progress", L"Label"}},
        {Make<CDateTimeUI>(), L"DateTime", {L"Label"}},
        {Make<CScrollBarUI>(), L"ScrollBar", {}},
        {Make<CGifAnimUI>(), L"GifAnim", {}},
        {Make<CActiveXUI>(), L"ActiveX", {}},
        {Make<CListHeaderItemUI>(), L"ListHeaderItem", {}},
        {Make<CListLabelElementUI>(), L"ListLabelElement", {L"ListElement", L"IListItem"}},
        {Make<CListTextElementUI>(), L"ListTextElement", {L"ListLabelElement", L"ListElement", L"IListItem"}},
        {Make<CContainerUI>(), L"Container", with({})},
        {Make<CVerticalLayoutUI>(), L"VerticalLayout", with({})},
        {Make<CHorizontalLayoutUI>(), L"HorizontalLayout", with({})},
        {Make<CTabLayoutUI>(), L"TabLayout", with({})},
        {Make<CTileLayoutUI>(), L"TileLayout", with({})},
        {Make<CComboUI>(), L"Combo", with({})},
        {Make<CRichEditUI>(), L"RichEdit", with({})},
        {Make<CTreeNodeUI>(), L"TreeNode", with({})},
        {Make<CListContainerElementUI>(), L"ListContainerElement", with({L"IListItem"})},
        {Make<CListHBoxElementUI>(), L"ListHBoxElement", with({L"ListContainerElement", L"IListItem"})},
        {Make<CListUI>(), L"List", with({L"VerticalLayout"})},
        {Make<CListHeaderUI>(), L"ListHeader", with({L"HorizontalLayout"})},
        {Make<CTreeViewUI>(), L"TreeView", with({L"VerticalLayout"})},
        {Make<CChildLayoutUI>(), L"ChildLayout", {}},
    };
    // The names put to every control: those listed here plus the class of each row. An answer that
    // is neither is not asked for, so a new interface name belongs in this list.
    std::set<std::wstring> everyName = {L"Control", L"Container", L"IContainer", L"WantTab", L"IListItem", L""};
    for (const Row& r : rows) everyName.insert(r.cls);

    for (const Row& r : rows) {
        // Adds the class, and below the name asked for, to failure messages, which would otherwise
        // look alike for every row.
        SCOPED_TRACE(std::string(r.cls, r.cls + wcslen(r.cls)));
        const Made made = r.make();
        // Deletes the control at the end of the row, also when an ASSERT leaves the test early.
        std::unique_ptr<CControlUI> c(made.control);
        EXPECT_STREQ(r.cls, c->GetClass());
        // A set of std::wstring compares the characters rather than the literals' addresses, and
        // it folds the duplicate in the row whose class is itself "Control".
        std::set<std::wstring> answered = {r.cls, L"Control"};
        answered.insert(r.answers.begin(), r.answers.end());
        CContainerUI* asContainer = made.container;
        for (const std::wstring& name : everyName) {
            SCOPED_TRACE(std::string(name.begin(), name.end()));
            void* got = c->GetInterface(name.c_str());
            // Names outside the row's list must give null. This half catches a class that answers
            // too much, such as a Label claiming to be a Button.
            if (answered.count(name) == 0) {
                EXPECT_EQ(nullptr, got);
            } else if (name == L"IContainer") {
                ASSERT_NE(nullptr, asContainer);
                // A caller casts the void* straight back to IContainerUI*, so it must hold the
                // address of that part. Going through static_cast<IContainerUI*> first applies the
                // offset that multiple inheritance may add; comparing with made.self could fail
                // for a correct answer.
                EXPECT_EQ(static_cast<void*>(static_cast<IContainerUI*>(asContainer)), got);
            } else if (name == L"IListItem") {
                IListItemUI* asItem = made.item;
                ASSERT_NE(nullptr, asItem);
                EXPECT_EQ(static_cast<void*>(asItem), got); // the row's list item part
            } else {
                // Class names, those of bases included, must give the start of the object. A
                // caller who asks for "Label" and casts the void* to CLabelUI* relies on that base
                // lying at the same address as the whole control.
                EXPECT_EQ(made.self, got); // the control itself
            }
        }
        // A null name is a valid question and matches nothing.
        EXPECT_EQ(nullptr, c->GetInterface(nullptr));
    }
}
