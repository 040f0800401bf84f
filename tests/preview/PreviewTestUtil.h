#pragma once
// A copy of the demo skin that a test may change, and a look at what a skin window painted.
#include <cstdint>
#include <string>
#include <vector>
#include <windows.h>
#include "tests/draw/DrawSurface.h"

namespace PreviewTest {

// The demo skin's folder in the source tree.
inline std::wstring DemoSkin()
{
    return VANTRELUI_DEMO_SKIN;
}

inline std::string ReadBytes(const std::wstring& path)
{
    std::string bytes;
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return bytes;
    bytes.resize(GetFileSize(file, nullptr));
    DWORD read = 0;
    if (!bytes.empty())
        ReadFile(file, &bytes[0], static_cast<DWORD>(bytes.size()), &read, nullptr);
    CloseHandle(file);
    return bytes;
}

inline bool WriteBytes(const std::wstring& path, const std::string& bytes)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    const BOOL ok = bytes.empty() || WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
    return ok && written == bytes.size();
}

// The demo skin's English layout and images in a folder of the test's own, removed at the end.
class SkinCopy {
public:
    explicit SkinCopy(const wchar_t* name, bool allLayouts = false)
    {
        wchar_t temp[MAX_PATH] = {};
        GetTempPathW(MAX_PATH, temp);
        folder_ = std::wstring(temp) + name + L"-" + std::to_wstring(GetCurrentProcessId());
        CreateDirectoryW(folder_.c_str(), nullptr);
        WIN32_FIND_DATAW data;
        HANDLE find = FindFirstFileW((DemoSkin() + L"\\*").c_str(), &data);
        if (find == INVALID_HANDLE_VALUE)
            return;
        do {
            const std::wstring file = data.cFileName;
            if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                continue;
            if (!allLayouts && file.compare(0, 7, L"layout-") == 0 && file != L"layout-1033.xml")
                continue;
            CopyFileW((DemoSkin() + L"\\" + file).c_str(), path(file).c_str(), FALSE);
        } while (FindNextFileW(find, &data));
        FindClose(find);
        layout_ = ReadBytes(path(L"layout-1033.xml"));
    }
    ~SkinCopy()
    {
        WIN32_FIND_DATAW data;
        HANDLE find = FindFirstFileW((folder_ + L"\\*").c_str(), &data);
        if (find != INVALID_HANDLE_VALUE) {
            do {
                if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                    DeleteFileW(path(data.cFileName).c_str());
            } while (FindNextFileW(find, &data));
            FindClose(find);
        }
        RemoveDirectoryW(folder_.c_str());
    }
    SkinCopy(const SkinCopy&) = delete;
    SkinCopy& operator=(const SkinCopy&) = delete;

    const std::wstring& folder() const { return folder_; }
    std::wstring path(const std::wstring& file) const { return folder_ + L"\\" + file; }
    // The demo's English layout as copied.
    const std::string& layout() const { return layout_; }
    // The English layout with one text replaced (the first occurrence); empty when it is not there.
    std::string LayoutWith(const std::string& from, const std::string& to) const
    {
        const size_t at = layout_.find(from);
        if (at == std::string::npos)
            return std::string();
        return layout_.substr(0, at) + to + layout_.substr(at + from.size());
    }
    bool Write(const std::wstring& file, const std::string& bytes) const { return WriteBytes(path(file), bytes); }

private:
    std::wstring folder_;
    std::string layout_;
};

// The colour 0xRRGGBB a window's tree painted at (x, y), asked for as a print of its client area.
inline std::uint32_t PaintedPixel(HWND window, int x, int y)
{
    RECT client = {};
    GetClientRect(window, &client);
    drawtest::Surface surface(client.right, client.bottom, 0);
    SendMessageW(window, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(surface.dc), PRF_CLIENT);
    GdiFlush();
    if (x < 0 || y < 0 || x >= surface.width || y >= surface.height)
        return 0xDEADBEEF;
    return surface.bits[y * surface.width + x] & 0xFFFFFF;
}

}  // namespace PreviewTest
