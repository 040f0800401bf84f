/*
 * Sends wide text to a standard handle: WriteOut and WriteErr only choose the handle, and Write
 * picks the encoding by what stands behind it.
 */
#include "preview/Console.h"

#include <windows.h>

namespace VantrelPreview {

namespace {

void Write(DWORD which, const std::wstring& text)
{
    HANDLE handle = GetStdHandle(which);
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE || text.empty())
        return;
    DWORD mode = 0;
    DWORD written = 0;
    // GetConsoleMode succeeds only for a real console; a pipe or file fails here and gets the
    // UTF-8 bytes below.
    if (GetConsoleMode(handle, &mode)) {
        WriteConsoleW(handle, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
        return;
    }
    const int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr,
                                      nullptr);
    if (n <= 0)
        return;
    std::string bytes(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &bytes[0], n, nullptr, nullptr);
    WriteFile(handle, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

}  // namespace

void WriteOut(const std::wstring& text)
{
    Write(STD_OUTPUT_HANDLE, text);
}

void WriteErr(const std::wstring& text)
{
    Write(STD_ERROR_HANDLE, text);
}

void ReleaseOwnConsole()
{
    DWORD processes[2] = {};
    // A count of 1 means only this process is attached; a failed call returns 0 and keeps the
    // console.
    if (GetConsoleProcessList(processes, 2) == 1)
        FreeConsole();
}

}  // namespace VantrelPreview
