#include "plugin/HostStack.h"

#include <climits>

namespace Vantrel {

namespace {

// The installer allocates string_size * 2 + 8 bytes per entry; refuse sizes that overflow it.
bool EntryBytes(int stringSize, SIZE_T* bytes)
{
    if (stringSize < 1 || static_cast<unsigned>(stringSize) > (UINT_MAX - 8u) / 2u)
        return false;
    *bytes = static_cast<SIZE_T>(stringSize) * 2u + 8u;
    return true;
}

int DigitValue(wchar_t c)
{
    if (c >= L'0' && c <= L'9')
        return c - L'0';
    if (c >= L'a' && c <= L'z')
        return c - L'a' + 10;
    if (c >= L'A' && c <= L'Z')
        return c - L'A' + 10;
    return 99;
}

// The C locale's white space, as the standard conversion skips it.
bool IsCSpace(wchar_t c)
{
    return c == L' ' || (c >= L'\t' && c <= L'\r');
}

}  // namespace

std::wstring PopString(HostStackEntry** stacktop, int stringSize)
{
    if (stacktop == nullptr || *stacktop == nullptr)
        return std::wstring();
    HostStackEntry* top = *stacktop;
    // The entry holds string_size units; never read past them, terminated or not.
    const wchar_t* text = top->text;
    size_t limit = stringSize > 1 ? static_cast<size_t>(stringSize) - 1u : 0u;
    size_t length = 0;
    while (length < limit && text[length] != L'\0')
        ++length;
    std::wstring copy;
    try {
        copy.assign(text, length);
    } catch (...) {
        copy.clear();
    }
    *stacktop = top->next;
    GlobalFree(top);
    return copy;
}

void PushString(HostStackEntry** stacktop, int stringSize, const std::wstring& text)
{
    if (stacktop == nullptr)
        return;
    // Without room for text the entry still goes on, empty: the script pops it as the answer
    // instead of whatever lies below.
    SIZE_T bytes = sizeof(HostStackEntry);
    const bool room = EntryBytes(stringSize, &bytes);
    HostStackEntry* entry = static_cast<HostStackEntry*>(GlobalAlloc(GPTR, bytes));
    if (entry == nullptr)
        return;
    if (room)
        lstrcpynW(entry->text, text.c_str(), stringSize);
    entry->next = *stacktop;
    *stacktop = entry;
}

UINT32 ParseHostInteger(const std::wstring& text)
{
    size_t i = 0;
    const size_t n = text.size();
    while (i < n && IsCSpace(text[i]))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == L'+' || text[i] == L'-')) {
        negative = text[i] == L'-';
        ++i;
    }
    unsigned base = 10;
    if (i < n && text[i] == L'0') {
        if (i + 2 < n && (text[i + 1] == L'x' || text[i + 1] == L'X') && DigitValue(text[i + 2]) < 16) {
            base = 16;
            i += 2;
        } else {
            base = 8;
        }
    }
    unsigned long long value = 0;
    bool overflow = false;
    for (; i < n; ++i) {
        int digit = DigitValue(text[i]);
        if (digit >= static_cast<int>(base))
            break;
        if (value > (ULLONG_MAX - static_cast<unsigned>(digit)) / base)
            overflow = true;
        else
            value = value * base + static_cast<unsigned>(digit);
    }
    if (overflow)
        return static_cast<UINT32>(ULLONG_MAX);  // out of range answers the maximum, sign or not
    if (negative)
        value = 0ull - value;
    return static_cast<UINT32>(value & 0xFFFFFFFFull);
}

HWND ParseHostWindow(const std::wstring& text)
{
    return reinterpret_cast<HWND>(static_cast<UINT_PTR>(ParseHostInteger(text)));
}

}  // namespace Vantrel
