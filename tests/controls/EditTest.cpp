// Edits under real window messages: the native window opens on focus, copies every change back
// and reports it once, answers Enter with "return", closes on focus loss and when hidden, and
// never outlives its control, also when a receiver closes it from inside its own handler.
// Keyboard focus is shared with other processes under Wine/X11, so these tests run alone.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "tests/controls/BasicControlsHost.h"
#include "tests/draw/DrawTestUtil.h"
#include "ui/controls/Button.h"
#include "ui/controls/Edit.h"
#include "ui/controls/VerticalLayout.h"

using namespace SkinUI;
using ControlsTest::Window;

namespace {

// A button (the first tab stop, focused by the first paint), an edit 200 x 30 under it, and a
// spacer below.
struct OneEdit
{
    OneEdit()
    {
        root = new CVerticalLayoutUI();
        CButtonUI* first = new CButtonUI();
        first->SetFixedHeight(30);
        root->Add(first);
        edit = new CEditUI();
        edit->SetName(L"path");
        edit->SetFixedWidth(200);
        edit->SetFixedHeight(30);
        root->Add(edit);
        other = new CControlUI();
        other->SetName(L"other");
        root->Add(other);
        win.reset(new Window(root));
    }
    // Clicks the edit and answers its native window.
    HWND Open()
    {
        win->Click(100, 45);
        return edit->GetNativeWindow();
    }
    // Types characters into the native window as the keyboard would.
    void Type(HWND native, const wchar_t* text)
    {
        for (const wchar_t* p = text; *p != 0; ++p) ::SendMessageW(native, WM_CHAR, *p, 1);
        Window::Pump();
    }
    CVerticalLayoutUI* root;
    CEditUI* edit;
    CControlUI* other;
    std::unique_ptr<Window> win;
};

// What the window answers the native edit's colour request with.
LRESULT AskColour(Window& w, HWND native)
{
    HDC dc = ::GetDC(native);
    const LRESULT answer =
        ::SendMessageW(w.hwnd(), WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(native));
    ::ReleaseDC(native, dc);
    return answer;
}

std::wstring NativeText(HWND hwnd)
{
    wchar_t buffer[256] = {};
    ::GetWindowTextW(hwnd, buffer, 256);
    return buffer;
}

} // namespace

TEST(EditSerial, OpensOnFocusTypesReportsEachChangeOnceAndCloses)
{
    OneEdit t;
    t.edit->SetText(L"C:\\");
    const HWND native = t.Open();
    ASSERT_NE(nullptr, native);
    EXPECT_TRUE(t.edit->IsFocused());
    EXPECT_EQ(t.win->hwnd(), ::GetParent(native));
    EXPECT_EQ(native, ::GetFocus());
    EXPECT_EQ(L"C:\\", NativeText(native));
    EXPECT_EQ(0, t.win->log.Count(L"textchanged")); // handing the text over is not a change

    // Caret at the end: typing appends.
    t.Type(native, L"abc");
    EXPECT_EQ(3, t.win->log.Count(L"textchanged"));
    EXPECT_STREQ(L"C:\\abc", t.edit->GetText().GetData());
    ::SendMessageW(native, WM_CHAR, VK_BACK, 1);
    EXPECT_EQ(4, t.win->log.Count(L"textchanged"));
    EXPECT_STREQ(L"C:\\ab", t.edit->GetText().GetData());

    // Setting the text from outside while open reaches the native window and is reported.
    t.edit->SetText(L"D:\\x");
    EXPECT_EQ(L"D:\\x", NativeText(native));
    EXPECT_EQ(5, t.win->log.Count(L"textchanged"));

    // Enter answers "return".
    ::SendMessageW(native, WM_KEYDOWN, VK_RETURN, 1);
    EXPECT_EQ(1, t.win->log.Count(L"return"));

    // Focus loss closes the window and leaves the text.
    ::SetFocus(t.win->hwnd());
    Window::Pump();
    EXPECT_FALSE(::IsWindow(native));
    EXPECT_EQ(nullptr, t.edit->GetNativeWindow());
    EXPECT_STREQ(L"D:\\x", t.edit->GetText().GetData());
}

TEST(EditSerial, SelectAllOnFocusOrCaretAtTheEnd)
{
    for (bool selectAll : {false, true}) {
        OneEdit t;
        t.edit->SetText(L"hello");
        t.edit->SetAttribute(L"autoselall", selectAll ? L"true" : L"false");
        const HWND native = t.Open();
        ASSERT_NE(nullptr, native);
        DWORD start = 0, end = 0;
        ::SendMessageW(native, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        EXPECT_EQ(selectAll ? 0u : 5u, start);
        EXPECT_EQ(5u, end);
    }
}

TEST(EditSerial, SettingsReachTheNativeWindow)
{
    OneEdit t;
    t.edit->SetAttribute(L"password", L"true");
    t.edit->SetAttribute(L"numberonly", L"true");
    t.edit->SetAttribute(L"maxchar", L"4");
    t.edit->SetAttribute(L"align", L"right");
    const HWND native = t.Open();
    ASSERT_NE(nullptr, native);
    const LONG style = ::GetWindowLongW(native, GWL_STYLE);
    EXPECT_TRUE(style & ES_PASSWORD);
    EXPECT_TRUE(style & ES_NUMBER);
    EXPECT_TRUE(style & ES_RIGHT);
    EXPECT_TRUE(style & ES_AUTOHSCROLL);
    EXPECT_EQ(static_cast<LRESULT>(L'*'), ::SendMessageW(native, EM_GETPASSWORDCHAR, 0, 0));
    t.Type(native, L"123456");
    EXPECT_STREQ(L"1234", t.edit->GetText().GetData());

    t.edit->SetAttribute(L"readonly", L"true");
    EXPECT_TRUE(::GetWindowLongW(native, GWL_STYLE) & ES_READONLY);
    ::SendMessageW(native, WM_CHAR, L'9', 1);
    EXPECT_STREQ(L"1234", t.edit->GetText().GetData());
}

TEST(EditSerial, HidingTheEditOrItsContainerClosesTheWindow)
{
    for (bool container : {false, true}) {
        SCOPED_TRACE(container ? "container hidden" : "edit hidden");
        OneEdit t;
        const HWND native = t.Open();
        ASSERT_NE(nullptr, native);
        if (container) t.root->SetInternalVisible(false);
        else t.edit->SetVisible(false);
        Window::Pump();
        EXPECT_FALSE(::IsWindow(native));
        EXPECT_EQ(nullptr, t.edit->GetNativeWindow());
    }
}

TEST(EditSerial, NativeRectangleFollowsTheTextAreaAndIsEmptyInAHiddenParent)
{
    OneEdit t;
    const HWND native = t.Open();
    ASSERT_NE(nullptr, native);
    RECT rc = t.win->pm().GetNativeWindowRect(native);
    EXPECT_EQ(4, rc.left);
    EXPECT_EQ(196, rc.right);
    EXPECT_GE(rc.top, 33);
    EXPECT_LE(rc.bottom, 57);
    ASSERT_NE(nullptr, t.edit->GetEditWindow());
    // Placed outside its container's client area: the rectangle is empty and the window hidden
    // (hiding the focused window moves the focus away under Wine, which also closes it).
    {
        CEditWnd* window = t.edit->GetEditWindow();
        t.edit->SetPos(RECT{0, 500, 200, 530}, false);
        EXPECT_FALSE(::IsWindowVisible(native));
        if (t.edit->GetEditWindow() == window && window != nullptr) {
            const RECT outside = window->CalcPos();
            EXPECT_TRUE(::IsRectEmpty(&outside));
        }
    }
}

TEST(EditSerial, ControlDeletedWhileTheWindowIsOpen)
{
    OneEdit t;
    const HWND native = t.Open();
    ASSERT_NE(nullptr, native);
    t.root->Remove(t.edit);
    Window::Pump();
    // The window went with its control, and late messages find no owner to write into.
    EXPECT_FALSE(::IsWindow(native));
    t.win->Click(100, 45);
    t.win->Click(100, 90);
    Window::Pump();
}

TEST(EditSerial, TreeReplacedWhileTheWindowIsOpen)
{
    OneEdit t;
    const HWND native = t.Open();
    ASSERT_NE(nullptr, native);
    t.win->pm().AttachDialog(new CVerticalLayoutUI());
    Window::Pump(); // the old tree is deleted here
    EXPECT_FALSE(::IsWindow(native));
    t.win->Paint();
    t.win->Click(100, 45);
}

namespace {
CWindowManagerUI* g_manager = nullptr;
std::vector<std::unique_ptr<unsigned char[]>> g_poison;
// Refills freed blocks of the native window's size with garbage, so that a handler still using
// its object after the close reads nonsense pointers instead of the old values.
void PoisonFreedWindows()
{
    for (int i = 0; i < 64; ++i) {
        g_poison.emplace_back(new unsigned char[sizeof(CEditWnd)]);
        std::memset(g_poison.back().get(), 0xFF, sizeof(CEditWnd));
    }
}
// A receiver that moves the focus away on the first change: the native window closes inside
// its own change handler.
void MoveFocusAway(UINotify& msg)
{
    if (msg.type == L"textchanged" && g_manager != nullptr) {
        g_manager->SetFocus(nullptr, true);
        PoisonFreedWindows();
    }
}
// A receiver that hides the edit on Enter.
void HideOnReturn(UINotify& msg)
{
    if (msg.type == L"return" && msg.sender != nullptr) {
        msg.sender->SetVisible(false);
        PoisonFreedWindows();
    }
}
} // namespace

TEST(EditSerial, ReceiverClosesTheWindowFromInsideItsHandler)
{
    OneEdit t;
    g_manager = &t.win->pm();
    const HWND native = t.Open();
    ASSERT_NE(nullptr, native);
    t.win->log.onNotify = &MoveFocusAway;
    ::SendMessageW(native, WM_CHAR, L'x', 1);
    Window::Pump();
    g_manager = nullptr;
    EXPECT_FALSE(::IsWindow(native));
    EXPECT_EQ(nullptr, t.edit->GetNativeWindow());
    EXPECT_STREQ(L"x", t.edit->GetText().GetData());
    EXPECT_EQ(1, t.win->log.Count(L"textchanged"));

    // Hiding from the "return" receiver closes it inside the key handler.
    t.win->log.onNotify = &HideOnReturn;
    t.edit->SetVisible(true);
    t.win->Paint();
    const HWND again = t.Open();
    ASSERT_NE(nullptr, again);
    ::SendMessageW(again, WM_KEYDOWN, VK_RETURN, 1);
    Window::Pump();
    EXPECT_FALSE(::IsWindow(again));
    EXPECT_EQ(1, t.win->log.Count(L"return"));
    g_poison.clear();
}

TEST(EditSerial, OpaqueNativeBackgroundGivesASolidBrush)
{
    OneEdit t;
    t.edit->SetAttribute(L"nativebkcolor", L"#FF336699");
    const HWND native = t.Open();
    ASSERT_NE(nullptr, native);
    const HBRUSH brush = reinterpret_cast<HBRUSH>(AskColour(*t.win, native));
    ASSERT_NE(nullptr, brush);
    LOGBRUSH lb = {};
    ASSERT_EQ(static_cast<int>(sizeof(lb)), ::GetObjectW(brush, sizeof(lb), &lb));
    EXPECT_EQ(static_cast<UINT>(BS_SOLID), lb.lbStyle);
    EXPECT_EQ(RGB(0x33, 0x66, 0x99), lb.lbColor);
}

TEST(EditBasics, ClassFlagsAndDefaults)
{
    CEditUI e;
    EXPECT_STREQ(L"Edit", e.GetClass());
    EXPECT_EQ(static_cast<void*>(&e), e.GetInterface(L"Edit"));
    EXPECT_EQ(static_cast<UINT>(ControlFlagTabStop | ControlFlagSetCursor), e.GetControlFlags());
    e.SetEnabled(false);
    EXPECT_EQ(0u, e.GetControlFlags());
    EXPECT_EQ(0xFFFFFFFFu, e.GetBkColor());
    EXPECT_EQ(4, e.GetTextPadding().left);
    EXPECT_EQ(3, e.GetTextPadding().top);
    EXPECT_EQ(255u, e.GetMaxChar());
    EXPECT_EQ(nullptr, e.GetNativeWindow());
}

TEST(EditPaint, PasswordMaskedOnTheWindow)
{
    // Two edits with the same text, one masked: the masked one paints different pixels. A
    // button before them takes the first paint's focus, so that no native window opens.
    CVerticalLayoutUI* root = new CVerticalLayoutUI();
    CButtonUI* first = new CButtonUI();
    first->SetFixedHeight(30);
    CEditUI* plain = new CEditUI();
    plain->SetFixedHeight(30);
    plain->SetText(L"iiii");
    CEditUI* masked = new CEditUI();
    masked->SetFixedHeight(30);
    masked->SetText(L"iiii");
    masked->SetAttribute(L"password", L"true");
    root->Add(first);
    root->Add(plain);
    root->Add(masked);
    Window w(root);
    w.Paint();
    ASSERT_EQ(nullptr, plain->GetNativeWindow());
    ASSERT_EQ(nullptr, masked->GetNativeWindow());
    const ControlsTest::Snapshot shot(w.hwnd());
    int darkPlain = 0, darkMasked = 0;
    for (int x = 4; x < 60; ++x) {
        for (int y = 3; y < 27; ++y) {
            darkPlain += shot.At(x, y + 30) != 0xFFFFFF ? 1 : 0;
            darkMasked += shot.At(x, y + 60) != 0xFFFFFF ? 1 : 0;
        }
    }
    EXPECT_GT(darkPlain, 0);
    EXPECT_GT(darkMasked, 0);
    EXPECT_NE(darkPlain, darkMasked);
}

// Text pixels the control itself paints inside its rectangle.
int OwnTextPixels(CEditUI* edit, int width, int height)
{
    drawtest::Surface surface(width, height);
    const RECT pos = edit->GetPos();
    edit->DoPaint(surface.dc, pos, nullptr);
    ::GdiFlush();
    int count = 0;
    for (int y = pos.top; y < pos.bottom; ++y)
        for (int x = pos.left; x < pos.right; ++x)
            count += surface.Rgb(x, y) != 0xFFFFFF ? 1 : 0;
    return count;
}

TEST(EditSerial, OpenNativeWindowShowsTheTextAlone)
{
    // Painted beneath the native window the text would go stale while typing and could show at
    // its edges, so the control leaves it to the window while it is open.
    OneEdit t;
    t.edit->SetText(L"gjpqy");
    t.win->Paint();
    EXPECT_GT(OwnTextPixels(t.edit, 300, 200), 0);
    HWND native = t.Open();
    ASSERT_NE(nullptr, native);
    EXPECT_EQ(0, OwnTextPixels(t.edit, 300, 200));
    t.win->Click(100, 90);
    Window::Pump();
    ASSERT_EQ(nullptr, t.edit->GetNativeWindow());
    EXPECT_GT(OwnTextPixels(t.edit, 300, 200), 0);
}

TEST(EditSerial, ClickIntoTheOpenEditPlacesTheCaret)
{
    OneEdit t;
    t.edit->SetText(L"abcdefgh");
    const HWND native = t.Open();
    ASSERT_NE(nullptr, native);
    DWORD start = 0, end = 0;
    ::SendMessageW(native, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(8u, start);
    t.win->Click(5, 45); // before the first character, inside the native window
    EXPECT_TRUE(::IsWindow(native));
    EXPECT_EQ(native, t.edit->GetNativeWindow());
    ::SendMessageW(native, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(0u, start);
    EXPECT_EQ(0u, end);
}

TEST(EditSerial, TranslucentNativeBackgroundShowsTheSkinBehind)
{
    OneEdit t;
    t.edit->SetAttribute(L"nativebkcolor", L"#80FFFFFF");
    const HWND native = t.Open();
    ASSERT_NE(nullptr, native);
    const HBRUSH brush = reinterpret_cast<HBRUSH>(AskColour(*t.win, native));
    ASSERT_NE(nullptr, brush);
    LOGBRUSH lb = {};
    ASSERT_EQ(static_cast<int>(sizeof(lb)), ::GetObjectW(brush, sizeof(lb), &lb));
    EXPECT_EQ(static_cast<UINT>(BS_PATTERN), lb.lbStyle);
    // System colours when no native colour is set.
    t.edit->SetNativeEditBkColor(0xFFFFFFFF);
    EXPECT_EQ(0, AskColour(*t.win, native));
}

// An open edit in a scrolling view inside another: its native window follows either view's
// scroll, and leaves the screen when the edit scrolls out of sight.
TEST(EditSerial, TheNativeWindowFollowsTheScrollOfNestedViews)
{
    CVerticalLayoutUI* outer = new CVerticalLayoutUI();
    outer->SetAttribute(L"vscrollbar", L"true");
    CButtonUI* first = new CButtonUI();
    first->SetFixedHeight(30);
    outer->Add(first);
    CVerticalLayoutUI* inner = new CVerticalLayoutUI();
    inner->SetAttribute(L"vscrollbar", L"true");
    inner->SetFixedHeight(120);
    outer->Add(inner);
    CControlUI* above = new CControlUI();
    above->SetFixedHeight(40);
    inner->Add(above);
    CEditUI* edit = new CEditUI();
    edit->SetFixedWidth(200);
    edit->SetFixedHeight(30);
    inner->Add(edit);
    CControlUI* below = new CControlUI();
    below->SetFixedHeight(300);
    inner->Add(below);
    CControlUI* rest = new CControlUI();
    rest->SetFixedHeight(400);
    outer->Add(rest);
    Window win(outer);
    ASSERT_EQ(70, edit->GetPos().top);
    win.Click(100, 85);
    const HWND native = edit->GetNativeWindow();
    ASSERT_NE(nullptr, native);
    // The native window sits at its own offset within the control (its text area).
    const int inset = win.pm().GetNativeWindowRect(native).top - edit->GetPos().top;

    struct Step
    {
        bool innerView;
        int pos;
        int editTop; // where the edit is then
    };
    const Step steps[] = {{true, 20, 50}, {false, 15, 35}, {true, 0, 55}};
    for (const Step& st : steps) {
        (st.innerView ? static_cast<CContainerUI*>(inner) : outer)->SetScrollPos(SIZE{0, st.pos});
        // The native window first: reading the control's place would bring it up to date itself.
        ASSERT_TRUE(::IsWindow(native));
        EXPECT_EQ(st.editTop + inset, win.pm().GetNativeWindowRect(native).top) << st.pos;
        EXPECT_TRUE(::IsWindowVisible(native)) << st.pos;
        EXPECT_EQ(st.editTop, edit->GetPos().top) << st.pos;
    }
    // Out of the outer view (the inner view itself is only partly in it).
    outer->SetScrollPos(SIZE{0, 120});
    EXPECT_TRUE(!::IsWindow(native) || !::IsWindowVisible(native));
    EXPECT_EQ(-50, edit->GetPos().top);
}
