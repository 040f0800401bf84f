/*
 * Reads and picks entries of list boxes and combo boxes through one shared pair of routines. The
 * two controls differ only in message numbers and notification code, so each public function
 * passes the matching table along with its window.
 */
#include "plugin/HostLists.h"

namespace Vantrel {

namespace {

struct BoxMessages {
    UINT count;
    UINT textLength;
    UINT text;
    UINT selection;
    UINT select;
    WORD changed;
};

// Values are matched to the fields by position, so both tables must keep the order of BoxMessages.
const BoxMessages kListBox = {LB_GETCOUNT, LB_GETTEXTLEN, LB_GETTEXT, LB_GETCURSEL, LB_SETCURSEL, LBN_SELCHANGE};
const BoxMessages kComboBox = {CB_GETCOUNT, CB_GETLBTEXTLEN, CB_GETLBTEXT, CB_GETCURSEL, CB_SETCURSEL, CBN_SELCHANGE};

void ReadBox(HWND box, const BoxMessages& m, HostListReading& reading)
{
    reading.items.clear();
    reading.selected = -1;
    if (box == nullptr || !IsWindow(box))
        return;
    LRESULT count = SendMessageW(box, m.count, 0, 0);
    if (count < 0)
        count = 0;
    if (count > kMaxHostListItems)
        count = kMaxHostListItems;
    std::vector<wchar_t> buffer;
    for (LRESULT i = 0; i < count; ++i) {
        const LRESULT length = SendMessageW(box, m.textLength, static_cast<WPARAM>(i), 0);
        // A failed or oversized length still adds an empty entry, which keeps later indexes equal
        // to those in the box, as picking needs.
        if (length < 0 || length > 32767) {
            reading.items.push_back(std::wstring());
            continue;
        }
        buffer.assign(static_cast<size_t>(length) + 1, L'\0');
        SendMessageW(box, m.text, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buffer.data()));
        buffer.back() = L'\0';
        reading.items.push_back(buffer.data());
    }
    const LRESULT selected = SendMessageW(box, m.selection, 0, 0);
    // A selection past the reading limit counts as none: item 5000 of 6000 gives -1, since only
    // 4096 were read.
    reading.selected = selected >= 0 && selected < count ? static_cast<int>(selected) : -1;
}

bool PickBox(HWND box, const BoxMessages& m, int index)
{
    if (box == nullptr || !IsWindow(box) || !IsWindowEnabled(box) || index < 0)
        return false;
    // An error answer to the count is negative, so it fails this test too.
    if (index >= SendMessageW(box, m.count, 0, 0))
        return false;
    // Selecting by message does not make the box notify its parent, so the notification is sent by
    // hand afterwards, when the parent can already read the new selection.
    SendMessageW(box, m.select, static_cast<WPARAM>(index), 0);
    HWND parent = GetParent(box);
    if (parent != nullptr)
        SendMessageW(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(box), m.changed), reinterpret_cast<LPARAM>(box));
    return true;
}

}  // namespace

void ReadHostListBox(HWND list, HostListReading& reading)
{
    ReadBox(list, kListBox, reading);
}

void ReadHostComboBox(HWND combo, HostListReading& reading)
{
    ReadBox(combo, kComboBox, reading);
}

bool PickHostListBoxItem(HWND list, int index)
{
    return PickBox(list, kListBox, index);
}

bool PickHostComboBoxItem(HWND combo, int index)
{
    return PickBox(combo, kComboBox, index);
}

}  // namespace Vantrel
