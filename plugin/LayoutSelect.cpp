#include "plugin/LayoutSelect.h"

#include <climits>
#include <vector>

#include "plugin/SkinInputs.h"
#include "ui/core/Win32Handles.h"
#include "ui/markup/XmlDocument.h"

namespace Vantrel {

namespace {

// Attribute names whose values hold sizes authored at 96 DPI.
const wchar_t* const kScaledNames[] = {
    L"size",      L"mininfo",   L"roundcorner", L"pos",     L"width",       L"height",
    L"minwidth",  L"minheight", L"maxwidth",    L"maxheight", L"padding",   L"textpadding",
    L"inset",     L"childpadding", L"bordersize", L"borderround", L"thumbsize",
    // A list's rows, their text margins and grid lines.
    L"itemheight", L"itemtextpadding", L"itemhlinesize", L"itemvlinesize",
};

const int kEnglishLanguage = 1033;
const int kDefaultSubLanguage = 1;       // SUBLANG_DEFAULT
const int kPrimaryLanguageBits = 0x3FF;  // PRIMARYLANGID
const int kSubLanguageShift = 10;
const int kMaxLanguageId = 0xFFFF;
const wchar_t kLayoutPrefix[] = L"layout-";
const wchar_t kLayoutSuffix[] = L".xml";

// A language id written as the installer writes it: decimal digits without a leading zero, in
// the range of a LANGID; 0 for anything else.
int ParseLanguageId(const std::wstring& text)
{
    if (text.empty() || text.size() > 5 || text[0] == L'0')
        return 0;
    int id = 0;
    for (wchar_t c : text) {
        if (c < L'0' || c > L'9')
            return 0;
        id = id * 10 + (c - L'0');
    }
    return id <= kMaxLanguageId ? id : 0;
}

int PrimaryLanguage(int id)
{
    return id & kPrimaryLanguageBits;
}

int MakeLanguageId(int primary, int sub)
{
    return (sub << kSubLanguageShift) | primary;
}

std::wstring LayoutFileName(int id)
{
    return kLayoutPrefix + std::to_wstring(id) + kLayoutSuffix;
}

bool IsLayoutFile(const std::wstring& path)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// The lowest id of a layout-<id>.xml in folder whose primary language is primary; 0 when none.
int LowestLayoutOfLanguage(const std::wstring& folder, int primary)
{
    WIN32_FIND_DATAW found = {};
    const std::wstring pattern = SkinFilePath(folder, std::wstring(kLayoutPrefix) + L"*" + kLayoutSuffix);
    SkinUI::CFindHandle search(FindFirstFileW(pattern.c_str(), &found));
    if (!search.IsValid())
        return 0;
    const size_t prefix = wcslen(kLayoutPrefix);
    const size_t suffix = wcslen(kLayoutSuffix);
    int lowest = 0;
    do {
        const std::wstring name = found.cFileName;
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 || name.size() <= prefix + suffix)
            continue;
        // The pattern also matches longer extensions on some systems: the name must end in ".xml".
        if (_wcsicmp(name.c_str() + name.size() - suffix, kLayoutSuffix) != 0)
            continue;
        const int id = ParseLanguageId(name.substr(prefix, name.size() - prefix - suffix));
        if (id > 0 && PrimaryLanguage(id) == primary && (lowest == 0 || id < lowest))
            lowest = id;
    } while (FindNextFileW(search, &found));
    return lowest;
}

const wchar_t kQuoteEntity[] = L"&quot;";
const size_t kQuoteEntityLength = 6;

bool IsWordChar(wchar_t c)
{
    return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') ||
           c == L'_';
}

bool IsDigit(wchar_t c)
{
    return c >= L'0' && c <= L'9';
}

bool IsValueChar(wchar_t c)
{
    return IsDigit(c) || c == L',' || c == L' ' || c == L'-';
}

bool StartsWithAt(const std::wstring& text, size_t at, const wchar_t* word, size_t length)
{
    return at <= text.size() && text.size() - at >= length && text.compare(at, length, word) == 0;
}

// Length of a quote (a double quote or &quot;) at position at, or 0.
size_t QuoteAt(const std::wstring& text, size_t at)
{
    if (at < text.size() && text[at] == L'"')
        return 1;
    if (StartsWithAt(text, at, kQuoteEntity, kQuoteEntityLength))
        return kQuoteEntityLength;
    return 0;
}

size_t SkipSpace(const std::wstring& text, size_t at)
{
    while (at < text.size() && IsScriptSpace(text[at]))
        ++at;
    return at;
}

// One scaled attribute: [start, valueBegin) is name, '=' and opening quote; [valueBegin, valueEnd)
// the value; [valueEnd, end) the closing quote.
struct AttributeMatch {
    size_t start;
    size_t valueBegin;
    size_t valueEnd;
    size_t end;
};

// Matches name \s* = \s* quote [0-9, -]+ quote at position at (a word boundary already holds).
bool MatchAttributeAt(const std::wstring& text, size_t at, AttributeMatch* match)
{
    for (const wchar_t* name : kScaledNames) {
        size_t nameLength = wcslen(name);
        if (!StartsWithAt(text, at, name, nameLength))
            continue;
        size_t i = SkipSpace(text, at + nameLength);
        if (i >= text.size() || text[i] != L'=')
            return false;  // the names are not prefixes of each other: no other can match here
        i = SkipSpace(text, i + 1);
        size_t open = QuoteAt(text, i);
        if (open == 0)
            return false;
        size_t valueBegin = i + open;
        size_t valueEnd = valueBegin;
        while (valueEnd < text.size() && IsValueChar(text[valueEnd]))
            ++valueEnd;
        if (valueEnd == valueBegin)
            return false;
        // The quote characters are outside the value class, so a shorter value cannot help.
        size_t close = QuoteAt(text, valueEnd);
        if (close == 0)
            return false;
        match->start = at;
        match->valueBegin = valueBegin;
        match->valueEnd = valueEnd;
        match->end = valueEnd + close;
        return true;
    }
    return false;
}

// Appends the number text[begin, end) (an optional '-' and digits) scaled; kept as written when it
// does not fit a 32-bit signed integer or its scaled value does not.
void AppendScaledNumber(const std::wstring& text, size_t begin, size_t end, int dpi, std::wstring* out)
{
    bool negative = text[begin] == L'-';
    long long magnitude = 0;
    bool fits = true;
    for (size_t i = negative ? begin + 1 : begin; i < end; ++i) {
        magnitude = magnitude * 10 + (text[i] - L'0');
        if (magnitude > 2147483648LL) {
            fits = false;
            break;
        }
    }
    long long value = negative ? -magnitude : magnitude;
    if (!fits || value > INT_MAX || value < INT_MIN) {
        out->append(text, begin, end - begin);
        return;
    }
    long long product = value * dpi;
    long long rounded = product >= 0 ? (product + 48) / 96 : -((-product + 48) / 96);
    if (rounded > INT_MAX || rounded < INT_MIN) {
        out->append(text, begin, end - begin);
        return;
    }
    out->append(std::to_wstring(rounded));
}

// Scales every -?[0-9]+ of the value text[begin, end), keeping everything around the numbers.
void AppendScaledValue(const std::wstring& text, size_t begin, size_t end, int dpi, std::wstring* out)
{
    size_t copied = begin;
    size_t i = begin;
    while (i < end) {
        size_t numberBegin = i;
        size_t digits = i;
        if (text[digits] == L'-')
            ++digits;
        if (digits < end && IsDigit(text[digits])) {
            size_t numberEnd = digits;
            while (numberEnd < end && IsDigit(text[numberEnd]))
                ++numberEnd;
            out->append(text, copied, numberBegin - copied);
            AppendScaledNumber(text, numberBegin, numberEnd, dpi, out);
            copied = numberEnd;
            i = numberEnd;
        } else {
            ++i;
        }
    }
    out->append(text, copied, end - copied);
}

}  // namespace

bool IsScriptSpace(wchar_t c)
{
    switch (c) {
    case 0x0009: case 0x000A: case 0x000B: case 0x000C: case 0x000D: case 0x0020:
    case 0x00A0: case 0x1680: case 0x2028: case 0x2029: case 0x202F: case 0x205F:
    case 0x3000: case 0xFEFF:
        return true;
    default:
        return c >= 0x2000 && c <= 0x200A;
    }
}

std::wstring SelectLayoutFile(const std::wstring& folder, const std::wstring& languageId)
{
    const std::wstring fallback = LayoutFileName(kEnglishLanguage);
    // Only a canonical id names a file: the id becomes part of a path.
    const int id = ParseLanguageId(languageId);
    if (id <= 0)
        return fallback;
    const std::wstring own = LayoutFileName(id);
    if (IsLayoutFile(SkinFilePath(folder, own)))
        return own;
    const int primary = PrimaryLanguage(id);
    const std::wstring main = LayoutFileName(MakeLanguageId(primary, kDefaultSubLanguage));
    if (IsLayoutFile(SkinFilePath(folder, main)))
        return main;
    const int other = LowestLayoutOfLanguage(folder, primary);
    return other > 0 ? LayoutFileName(other) : fallback;
}

int GetWindowDpi(HWND window)
{
    typedef UINT(WINAPI * GetDpiForWindowFn)(HWND);
    // user32 is always loaded in a GUI process; looked up each time, as older systems lack it.
    HMODULE user32 = GetModuleHandleW(L"user32.dll");
    if (user32 == nullptr)
        return 96;
    GetDpiForWindowFn getDpi =
        reinterpret_cast<GetDpiForWindowFn>(reinterpret_cast<void*>(GetProcAddress(user32, "GetDpiForWindow")));
    if (getDpi == nullptr)
        return 96;
    return static_cast<int>(getDpi(window));
}

int ScaleForDpi(int value, int dpi)
{
    long long product = static_cast<long long>(value) * dpi;
    long long rounded = product >= 0 ? (product + 48) / 96 : -((-product + 48) / 96);
    if (rounded > INT_MAX)
        return INT_MAX;
    if (rounded < INT_MIN)
        return INT_MIN;
    return static_cast<int>(rounded);
}

std::wstring ScaleLayoutText(const std::wstring& text, int dpi)
{
    if (dpi == 96)
        return text;
    std::wstring out;
    out.reserve(text.size() + text.size() / 8);
    size_t copied = 0;
    size_t i = 0;
    const size_t n = text.size();
    while (i < n) {
        AttributeMatch match = {};
        // \b before the name: the names start with a letter, so the previous unit must not be a word unit.
        if (IsWordChar(text[i]) && (i == 0 || !IsWordChar(text[i - 1])) && MatchAttributeAt(text, i, &match)) {
            out.append(text, copied, match.start - copied);
            out.append(text, match.start, match.valueBegin - match.start);
            AppendScaledValue(text, match.valueBegin, match.valueEnd, dpi, &out);
            out.append(text, match.valueEnd, match.end - match.valueEnd);
            copied = match.end;
            i = match.end;
        } else {
            ++i;
        }
    }
    out.append(text, copied, n - copied);
    return out;
}

std::wstring LoadScaledLayout(const std::wstring& path, int dpi)
{
    try {
        // Closed on every path, an exception from the buffer's allocation included.
        SkinUI::CFileHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                             FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file.IsValid())
            return std::wstring();
        LARGE_INTEGER size = {};
        std::vector<char> bytes;
        // The document's own limit for layout files: a larger file is no layout this DLL builds.
        bool ok = GetFileSizeEx(file, &size) != FALSE && size.QuadPart > 0 &&
                  size.QuadPart <= SkinUI::CXmlDocument::MaxFileSize;
        if (ok) {
            bytes.resize(static_cast<size_t>(size.QuadPart));
            DWORD read = 0;
            ok = ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) != FALSE &&
                 read == bytes.size();
        }
        file.Reset();
        if (!ok)
            return std::wstring();
        const int byteCount = static_cast<int>(bytes.size());
        int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, bytes.data(), byteCount, nullptr, 0);
        if (length <= 0)
            return std::wstring();
        std::wstring text(static_cast<size_t>(length), L'\0');
        if (MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, bytes.data(), byteCount, &text[0], length) != length)
            return std::wstring();
        return ScaleLayoutText(text, dpi);
    } catch (...) {
        return std::wstring();
    }
}

std::wstring TrimLayoutStart(const std::wstring& text)
{
    size_t i = 0;
    while (i < text.size() &&
           (text[i] == 0xFEFF || text[i] == L' ' || text[i] == L'\t' || text[i] == L'\r' || text[i] == L'\n'))
        ++i;
    return text.substr(i);
}

}  // namespace Vantrel
