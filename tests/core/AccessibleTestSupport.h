#pragma once

// What the accessibility tests use as a screen reader would: the client's IAccessible of a window
// through oleacc, small readers of its properties, and a log of the WinEvents the process raises.

#include <windows.h>
#include <objbase.h>
#include <oleacc.h>

#include <string>
#include <vector>

namespace AccessibleTest {

// COM on this thread for the length of a test (the installer's thread has it too).
struct ComScope
{
    ComScope() { ::CoInitialize(nullptr); }
    ~ComScope() { ::CoUninitialize(); }
    ComScope(const ComScope&) = delete;
    ComScope& operator=(const ComScope&) = delete;
};

// An owned interface pointer.
template <typename T>
class Ref
{
public:
    Ref() = default;
    explicit Ref(T* p) : m_p(p) {}
    ~Ref() { Reset(); }
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    Ref(Ref&& other) noexcept : m_p(other.m_p) { other.m_p = nullptr; }
    Ref& operator=(Ref&& other) noexcept
    {
        if (this != &other) {
            Reset();
            m_p = other.m_p;
            other.m_p = nullptr;
        }
        return *this;
    }
    void Reset()
    {
        if (m_p != nullptr) m_p->Release();
        m_p = nullptr;
    }
    T* Get() const { return m_p; }
    T* operator->() const { return m_p; }
    explicit operator bool() const { return m_p != nullptr; }
    void** Out()
    {
        Reset();
        return reinterpret_cast<void**>(&m_p);
    }

private:
    T* m_p = nullptr;
};

// The client object of a window, as AccessibleObjectFromWindow gives it to a screen reader.
inline Ref<IAccessible> ClientOf(HWND hwnd)
{
    Ref<IAccessible> acc;
    ::AccessibleObjectFromWindow(hwnd, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible, acc.Out());
    return acc;
}

inline VARIANT Child(LONG id)
{
    VARIANT v;
    v.vt = VT_I4;
    v.lVal = id;
    return v;
}

inline std::wstring TakeString(BSTR text)
{
    std::wstring out = text != nullptr ? text : L"";
    ::SysFreeString(text);
    return out;
}

inline std::wstring Name(IAccessible* acc, LONG child = CHILDID_SELF)
{
    BSTR text = nullptr;
    acc->get_accName(Child(child), &text);
    return TakeString(text);
}

inline std::wstring Value(IAccessible* acc, LONG child = CHILDID_SELF)
{
    BSTR text = nullptr;
    acc->get_accValue(Child(child), &text);
    return TakeString(text);
}

inline std::wstring DefaultAction(IAccessible* acc, LONG child = CHILDID_SELF)
{
    BSTR text = nullptr;
    acc->get_accDefaultAction(Child(child), &text);
    return TakeString(text);
}

inline LONG Role(IAccessible* acc, LONG child = CHILDID_SELF)
{
    VARIANT v;
    v.vt = VT_EMPTY;
    acc->get_accRole(Child(child), &v);
    return v.vt == VT_I4 ? v.lVal : -1;
}

inline LONG State(IAccessible* acc, LONG child = CHILDID_SELF)
{
    VARIANT v;
    v.vt = VT_EMPTY;
    acc->get_accState(Child(child), &v);
    return v.vt == VT_I4 ? v.lVal : -1;
}

inline RECT Location(IAccessible* acc, LONG child = CHILDID_SELF)
{
    long x = 0, y = 0, w = 0, h = 0;
    acc->accLocation(&x, &y, &w, &h, Child(child));
    return RECT{x, y, x + w, y + h};
}

inline long ChildCount(IAccessible* acc)
{
    long n = -1;
    acc->get_accChildCount(&n);
    return n;
}

// The object of a child (by position or by event id), empty when there is none.
inline Ref<IAccessible> ChildObject(IAccessible* acc, LONG child)
{
    Ref<IDispatch> dispatch;
    acc->get_accChild(Child(child), reinterpret_cast<IDispatch**>(dispatch.Out()));
    Ref<IAccessible> out;
    if (dispatch) dispatch->QueryInterface(IID_IAccessible, out.Out());
    return out;
}

// The children of an object, in order.
inline std::vector<Ref<IAccessible>> Children(IAccessible* acc)
{
    std::vector<Ref<IAccessible>> out;
    const long n = ChildCount(acc);
    for (long i = 1; i <= n; ++i) out.push_back(ChildObject(acc, i));
    return out;
}

// A control's rectangle in screen coordinates.
inline RECT ScreenRect(HWND hwnd, RECT rc)
{
    ::MapWindowPoints(hwnd, nullptr, reinterpret_cast<POINT*>(&rc), 2);
    return rc;
}

// One WinEvent as a hook receives it.
struct WinEvent
{
    DWORD event;
    HWND hwnd;
    LONG object;
    LONG child;
};

// The WinEvents this process raises while the log lives (out of context: they arrive as the thread
// pumps its messages).
class WinEventLog
{
public:
    WinEventLog()
    {
        Events().clear();
        m_hook = ::SetWinEventHook(EVENT_MIN, EVENT_MAX, nullptr, &WinEventLog::Proc, ::GetCurrentProcessId(), 0,
                                   WINEVENT_OUTOFCONTEXT);
    }
    ~WinEventLog()
    {
        if (m_hook != nullptr) ::UnhookWinEvent(m_hook);
    }
    WinEventLog(const WinEventLog&) = delete;
    WinEventLog& operator=(const WinEventLog&) = delete;

    bool IsHooked() const { return m_hook != nullptr; }
    // Events about a window's client, in order.
    std::vector<WinEvent> Of(HWND hwnd, DWORD event) const
    {
        std::vector<WinEvent> out;
        for (const WinEvent& e : Events()) {
            if (e.hwnd == hwnd && e.event == event && e.object == OBJID_CLIENT) out.push_back(e);
        }
        return out;
    }
    // How many events of a kind named a child of the window's client.
    int Count(HWND hwnd, DWORD event, LONG child) const
    {
        int n = 0;
        for (const WinEvent& e : Of(hwnd, event)) n += e.child == child ? 1 : 0;
        return n;
    }
    // How many events of a kind named a window, whatever part of it.
    int CountFor(HWND hwnd, DWORD event) const
    {
        int n = 0;
        for (const WinEvent& e : Events()) n += (e.hwnd == hwnd && e.event == event) ? 1 : 0;
        return n;
    }
    void Clear() { Events().clear(); }

private:
    static std::vector<WinEvent>& Events()
    {
        static std::vector<WinEvent> events;
        return events;
    }
    static void CALLBACK Proc(HWINEVENTHOOK, DWORD event, HWND hwnd, LONG object, LONG child, DWORD, DWORD)
    {
        Events().push_back(WinEvent{event, hwnd, object, child});
    }

    HWINEVENTHOOK m_hook = nullptr;
};

// Runs the thread's messages for at least ms milliseconds.
inline void PumpFor(DWORD ms)
{
    const DWORD start = ::GetTickCount();
    do {
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
        ::Sleep(5);
    } while (::GetTickCount() - start < ms);
}

} // namespace AccessibleTest
