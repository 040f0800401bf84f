#pragma once

#include <windows.h>

namespace SkinUI {

// Mutable NUL-terminated UTF-16 string; texts below 63 units live in an inline buffer.
class CUIString
{
public:
    enum
    {
        InlineSize = 64,      // units of the inline buffer
        MaxInlineLength = 62, // longest text kept inline
    };

    // Empty string.
    CUIString();
    // Copy of the first `length` units of `text` (negative: up to its terminator; null: empty).
    CUIString(const wchar_t* text, int length = -1);
    // Copy of another string.
    CUIString(const CUIString& other);
    // Releases the heap block if any.
    ~CUIString();

    // Copies another string's text.
    CUIString& operator=(const CUIString& other);
    // Copies a text; null empties the string.
    CUIString& operator=(const wchar_t* text);
    // Appends a text.
    CUIString& operator+=(const wchar_t* text);
    // Appends another string.
    CUIString& operator+=(const CUIString& other);
    // Appends one unit.
    CUIString& operator+=(wchar_t ch);
    // New string: this text followed by `text`.
    CUIString operator+(const wchar_t* text) const;
    // New string: this text followed by `other`.
    CUIString operator+(const CUIString& other) const;

    // Replaces the text by the first `length` units of `text` (negative: all; null: empty).
    void Assign(const wchar_t* text, int length = -1);
    // Appends a text (null appends nothing).
    void Append(const wchar_t* text);
    // Appends one unit.
    void AppendChar(wchar_t ch);
    // Releases a heap block and leaves the empty inline text.
    void Empty();
    // True when the text has no units.
    bool IsEmpty() const { return m_pstr[0] == L'\0'; }
    // Number of units before the terminator.
    int GetLength() const;
    // The text; valid until the next modification.
    const wchar_t* GetData() const { return m_pstr; }
    // The text, for passing to platform calls.
    operator const wchar_t*() const { return m_pstr; }
    // Unit at `index` (0 ... length; the caller keeps it in range).
    wchar_t GetAt(int index) const { return m_pstr[index]; }
    // Unit at `index` (0 ... length; the caller keeps it in range).
    wchar_t operator[](int index) const { return m_pstr[index]; }

    // Ordinal, case-sensitive equality.
    bool operator==(const wchar_t* text) const;
    // Ordinal, case-sensitive equality.
    bool operator==(const CUIString& other) const { return *this == other.m_pstr; }
    // Ordinal, case-sensitive inequality.
    bool operator!=(const wchar_t* text) const { return !(*this == text); }
    // Ordinal, case-sensitive inequality.
    bool operator!=(const CUIString& other) const { return !(*this == other.m_pstr); }

    // Ordinal comparison: negative, zero or positive.
    int Compare(const wchar_t* text) const;
    // Comparison with ASCII letters folded to lower case: negative, zero or positive.
    int CompareNoCase(const wchar_t* text) const;

    // Index of `text` at or after `start`, or -1 (start may equal the length).
    int Find(const wchar_t* text, int start = 0) const;
    // Index of the unit `ch` at or after `start`, or -1 (start must be below the length).
    int Find(wchar_t ch, int start = 0) const;
    // Index of the last occurrence of `ch`, or -1.
    int ReverseFind(wchar_t ch) const;

    // First `count` units (count clamped to 0 ... length).
    CUIString Left(int count) const;
    // `count` units from `start` (negative count: to the end; cut at the end).
    CUIString Mid(int start, int count = -1) const;
    // Last `count` units (count clamped to 0 ... length).
    CUIString Right(int count) const;

    // Replaces every occurrence of `from` by `to`, never searching inserted text; answers the count.
    int Replace(const wchar_t* from, const wchar_t* to);
    // Lowers the ASCII letters A-Z in place.
    void MakeLower();
    // Raises the ASCII letters a-z in place.
    void MakeUpper();

    // Replaces the text by `pattern` formatted with wsprintf conventions (at most 63 units); answers the length.
    int Format(const wchar_t* pattern, ...);

private:
    // Makes room for `length` units plus terminator, keeping the first `keep` units.
    void Reserve(int length, int keep);
    bool IsInline() const { return m_pstr == m_szBuffer; }

    wchar_t* m_pstr;
    int m_heapCapacity; // units allocated in the heap block (0 while inline)
    wchar_t m_szBuffer[InlineSize];
};

// Ordinal equality with the text on the left.
inline bool operator==(const wchar_t* text, const CUIString& str) { return str == text; }
// Ordinal inequality with the text on the left.
inline bool operator!=(const wchar_t* text, const CUIString& str) { return str != text; }

} // namespace SkinUI
