#pragma once
// The installer's side of a plug-in call, built as the installer builds it: a string stack of
// GlobalAlloc'd entries and the extra parameters with the callback registration.
#include <string>
#include <vector>
#include <windows.h>
#include "plugin/NsisPluginApi.h"

namespace PluginTest {

using Vantrel::HostExtraParameters;
using Vantrel::HostStackEntry;

typedef void(__cdecl* PluginExport)(HWND, int, wchar_t*, HostStackEntry**, HostExtraParameters*);

class NsisStack {
public:
    explicit NsisStack(int stringSize = 1024) : stringSize_(stringSize) {}
    ~NsisStack() { Clear(); }
    NsisStack(const NsisStack&) = delete;
    NsisStack& operator=(const NsisStack&) = delete;

    // Pushes one string the way the installer does (string_size * 2 + 8 bytes, zero-filled).
    void Push(const std::wstring& text)
    {
        HostStackEntry* entry = static_cast<HostStackEntry*>(
            GlobalAlloc(GPTR, static_cast<SIZE_T>(stringSize_) * 2 + 8));
        lstrcpynW(entry->text, text.c_str(), stringSize_);
        entry->next = top_;
        top_ = entry;
    }
    // Pushes arguments so that the first is popped first.
    void PushArguments(const std::vector<std::wstring>& arguments)
    {
        for (auto it = arguments.rbegin(); it != arguments.rend(); ++it)
            Push(*it);
    }
    // Pops the top string (empty when the stack is empty).
    std::wstring Pop()
    {
        if (top_ == nullptr)
            return L"<empty>";
        HostStackEntry* entry = top_;
        std::wstring text(entry->text);
        top_ = entry->next;
        GlobalFree(entry);
        return text;
    }
    size_t Depth() const
    {
        size_t n = 0;
        for (HostStackEntry* e = top_; e != nullptr; e = e->next)
            ++n;
        return n;
    }
    void Clear()
    {
        while (top_ != nullptr)
            Pop();
    }
    HostStackEntry** top() { return &top_; }
    int stringSize() const { return stringSize_; }

private:
    int stringSize_;
    HostStackEntry* top_ = nullptr;
};

// The extra parameters, recording callback registrations.
class NsisExtra {
public:
    NsisExtra()
    {
        flags_.pluginApiVersion = Vantrel::HostPluginApiVersion1;
        extra_.execFlags = &flags_;
        extra_.registerPluginCallback = &NsisExtra::Register;
        Registrations().clear();
    }
    HostExtraParameters* get() { return &extra_; }

    struct Registration {
        HMODULE module;
        Vantrel::HostPluginCallback callback;
    };
    static std::vector<Registration>& Registrations()
    {
        static std::vector<Registration> list;
        return list;
    }

private:
    static int __stdcall Register(HMODULE module, Vantrel::HostPluginCallback callback)
    {
        for (const Registration& r : Registrations()) {
            if (r.module == module && r.callback == callback)
                return 1;
        }
        Registrations().push_back({module, callback});
        return 0;
    }

    Vantrel::HostExecFlags flags_ = {};
    HostExtraParameters extra_ = {};
};

}  // namespace PluginTest
