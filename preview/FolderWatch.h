#pragma once
// Tells when anything in a folder changes: a file written, added, removed or renamed, in the
// folder or below it (layouts, included files, images).
#include <string>
#include <windows.h>

namespace VantrelPreview {

class FolderWatch {
public:
    FolderWatch() = default;
    ~FolderWatch() { Stop(); }
    FolderWatch(const FolderWatch&) = delete;
    FolderWatch& operator=(const FolderWatch&) = delete;

    // Starts watching folder (replacing an earlier watch); false when the system refuses.
    bool Start(const std::wstring& folder);
    // Stops watching.
    void Stop();
    // The handle that is signalled on a change; null while not watching.
    HANDLE handle() const { return handle_; }
    // Waits for the next change after a signal was seen.
    void Rearm();

private:
    HANDLE handle_ = nullptr;
};

}  // namespace VantrelPreview
