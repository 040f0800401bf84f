#include "plugin/PageMirror.h"

#include <commctrl.h>
#include <algorithm>
#include <vector>
#include "plugin/LayoutSelect.h"
#include "plugin/PluginCore.h"
#include "ui/core/NumberText.h"

namespace Vantrel {

namespace {

bool IsOpenParen(wchar_t c)
{
    return c == L'(' || c == 0xFF08;
}

bool IsCloseParen(wchar_t c)
{
    return c == L')' || c == 0xFF09;
}

// Removes every \s*[(（]&[^)）]+[)）] group, scanning once.
std::wstring RemoveAcceleratorGroups(const std::wstring& text)
{
    const size_t n = text.size();
    // nextClose[i]: the first closing parenthesis at or after i (n when none), so no group
    // without one costs a scan of the rest.
    std::vector<size_t> nextClose(n + 1, n);
    for (size_t i = n; i-- > 0;)
        nextClose[i] = IsCloseParen(text[i]) ? i : nextClose[i + 1];
    std::wstring out;
    out.reserve(n);
    size_t i = 0;
    while (i < n) {
        size_t open = i;
        while (open < n && IsScriptSpace(text[open]))
            ++open;
        if (open + 2 < n && IsOpenParen(text[open]) && text[open + 1] == L'&') {
            size_t close = nextClose[open + 2];
            if (close < n && close > open + 2) {
                i = close + 1;
                continue;
            }
        }
        // No group starts anywhere in the space run: keep it and look again at its end.
        size_t keepTo = open > i ? open : i + 1;
        out.append(text, i, keepTo - i);
        i = keepTo;
    }
    return out;
}

}  // namespace

std::wstring StripMnemonic(const std::wstring& text)
{
    std::wstring out;
    StripMnemonic(text, out);
    return out;
}

void StripMnemonic(const std::wstring& text, std::wstring& out)
{
    // Every group starts with an opening parenthesis and '&'; a text without that pair (most
    // button texts) needs no group scan and no copy of its own.
    bool groupStart = false;
    for (size_t i = 0; i + 1 < text.size() && !groupStart; ++i)
        groupStart = IsOpenParen(text[i]) && text[i + 1] == L'&';
    std::wstring grouped;
    if (groupStart)
        grouped = RemoveAcceleratorGroups(text);
    const std::wstring& rest = groupStart ? grouped : text;
    out.clear();
    out.reserve(rest.size());
    for (size_t i = 0; i < rest.size(); ++i) {
        if (rest[i] != L'&') {
            out += rest[i];
        } else if (i + 1 < rest.size() && rest[i + 1] == L'&') {
            out += L'&';
            ++i;
        }
    }
}

ProgressReading ReadHostProgress(HWND bar)
{
    ProgressReading reading;
    if (bar == nullptr)
        return reading;
    PBRANGE range = {0, 0};
    SendMessageW(bar, PBM_GETRANGE, 0, reinterpret_cast<LPARAM>(&range));
    reading.low = range.iLow;
    reading.high = range.iHigh;
    reading.position = static_cast<int>(SendMessageW(bar, PBM_GETPOS, 0, 0));
    return reading;
}

bool IsHostChecked(HWND button)
{
    return SendMessageW(button, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

std::wstring ContentInset(int dpi)
{
    return SkinUI::DecimalText(ScaleForDpi(32, dpi)) + L"," + SkinUI::DecimalText(ScaleForDpi(12, dpi)) + L"," +
           SkinUI::DecimalText(ScaleForDpi(32, dpi)) + L"," + SkinUI::DecimalText(ScaleForDpi(28, dpi));
}

int TitleHeight(bool welcome, int dpi)
{
    return ScaleForDpi(welcome ? 76 : 64, dpi);
}

int ContentTopSpace(bool welcome, int dpi)
{
    return ScaleForDpi(welcome ? 68 : 36, dpi);
}

bool OptionVisible(const HostBindings& bindings, const std::wstring& name)
{
    auto binding = bindings.find(name);
    return binding != bindings.end() && IsWindow(binding->second.hostWindow) &&
           !ReadWindowText(binding->second.hostWindow).empty();
}

}  // namespace Vantrel
