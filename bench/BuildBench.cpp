// Building the demo skin's layout (about a hundred controls) into a control tree.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench/Bench.h"
#include "ui/controls/Control.h"
#include "ui/core/WindowManager.h"
#include "ui/markup/DialogBuilder.h"

namespace {

// The demo skin folder, found from the benchmark's own place (build/ next to examples/).
std::wstring SkinFolder()
{
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path);
    for (int up = 0; up < 2; ++up) {
        const size_t slash = folder.find_last_of(L"\\/");
        if (slash == std::wstring::npos) return L"";
        folder.resize(slash);
    }
    return folder + L"\\examples\\skin\\";
}

std::wstring ReadUtf8(const std::wstring& file)
{
    HANDLE h = CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return L"";
    std::string bytes(GetFileSize(h, nullptr), '\0');
    DWORD read = 0;
    if (!bytes.empty()) ReadFile(h, &bytes[0], static_cast<DWORD>(bytes.size()), &read, nullptr);
    CloseHandle(h);
    const int n = MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(read), nullptr, 0);
    std::wstring text(static_cast<size_t>(n), L'\0');
    if (n > 0) MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(read), &text[0], n);
    const size_t start = text.find(L'<'); // skip a byte-order mark
    return start == std::wstring::npos ? L"" : text.substr(start);
}

// Drops the "Image" elements, whose only work is decoding (measured elsewhere).
std::wstring WithoutImageElements(std::wstring text)
{
    for (size_t at = text.find(L"<Image "); at != std::wstring::npos; at = text.find(L"<Image ", at)) {
        const size_t end = text.find(L"/>", at);
        if (end == std::wstring::npos) break;
        text.erase(at, end + 2 - at);
    }
    return text;
}

class PlainCustomControls : public SkinUI::IDialogBuilderCallback
{
public:
    SkinUI::CControlUI* CreateControl(LPCWSTR) override { return new SkinUI::CControlUI; }
};

int CountControls(SkinUI::CControlUI* root)
{
    struct Counter
    {
        static SkinUI::CControlUI* CALLBACK Visit(SkinUI::CControlUI*, LPVOID data)
        {
            ++*static_cast<int*>(data);
            return nullptr;
        }
    };
    int count = 0;
    if (root != nullptr) root->FindControl(&Counter::Visit, &count, 0);
    return count;
}

} // namespace

SKINUI_BENCH(build_demo_layout)
{
    const std::wstring folder = SkinFolder();
    const std::wstring text = ReadUtf8(folder + L"layout-1033.xml");
    if (text.empty()) {
        std::printf("build_demo_layout: demo layout not found under %ls\n", folder.c_str());
        return;
    }
    const std::wstring noImages = WithoutImageElements(text);
    SkinUI::CWindowManagerUI::SetResourcePath(folder.c_str());
    PlainCustomControls callback;

    {
        SkinUI::CDialogBuilder probe;
        SkinUI::CControlUI* root = probe.Create(text.c_str(), &callback);
        std::printf("build_demo_layout: %d controls\n", CountControls(root));
        if (root != nullptr) root->Delete();
    }

    // Tree only: elements to controls and attributes, no manager (nothing is loaded).
    SkinUI::CDialogBuilder loaded;
    loaded.Create(text.c_str(), &callback);
    ctx.Measure("tree_no_manager", 0, [&] {
        SkinUI::CControlUI* root = loaded.Create(&callback, nullptr, nullptr);
        if (root != nullptr) root->Delete();
    });

    // With a manager: fonts, default lists and window resources registered, background images
    // taken from the manager's cache (decoded once in the warm-up run).
    SkinUI::CWindowManagerUI manager;
    SkinUI::CDialogBuilder withManager;
    withManager.Create(noImages.c_str(), &callback, &manager, nullptr);
    ctx.Measure("tree_with_manager", 0, [&] {
        SkinUI::CControlUI* root = withManager.Create(&callback, &manager, nullptr);
        if (root != nullptr) root->Delete();
    });

    // Parse and build from the layout text, as the skin does once per attach.
    ctx.Measure("parse_and_build", static_cast<double>(noImages.size() * sizeof(wchar_t)), [&] {
        SkinUI::CDialogBuilder builder;
        SkinUI::CControlUI* root = builder.Create(noImages.c_str(), &callback, &manager, nullptr);
        if (root != nullptr) root->Delete();
    });
    SkinUI::CWindowManagerUI::SetResourcePath(L"");
}
