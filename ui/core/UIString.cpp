/*
 * Keeps text either in an inline buffer inside the object or in one malloc block, with m_pstr
 * pointing at whichever is in use. Reserve picks the storage; Assign and Append measure the
 * source, call Reserve, copy the units and write the terminator, since Reserve writes none. No
 * length is stored, so GetLength walks the text and an embedded zero unit ends it. Replace and
 * Format build their result elsewhere and then Assign it.
 */
#include "ui/core/UIString.h"

#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <cwchar>

namespace SkinUI {

namespace {

// Length of `text` but never more than `limit` units (stops at the terminator).
int BoundedLength(const wchar_t* text, int limit)
{
    int n = 0;
    while (n < limit && text[n] != L'\0')
        ++n;
    return n;
}

wchar_t FoldAscii(wchar_t ch)
{
    return (ch >= L'A' && ch <= L'Z') ? static_cast<wchar_t>(ch + (L'a' - L'A')) : ch;
}

} // namespace

CUIString::CUIString() : m_pstr(m_szBuffer), m_heapCapacity(0)
{
    m_szBuffer[0] = L'\0';
}

CUIString::CUIString(const wchar_t* text, int length) : m_pstr(m_szBuffer), m_heapCapacity(0)
{
    // Assign compares the source with the current storage, so the pointer and an empty text must
    // be in place before it runs.
    m_szBuffer[0] = L'\0';
    Assign(text, length);
}

CUIString::CUIString(const CUIString& other) : m_pstr(m_szBuffer), m_heapCapacity(0)
{
    m_szBuffer[0] = L'\0';
    Assign(other.m_pstr);
}

CUIString::~CUIString()
{
    if (!IsInline())
        free(m_pstr);
}

CUIString& CUIString::operator=(const CUIString& other)
{
    if (this != &other)
        Assign(other.m_pstr);
    return *this;
}

CUIString& CUIString::operator=(const wchar_t* text)
{
    Assign(text);
    return *this;
}

CUIString& CUIString::operator+=(const wchar_t* text)
{
    Append(text);
    return *this;
}

CUIString& CUIString::operator+=(const CUIString& other)
{
    Append(other.m_pstr);
    return *this;
}

CUIString& CUIString::operator+=(wchar_t ch)
{
    AppendChar(ch);
    return *this;
}

CUIString CUIString::operator+(const wchar_t* text) const
{
    CUIString result(*this);
    result.Append(text);
    return result;
}

CUIString CUIString::operator+(const CUIString& other) const
{
    CUIString result(*this);
    result.Append(other.m_pstr);
    return result;
}

void CUIString::Reserve(int length, int keep)
{
    // Short texts go back to the inline buffer. The kept units are copied before the free, as the
    // block is their source. A length of 62 stays inline; 63 goes to the heap.
    if (length <= MaxInlineLength) {
        if (!IsInline()) {
            memmove(m_szBuffer, m_pstr, sizeof(wchar_t) * keep);
            free(m_pstr);
            m_pstr = m_szBuffer;
            m_heapCapacity = 0;
        }
        return;
    }
    // Blocks have no spare room: a reserve of 100 gives capacity 101, so 70 then reuses the block
    // and 101 needs a new one.
    if (!IsInline() && m_heapCapacity >= length + 1)
        return;
    wchar_t* block = static_cast<wchar_t*>(malloc(sizeof(wchar_t) * (static_cast<size_t>(length) + 1)));
    if (block == nullptr)
        abort(); // the string type assumes the allocator succeeds; never write through null
    memcpy(block, m_pstr, sizeof(wchar_t) * keep);
    if (!IsInline())
        free(m_pstr);
    m_pstr = block;
    m_heapCapacity = length + 1;
}

void CUIString::Assign(const wchar_t* text, int length)
{
    if (text == nullptr) {
        Empty();
        return;
    }
    const int n = length < 0 ? static_cast<int>(wcslen(text)) : BoundedLength(text, length);
    const int storage = IsInline() ? InlineSize : m_heapCapacity;
    if (text >= m_pstr && text < m_pstr + storage) {
        // The source lives in our own storage, which Reserve may free: copy it first.
        CUIString copy(text, n);
        // `copy` has storage of its own, so this nested call fails the overlap test and takes the
        // plain path. It makes s = s.GetData() + 5 work.
        Assign(copy.m_pstr, n);
        return;
    }
    Reserve(n, 0);
    memcpy(m_pstr, text, sizeof(wchar_t) * n);
    m_pstr[n] = L'\0';
}

void CUIString::Append(const wchar_t* text)
{
    if (text == nullptr || text[0] == L'\0')
        return;
    const int current = GetLength();
    const int add = static_cast<int>(wcslen(text));
    const bool aliased = text >= m_pstr && text <= m_pstr + current;
    // Reserve may move the text, so a source inside it is remembered as an offset. When "abc"
    // appends its own tail from offset 1, current is 3, add is 2 and the result is "abcbc".
    const ptrdiff_t offset = text - m_pstr;
    Reserve(current + add, current);
    const wchar_t* source = aliased ? m_pstr + offset : text;
    memmove(m_pstr + current, source, sizeof(wchar_t) * add);
    m_pstr[current + add] = L'\0';
}

void CUIString::AppendChar(wchar_t ch)
{
    const wchar_t text[2] = { ch, L'\0' };
    Append(text);
}

void CUIString::Empty()
{
    if (!IsInline())
        free(m_pstr);
    m_pstr = m_szBuffer;
    m_heapCapacity = 0;
    m_szBuffer[0] = L'\0';
}

int CUIString::GetLength() const
{
    return static_cast<int>(wcslen(m_pstr));
}

bool CUIString::operator==(const wchar_t* text) const
{
    return Compare(text) == 0;
}

int CUIString::Compare(const wchar_t* text) const
{
    if (text == nullptr)
        text = L"";
    const wchar_t* a = m_pstr;
    // Stops at the first difference or at the end of this text. "ab" against "abc" gives 0 - 99,
    // so a prefix sorts before the longer text.
    while (*a != L'\0' && *a == *text) {
        ++a;
        ++text;
    }
    return static_cast<int>(*a) - static_cast<int>(*text);
}

int CUIString::CompareNoCase(const wchar_t* text) const
{
    if (text == nullptr)
        text = L"";
    const wchar_t* a = m_pstr;
    // The difference test comes first, so a text that ends early returns there. Folding puts "_"
    // (95) before "Z" (folded to 122), while Compare puts it after "Z" (90).
    for (;; ++a, ++text) {
        const wchar_t x = FoldAscii(*a);
        const wchar_t y = FoldAscii(*text);
        if (x != y)
            return static_cast<int>(x) - static_cast<int>(y);
        if (x == L'\0')
            return 0;
    }
}

int CUIString::Find(const wchar_t* text, int start) const
{
    if (text == nullptr)
        return -1;
    // A start equal to the length is valid, as it points at the terminator.
    if (start != 0 && (start < 0 || start > GetLength()))
        return -1;
    if (text[0] == L'\0')
        return start; // msvcrt's wcsstr answers null for an empty search at the end
    const wchar_t* found = wcsstr(m_pstr + start, text);
    return found == nullptr ? -1 : static_cast<int>(found - m_pstr);
}

int CUIString::Find(wchar_t ch, int start) const
{
    const int length = GetLength();
    if (start != 0 && (start < 0 || start >= length))
        return -1;
    for (int i = start; i < length; ++i) {
        if (m_pstr[i] == ch)
            return i;
    }
    return -1;
}

int CUIString::ReverseFind(wchar_t ch) const
{
    for (int i = GetLength() - 1; i >= 0; --i) {
        if (m_pstr[i] == ch)
            return i;
    }
    return -1;
}

CUIString CUIString::Left(int count) const
{
    const int length = GetLength();
    // A negative count must not reach the constructor, which would take it as the whole text.
    if (count < 0)
        count = 0;
    if (count > length)
        count = length;
    return CUIString(m_pstr, count);
}

CUIString CUIString::Mid(int start, int count) const
{
    const int length = GetLength();
    if (start < 0)
        start = 0;
    if (start > length)
        start = length;
    // Comparing with length - start avoids the sum of start and count, which could overflow. For
    // "abcdef", Mid(4, 10) is cut to 2 units, "ef".
    if (count < 0 || count > length - start)
        count = length - start;
    return CUIString(m_pstr + start, count);
}

CUIString CUIString::Right(int count) const
{
    const int length = GetLength();
    if (count < 0)
        count = 0;
    if (count > length)
        count = length;
    return CUIString(m_pstr + length - count, count);
}

int CUIString::Replace(const wchar_t* from, const wchar_t* to)
{
    if (from == nullptr || from[0] == L'\0')
        return 0;
    if (to == nullptr)
        to = L"";
    const int fromLength = static_cast<int>(wcslen(from));
    const int toLength = static_cast<int>(wcslen(to));
    int count = 0;
    // Occurrences do not overlap: "aa" is found twice in "aaaa". The copying loop below steps the
    // same way, so the size worked out from count fits.
    for (const wchar_t* hit = wcsstr(m_pstr, from); hit != nullptr; hit = wcsstr(hit + fromLength, from))
        ++count;
    if (count == 0)
        return 0;
    // One pass into storage of the final length: inserted text is never searched again, and the
    // cost stays linear in the text's length however many occurrences there are.
    const long long grown = static_cast<long long>(GetLength()) + static_cast<long long>(count) * (toLength - fromLength);
    // The sum is taken in 64 bits so that it can be checked before the cast to int. Replacing "-"
    // by "::" in "a-b-c" gives 5 + 2 * (2 - 1) = 7.
    if (grown > 0x3FFFFFFF)
        abort(); // beyond any text this toolkit holds; the allocator is assumed to succeed
    CUIString result;
    result.Reserve(static_cast<int>(grown), 0);
    wchar_t* out = result.m_pstr;
    const wchar_t* cursor = m_pstr;
    for (const wchar_t* hit = wcsstr(cursor, from); hit != nullptr; hit = wcsstr(cursor, from)) {
        memcpy(out, cursor, sizeof(wchar_t) * static_cast<size_t>(hit - cursor));
        out += hit - cursor;
        memcpy(out, to, sizeof(wchar_t) * static_cast<size_t>(toLength));
        out += toLength;
        cursor = hit + fromLength;
    }
    const size_t tail = wcslen(cursor);
    memcpy(out, cursor, sizeof(wchar_t) * tail);
    out[tail] = L'\0';
    // This text stays unchanged up to here, so `from` and `to` may point into it.
    Assign(result.m_pstr);
    return count;
}

void CUIString::MakeLower()
{
    for (wchar_t* p = m_pstr; *p != L'\0'; ++p)
        *p = FoldAscii(*p);
}

void CUIString::MakeUpper()
{
    for (wchar_t* p = m_pstr; *p != L'\0'; ++p) {
        if (*p >= L'a' && *p <= L'z')
            *p = static_cast<wchar_t>(*p - (L'a' - L'A'));
    }
}

int CUIString::Format(const wchar_t* pattern, ...)
{
    if (pattern == nullptr) {
        Empty();
        return 0;
    }
    // wvsprintfW takes no buffer size and writes up to 1024 units plus a terminator;
    // give it that much room, then keep the 63 units a formatted text may hold.
    wchar_t buffer[1024 + 64];
    buffer[0] = L'\0';
    va_list args;
    va_start(args, pattern);
    // The output goes to the local buffer, so an argument may be this string's own text.
    int written = wvsprintfW(buffer, pattern, args);
    va_end(args);
    if (written < 0)
        written = 0;
    // A longer result is cut and the cut length is answered: 200 units become 63. That is one too
    // many for inline storage, so Assign puts it on the heap.
    if (written > InlineSize - 1)
        written = InlineSize - 1;
    buffer[written] = L'\0';
    Assign(buffer, written);
    return written;
}

} // namespace SkinUI
