#pragma once

// Small fixtures for the input and notification tests: a real window that hands its messages to a
// window manager, leaf controls that log the events they get, a panel that holds them, and a
// notification receiver. Objects that tests destroy on purpose live in guarded memory: once freed,
// their pages are made inaccessible and never reused, so any later use of them faults at once
// instead of passing by chance.

#include <gtest/gtest.h>

#include <windows.h>

#include <cstddef>
#include <cstdio>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "ui/controls/Control.h"
#include "ui/core/Notify.h"
#include "ui/core/WindowManager.h"
#include "ui/core/WindowWnd.h"

namespace inputtest {

using namespace SkinUI;

// Memory whose pages become inaccessible when it is freed.
struct GuardedMemory
{
    static void* Allocate(std::size_t size)
    {
        void* p = ::VirtualAlloc(nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
        if (p == nullptr)
            throw std::bad_alloc();
        return p;
    }
    static void Free(void* p, std::size_t size)
    {
        DWORD old = 0;
        if (p != nullptr)
            ::VirtualProtect(p, size, PAGE_NOACCESS, &old);
    }
};

// A use of freed memory faults; end the test process at once with a failure instead of waiting for
// a crash dialog (under Wine the debugger would hold the process until the test times out).
inline LONG WINAPI FailOnCrash(EXCEPTION_POINTERS* info)
{
    const DWORD code = info != nullptr && info->ExceptionRecord != nullptr ? info->ExceptionRecord->ExceptionCode : 0;
    std::fprintf(stderr, "unhandled exception 0x%08lx: freed memory was used\n", static_cast<unsigned long>(code));
    std::fflush(stderr);
    ::TerminateProcess(::GetCurrentProcess(), 3);
    return EXCEPTION_EXECUTE_HANDLER;
}
inline const bool kCrashFilterInstalled = (::SetUnhandledExceptionFilter(FailOnCrash), true);

inline const char* EventName(int type)
{
    switch (type) {
    case EventKeyDown: return "keydown";
    case EventKeyUp: return "keyup";
    case EventChar: return "char";
    case EventSysKey: return "syskey";
    case EventMouseMove: return "move";
    case EventMouseLeave: return "leave";
    case EventMouseEnter: return "enter";
    case EventMouseHover: return "hover";
    case EventButtonDown: return "down";
    case EventButtonUp: return "up";
    case EventRButtonDown: return "rdown";
    case EventDblClick: return "dblclick";
    case EventContextMenu: return "menu";
    case EventScrollWheel: return "wheel";
    case EventKillFocus: return "killfocus";
    case EventSetFocus: return "setfocus";
    case EventWindowSize: return "size";
    case EventSetCursor: return "cursor";
    case EventTimer: return "timer";
    default: return "?";
    }
}

struct LoggedEvent
{
    std::string control;
    int type;
    CControlUI* sender;
    WPARAM wParam;
    LPARAM lParam;
    POINT pt;
    WORD keyState;
    WORD keyChar;
};

struct EventLog
{
    std::vector<LoggedEvent> events;
    std::vector<std::string> marks;  // other things tests record in order ("activate", notifications)

    // The events as "tag.kind" joined by blanks; moves are left out unless asked for.
    std::string Trace(bool withMoves = false) const
    {
        std::string out;
        for (const LoggedEvent& e : events) {
            if (!withMoves && e.type == EventMouseMove)
                continue;
            if (!out.empty())
                out += ' ';
            out += e.control + "." + EventName(e.type);
        }
        return out;
    }
    void Clear()
    {
        events.clear();
        marks.clear();
    }
};

// A leaf control that logs every event it gets.
class TestBox : public CControlUI
{
public:
    TestBox(const char* tag, EventLog* log, RECT rc, UINT flags = 0) : m_tag(tag), m_log(log), m_flags(flags)
    {
        m_rcItem = rc;
    }
    static void* operator new(std::size_t size) { return GuardedMemory::Allocate(size); }
    static void operator delete(void* p, std::size_t size) { GuardedMemory::Free(p, size); }

    LPCWSTR GetClass() const override { return m_class.c_str(); }
    LPVOID GetInterface(LPCWSTR name) override
    {
        if (m_wantTab && std::wstring(name) == L"WantTab")
            return this;
        return CControlUI::GetInterface(name);
    }
    UINT GetControlFlags() const override { return m_flags; }
    bool Activate() override
    {
        if (!CControlUI::Activate())
            return false;
        m_log->marks.push_back(m_tag + ".activate");
        return true;
    }
    void SetPos(RECT rc, bool) override { m_rcItem = rc; m_bUpdateNeeded = false; }
    void DoEvent(UIEvent& event) override
    {
        LoggedEvent e = { m_tag, event.type, event.sender, event.wParam, event.lParam, event.mousePos,
                          event.keyState, event.keyChar };
        m_log->events.push_back(e);
        if (event.type == EventSetFocus || event.type == EventKillFocus)
            CControlUI::DoEvent(event);
        if (onEvent)
            onEvent(event);
    }
    bool DoPaint(HDC, const RECT&, CControlUI*) override { return true; }

    std::string m_tag;
    EventLog* m_log;
    UINT m_flags;
    std::wstring m_class = L"TestBox";
    bool m_wantTab = false;
    std::function<void(UIEvent&)> onEvent;
};

// A control that holds children at fixed places and searches them like a container.
class TestPanel : public CControlUI
{
public:
    explicit TestPanel(RECT rc) { m_rcItem = rc; }
    ~TestPanel() override
    {
        for (CControlUI* child : m_children)
            child->Delete();
    }
    static void* operator new(std::size_t size) { return GuardedMemory::Allocate(size); }
    static void operator delete(void* p, std::size_t size) { GuardedMemory::Free(p, size); }

    LPCWSTR GetClass() const override { return L"TestPanel"; }
    void Add(CControlUI* child)
    {
        m_children.push_back(child);
        if (m_pManager != nullptr)
            child->SetManager(m_pManager, this, true);
    }
    // Takes a child out of the panel and destroys it, through Delete or straight through the destructor.
    void DeleteChild(CControlUI* child, bool viaDelete = true)
    {
        for (std::size_t i = 0; i < m_children.size(); ++i) {
            if (m_children[i] == child) {
                m_children.erase(m_children.begin() + static_cast<std::ptrdiff_t>(i));
                if (viaDelete)
                    child->Delete();
                else
                    delete child;
                return;
            }
        }
    }
    void SetManager(CWindowManagerUI* manager, CControlUI* parent, bool init) override
    {
        CControlUI::SetManager(manager, parent, init);
        for (CControlUI* child : m_children)
            child->SetManager(manager, this, init);
    }
    void SetPos(RECT rc, bool) override { m_rcItem = rc; m_bUpdateNeeded = false; }
    bool DoPaint(HDC, const RECT&, CControlUI*) override { return true; }
    void DoEvent(UIEvent&) override {}
    CControlUI* FindControl(FindControlProc proc, LPVOID data, UINT flags) override
    {
        if ((flags & FindVisible) != 0 && !IsVisible())
            return nullptr;
        if ((flags & FindEnabled) != 0 && !IsEnabled())
            return nullptr;
        if ((flags & FindHitTest) != 0 && !::PtInRect(&m_rcItem, *static_cast<POINT*>(data)))
            return nullptr;
        if ((flags & FindUpdateTest) != 0 && proc(this, data) != nullptr)
            return nullptr;
        if ((flags & FindMeFirst) != 0) {
            CControlUI* found = proc(this, data);
            if (found != nullptr)
                return found;
        }
        const int count = static_cast<int>(m_children.size());
        for (int k = 0; k < count; ++k) {
            const int i = (flags & FindTopFirst) != 0 ? count - 1 - k : k;
            CControlUI* found = m_children[static_cast<std::size_t>(i)]->FindControl(proc, data, flags);
            if (found != nullptr)
                return found;
        }
        if ((flags & FindMeFirst) != 0)
            return nullptr;
        return proc(this, data);
    }

    std::vector<CControlUI*> m_children;
};

// Records notifications; may act on them.
class TestReceiver : public INotifyUI
{
public:
    struct Record
    {
        std::wstring type;
        CControlUI* sender;
        WPARAM wParam;
        LPARAM lParam;
    };
    void Notify(UINotify& msg) override
    {
        Record r = { msg.type.GetData(), msg.sender, msg.wParam, msg.lParam };
        records.push_back(r);
        if (onNotify)
            onNotify(msg);
    }
    std::wstring Types() const
    {
        std::wstring out;
        for (const Record& r : records) {
            if (!out.empty())
                out += L' ';
            out += r.type;
        }
        return out;
    }
    std::vector<Record> records;
    std::function<void(UINotify&)> onNotify;
};

// A top-level window whose messages go to its window manager first.
class TestWindow : public CWindowWnd
{
public:
    static void* operator new(std::size_t size) { return GuardedMemory::Allocate(size); }
    static void operator delete(void* p, std::size_t size) { GuardedMemory::Free(p, size); }

    LPCWSTR GetWindowClassName() const override { return L"SkinUIInputTestWindow"; }
    UINT GetClassStyle() const override { return CS_DBLCLKS; }
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_CREATE)
            manager.Init(m_hWnd);
        LRESULT lRes = 0;
        if (manager.MessageHandler(message, wParam, lParam, lRes))
            return lRes;
        return CWindowWnd::HandleMessage(message, wParam, lParam);
    }
    void OnFinalMessage(HWND) override
    {
        if (deleteOnFinal)
            delete this;
    }

    // Creates the window at a screen place and shows it without activating it.
    bool Open(int x, int y, int cx, int cy, DWORD style = WS_POPUP)
    {
        // The plug-in always names its module; window classes are registered for it.
        CWindowManagerUI::SetInstance(::GetModuleHandleW(nullptr));
        if (Create(nullptr, L"input test", style, 0, x, y, cx, cy) == nullptr)
            return false;
        ::ShowWindow(m_hWnd, SW_SHOWNOACTIVATE);
        return true;
    }
    // Runs paints until none is pending: the first lays the tree out, the next moves a pending focus.
    void Settle()
    {
        for (int i = 0; i < 4; ++i) {
            RECT rc;
            if (!::GetUpdateRect(m_hWnd, &rc, FALSE) && !manager.IsUpdateNeeded())
                break;
            ::InvalidateRect(m_hWnd, nullptr, FALSE);
            ::UpdateWindow(m_hWnd);
        }
    }
    // Delivers what is posted to this window (queued notifications) without dispatching anything else.
    int DispatchPosted(UINT first, UINT last)
    {
        int n = 0;
        MSG msg;
        while (m_hWnd != nullptr && ::PeekMessageW(&msg, m_hWnd, first, last, PM_REMOVE)) {
            ::DispatchMessageW(&msg);
            ++n;
        }
        return n;
    }
    LRESULT Mouse(UINT message, int x, int y, WPARAM wParam = 0)
    {
        return ::SendMessageW(m_hWnd, message, wParam, MAKELPARAM(x, y));
    }

    CWindowManagerUI manager;
    bool deleteOnFinal = false;
};

inline RECT Rc(int l, int t, int r, int b)
{
    RECT rc = { l, t, r, b };
    return rc;
}

// One window with a panel root of 200 x 100 and two boxes A and B side by side.
class InputFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window = new TestWindow;
        window->deleteOnFinal = true;
        ASSERT_TRUE(window->Open(OriginX(), OriginY(), 200, 100));
        hwnd = window->GetHWND();
        root = new TestPanel(Rc(0, 0, 200, 100));
        a = new TestBox("A", &log, Rc(10, 10, 60, 40), ControlFlagTabStop);
        b = new TestBox("B", &log, Rc(100, 10, 150, 40), ControlFlagTabStop);
        root->Add(a);
        root->Add(b);
        ASSERT_TRUE(window->manager.AttachDialog(root));
        window->Settle();
        window->manager.SetFocus(nullptr, false);
        log.Clear();
    }
    void TearDown() override
    {
        if (::IsWindow(hwnd))
            ::DestroyWindow(hwnd);
    }
    // A place on the screen away from the real pointer, so that no real pointer event interferes.
    static int OriginX()
    {
        POINT cursor = { 0, 0 };
        ::GetCursorPos(&cursor);
        return cursor.x > 600 ? 40 : 700;
    }
    static int OriginY() { return 300; }
    CWindowManagerUI& pm() { return window->manager; }

    EventLog log;
    TestWindow* window = nullptr;
    HWND hwnd = nullptr;
    TestPanel* root = nullptr;
    TestBox* a = nullptr;
    TestBox* b = nullptr;
};

} // namespace inputtest
