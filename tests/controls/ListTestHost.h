#pragma once

// A list built from a layout in a real window, with a log of the list's notifications.

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/controls/BasicControlsHost.h"
#include "ui/controls/List.h"
#include "ui/controls/ListElements.h"
#include "ui/markup/DialogBuilder.h"

namespace ListTest {

// The list family's notifications as "type:wParam:lParam", in order.
struct ListLog : SkinUI::INotifyUI
{
    void Notify(SkinUI::UINotify& msg) override
    {
        static const wchar_t* const kept[] = {L"itemselect", L"itemclick", L"itemactivate", L"itemexpand",
                                              L"itemcollapse", L"link", L"headerclick"};
        for (const wchar_t* type : kept) {
            if (msg.type != type) continue;
            entries.push_back(std::wstring(type) + L":" + std::to_wstring(static_cast<int>(msg.wParam)) + L":" +
                              std::to_wstring(static_cast<int>(msg.lParam)));
            senders.push_back(msg.sender);
            if (onNotify) onNotify(msg);
            return;
        }
    }
    void Clear()
    {
        entries.clear();
        senders.clear();
    }
    std::vector<std::wstring> entries;
    std::vector<SkinUI::CControlUI*> senders;
    std::function<void(SkinUI::UINotify&)> onNotify; // called after each kept notification
};

// `n` label rows "Row 0" ... with extra attributes on each.
inline std::wstring LabelRows(int n, const std::wstring& extra = L"")
{
    std::wstring rows;
    for (int i = 0; i < n; ++i) {
        rows += L"<ListLabelElement name=\"row" + std::to_wstring(i) + L"\" text=\"Row " + std::to_wstring(i) + L"\" " +
                extra + L"/>";
    }
    return rows;
}

// A window of w x h whose root is a vertical layout holding the list named "list" of the layout
// `<List name="list" listAttributes>children</List>`.
struct BuiltList
{
    BuiltList(const std::wstring& listAttributes, const std::wstring& children, int w = 300, int h = 200)
    {
        const std::wstring layout = L"<Window><VerticalLayout><List name=\"list\" " + listAttributes + L">" +
                                    children + L"</List></VerticalLayout></Window>";
        SkinUI::CDialogBuilder builder;
        SkinUI::CControlUI* root = builder.Create(layout.c_str());
        if (root == nullptr) root = new SkinUI::CControlUI; // the tests' ASSERTs on list report it
        win.reset(new ControlsTest::Window(root, w, h));
        win->pm().AddNotifier(&log);
        list = static_cast<SkinUI::CListUI*>(win->pm().FindControlByName(L"list"));
    }
    SkinUI::CControlUI* Row(int i) const { return list->GetItemAt(i); }
    SkinUI::IListItemUI* Item(int i) const
    {
        SkinUI::CControlUI* row = Row(i);
        return row != nullptr ? static_cast<SkinUI::IListItemUI*>(row->GetInterface(L"IListItem")) : nullptr;
    }
    // The middle of row i as it lies now.
    POINT Centre(int i) const
    {
        const RECT rc = Row(i)->GetPos();
        return POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
    }
    void ClickRow(int i)
    {
        const POINT pt = Centre(i);
        win->Click(pt.x, pt.y);
    }

    ListLog log; // outlives the tree
    std::unique_ptr<ControlsTest::Window> win;
    SkinUI::CListUI* list = nullptr;
};

inline int Px(int value, int dpi) { return ::MulDiv(value, dpi, 96); }
inline std::wstring Scaled(int value, int dpi) { return std::to_wstring(Px(value, dpi)); }

} // namespace ListTest
