#pragma once
// The install log for the skin: every line of the wizard's detail list, read incrementally, and
// the rule that keeps a log view on its newest line unless the user has scrolled away.
#include <string>
#include <vector>
#include <windows.h>

namespace Vantrel {

// Lines of the wizard's detail list view (column 0), kept between mirroring ticks. A tick reads
// the item count, the last line it knows again (the installer rewrites its last line while it
// extracts a file) and the lines added since; nothing else.
class DetailLogReader {
public:
    // What the last Read found.
    enum class Change {
        None,       // the same lines
        Appended,   // lines added at the end, or the last known line rewritten
        Restarted,  // fewer items than before, or another list: every line read again
    };

    // Reads what changed in the list since the last call. A missing list empties the log.
    Change Read(HWND list);
    // Every line, oldest first.
    const std::vector<std::wstring>& lines() const { return lines_; }
    // Index of the first line the last Read added or rewrote (lines().size() when none).
    size_t firstChanged() const { return firstChanged_; }
    // Forgets every line.
    void Clear();

private:
    void ReadItem(HWND list, int index, std::wstring& line);

    HWND list_ = nullptr;
    std::vector<std::wstring> lines_;
    std::vector<wchar_t> buffer_;
    std::wstring scratch_;
    size_t firstChanged_ = 0;
};

// Keeps a log view on its newest line while the installation runs, unless the user scrolled up:
// then the view stays where the user put it, until the user scrolls back to the end.
class LogFollower {
public:
    // Where the view goes on this tick, given where it is and how far it can scroll now. It
    // follows while it shows the end (within slack pixels) or still stands where the follower put
    // it (the log grew since); anywhere else the user moved it.
    int Target(int position, int range, int slack);
    // Whether the last Target followed.
    bool following() const { return placedAt_ >= 0; }

private:
    int placedAt_ = 0;  // where the follower last put the view; -1 while the user holds it
};

// Lines [first, last) joined by CR LF, as the clipboard takes them.
std::wstring JoinLogLines(const std::vector<std::wstring>& lines, size_t first, size_t last);

// Puts a text on the clipboard for owner; false when the clipboard cannot be had.
bool CopyTextToClipboard(HWND owner, const std::wstring& text);

}  // namespace Vantrel
