#include "ui/markup/XmlDocument.h"

#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <vector>

#include "ui/core/UIString.h"
#include "ui/core/ResourceFiles.h"
#include "ui/core/ResourcePath.h"
#include "ui/core/Win32Handles.h"

// SSE2 scans for the long plain runs (attribute values, UTF-8 that is ASCII). MSVC compiles the
// intrinsics for x86 as they are; GCC and Clang get them per function, so the rest of the build
// keeps its target. Every SSE2 path is taken only when the processor reports the feature.
#if defined(_MSC_VER) && (defined(_M_IX86) || defined(_M_X64))
#include <emmintrin.h>
#include <intrin.h>
#define SKINUI_XML_SSE2 1
#define SKINUI_SSE2_FUNCTION
#elif (defined(__GNUC__) || defined(__clang__)) && (defined(__i386__) || defined(__x86_64__))
#include <emmintrin.h>
#define SKINUI_XML_SSE2 1
#define SKINUI_SSE2_FUNCTION __attribute__((target("sse2")))
#else
#define SKINUI_XML_SSE2 0
#endif

namespace SkinUI {

namespace {

// Units of padding after the terminator of the text, so that 8-unit loads that start at or
// before the terminator stay inside the buffer. The block scans stop at the terminator, so what
// the padding holds never matters to them; it holds a non-character rather than NULs so that a
// read past the terminator shows up (as text) instead of passing for the end of the document.
const size_t kTextPadding = 8;
const wchar_t kPaddingUnit = 0xFFFF;

bool HasSse2()
{
#if SKINUI_XML_SSE2
    static const bool present = ::IsProcessorFeaturePresent(PF_XMMI64_INSTRUCTIONS_AVAILABLE) != 0;
    return present;
#else
    return false;
#endif
}

#if SKINUI_XML_SSE2
inline unsigned LowestBit(unsigned mask)
{
#if defined(_MSC_VER)
    unsigned long index;
    _BitScanForward(&index, mask);
    return index;
#else
    return static_cast<unsigned>(__builtin_ctz(mask));
#endif
}

// First unit at or after `p` that is NUL, `a` or `b`; reads in blocks of 8 units.
SKINUI_SSE2_FUNCTION wchar_t* FindStopSse2(wchar_t* p, wchar_t a, wchar_t b)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i va = _mm_set1_epi16(static_cast<short>(a));
    const __m128i vb = _mm_set1_epi16(static_cast<short>(b));
    for (;;) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i hit = _mm_or_si128(_mm_cmpeq_epi16(v, zero), _mm_or_si128(_mm_cmpeq_epi16(v, va), _mm_cmpeq_epi16(v, vb)));
        const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(hit));
        if (mask != 0)
            return p + LowestBit(mask) / 2;
        p += 8;
    }
}

// Widens the ASCII bytes at the start of `src`, 16 at a time; answers how many were widened.
SKINUI_SSE2_FUNCTION size_t WidenAsciiSse2(const BYTE* src, size_t n, wchar_t* dst)
{
    const __m128i zero = _mm_setzero_si128();
    size_t i = 0;
    while (i + 16 <= n) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        if (_mm_movemask_epi8(v) != 0)
            break;
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_unpacklo_epi8(v, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i + 8), _mm_unpackhi_epi8(v, zero));
        i += 16;
    }
    return i;
}
#endif

// Character classes of the ASCII range, by table so that the hot loops need no platform call.
enum : unsigned char
{
    ClassName = 0x01,      // '_', ':', letters, digits
    ClassSpace = 0x02,     // codes 1 to 32
    ClassValueStop = 0x04, // what ends a plain run in an attribute value: NUL, '"', '&'
    ClassTextStop = 0x08,  // what ends a plain run in text content: NUL, '<', '&'
};

struct AsciiClasses
{
    unsigned char cls[128];
    constexpr AsciiClasses() : cls()
    {
        for (int c = 0; c < 128; ++c) {
            unsigned char v = 0;
            if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == ':')
                v |= ClassName;
            if (c >= 1 && c <= 32)
                v |= ClassSpace;
            if (c == 0 || c == '"' || c == '&')
                v |= ClassValueStop;
            if (c == 0 || c == '<' || c == '&')
                v |= ClassTextStop;
            cls[c] = v;
        }
    }
};

constexpr AsciiClasses g_ascii;

inline bool IsSurrogate(wchar_t c) { return (c & 0xF800) == 0xD800; }

// True when `c` cannot be a combining mark that CharNextW would keep with the unit before it:
// everything below U+0300 and the CJK and Hangul blocks, which hold no non-spacing marks.
inline bool CannotCombine(wchar_t c)
{
    return c < 0x0300 || (c >= 0x3400 && c < 0xA000) || (c >= 0xAC00 && c < 0xD7A4);
}

// CharNextW's result without a platform call where it cannot differ from one unit.
inline wchar_t* Step(wchar_t* p)
{
    const wchar_t c = *p;
    if (c == L'\0')
        return p;
    if (!IsSurrogate(c) && CannotCombine(p[1]))
        return p + 1;
    return CharNextW(p);
}

template <unsigned char Class>
inline bool InAsciiClass(wchar_t c)
{
    return c < 128 && (g_ascii.cls[c] & Class) != 0;
}

// Continues SkipClass at its first non-ASCII unit, kept out of line so the ASCII loop stays tight.
template <unsigned char Class>
wchar_t* SkipClassSlow(wchar_t* p, const wchar_t* start)
{
    for (;;) {
        const wchar_t c = *p;
        if (c < 128) {
            if ((g_ascii.cls[c] & Class) == 0)
                return p;
            ++p;
            continue;
        }
        if (p != start && (IsSurrogate(c) || !CannotCombine(c))) {
            wchar_t* const q = CharNextW(p - 1);
            if (q > p) {
                p = q;
                continue;
            }
        }
        // Whitespace is ASCII only; names also take the letters and digits of the classification.
        if (Class != ClassName || iswalnum(c) == 0)
            return p;
        p = Step(p);
    }
}

// Skips units of an ASCII class (whitespace or name characters) with the steps CharNextW would
// take. Plain ASCII units advance one at a time: the unit after an ASCII character is only kept
// with it when it is a combining mark, which is not ASCII. At the first non-ASCII unit the step
// from the unit before is redone by the platform when that unit could be a combining mark.
// Names and blanks come in short runs: a block scan costs more than it saves here.
template <unsigned char Class>
inline wchar_t* SkipClass(wchar_t* p)
{
    wchar_t* const start = p;
    while (InAsciiClass<Class>(*p))
        ++p;
    if (*p < 128)
        return p;
    return SkipClassSlow<Class>(p, start);
}

inline wchar_t* SkipWhitespace(wchar_t* p) { return SkipClass<ClassSpace>(p); }
inline wchar_t* SkipName(wchar_t* p) { return SkipClass<ClassName>(p); }

// Decodes one entity at `p` (which is '&') into `out`; answers the units consumed including '&'.
inline int DecodeEntity(const wchar_t* p, wchar_t& out)
{
    switch (p[1]) {
    case L'a':
        if (p[2] == L'm' && p[3] == L'p' && p[4] == L';') { out = L'&'; return 5; }
        if (p[2] == L'p' && p[3] == L'o' && p[4] == L's' && p[5] == L';') { out = L'\''; return 6; }
        break;
    case L'l':
        if (p[2] == L't' && p[3] == L';') { out = L'<'; return 4; }
        break;
    case L'g':
        if (p[2] == L't' && p[3] == L';') { out = L'>'; return 4; }
        break;
    case L'q':
        if (p[2] == L'u' && p[3] == L'o' && p[4] == L't' && p[5] == L';') { out = L'"'; return 6; }
        break;
    default:
        break;
    }
    out = L'&';
    return 1;
}

// First stop character of StopClass at or after `p` (the terminator is one).
template <unsigned char StopClass>
inline wchar_t* FindStop(wchar_t* p, bool sse2)
{
#if SKINUI_XML_SSE2
    if (sse2)
        return FindStopSse2(p, L'&', StopClass == ClassValueStop ? L'"' : L'<');
#endif
    (void)sse2;
    for (;;) {
        const wchar_t c = *p;
        if (c < 128 && (g_ascii.cls[c] & StopClass) != 0)
            return p;
        ++p;
    }
}

// Reads text up to a stop character of StopClass (or the end of the text) in place, decoding
// entities; `cursor` is left on the stopping character. Answers the write position, where the
// caller later puts the terminator. Units freed by shorter entities are blanked so that the
// buffer stays scannable. Stepping unit by unit stops where CharNextW would, because every stop
// character is ASCII and so never a combining mark.
template <unsigned char StopClass>
inline wchar_t* ReadText(wchar_t*& cursor, bool sse2)
{
    // Plain run: nothing to move while no entity has shortened the text.
    wchar_t* p = FindStop<StopClass>(cursor, sse2);
    wchar_t* w = p;
    while (*p == L'&') {
        wchar_t decoded;
        p += DecodeEntity(p, decoded);
        *w++ = decoded;
        for (;;) {
            const wchar_t c = *p;
            if (c < 128 && (g_ascii.cls[c] & StopClass) != 0)
                break;
            *w++ = c;
            ++p;
        }
    }
    for (wchar_t* q = w + 1; q < p; ++q)
        *q = L' ';
    cursor = p;
    return w;
}

inline wchar_t* ReadValue(wchar_t*& cursor, bool sse2) { return ReadText<ClassValueStop>(cursor, sse2); }
inline wchar_t* ReadContent(wchar_t*& cursor, bool sse2) { return ReadText<ClassTextStop>(cursor, sse2); }

inline bool IsContinuation(BYTE b) { return (b & 0xC0) == 0x80; }

// Well-formed UTF-8 to UTF-16, as every conforming decoder (MultiByteToWideChar among them)
// converts it, without a platform call. `dst` has room for n units. Answers the units written,
// or -1 at the first ill-formed sequence: how those are replaced differs between decoders (and
// with what follows them), so the caller then converts the whole input with the platform.
int Utf8ToWide(const BYTE* src, size_t n, wchar_t* dst, bool sse2)
{
    size_t i = 0;
    size_t o = 0;
    while (i < n) {
#if SKINUI_XML_SSE2
        if (sse2 && i + 16 <= n) {
            const size_t widened = WidenAsciiSse2(src + i, n - i, dst + o);
            i += widened;
            o += widened;
        }
#endif
        (void)sse2;
        while (i < n && src[i] < 0x80)
            dst[o++] = src[i++];
        while (i < n && src[i] >= 0x80) {
            const BYTE b = src[i];
            if (b >= 0xC2 && b <= 0xDF && i + 1 < n && IsContinuation(src[i + 1])) {
                dst[o++] = static_cast<wchar_t>(((b & 0x1F) << 6) | (src[i + 1] & 0x3F));
                i += 2;
            } else if (b >= 0xE0 && b <= 0xEF && i + 2 < n && IsContinuation(src[i + 1]) && IsContinuation(src[i + 2]) &&
                       (b != 0xE0 || src[i + 1] >= 0xA0) && (b != 0xED || src[i + 1] < 0xA0)) {
                dst[o++] = static_cast<wchar_t>(((b & 0x0F) << 12) | ((src[i + 1] & 0x3F) << 6) | (src[i + 2] & 0x3F));
                i += 3;
            } else if (b >= 0xF0 && b <= 0xF4 && i + 3 < n && IsContinuation(src[i + 1]) && IsContinuation(src[i + 2]) &&
                       IsContinuation(src[i + 3]) && (b != 0xF0 || src[i + 1] >= 0x90) && (b != 0xF4 || src[i + 1] < 0x90)) {
                const unsigned cp = ((b & 0x07u) << 18) | ((src[i + 1] & 0x3Fu) << 12) | ((src[i + 2] & 0x3Fu) << 6) |
                                    (src[i + 3] & 0x3Fu);
                dst[o++] = static_cast<wchar_t>(0xD800 + ((cp - 0x10000) >> 10));
                dst[o++] = static_cast<wchar_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
                i += 4;
            } else {
                return -1;
            }
        }
    }
    return static_cast<int>(o);
}

// Text buffer for up to `units` units, its terminator and the padding.
LPWSTR AllocateText(size_t units)
{
    if (units > (static_cast<size_t>(-1) / sizeof(WCHAR)) - 1 - kTextPadding)
        return nullptr;
    return static_cast<LPWSTR>(malloc(sizeof(WCHAR) * (units + 1 + kTextPadding)));
}

// Writes the terminator after `length` units and fills the padding behind it.
void TerminateText(LPWSTR text, size_t length)
{
    text[length] = L'\0';
    for (size_t i = 1; i <= kTextPadding; ++i)
        text[length + i] = kPaddingUnit;
}

void CopyBounded(WCHAR* dst, size_t room, LPCWSTR src)
{
    size_t n = 0;
    if (src != nullptr) {
        while (n + 1 < room && src[n] != L'\0') {
            dst[n] = src[n];
            ++n;
        }
    }
    dst[n] = L'\0';
}

} // namespace

// ---------------------------------------------------------------------------------- CXmlNode

LPCWSTR CXmlNode::GetAttributeValue(LPCWSTR name) const
{
    if (m_pOwner == nullptr || name == nullptr)
        return nullptr;
    const LPCWSTR text = m_pOwner->m_pstrXml;
    const int count = GetAttributeCount();
    if (count == 0)
        return nullptr;
    const ULONG* attribute = Attribute(0);
    for (int i = 0; i < count; ++i, attribute += 2) {
        if (wcscmp(text + attribute[0], name) == 0)
            return text + attribute[1];
    }
    return nullptr;
}

bool CXmlNode::CopyAttributeValue(LPCWSTR name, LPWSTR buffer, SIZE_T size) const
{
    const LPCWSTR value = GetAttributeValue(name);
    if (value == nullptr || buffer == nullptr)
        return false;
    SIZE_T i = 0;
    for (; i < size && value[i] != L'\0'; ++i)
        buffer[i] = value[i];
    for (; i < size; ++i)
        buffer[i] = L'\0';
    return true;
}

ULONG CXmlNode::GetNameOffset() const
{
    return m_pOwner == nullptr ? 0 : m_pOwner->m_pElements[m_iPos].iStart;
}

ULONG CXmlNode::GetAttributeOffset(int index) const
{
    if (m_pOwner == nullptr || index < 0 || index >= GetAttributeCount())
        return 0;
    return Attribute(index)[0];
}

// ------------------------------------------------------------------------------ CXmlDocument

CXmlDocument::CXmlDocument(LPCWSTR text)
    : m_pstrXml(nullptr), m_cchXmlBuffer(0), m_pElements(nullptr), m_nElements(0), m_nReservedElements(0),
      m_pAttributes(nullptr), m_nAttributes(0), m_nReservedAttributes(0), m_pFilter(nullptr),
      m_iErrorOffset(NoErrorOffset), m_iErrorLine(0), m_iErrorColumn(0)
{
    m_szErrorMsg[0] = L'\0';
    m_szErrorXml[0] = L'\0';
    if (text != nullptr)
        LoadFromString(text);
}

CXmlDocument::~CXmlDocument()
{
    Release();
}

void CXmlDocument::Release()
{
    free(m_pstrXml);
    free(m_pElements);
    free(m_pAttributes);
    m_pstrXml = nullptr;
    m_cchXmlBuffer = 0;
    m_pElements = nullptr;
    m_nElements = 0;
    m_nReservedElements = 0;
    m_pAttributes = nullptr;
    m_nAttributes = 0;
    m_nReservedAttributes = 0;
}

CXmlNode CXmlDocument::GetRoot() const
{
    if (m_pElements == nullptr || m_nElements < 2)
        return CXmlNode();
    return CXmlNode(this, 1);
}

bool CXmlDocument::Failed(LPCWSTR message, LPCWSTR location, LPCWSTR at)
{
    CopyBounded(m_szErrorMsg, sizeof(m_szErrorMsg) / sizeof(m_szErrorMsg[0]), message);
    CopyBounded(m_szErrorXml, sizeof(m_szErrorXml) / sizeof(m_szErrorXml[0]), location);
    if (at == nullptr)
        at = location;
    // Only the offset now: the text before it is already overwritten in places (terminators where
    // line breaks stood), so the line is counted in the unparsed text once the load has failed.
    m_iErrorOffset = IsInsideText(at) ? static_cast<size_t>(at - m_pstrXml) : NoErrorOffset;
    m_iErrorLine = 0;
    m_iErrorColumn = 0;
    return false;
}

void CXmlDocument::LocateError(LPCWSTR pristine)
{
    if (pristine != nullptr && m_iErrorOffset != NoErrorOffset)
        GetLineColumn(pristine, m_iErrorOffset, m_iErrorLine, m_iErrorColumn);
}

void CXmlDocument::GetLineColumn(LPCWSTR text, size_t offset, int& line, int& column)
{
    line = 1;
    column = 1;
    if (text == nullptr)
        return;
    for (size_t i = 0; i < offset && text[i] != L'\0'; ++i) {
        const wchar_t c = text[i];
        if (c == L'\n' || (c == L'\r' && text[i + 1] != L'\n')) {
            ++line;
            column = 1;
        } else if (c != L'\r') {
            // A surrogate pair is one character; its second unit is stepped over here.
            if (c >= 0xD800 && c < 0xDC00 && i + 1 < offset && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000)
                ++i;
            ++column;
        }
    }
}

bool CXmlDocument::LoadFromString(LPCWSTR text)
{
    if (text == nullptr)
        text = L"";
    // Copied before the old document goes when it is part of it (a decoded element value).
    const bool inside = IsInsideText(text);
    if (!inside)
        Release();
    const size_t length = wcslen(text);
    LPWSTR copy = AllocateText(length);
    if (copy == nullptr) {
        Release();
        return Failed(L"Out of memory", nullptr);
    }
    memcpy(copy, text, sizeof(WCHAR) * length);
    TerminateText(copy, length);
    // Text of the old document goes with it: a failure is then located in a copy of its own.
    LPWSTR pristine = inside ? AllocateText(length) : nullptr;
    if (pristine != nullptr) {
        memcpy(pristine, text, sizeof(WCHAR) * length);
        TerminateText(pristine, length);
    }
    const bool loaded = Adopt(copy, length);
    if (!loaded)
        LocateError(inside ? pristine : text);
    free(pristine);
    return loaded;
}

bool CXmlDocument::IsInsideText(const void* p) const
{
    if (m_pstrXml == nullptr || p == nullptr)
        return false;
    const BYTE* begin = reinterpret_cast<const BYTE*>(m_pstrXml);
    const BYTE* at = static_cast<const BYTE*>(p);
    return at >= begin && at < begin + sizeof(WCHAR) * m_cchXmlBuffer;
}

bool CXmlDocument::Adopt(LPWSTR text, size_t units)
{
    if (m_pFilter != nullptr) {
        // The filtered text replaces the decoded one; a filter that fails keeps it as it is.
        std::wstring filtered;
        bool replaced = false;
        try {
            replaced = m_pFilter->FilterText(text, filtered);
        } catch (...) {
            replaced = false;
        }
        if (replaced) {
            LPWSTR copy = AllocateText(filtered.size());
            if (copy == nullptr) {
                free(text);
                Release();
                return Failed(L"Out of memory", nullptr);
            }
            memcpy(copy, filtered.data(), sizeof(WCHAR) * filtered.size());
            TerminateText(copy, filtered.size());
            free(text);
            text = copy;
            units = filtered.size();
        }
    }
    Release();
    m_pstrXml = text;
    m_cchXmlBuffer = units + 1 + kTextPadding;
    if (!Parse()) {
        Release();
        return false;
    }
    return true;
}

bool CXmlDocument::LoadFromFile(LPCWSTR fileName, XmlEncoding encoding)
{
    // The path first: the name may be text of the document that is about to go.
    CUIString path = GetSharedResourcePath();
    path += fileName;
    Release();
    // From the skin's folder or the archive it is packed in.
    std::vector<BYTE> bytes;
    switch (ReadResourceFile(path.GetData(), static_cast<DWORD>(MaxFileSize), bytes)) {
    case ResourceReadOk:
        break;
    case ResourceNotFound:
        return Failed(L"Error opening file", nullptr);
    case ResourceEmpty:
        return Failed(L"File is empty", nullptr);
    case ResourceTooLarge:
        return Failed(L"File too large", nullptr);
    case ResourceNoMemory:
        return Failed(L"Out of memory", nullptr);
    default:
        return Failed(L"Could not read file", nullptr);
    }
    return LoadFromMemory(bytes.data(), static_cast<DWORD>(bytes.size()), encoding);
}

bool CXmlDocument::LoadFromMemory(const BYTE* data, DWORD size, XmlEncoding encoding)
{
    // Bytes that lie inside the old document are converted before it is released; other bytes
    // after, so that the freed buffer can serve the new text. Every failure leaves the document
    // released, so a load over a loaded document never leaks.
    const bool inside = IsInsideText(data);
    if (!inside)
        Release();
    LPWSTR text = nullptr;
    size_t units = 0;
    LPCWSTR error = ConvertToText(data, size, encoding, text, units);
    if (error != nullptr) {
        Release();
        return Failed(error, nullptr);
    }
    // Bytes of the old document go with it: kept for locating a failure (a rare load).
    BYTE* kept = nullptr;
    if (inside && data != nullptr && size > 0) {
        kept = static_cast<BYTE*>(malloc(size));
        if (kept != nullptr)
            memcpy(kept, data, size);
    }
    const bool loaded = Adopt(text, units);
    if (!loaded && m_iErrorOffset != NoErrorOffset && (!inside || kept != nullptr)) {
        // Converted again on the failure path only: the parsed copy no longer holds its line breaks.
        LPWSTR pristine = nullptr;
        size_t pristineUnits = 0;
        if (ConvertToText(inside ? kept : data, size, encoding, pristine, pristineUnits) == nullptr)
            LocateError(pristine);
        free(pristine);
    }
    free(kept);
    return loaded;
}

LPCWSTR CXmlDocument::ConvertToText(const BYTE* data, DWORD size, XmlEncoding encoding, LPWSTR& text,
                                    size_t& allocated)
{
    text = nullptr;
    allocated = 0;
    if (data == nullptr)
        size = 0;
    if (encoding == EncodingUnicode) {
        if (size < 2 || !((data[0] == 0xFF && data[1] == 0xFE) || (data[0] == 0xFE && data[1] == 0xFF)))
            return L"Missing byte-order mark";
        const bool swap = data[0] == 0xFE;
        const DWORD units = size / 2 - 1;
        text = AllocateText(units);
        if (text == nullptr)
            return L"Out of memory";
        allocated = units;
        const BYTE* src = data + 2;
        for (DWORD i = 0; i < units; ++i) {
            const WCHAR lo = swap ? src[2 * i + 1] : src[2 * i];
            const WCHAR hi = swap ? src[2 * i] : src[2 * i + 1];
            text[i] = static_cast<WCHAR>(lo | (hi << 8));
        }
        TerminateText(text, units);
        return nullptr;
    }
    UINT codePage = CP_ACP;
    if (encoding == EncodingUtf8) {
        codePage = CP_UTF8;
        if (size >= 3 && data[0] == 0xEF && data[1] == 0xBB && data[2] == 0xBF) {
            data += 3;
            size -= 3;
        }
    }
    if (size > static_cast<DWORD>(INT_MAX))
        return L"File too large";
    // No byte (or multi-byte sequence) gives more than one UTF-16 unit per byte, so one
    // conversion into a buffer of size units suffices: no separate measuring pass.
    text = AllocateText(size);
    if (text == nullptr)
        return L"Out of memory";
    allocated = size;
    int units = 0;
    if (size > 0) {
        units = codePage == CP_UTF8 ? Utf8ToWide(data, size, text, HasSse2()) : -1;
        if (units < 0)
            units = ::MultiByteToWideChar(codePage, 0, reinterpret_cast<LPCSTR>(data), static_cast<int>(size), text,
                                          static_cast<int>(size));
        if (units <= 0) {
            free(text);
            text = nullptr;
            return L"Could not convert text";
        }
    }
    TerminateText(text, static_cast<size_t>(units));
    return nullptr;
}

ULONG CXmlDocument::ReserveElement()
{
    if (m_nElements >= m_nReservedElements) {
        const ULONG capacity = m_nElements == 0 ? 0 : m_nReservedElements;
        if (capacity > 0x7FFFFFFFu / sizeof(XmlElement) / 2)
            return 0;
        const ULONG grown = capacity + 500 + capacity / 2;
        XmlElement* table = static_cast<XmlElement*>(realloc(m_pElements, sizeof(XmlElement) * grown));
        if (table == nullptr)
            return 0;
        m_pElements = table;
        m_nReservedElements = grown;
    }
    return m_nElements++;
}

bool CXmlDocument::AddAttribute(ULONG name, ULONG value)
{
    if (m_nAttributes >= m_nReservedAttributes) {
        const ULONG capacity = m_nReservedAttributes;
        if (capacity > 0x7FFFFFFFu / (2 * sizeof(ULONG)) / 2)
            return false;
        const ULONG grown = capacity + 2000 + capacity / 2;
        ULONG* table = static_cast<ULONG*>(realloc(m_pAttributes, 2 * sizeof(ULONG) * grown));
        if (table == nullptr)
            return false;
        m_pAttributes = table;
        m_nReservedAttributes = grown;
    }
    m_pAttributes[2 * m_nAttributes] = name;
    m_pAttributes[2 * m_nAttributes + 1] = value;
    ++m_nAttributes;
    return true;
}

bool CXmlDocument::Parse()
{
    m_nElements = 0;
    m_nReservedElements = 0;
    m_szErrorMsg[0] = L'\0';
    m_szErrorXml[0] = L'\0';
    m_iErrorOffset = NoErrorOffset;
    m_iErrorLine = 0;
    m_iErrorColumn = 0;
    if (ReserveElement() != 0 || m_pElements == nullptr)
        return Failed(L"Out of memory", nullptr);
    m_pElements[0] = XmlElement{ 0, 0, 0, 0, 0, 0, 0 };
    m_nAttributes = 0;

    wchar_t* const base = m_pstrXml;
    wchar_t* p = base;
    const bool sse2 = HasSse2();

    // Elements whose children are being parsed, innermost last. The parse is iterative, so the
    // stack of the installer's thread does not grow with the nesting; the depth bound keeps the
    // tree within what the dialog builder and the layout code walk recursively.
    struct OpenElement
    {
        ULONG index;
        wchar_t* nameEnd;  // unit after the name, NUL once terminated
        wchar_t* valueEnd; // write position of the decoded text content
    };
    OpenElement open[MaxDepth];
    int depth = 0;

    ULONG parent = 0;
    ULONG previous = 0;
    OpenElement current = { 0, nullptr, nullptr };

    // Called before every successful return at the end of the text with end tags missing: each
    // element still open gets its name and text terminated as a closed one would.
    auto closeAllOpen = [&]() {
        for (int i = depth - 1; i >= 0; --i) {
            *open[i].nameEnd = L'\0';
            *open[i].valueEnd = L'\0';
        }
    };

    for (;;) {
        // ---- content of `parent`; the end of the text (after any whitespace) closes what is
        // open when the innermost open element is at the top level or a child of the root
        p = SkipWhitespace(p);
        if (*p == L'\0' && parent <= 1) {
            closeAllOpen();
            return true;
        }
        if (*p != L'<')
            return Failed(L"Expected start tag", p);
        if (p[1] == L'/') {
            // End tag of `parent` (or, at the top level, the end of the parse).
            if (depth == 0)
                return true;
            current = open[--depth];
            parent = m_pElements[current.index].iParent;
            previous = current.index;
        } else {
            wchar_t* next = Step(p);
            *p = L'\0';
            p = SkipWhitespace(next);
            if (*p == L'!' || *p == L'?') {
                const wchar_t closing = *p == L'!' ? L'-' : L'?';
                while (*p != L'\0' && !(p[0] == closing && p[1] == L'>'))
                    ++p;
                if (*p != L'\0')
                    p = Step(Step(p));
                p = SkipWhitespace(p);
                continue;
            }

            // ---- an element starts
            if (depth >= MaxDepth)
                return Failed(L"Elements nested too deeply", p);
            const ULONG index = ReserveElement();
            if (index == 0)
                return Failed(L"Out of memory", nullptr);
            XmlElement& element = m_pElements[index];
            element.iStart = static_cast<ULONG>(p - base);
            element.iChild = 0;
            element.iNext = 0;
            element.iParent = parent;
            element.iData = 0;
            element.iAttributes = m_nAttributes;
            element.nAttributes = 0;
            if (previous != 0)
                m_pElements[previous].iNext = index;
            else if (parent != 0)
                m_pElements[parent].iChild = index;
            previous = index;

            p = SkipName(p);
            wchar_t* const nameEnd = p;
            if (*p == L'\0')
                return Failed(L"Error parsing element name", p); // the end of the text: empty

            // ---- attributes; handles see the first 64, and none from an attribute without a name on
            if (*p != L'>' && *p != L'/') {
                next = Step(p);
                *p = L'\0';
                p = SkipWhitespace(next);
                bool visible = true;
                while (*p != L'\0') {
                    if (*p == L'>' || *p == L'/')
                        break;
                    wchar_t* const attributeName = p;
                    p = SkipName(p);
                    wchar_t* const attributeEnd = p;
                    visible = visible && attributeEnd != attributeName && element.nAttributes < CXmlNode::MaxAttributes;
                    p = SkipWhitespace(p);
                    if (*p != L'=')
                        return Failed(L"Error while parsing attributes", p);
                    *p = L' ';
                    p = Step(p);
                    *attributeEnd = L'\0';
                    p = SkipWhitespace(p);
                    if (*p != L'"')
                        return Failed(L"Expected attribute value", Step(p), p);
                    p = Step(p);
                    if (visible) {
                        if (!AddAttribute(static_cast<ULONG>(attributeName - base), static_cast<ULONG>(p - base)))
                            return Failed(L"Out of memory", nullptr);
                        ++element.nAttributes;
                    }
                    wchar_t* const valueEnd = ReadValue(p, sse2);
                    if (*p == L'\0')
                        return Failed(L"Error while parsing attribute string", p); // the end: empty
                    next = Step(p);
                    if (valueEnd != p)
                        *p = L' ';
                    *valueEnd = L'\0';
                    p = SkipWhitespace(next);
                }
            }

            p = SkipWhitespace(p);
            if (p[0] == L'/' && p[1] == L'>') {
                element.iData = static_cast<ULONG>(p - base);
                next = Step(Step(p));
                *p = L'\0';
                *nameEnd = L'\0';
                p = SkipWhitespace(next);
                continue;
            }
            if (*p != L'>')
                return Failed(L"Expected start-tag closing", p);
            p = Step(p);
            element.iData = static_cast<ULONG>(p - base);
            wchar_t* const valueEnd = ReadContent(p, sse2);
            current = OpenElement{ index, nameEnd, valueEnd };
            if (*p == L'\0' && parent <= 1) {
                *nameEnd = L'\0';
                *valueEnd = L'\0';
                closeAllOpen();
                return true;
            }
            if (*p != L'<')
                return Failed(L"Expected end-tag start", p);
            if (p[1] != L'/') {
                open[depth++] = current;
                parent = index;
                previous = 0;
                continue;
            }
        }

        // ---- `current` is closed by its end tag at p ("</")
        wchar_t* const next = Step(Step(p));
        *current.valueEnd = L'\0';
        *p = L'\0';
        p = SkipWhitespace(next);
        const wchar_t* const name = base + m_pElements[current.index].iStart;
        const size_t nameLength = static_cast<size_t>(current.nameEnd - name);
        if (wcsncmp(p, name, nameLength) != 0)
            return Failed(L"Unmatched closing tag", p);
        p = SkipWhitespace(p + nameLength);
        if (*p != L'>')
            return Failed(L"Unmatched closing tag", Step(p), p); // just after it, never past the end
        p = Step(p);
        *current.nameEnd = L'\0';
        p = SkipWhitespace(p);
    }
}

} // namespace SkinUI
