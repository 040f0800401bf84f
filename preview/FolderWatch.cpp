/*
 * Keeps one change notification handle, owned by the object: Start opens it, Rearm readies it
 * after each signal, Stop closes it.
 */
#include "preview/FolderWatch.h"

namespace VantrelPreview {

bool FolderWatch::Start(const std::wstring& folder)
{
    Stop();
    HANDLE handle = FindFirstChangeNotificationW(folder.c_str(), TRUE,
                                                 FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_DIR_NAME |
                                                     FILE_NOTIFY_CHANGE_SIZE | FILE_NOTIFY_CHANGE_LAST_WRITE);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    handle_ = handle;
    return true;
}

void FolderWatch::Stop()
{
    if (handle_ != nullptr)
        FindCloseChangeNotification(handle_);
    handle_ = nullptr;
}

void FolderWatch::Rearm()
{
    // If the system cannot wait again, the watch ends and handle() becomes null.
    if (handle_ != nullptr && !FindNextChangeNotification(handle_))
        Stop();
}

}  // namespace VantrelPreview
