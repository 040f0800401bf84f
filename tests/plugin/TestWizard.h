#pragma once
// A stand-in for the installer's wizard made of real windows: a main window with the navigation
// buttons and header labels, and a page dialog with the controls the skin mirrors.
#include <functional>
#include <string>
#include <vector>
#include <windows.h>

namespace PluginTest {

// Control ids of the wizard, as the installer numbers them.
enum WizardId {
    IdNext = 1, IdClose = 2, IdBack = 3,
    IdHeaderTitle = 1037, IdHeaderText = 1038,
    IdBrowse = 1001, IdProgress = 1004, IdStatus = 1006, IdDetails = 1016, IdPath = 1019,
    IdCheckRun = 1201, IdCheckShortcut = 1202, IdPage = 1018,
};

struct WizardCommand {
    HWND target;
    WORD id;
    WORD code;
    HWND control;
};

class TestWizard {
public:
    TestWizard();
    ~TestWizard();
    TestWizard(const TestWizard&) = delete;
    TestWizard& operator=(const TestWizard&) = delete;

    HWND host() const { return host_; }
    HWND page() const { return page_; }
    HWND item(int id) const;       // a host control or, failing that, a page control
    std::wstring text(int id) const;
    bool visible(int id) const;     // WS_VISIBLE of the control itself
    // WM_COMMAND messages that reached the host or the page, in order.
    std::vector<WizardCommand>& commands() { return commands_; }
    // Runs for each WM_COMMAND the page receives (after it is recorded), as a page's handler would.
    std::function<void(WORD id)> onPageCommand;
    // Caption drags the host was asked for (WM_NCLBUTTONDOWN with HTCAPTION); the move loop is not run.
    int captionDrags = 0;
    // Adds n lines "line 0", "line 1", ... to the detail list.
    void AddDetailLines(int n);
    // Creates another page dialog beside the first (as a page with a dialog of its own has), its
    // commands recorded too.
    HWND CreatePage();
    // Creates one more page control (as a page's show function would).
    HWND CreatePageControl(const wchar_t* className, const wchar_t* text, int id, DWORD style);
    LONG style() const { return GetWindowLongW(host_, GWL_STYLE); }
    RECT rect() const;
    void Destroy();

    // Window procedures of the two window classes.
    static LRESULT CALLBACK HostProc(HWND, UINT, WPARAM, LPARAM);
    static LRESULT CALLBACK PageProc(HWND, UINT, WPARAM, LPARAM);

private:

    HWND host_ = nullptr;
    HWND page_ = nullptr;
    std::vector<WizardCommand> commands_;
};

// Runs the thread's messages until none is left and at least ms have passed.
void Pump(DWORD ms = 0);

// Folder for files a test writes, with a trailing backslash.
std::wstring TempFolder(const wchar_t* name);
// Writes bytes to folder + name.
bool WriteFileBytes(const std::wstring& path, const std::string& bytes);

}  // namespace PluginTest
