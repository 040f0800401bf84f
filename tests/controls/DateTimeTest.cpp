// Date-time pickers under real window messages: today's date as text, the native picker opening
// over the control on focus, the picked date written back on focus loss, Delete and Escape, the
// drop-down calendar taking the focus without closing the picker, a picker out of view hidden, a
// failed creation that leaves nothing behind, and no picker outliving its control.
// Keyboard focus is shared with other processes under Wine/X11, so the focus tests run alone.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/controls/BasicControlsHost.h"
#include "tests/controls/ControlTestUtil.h"
#include "ui/controls/Button.h"
#include "ui/controls/DateTime.h"
#include "ui/controls/VerticalLayout.h"

using namespace SkinUI;
using ControlsTest::Window;

namespace {

std::wstring Today()
{
    SYSTEMTIME now;
    ::GetLocalTime(&now);
    wchar_t text[32];
    swprintf(text, 32, L"%04d-%02d-%02d", now.wYear, now.wMonth, now.wDay);
    return text;
}

SYSTEMTIME Date(WORD year, WORD month, WORD day)
{
    SYSTEMTIME st = {};
    st.wYear = year;
    st.wMonth = month;
    st.wDay = day;
    return st;
}

std::wstring PickerDate(HWND picker)
{
    SYSTEMTIME st = {};
    if (::SendMessageW(picker, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&st)) != GDT_VALID) return L"none";
    wchar_t text[32];
    swprintf(text, 32, L"%04d-%02d-%02d", st.wYear, st.wMonth, st.wDay);
    return text;
}

void Pick(HWND picker, WORD year, WORD month, WORD day)
{
    SYSTEMTIME st = Date(year, month, day);
    ::SendMessageW(picker, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&st));
}

void KeyUp(HWND hwnd, WPARAM vk)
{
    ::SendMessageW(hwnd, WM_KEYDOWN, vk, 1);
    ::SendMessageW(hwnd, WM_KEYUP, vk, 0xC0000001);
}

BOOL CALLBACK CountPickers(HWND hwnd, LPARAM counter)
{
    wchar_t name[64] = {};
    ::GetClassNameW(hwnd, name, 64);
    if (std::wstring(name) == L"DateTimeWnd") ++*reinterpret_cast<int*>(counter);
    ::EnumChildWindows(hwnd, &CountPickers, counter);
    return TRUE;
}

// Picker windows anywhere on this thread.
int LivePickers()
{
    int count = 0;
    ::EnumThreadWindows(::GetCurrentThreadId(), &CountPickers, reinterpret_cast<LPARAM>(&count));
    return count;
}

// A button (the first tab stop, focused by the first paint), a date-time control 200 x 30 under it
// inside a container, and a spacer below.
struct OneDate
{
    explicit OneDate(const wchar_t* text = nullptr)
    {
        root = new CVerticalLayoutUI();
        CButtonUI* first = new CButtonUI();
        first->SetFixedHeight(30);
        root->Add(first);
        box = new CVerticalLayoutUI();
        box->SetFixedHeight(30);
        date = new CDateTimeUI();
        date->SetName(L"date");
        date->SetFixedWidth(200);
        date->SetFixedHeight(30);
        if (text != nullptr) date->SetText(text);
        box->Add(date);
        root->Add(box);
        other = new CControlUI();
        root->Add(other);
        win.reset(new Window(root));
    }
    // Gives the control the focus, as Tab does, and answers its picker.
    HWND Open()
    {
        win->pm().SetFocus(date);
        Window::Pump();
        return date->GetNativeWindow();
    }
    // Moves the focus back to the skin window, away from the picker.
    void FocusAway()
    {
        ::SetFocus(win->hwnd());
        Window::Pump();
    }
    CVerticalLayoutUI* root;
    CVerticalLayoutUI* box;
    CDateTimeUI* date;
    CControlUI* other;
    std::unique_ptr<Window> win;
};

} // namespace

TEST(DateTimeBasics, TodayAsTextClassAndFlags)
{
    const std::wstring before = Today();
    CDateTimeUI d;
    const std::wstring after = Today();
    const std::wstring text = d.GetText().GetData();
    EXPECT_TRUE(text == before || text == after) << std::string(text.begin(), text.end());
    EXPECT_EQ(10u, text.size());
    EXPECT_STREQ(L"DateTime", d.GetClass());
    EXPECT_EQ(static_cast<void*>(&d), d.GetInterface(L"DateTime"));
    EXPECT_NE(nullptr, d.GetInterface(L"Label"));
    EXPECT_EQ(static_cast<UINT>(ControlFlagTabStop), d.GetControlFlags());
    d.SetEnabled(false);
    EXPECT_EQ(static_cast<UINT>(ControlFlagTabStop), d.GetControlFlags());
    EXPECT_EQ(nullptr, d.GetNativeWindow());
    d.SetTime(Date(2024, 3, 7));
    EXPECT_STREQ(L"2024-03-07", d.GetText().GetData());
    EXPECT_EQ(nullptr, d.GetNativeWindow());
}

// Opens the picker's drop-down calendar as a click on its button does; answers the calendar.
HWND DropDown(HWND picker)
{
    RECT rc;
    ::GetClientRect(picker, &rc);
    ::SendMessageW(picker, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(rc.right - 5, rc.bottom / 2));
    ::SendMessageW(picker, WM_LBUTTONUP, 0, MAKELPARAM(rc.right - 5, rc.bottom / 2));
    Window::Pump();
    return ::IsWindow(picker) ? reinterpret_cast<HWND>(::SendMessageW(picker, DTM_GETMONTHCAL, 0, 0)) : nullptr;
}

// Clicks a day of the calendar other than the selected one; answers it as yyyy-mm-dd, or "".
std::wstring ClickADay(HWND calendar, const std::wstring& avoid)
{
    RECT rc;
    ::GetClientRect(calendar, &rc);
    for (int y = rc.bottom - 2; y > 0; y -= 3) {
        for (int x = 3; x < rc.right; x += 5) {
            MCHITTESTINFO hit = {};
            hit.cbSize = sizeof(hit);
            hit.pt.x = x;
            hit.pt.y = y;
            ::SendMessageW(calendar, MCM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
            if (hit.uHit != MCHT_CALENDARDATE) continue;
            wchar_t text[32];
            swprintf(text, 32, L"%04d-%02d-%02d", hit.st.wYear, hit.st.wMonth, hit.st.wDay);
            if (avoid == text) continue;
            ::SendMessageW(calendar, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
            ::SendMessageW(calendar, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
            Window::Pump();
            return text;
        }
    }
    return std::wstring();
}

TEST(DateTimeSerial, OpensOnFocusOverItselfAndWritesThePickedDateBack)
{
    OneDate t(L"2023-05-17");
    const HWND native = t.Open();
    ASSERT_NE(nullptr, native);
    EXPECT_EQ(t.win->hwnd(), ::GetParent(native));
    EXPECT_EQ(native, ::GetFocus());
    EXPECT_TRUE(::IsWindowVisible(native));
    EXPECT_TRUE(ControlTest::SameRect(t.date->GetPos(), t.win->pm().GetNativeWindowRect(native)));
    // It starts from the date shown.
    EXPECT_EQ(L"2023-05-17", PickerDate(native));

    Pick(native, 2024, 3, 7);
    EXPECT_STREQ(L"2023-05-17", t.date->GetText().GetData()); // only a focus loss takes it
    t.FocusAway();
    EXPECT_FALSE(::IsWindow(native));
    EXPECT_EQ(nullptr, t.date->GetNativeWindow());
    EXPECT_STREQ(L"2024-03-07", t.date->GetText().GetData());
    EXPECT_EQ(0, LivePickers());

    // A click on the focused control opens it again with the new date.
    t.win->pm().SetFocus(t.date, false);
    t.win->Click(100, 45);
    const HWND again = t.date->GetNativeWindow();
    ASSERT_NE(nullptr, again);
    EXPECT_EQ(L"2024-03-07", PickerDate(again));
}

TEST(DateTimeSerial, TabbingOntoTheControlOpensItAndTabbingAwayTakesTheDate)
{
    OneDate t(L"2023-05-17");
    ASSERT_EQ(nullptr, t.date->GetNativeWindow()); // the button holds the focus
    // Tab as the message loop offers it, first in the skin window, then in the picker.
    MSG tab = {t.win->hwnd(), WM_KEYDOWN, VK_TAB, 0, 0, {0, 0}};
    CWindowManagerUI::TranslateMessage(&tab);
    Window::Pump();
    const HWND native = t.date->GetNativeWindow();
    ASSERT_NE(nullptr, native);
    EXPECT_EQ(L"2023-05-17", PickerDate(native));
    Pick(native, 2025, 12, 31);
    tab.hwnd = native;
    CWindowManagerUI::TranslateMessage(&tab);
    Window::Pump();
    EXPECT_FALSE(::IsWindow(native));
    EXPECT_FALSE(t.date->IsFocused());
    EXPECT_STREQ(L"2025-12-31", t.date->GetText().GetData());
}

TEST(DateTimeSerial, DeleteEmptiesTheTextAndTheNextOpeningStartsFromToday)
{
    for (WPARAM key : {static_cast<WPARAM>(VK_DELETE), static_cast<WPARAM>(VK_BACK)}) {
        SCOPED_TRACE(key == VK_DELETE ? "Delete" : "Backspace");
        OneDate t(L"2023-05-17");
        const HWND native = t.Open();
        ASSERT_NE(nullptr, native);
        Pick(native, 2020, 1, 2);
        KeyUp(native, key);
        EXPECT_STREQ(L"", t.date->GetText().GetData());
        Window::Pump();
        EXPECT_FALSE(::IsWindow(native));
        EXPECT_STREQ(L"", t.date->GetText().GetData()); // the closing's focus loss took no date
        t.FocusAway();
        t.win->pm().SetFocus(t.other);
        const HWND again = t.Open();
        ASSERT_NE(nullptr, again);
        EXPECT_EQ(Today(), PickerDate(again));
    }
}

TEST(DateTimeSerial, EscapeKeepsTheOldValue)
{
    OneDate t(L"2023-05-17");
    const HWND native = t.Open();
    ASSERT_NE(nullptr, native);
    Pick(native, 2020, 1, 2);
    KeyUp(native, VK_ESCAPE);
    Window::Pump();
    EXPECT_FALSE(::IsWindow(native));
    EXPECT_EQ(nullptr, t.date->GetNativeWindow());
    EXPECT_STREQ(L"2023-05-17", t.date->GetText().GetData());
}

TEST(DateTimeSerial, TheDropDownCalendarTakesTheFocusWithoutClosingThePicker)
{
    OneDate t(L"2023-05-17");
    const HWND native = t.Open();
    ASSERT_NE(nullptr, native);
    const HWND calendar = DropDown(native);
    // The focus went into the picker's own calendar: no focus loss, the picker stays.
    ASSERT_TRUE(::IsWindow(native));
    ASSERT_NE(nullptr, calendar);
    EXPECT_TRUE(::IsWindowVisible(calendar));
    EXPECT_EQ(calendar, ::GetFocus());
    EXPECT_EQ(native, t.date->GetNativeWindow());
    EXPECT_STREQ(L"2023-05-17", t.date->GetText().GetData());

    // A day picked there becomes the text once the picker closes.
    const std::wstring day = ClickADay(calendar, L"2023-05-17");
    ASSERT_FALSE(day.empty());
    if (::IsWindow(native)) t.FocusAway(); // the system's picker keeps the focus after a pick
    EXPECT_FALSE(::IsWindow(native));
    EXPECT_EQ(day, t.date->GetText().GetData());
    EXPECT_EQ(0, LivePickers());
}

TEST(DateTimeSerial, FocusMovedOnWhileTheCalendarIsOpenClosesThePicker)
{
    // Wine's calendar stays up when it loses the focus, and the picker hears of nothing: the
    // control's own focus loss closes it, taking the date.
    OneDate t(L"2023-05-17");
    const HWND native = t.Open();
    ASSERT_NE(nullptr, native);
    ASSERT_NE(nullptr, DropDown(native));
    ASSERT_TRUE(::IsWindow(native));
    Pick(native, 2022, 8, 9);
    t.win->pm().SetFocus(t.other);
    Window::Pump();
    EXPECT_FALSE(::IsWindow(native));
    EXPECT_EQ(nullptr, t.date->GetNativeWindow());
    EXPECT_STREQ(L"2022-08-09", t.date->GetText().GetData());
}

TEST(DateTimeSerial, APickerOutOfViewIsHiddenAndAHiddenPageClosesIt)
{
    {
        OneDate t;
        const HWND native = t.Open();
        ASSERT_NE(nullptr, native);
        // Scrolled out of its container's client area: an empty rectangle, the picker hidden
        // (hiding the focused picker moves the focus away under Wine, which also closes it).
        t.date->SetPos(RECT{0, 500, 200, 530}, false);
        EXPECT_FALSE(::IsWindowVisible(native));
        const RECT outside = t.date->CalcPickerRect();
        EXPECT_TRUE(::IsRectEmpty(&outside) != FALSE);
        Window::Pump();
        if (::IsWindow(native)) {
            // Scrolled back: shown at the new place.
            t.date->SetPos(RECT{0, 30, 200, 60}, false);
            EXPECT_TRUE(::IsWindowVisible(native));
        }
    }
    for (bool container : {false, true}) {
        SCOPED_TRACE(container ? "container hidden" : "control hidden");
        OneDate t(L"2023-05-17");
        const HWND native = t.Open();
        ASSERT_NE(nullptr, native);
        Pick(native, 2021, 2, 3);
        if (container) t.box->SetVisible(false);
        else t.date->SetVisible(false);
        Window::Pump();
        EXPECT_FALSE(::IsWindow(native));
        EXPECT_EQ(nullptr, t.date->GetNativeWindow());
        EXPECT_STREQ(L"2021-02-03", t.date->GetText().GetData());
    }
}

TEST(DateTimeSerial, DestroyingTheControlWithThePickerOpenLeavesNoWindow)
{
    {
        OneDate t;
        const HWND native = t.Open();
        ASSERT_NE(nullptr, native);
        ASSERT_NE(nullptr, DropDown(native));
        t.box->Remove(t.date);
        Window::Pump();
        EXPECT_FALSE(::IsWindow(native));
        EXPECT_EQ(0, LivePickers());
        t.win->Click(100, 45);
        t.win->Click(100, 90);
        Window::Pump();
    }
    {
        OneDate t;
        const HWND native = t.Open();
        ASSERT_NE(nullptr, native);
        t.win->pm().AttachDialog(new CVerticalLayoutUI());
        Window::Pump(); // the old tree is deleted here
        EXPECT_FALSE(::IsWindow(native));
        EXPECT_EQ(0, LivePickers());
    }
    {
        // The whole window goes.
        HWND native = nullptr;
        {
            OneDate t;
            native = t.Open();
            ASSERT_NE(nullptr, native);
        }
        EXPECT_FALSE(::IsWindow(native));
        EXPECT_EQ(0, LivePickers());
    }
}

namespace {
HHOOK g_blockHook = nullptr;
// Refuses the creation of picker windows, as a failing system would.
LRESULT CALLBACK BlockPickers(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HCBT_CREATEWND) {
        const CBT_CREATEWNDW* create = reinterpret_cast<const CBT_CREATEWNDW*>(lParam);
        const LPCWSTR name = create->lpcs->lpszClass;
        if (!IS_INTRESOURCE(name) && wcscmp(name, L"DateTimeWnd") == 0) return 1;
    }
    return ::CallNextHookEx(g_blockHook, code, wParam, lParam);
}
} // namespace

TEST(DateTimeSerial, AFailedCreationLeavesNoPickerBehindAndIsReported)
{
    OneDate t;
    g_blockHook = ::SetWindowsHookExW(WH_CBT, &BlockPickers, nullptr, ::GetCurrentThreadId());
    ASSERT_NE(nullptr, g_blockHook);
    EXPECT_FALSE(t.date->OpenPicker());
    EXPECT_EQ(nullptr, t.date->GetDateTimeWindow());
    t.win->pm().SetFocus(t.date);
    Window::Pump();
    EXPECT_EQ(nullptr, t.date->GetDateTimeWindow());
    EXPECT_EQ(nullptr, t.date->GetNativeWindow());
    ::UnhookWindowsHookEx(g_blockHook);
    g_blockHook = nullptr;
    // Nothing is left that would keep the next opening off.
    t.win->Click(100, 45);
    EXPECT_NE(nullptr, t.date->GetNativeWindow());
}

TEST(DateTimeSerial, TheWheelScrollsTheContainerOnlyWhileNoPickerIsOpen)
{
    ControlTest::EventSink* sink = new ControlTest::EventSink();
    CButtonUI* first = new CButtonUI(); // takes the first paint's focus
    first->SetFixedHeight(30);
    sink->Add(first);
    CDateTimeUI* date = new CDateTimeUI();
    date->SetFixedHeight(30);
    sink->Add(date);
    Window w(sink);
    UIEvent wheel;
    wheel.type = EventScrollWheel;
    wheel.sender = date;
    ASSERT_EQ(nullptr, date->GetNativeWindow());
    sink->kinds.clear();
    date->Event(wheel);
    EXPECT_EQ(std::vector<int>{EventScrollWheel}, sink->kinds);
    w.pm().SetFocus(date);
    ASSERT_NE(nullptr, date->GetNativeWindow());
    sink->kinds.clear();
    date->Event(wheel);
    EXPECT_TRUE(sink->kinds.empty());
}
