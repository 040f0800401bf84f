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

// Where a log view scrolls after its content grew from oldRange to newRange: to the new end when
// it showed the end before (within slack pixels), else it stays where the user put it (kept within
// the new range).
int FollowLogPosition(int position, int oldRange, int newRange, int slack);

// Lines [first, last) joined by CR LF, as the clipboard takes them.
std::wstring JoinLogLines(const std::vector<std::wstring>& lines, size_t first, size_t last);

// Puts a text on the clipboard for owner; false when the clipboard cannot be had.
bool CopyTextToClipboard(HWND owner, const std::wstring& text);

}  // namespace Vantrel
