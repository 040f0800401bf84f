/*
 * Records why a skin could not be loaded. LogSkinFailure sends the text to the debugger first, so
 * it gets there even when the log's path is unknown or the file cannot be opened. ClearAttachLog
 * deletes the same file, since both take the path from AttachLogPath.
 */
#include "plugin/AttachLog.h"

#include "plugin/PluginCore.h"
#include "ui/core/Win32Handles.h"

namespace Vantrel {

std::wstring AttachLogPath(HMODULE module)
{
    wchar_t path[MAX_PATH] = {};
    const DWORD n = GetModuleFileNameW(module, path, MAX_PATH);
    // A path that does not fit is cut and returns the full buffer size, so n equal to MAX_PATH
    // counts as unknown.
    if (n == 0 || n >= MAX_PATH)
        return std::wstring();
    std::wstring folder(path, n);
    const size_t slash = folder.find_last_of(L"\\/");
    if (slash == std::wstring::npos)
        return std::wstring();
    return folder.substr(0, slash + 1) + kAttachLogName;
}

void LogSkinFailure(HMODULE module, const std::wstring& layoutPath, const std::wstring& reason)
{
    std::wstring text = std::wstring(kAttachFailed) + L"\r\nlayout: " + layoutPath + L"\r\n";
    // One line per part of the reason, CR LF as a text file on the system wants.
    size_t start = 0;
    // Empty parts are skipped: "a\n\nb" has start at 0, 2 and 3, adds "a" and "b", and ends at 5.
    while (start <= reason.size()) {
        size_t end = reason.find(L'\n', start);
        if (end == std::wstring::npos)
            end = reason.size();
        if (end > start)
            text += reason.substr(start, end - start) + L"\r\n";
        start = end + 1;
    }
    OutputDebugStringW((L"VantrelUI: " + text).c_str());
    const std::wstring path = AttachLogPath(module);
    if (path.empty())
        return;
    SkinUI::CFileHandle file(
        CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.IsValid())
        return;
    const std::wstring content = std::wstring(1, static_cast<wchar_t>(0xFEFF)) + text;
    DWORD written = 0;
    WriteFile(file, content.data(), static_cast<DWORD>(content.size() * sizeof(wchar_t)), &written, nullptr);
}

void ClearAttachLog(HMODULE module)
{
    const std::wstring path = AttachLogPath(module);
    if (!path.empty())
        DeleteFileW(path.c_str());
}

}  // namespace Vantrel
