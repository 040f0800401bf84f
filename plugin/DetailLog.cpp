/*
 * Keeps a copy of a list view's lines current, works out where a scrolling view of them should
 * stand, and hands text to the clipboard. Each read compares the window, the item count and the
 * last known line with what was kept, then fetches only the difference. The index of the first
 * changed line tells the caller where its own copy stops being valid.
 */
#include "plugin/DetailLog.h"

#include <commctrl.h>
#include <algorithm>
#include <cstring>

namespace Vantrel {

namespace {

const int kLineUnits = 1024;

}  // namespace

void DetailLogReader::ReadItem(HWND list, int index, std::wstring& line)
{
    // Zeroed before each request, so an item that gives no text reads as empty; longer lines are
    // cut to 1023 characters.
    buffer_.assign(kLineUnits, L'\0');
    LVITEMW item = {};
    item.iSubItem = 0;
    item.pszText = buffer_.data();
    item.cchTextMax = kLineUnits;
    SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
    buffer_[kLineUnits - 1] = L'\0';
    line.assign(buffer_.data());
}

DetailLogReader::Change DetailLogReader::Read(HWND list)
{
    if (list == nullptr || !IsWindow(list)) {
        const bool had = !lines_.empty();
        Clear();
        list_ = list;
        return had ? Change::Restarted : Change::None;
    }
    const LRESULT answer = SendMessageW(list, LVM_GETITEMCOUNT, 0, 0);
    const size_t count = answer > 0 ? static_cast<size_t>(answer) : 0;
    Change change = Change::None;
    size_t from = lines_.size();
    // The kept lines no longer match the list, so all are dropped and the loop below reads from
    // index 0.
    if (list != list_ || count < lines_.size()) {
        change = lines_.empty() && count == 0 ? Change::None : Change::Restarted;
        lines_.clear();
        from = 0;
        list_ = list;
    } else if (!lines_.empty()) {
        std::wstring& last = lines_.back();
        ReadItem(list, static_cast<int>(lines_.size() - 1), scratch_);
        if (scratch_ != last) {
            last.swap(scratch_);
            from = lines_.size() - 1;
            change = Change::Appended;
        }
    }
    if (count > lines_.size()) {
        if (change == Change::None)
            change = Change::Appended;
        lines_.reserve(count);
        for (size_t i = lines_.size(); i < count; ++i) {
            lines_.push_back(std::wstring());
            ReadItem(list, static_cast<int>(i), lines_.back());
        }
    }
    firstChanged_ = change == Change::None ? lines_.size() : from;
    return change;
}

void DetailLogReader::Clear()
{
    lines_.clear();
    list_ = nullptr;
    firstChanged_ = 0;
}

int LogFollower::Target(int position, int range, int slack)
{
    if (range < 0)
        range = 0;
    // With range 500 and slack 4, position 496 follows and stores 500. If the range grows to 700
    // while the view stands at 500, it still matches placedAt_ and moves to 700; position 300
    // would release it.
    if (position >= range - std::max(slack, 0) || position == placedAt_) {
        placedAt_ = range;
        return range;
    }
    placedAt_ = -1;
    return std::max(0, std::min(position, range));
}

std::wstring JoinLogLines(const std::vector<std::wstring>& lines, size_t first, size_t last)
{
    std::wstring text;
    last = std::min(last, lines.size());
    for (size_t i = first; i < last; ++i) {
        text += lines[i];
        if (i + 1 < last)
            text += L"\r\n";
    }
    return text;
}

bool CopyTextToClipboard(HWND owner, const std::wstring& text)
{
    if (!OpenClipboard(owner))
        return false;
    bool done = false;
    if (EmptyClipboard()) {
        const size_t bytes = (text.size() + 1) * sizeof(wchar_t);
        HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
        if (memory != nullptr) {
            void* data = GlobalLock(memory);
            if (data != nullptr) {
                std::memcpy(data, text.c_str(), bytes);
                GlobalUnlock(memory);
                // Success passes ownership to the clipboard, so the block is freed here only on
                // failure.
                done = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
            }
            // The clipboard owns the memory once it took it.
            if (!done)
                GlobalFree(memory);
        }
    }
    CloseClipboard();
    return done;
}

}  // namespace Vantrel
