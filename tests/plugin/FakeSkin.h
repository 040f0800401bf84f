#pragma once
// A skin without the toolkit: a real child window of the skin's class that records what the
// plug-in front asks of it. It lets the takeover be tested on its own.
#include <functional>
#include <set>
#include <string>
#include <vector>
#include <windows.h>
#include "plugin/PluginCore.h"
#include "plugin/SkinView.h"

namespace PluginTest {

struct FakeSkinConfig {
    bool failCreate = false;   // the window (layout) cannot be created
    bool notReady = false;     // created but a required control is missing
    SIZE initSize = {640, 400};
    bool focusedButton = false;  // ActivateFocusedButton finds a focused button
    bool consumeAll = false;     // PreTranslate consumes every message
    std::function<void()> onSync;       // runs inside SyncControls
    std::function<void()> onApplyPage;  // runs inside ApplyPageControls
    bool nativePage = false;            // the layout has a "nativePage" frame at nativeArea
    RECT nativeArea = {40, 60, 600, 340};
    Vantrel::NativePageColors nativeColors;
};

class FakeSkin : public Vantrel::ISkinView {
public:
    static FakeSkinConfig& Config()
    {
        static FakeSkinConfig config;
        return config;
    }
    static std::set<FakeSkin*>& Live()
    {
        static std::set<FakeSkin*> live;
        return live;
    }
    static bool& AliveAfterNested()
    {
        static bool alive = false;
        return alive;
    }
    static int& Created()
    {
        static int count = 0;
        return count;
    }
    // Objects made so far: a new object is told from a deleted one by its serial, not its
    // address, which the heap may hand out again.
    static int& Serials()
    {
        static int count = 0;
        return count;
    }
    static Vantrel::ISkinView* Make()
    {
        if (Config().failCreate && Config().notReady)
            return nullptr;
        return new FakeSkin();
    }

    FakeSkin() : serial(++Serials()) { Live().insert(this); }
    ~FakeSkin() override
    {
        Live().erase(this);
        if (hwnd_ != nullptr && IsWindow(hwnd_))
            DestroyWindow(hwnd_);
    }

    bool CreateView(const Vantrel::SkinInputs& given) override
    {
        inputs = given;
        RegisterClassOnce();
        if (Config().failCreate)
            return false;
        const DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
        hwnd_ = CreateWindowExW(0, Vantrel::kSkinWindowClass, L"", style, 0, 0, 720, 480, inputs.hostWindow, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
        ++Created();
        ready_ = hwnd_ != nullptr && !Config().notReady;
        return ready_;
    }
    HWND GetHwnd() const override { return hwnd_; }
    bool IsReady() const override { return ready_; }
    SIZE GetInitSize() const override { return Config().initSize; }
    void ShowView(bool show) override { ShowWindow(hwnd_, show ? SW_SHOWNA : SW_HIDE); }
    void ApplyPageControls() override
    {
        ++applyCount;
        if (Config().onApplyPage)
            Config().onApplyPage();
    }
    void SyncControls() override
    {
        ++syncCount;
        if (Config().onSync) {
            FakeSkin* self = this;
            Config().onSync();
            // Whether this object still exists after whatever the nested code did; kept outside
            // the object, which must not be touched if it was deleted.
            AliveAfterNested() = Live().count(self) != 0;
        }
    }
    void FocusNext() override
    {
        ++focusNextCount;
        SetFocus(hwnd_);
    }
    void ClearFocus() override { ++clearFocusCount; }
    void MoveTabFocus(bool forward) override { tabMoves.push_back(forward); }
    bool ActivateFocusedButton() override
    {
        ++activateCount;
        return Config().focusedButton;
    }
    bool PreTranslate(MSG* message) override
    {
        preTranslated.push_back(message->message);
        return Config().consumeAll;
    }
    void ApplyHeaderTexts() override
    {
        headers.push_back(inputs.page->pageTitle + L"|" + inputs.page->pageDescription);
    }
    bool NativePageArea(RECT* area) override
    {
        // As the toolkit skin: the frame is shown only on a page no ShowPage announced.
        if (!Config().nativePage || !inputs.page->nativePage)
            return false;
        *area = Config().nativeArea;
        return true;
    }
    Vantrel::NativePageColors GetNativePageColors() override { return Config().nativeColors; }

    const int serial;
    int applyCount = 0;
    int syncCount = 0;
    int focusNextCount = 0;
    int activateCount = 0;
    int clearFocusCount = 0;
    std::vector<bool> tabMoves;
    std::vector<UINT> preTranslated;
    std::vector<std::wstring> headers;  // title|description at each ApplyHeaderTexts
    Vantrel::SkinInputs inputs;  // as CreateView received them

private:
    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        return DefWindowProcW(window, message, wParam, lParam);
    }
    static void RegisterClassOnce()
    {
        WNDCLASSW wc = {};
        if (GetClassInfoW(GetModuleHandleW(nullptr), Vantrel::kSkinWindowClass, &wc))
            return;
        wc.lpfnWndProc = Proc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
        wc.lpszClassName = Vantrel::kSkinWindowClass;
        RegisterClassW(&wc);
    }

    HWND hwnd_ = nullptr;
    bool ready_ = false;
};

}  // namespace PluginTest
