/*
 * Exercises how CWindowWnd ties a native window to a C++ object, from creation to the last
 * message. Small subclasses note what their handlers see in public fields; the tests create a
 * window, send or post messages, destroy it and then read those fields. Windows of an own class
 * carry the object pointer in GWLP_USERDATA, while those built on an existing class such as EDIT
 * carry it in the window property "WndX". Both links must be gone once the window or the object
 * dies. The order test shares g_order between a base procedure and a wrapper, so it clears the
 * list first.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "ui/core/WindowManager.h"
#include "ui/core/WindowWnd.h"

using namespace SkinUI;

namespace {

// Records what reaches the object, and what the object sees of itself when the last message comes.
class RecordingWnd : public CWindowWnd
{
public:
    LPCWSTR GetWindowClassName() const override { return L"SkinUITestRecordingWnd"; }

    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Recorded before anything else, so a message whose handler throws below still counts as
        // seen.
        messages.push_back(message);
        // Keeps the handle the object knows during creation, to prove it is set before Create
        // returns.
        if (message == WM_NCCREATE || message == WM_CREATE)
            hwndAtCreate.push_back(m_hWnd);
        // Uses a number of its own and a switch, so the other user messages in these tests do not
        // throw.
        if (message == WM_USER + 7 && throwOnUser)
            throw std::runtime_error("handler failure");
        return CWindowWnd::HandleMessage(message, wParam, lParam);
    }

    void OnFinalMessage(HWND window) override
    {
        ++finalCalls;
        finalWindow = window;
        hwndAtFinal = m_hWnd;
        // The window handle is still usable at this point, so its user data can be read to see
        // whether the binding was already cleared.
        userDataAtFinal = ::GetWindowLongPtrW(window, GWLP_USERDATA);
        // Has to stay the last step, because no member may be touched after the object has deleted
        // itself.
        if (deleteSelf)
            delete this;
    }

    bool Saw(UINT message) const
    {
        for (UINT m : messages) {
            if (m == message)
                return true;
        }
        return false;
    }

    std::vector<UINT> messages;
    std::vector<HWND> hwndAtCreate;
    int finalCalls = 0;
    HWND finalWindow = nullptr;
    // Starts as a non-null dummy, so that null afterwards proves both that the final call came and
    // that the handle had been cleared. The -1 in the next field works the same way.
    HWND hwndAtFinal = reinterpret_cast<HWND>(1);
    LONG_PTR userDataAtFinal = -1;
    bool throwOnUser = false;
    bool deleteSelf = false;
};

// A native edit control with the wrapper in front of its own procedure.
class EditWnd : public CWindowWnd
{
public:
    LPCWSTR GetWindowClassName() const override { return L"SkinUITestEditWnd"; }
    LPCWSTR GetSuperClassName() const override { return L"EDIT"; }
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_CHAR && wParam == L'x')
            return 0;  // swallowed by the object, never reaches the edit control
        // 0 means that no message throws. The exception comes before the base call, so the edit
        // control has not yet seen the message when the handler fails.
        if (throwOn != 0 && message == throwOn)
            throw std::runtime_error("handler failure");
        return CWindowWnd::HandleMessage(message, wParam, lParam);
    }
    void OnFinalMessage(HWND) override { ++finalCalls; hwndAtFinal = m_hWnd; }
    UINT throwOn = 0;
    int finalCalls = 0;
    HWND hwndAtFinal = reinterpret_cast<HWND>(1);
};

// Base class registered here so that the test sees when its own procedure gets WM_NCDESTROY.
std::vector<std::wstring> g_order;

// Stands in for the procedure of an existing class and notes only the last message, so the order
// list holds nothing else from it.
LRESULT CALLBACK BaseClassProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCDESTROY)
        g_order.push_back(L"base ncdestroy");
    return ::DefWindowProcW(hWnd, message, wParam, lParam);
}

// Wraps the class that uses BaseClassProc. Its final call writes to the same list, which makes the
// order of the two visible.
class OverBaseWnd : public CWindowWnd
{
public:
    LPCWSTR GetWindowClassName() const override { return L"SkinUITestOverBase"; }
    LPCWSTR GetSuperClassName() const override { return L"SkinUITestBaseClass"; }
    void OnFinalMessage(HWND) override { g_order.push_back(L"final"); }
};

// Names a base class that is not registered, so creation has nothing to build on and must fail.
class MissingBaseWnd : public CWindowWnd
{
public:
    LPCWSTR GetWindowClassName() const override { return L"SkinUITestMissingBase"; }
    LPCWSTR GetSuperClassName() const override { return L"SkinUITestNoSuchClass"; }
};

// A hidden popup that acts as parent for the edit controls. Destroying it destroys its children
// too, so the tests need not destroy each edit.
HWND CreateHost()
{
    return ::CreateWindowExW(0, L"STATIC", L"host", WS_POPUP, 0, 0, 200, 100, nullptr, nullptr, nullptr, nullptr);
}

}  // namespace

TEST(WindowWnd, TwoWindowsOfOneClassAreBoundToTheirOwnObjects)
{
    RecordingWnd first;
    RecordingWnd second;
    HWND a = first.Create(nullptr, L"first", WS_POPUP, 0, 0, 0, 100, 80);
    HWND b = second.Create(nullptr, L"second", WS_POPUP, 0, 10, 10, 100, 80);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(first.GetHWND(), a);
    EXPECT_EQ(second.GetHWND(), b);

    // The binding happens before the creation messages reach the object.
    ASSERT_GE(first.hwndAtCreate.size(), 2u);
    // WM_NCCREATE and WM_CREATE each added one entry, in that order. Both must already show the
    // real handle.
    EXPECT_EQ(first.hwndAtCreate[0], a);
    EXPECT_EQ(first.hwndAtCreate[1], a);
    EXPECT_TRUE(first.Saw(WM_NCCREATE));
    EXPECT_TRUE(first.Saw(WM_CREATE));

    // Both windows got messages while they were being created. Clearing the lists leaves only what
    // the next send delivers.
    first.messages.clear();
    second.messages.clear();
    ::SendMessageW(b, WM_USER + 1, 0, 0);
    EXPECT_FALSE(first.Saw(WM_USER + 1));
    EXPECT_TRUE(second.Saw(WM_USER + 1));

    // Own classes get the arrow cursor and no background brush.
    EXPECT_EQ(reinterpret_cast<HCURSOR>(::GetClassLongPtrW(a, GCLP_HCURSOR)), ::LoadCursorW(nullptr, IDC_ARROW));
    // 0 means the class has no background brush, so the system does not fill the window before it
    // is painted.
    EXPECT_EQ(::GetClassLongPtrW(a, GCLP_HBRBACKGROUND), 0);
    ::DestroyWindow(a);
    ::DestroyWindow(b);
}

TEST(WindowWnd, FinalMessageComesOnceAfterTheBindingIsGone)
{
    RecordingWnd wnd;
    HWND hwnd = wnd.Create(nullptr, L"w", WS_POPUP, 0, 0, 0, 50, 50);
    ASSERT_NE(hwnd, nullptr);
    // For an own class the user data is the object pointer itself, which the window procedure
    // needs to find its object.
    EXPECT_EQ(::GetWindowLongPtrW(hwnd, GWLP_USERDATA), reinterpret_cast<LONG_PTR>(&wnd));
    ::DestroyWindow(hwnd);
    EXPECT_EQ(wnd.finalCalls, 1);
    EXPECT_EQ(wnd.finalWindow, hwnd);
    EXPECT_EQ(wnd.hwndAtFinal, nullptr);
    // The user data was already 0 during the final call, so the object can no longer be reached
    // through the window by then.
    EXPECT_EQ(wnd.userDataAtFinal, 0);
    EXPECT_EQ(wnd.GetHWND(), nullptr);
    EXPECT_TRUE(wnd.Saw(WM_DESTROY));
    // WM_NCDESTROY goes straight to the previous procedure.
    EXPECT_FALSE(wnd.Saw(WM_NCDESTROY));
}

TEST(WindowWnd, FinalMessageMayDeleteTheObject)
{
    // On the heap because the object deletes itself in its final call. The test must not use the
    // pointer once the window is destroyed.
    RecordingWnd* wnd = new RecordingWnd;
    wnd->deleteSelf = true;
    HWND hwnd = wnd->Create(nullptr, L"w", WS_POPUP, 0, 0, 0, 50, 50);
    ASSERT_NE(hwnd, nullptr);
    // Success also shows that the window procedure finishes properly after its object has gone.
    EXPECT_TRUE(::DestroyWindow(hwnd));
    EXPECT_FALSE(::IsWindow(hwnd));
}

TEST(WindowWnd, SuperclassedEditStillBehavesAsAnEdit)
{
    HWND host = CreateHost();
    ASSERT_NE(host, nullptr);
    EditWnd edit;
    HWND hwnd = edit.Create(host, L"abc", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 0, 0, 0, 150, 20);
    ASSERT_NE(hwnd, nullptr);
    // Here the pointer sits in a window property and not in the user data as with own classes.
    EXPECT_EQ(::GetPropW(hwnd, L"WndX"), static_cast<HANDLE>(&edit));

    wchar_t text[32] = {};
    ::GetWindowTextW(hwnd, text, 32);
    EXPECT_STREQ(text, L"abc");

    // Characters the object passes on reach the edit control; the one it keeps does not.
    ::SendMessageW(hwnd, EM_SETSEL, 3, 3);
    ::SendMessageW(hwnd, WM_CHAR, L'd', 0);
    ::SendMessageW(hwnd, WM_CHAR, L'x', 0);
    ::GetWindowTextW(hwnd, text, 32);
    // The caret was put behind "abc", so the d is appended there. The x was swallowed by the
    // object and leaves no trace.
    EXPECT_STREQ(text, L"abcd");
    DWORD start = 0, end = 0;
    ::SendMessageW(hwnd, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    // One accepted character moved the caret from 3 to 4. Had the x arrived as well, it would
    // stand at 5.
    EXPECT_EQ(start, 4u);
    EXPECT_EQ(end, 4u);

    // A second edit of the same class registers nothing new and binds its own object.
    EditWnd other;
    // The window class exists by now, so this creation has to cope with a class that is already
    // registered.
    HWND hwnd2 = other.Create(host, L"zz", WS_CHILD, 0, 0, 30, 150, 20);
    ASSERT_NE(hwnd2, nullptr);
    EXPECT_EQ(::GetPropW(hwnd2, L"WndX"), static_cast<HANDLE>(&other));

    ::DestroyWindow(host);
    // Destroying the parent also ended both children, and each object got its own final call.
    EXPECT_EQ(edit.finalCalls, 1);
    EXPECT_EQ(other.finalCalls, 1);
    EXPECT_EQ(edit.hwndAtFinal, nullptr);
    EXPECT_EQ(edit.GetHWND(), nullptr);
}

TEST(WindowWnd, SuperclassProcedureSeesTheLastMessageBeforeTheObject)
{
    // Set before registering, so that the base class below is registered under the same module
    // handle that GetInstance returns.
    CWindowManagerUI::SetInstance(::GetModuleHandleW(nullptr));
    WNDCLASSW wc = {};
    wc.lpfnWndProc = BaseClassProc;
    wc.hInstance = CWindowManagerUI::GetInstance();
    wc.lpszClassName = L"SkinUITestBaseClass";
    ::RegisterClassW(&wc);

    // The list is global, so entries from an earlier run in the same process would upset the count
    // of two.
    g_order.clear();
    OverBaseWnd wnd;
    HWND hwnd = wnd.Create(nullptr, L"", WS_POPUP, 0, 0, 0, 10, 10);
    ASSERT_NE(hwnd, nullptr);
    ::DestroyWindow(hwnd);
    // Exactly two entries: the base procedure may still use the window in its last message, and
    // only after that may the object clean up or delete itself.
    ASSERT_EQ(g_order.size(), 2u);
    EXPECT_EQ(g_order[0], L"base ncdestroy");
    EXPECT_EQ(g_order[1], L"final");
}

TEST(WindowWnd, SuperclassOfAMissingClassCreatesNothing)
{
    MissingBaseWnd wnd;
    // Create reports the failure by returning null, and the object is left without a handle.
    EXPECT_EQ(wnd.Create(nullptr, L"", WS_POPUP, 0, 0, 0, 10, 10), nullptr);
    EXPECT_EQ(wnd.GetHWND(), nullptr);
}

TEST(WindowWnd, ClosePostsTheResultCodeOnlyWhileTheWindowExists)
{
    RecordingWnd wnd;
    HWND hwnd = wnd.Create(nullptr, L"w", WS_POPUP, 0, 0, 0, 50, 50);
    ASSERT_NE(hwnd, nullptr);
    // Close only posts WM_CLOSE, with the result code in wParam, so the window still exists when
    // the call returns.
    wnd.Close(5);
    MSG msg = {};
    // The message is taken out of the queue but not dispatched, so the window is still there to be
    // destroyed explicitly below.
    ASSERT_TRUE(::PeekMessageW(&msg, hwnd, WM_CLOSE, WM_CLOSE, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 5u);
    EXPECT_EQ(msg.lParam, 0);

    ::DestroyWindow(hwnd);
    // The object has no window any more, so nothing may be posted. The null filter in the next
    // check would also find a message posted to the thread.
    wnd.Close(6);
    EXPECT_FALSE(::PeekMessageW(&msg, nullptr, WM_CLOSE, WM_CLOSE, PM_REMOVE));
}

TEST(WindowWnd, ShowHidesAndShowsWithOrWithoutFocus)
{
    RecordingWnd wnd;
    HWND hwnd = wnd.Create(nullptr, L"w", WS_POPUP, 0, 0, 0, 50, 50);
    ASSERT_NE(hwnd, nullptr);
    // The first argument chooses between showing and hiding, the second whether the window takes
    // the focus. The checks cover visibility only.
    wnd.Show(true, false);
    EXPECT_TRUE(::IsWindowVisible(hwnd));
    wnd.Show(false);
    EXPECT_FALSE(::IsWindowVisible(hwnd));
    wnd.Show(true, true);
    EXPECT_TRUE(::IsWindowVisible(hwnd));
    ::DestroyWindow(hwnd);
    wnd.Show(true);  // no window: nothing happens
    EXPECT_EQ(wnd.GetHWND(), nullptr);
}

TEST(WindowWnd, PostAndSendReachTheObject)
{
    RecordingWnd wnd;
    HWND hwnd = wnd.Create(nullptr, L"w", WS_POPUP, 0, 0, 0, 50, 50);
    ASSERT_NE(hwnd, nullptr);
    // Send runs the handler before it returns, so the message is recorded at once. A posted one
    // waits until it is dispatched below.
    wnd.Send(WM_USER + 2, 0, 0);
    EXPECT_TRUE(wnd.Saw(WM_USER + 2));
    EXPECT_TRUE(wnd.Post(WM_USER + 3, 0, 0));
    MSG msg = {};
    ASSERT_TRUE(::PeekMessageW(&msg, hwnd, WM_USER + 3, WM_USER + 3, PM_REMOVE));
    ::DispatchMessageW(&msg);
    EXPECT_TRUE(wnd.Saw(WM_USER + 3));
    ::DestroyWindow(hwnd);
}

TEST(WindowWnd, ObjectDestroyedBeforeItsWindowIsNoLongerCalled)
{
    // Declared outside the block so that the window can still be examined after its object has
    // been destroyed.
    HWND own = nullptr;
    {
        RecordingWnd wnd;
        own = wnd.Create(nullptr, L"w", WS_POPUP, 0, 0, 0, 50, 50);
        ASSERT_NE(own, nullptr);
    }
    // The destructor must clear the pointer in the window, or the next message would call into a
    // dead stack object.
    EXPECT_EQ(::GetWindowLongPtrW(own, GWLP_USERDATA), 0);
    // Late messages go to the default procedure and must not reach the freed object.
    ::SendMessageW(own, WM_USER + 1, 0, 0);
    EXPECT_TRUE(::DestroyWindow(own));

    HWND host = CreateHost();
    // The same check for a window on an existing class, where the link is the property and not the
    // user data.
    HWND edit = nullptr;
    {
        EditWnd wnd;
        edit = wnd.Create(host, L"abc", WS_CHILD, 0, 0, 0, 100, 20);
        ASSERT_NE(edit, nullptr);
    }
    // With the property gone, the character sent next has to be handled without the object.
    EXPECT_EQ(::GetPropW(edit, L"WndX"), nullptr);
    ::SendMessageW(edit, WM_CHAR, L'q', 0);
    EXPECT_TRUE(::DestroyWindow(host));
}

TEST(WindowWnd, ExceptionFromAHandlerDoesNotLeaveTheWindowProcedure)
{
    RecordingWnd wnd;
    HWND hwnd = wnd.Create(nullptr, L"w", WS_POPUP, 0, 0, 0, 50, 50);
    ASSERT_NE(hwnd, nullptr);
    wnd.throwOnUser = true;
    // The send comes back normally with 0 although the handler threw. An exception must not travel
    // through the system code that calls a window procedure.
    EXPECT_EQ(::SendMessageW(hwnd, WM_USER + 7, 0, 0), 0);
    EXPECT_TRUE(wnd.Saw(WM_USER + 7));
    ::DestroyWindow(hwnd);
    // The failed handler did no lasting harm to the binding: destroying the window still gives one
    // final call.
    EXPECT_EQ(wnd.finalCalls, 1);
}

TEST(WindowWnd, ExceptionInASuperclassHandlerFallsBackToTheSuperclassProcedure)
{
    HWND host = CreateHost();
    ASSERT_NE(host, nullptr);
    EditWnd edit;
    HWND hwnd = edit.Create(host, L"abc", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 0, 0, 0, 150, 20);
    ASSERT_NE(hwnd, nullptr);
    // Reads the normal answer first. It has to differ from 0, since 0 is what the default
    // procedure returns for a message it does not know.
    const LRESULT limit = ::SendMessageW(hwnd, EM_GETLIMITTEXT, 0, 0);
    ASSERT_NE(limit, 0);

    // The edit's own procedure answers for the failed handler: the default one knows no edit messages.
    edit.throwOn = EM_GETLIMITTEXT;
    EXPECT_EQ(::SendMessageW(hwnd, EM_GETLIMITTEXT, 0, 0), limit);
    // Now the character handler throws instead. The d must still reach the edit control and turn
    // "abc" into "abcd".
    edit.throwOn = WM_CHAR;
    ::SendMessageW(hwnd, EM_SETSEL, 3, 3);
    ::SendMessageW(hwnd, WM_CHAR, L'd', 0);
    wchar_t text[32] = {};
    ::GetWindowTextW(hwnd, text, 32);
    EXPECT_STREQ(text, L"abcd");

    // Switched off before the window is destroyed, so that the shutdown messages take the normal
    // path.
    edit.throwOn = 0;
    ::DestroyWindow(host);
    EXPECT_EQ(edit.finalCalls, 1);
}
