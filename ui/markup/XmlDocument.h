#pragma once

#include <windows.h>

#include <string>

namespace SkinUI {

class CXmlDocument;

// How LoadFromMemory turns bytes into wide text.
enum XmlEncoding
{
    EncodingUtf8 = 0,    // UTF-8, with or without the EF BB BF mark
    EncodingUnicode = 1, // UTF-16 with a byte-order mark (FF FE or FE FF)
    EncodingAnsi = 2,    // the system's ANSI code page
};

// Handle of one element of a parsed document: a document pointer and a record index, copied freely.
// Valid while its document is neither released nor loaded again.
class CXmlNode
{
public:
    // Attributes visible through one handle.
    enum { MaxAttributes = 64 };

    // Invalid handle.
    CXmlNode() : m_pOwner(nullptr), m_iPos(0) {}

    // True when the handle designates an element.
    bool IsValid() const { return m_pOwner != nullptr; }
    // Handle of the next sibling, or an invalid handle.
    inline CXmlNode GetSibling() const;
    // Handle of the first child, or an invalid handle.
    inline CXmlNode GetChild() const;
    // The element's name (null for an invalid handle).
    inline LPCWSTR GetName() const;
    // The element's decoded text content (null for an invalid handle).
    inline LPCWSTR GetValue() const;
    // True when the element has a child element.
    inline bool HasChildren() const;
    // True when the element has at least one attribute.
    bool HasAttributes() const { return GetAttributeCount() > 0; }
    // Number of visible attributes (0 to 64).
    inline int GetAttributeCount() const;
    // Name of the i-th attribute; the empty string when i is out of range (null for an invalid handle).
    inline LPCWSTR GetAttributeName(int index) const;
    // Value of the i-th attribute; the empty string when i is out of range (null for an invalid handle).
    inline LPCWSTR GetAttributeValue(int index) const;
    // Value of the first attribute named exactly `name`, or null when there is none.
    LPCWSTR GetAttributeValue(LPCWSTR name) const;
    // Copies at most `size` units of the named attribute's value, NUL-filling the rest; true when found.
    // No terminator is written when the value has `size` units or more: pass one less than the buffer.
    bool CopyAttributeValue(LPCWSTR name, LPWSTR buffer, SIZE_T size) const;
    // Offset of the element's name in the text as it was loaded (0 for an invalid handle). Parsing
    // in place never moves what lies ahead of it, so offsets are positions in the unparsed text.
    ULONG GetNameOffset() const;
    // Offset of the i-th attribute's name in the text as it was loaded; 0 when i is out of range.
    ULONG GetAttributeOffset(int index) const;

private:
    friend class CXmlDocument;
    CXmlNode(const CXmlDocument* owner, ULONG index) : m_pOwner(owner), m_iPos(index) {}
    // Name and value positions of the visible attribute `index` (in range).
    inline const ULONG* Attribute(int index) const;

    const CXmlDocument* m_pOwner;
    ULONG m_iPos;
};

// Rewrites a document's decoded text before it is parsed (the dialog builder scales sizes so).
class IXmlTextFilter
{
public:
    // Sets `filtered` to the text to parse in place of `text`; false keeps `text` as it is.
    virtual bool FilterText(LPCWSTR text, std::wstring& filtered) = 0;

protected:
    ~IXmlTextFilter() = default;
};

// Read-only, non-validating XML document parsed in place into a flat table of element records.
class CXmlDocument
{
public:
    enum
    {
        MaxFileSize = 4194304, // largest accepted file, in bytes
        MaxDepth = 256,        // deepest element nesting accepted; deeper documents fail to parse
    };

    // Empty document; with text, LoadFromString.
    explicit CXmlDocument(LPCWSTR text = nullptr);
    // Releases the document.
    ~CXmlDocument();
    CXmlDocument(const CXmlDocument&) = delete;
    CXmlDocument& operator=(const CXmlDocument&) = delete;

    // Replaces the document by a parse of a copy of `text`; false (document released) on failure.
    bool LoadFromString(LPCWSTR text);
    // Replaces the document by the file resource path + `fileName` (at most 4,194,304 bytes).
    bool LoadFromFile(LPCWSTR fileName, XmlEncoding encoding = EncodingUtf8);
    // Replaces the document by a parse of `size` bytes in `encoding`; false (document released) on failure.
    bool LoadFromMemory(const BYTE* data, DWORD size, XmlEncoding encoding = EncodingUtf8);
    // Frees the text and the element table.
    void Release();
    // Filter for the text of every later load (null: none); not owned, must outlive the loads.
    void SetTextFilter(IXmlTextFilter* filter) { m_pFilter = filter; }
    // True when an element table exists.
    bool IsLoaded() const { return m_pElements != nullptr; }
    // Units of text the loaded document holds (0 when none): what a build of it costs.
    size_t GetTextUnits() const { return m_pElements != nullptr ? m_cchXmlBuffer : 0; }
    // Handle of the first element, or an invalid handle when there is none.
    CXmlNode GetRoot() const;

    // Message of the last failure (empty when none).
    LPCWSTR GetLastErrorMessage() const { return m_szErrorMsg; }
    // Up to 49 characters of the text where the last failure happened (often empty).
    LPCWSTR GetLastErrorLocation() const { return m_szErrorXml; }
    // Line of the last parse failure, from 1; 0 when the failure has no place in the text (a file
    // that cannot be read, no failure at all).
    int GetLastErrorLine() const { return m_iErrorLine; }
    // Column of the last parse failure, from 1, in characters; 0 when it has no place in the text.
    int GetLastErrorColumn() const { return m_iErrorColumn; }

    // Line and column (both from 1) of the unit at `offset` of `text`, or of its end when the text is
    // shorter. Lines end at LF, CR LF or a lone CR; a surrogate pair is one column, a tab one.
    static void GetLineColumn(LPCWSTR text, size_t offset, int& line, int& column);

private:
    friend class CXmlNode;

    struct XmlElement
    {
        ULONG iStart;  // name position
        ULONG iChild;  // first child, 0 = none
        ULONG iNext;   // next sibling, 0 = none
        ULONG iParent; // parent, 0 = top level
        ULONG iData;   // text content position
        ULONG iAttributes; // first entry of the element's attributes in the attribute table
        ULONG nAttributes; // attributes visible through a handle (0 to 64)
    };

    // Releases the document, takes `text` (from AllocateText for `units` units) as its text and parses it.
    bool Adopt(LPWSTR text, size_t units);
    // Converts bytes to a new text buffer; answers the error message, or null with `text` and
    // the units it was allocated for set.
    static LPCWSTR ConvertToText(const BYTE* data, DWORD size, XmlEncoding encoding, LPWSTR& text, size_t& units);
    // True when `p` points into the text buffer of the loaded document.
    bool IsInsideText(const void* p) const;
    bool Parse();
    ULONG ReserveElement();
    // Appends an attribute's name and value positions to the attribute table; false when out of memory.
    bool AddAttribute(ULONG name, ULONG value);
    // Records a failure; `at` (default: `location`) is where in the text it happened, when it is there.
    bool Failed(LPCWSTR message, LPCWSTR location, LPCWSTR at = nullptr);
    // After a failed parse: line and column of the failure, found in `pristine`, the unparsed text.
    void LocateError(LPCWSTR pristine);

    LPWSTR m_pstrXml;
    size_t m_cchXmlBuffer; // units of m_pstrXml's allocation, terminator and padding included
    XmlElement* m_pElements;
    ULONG m_nElements;
    ULONG m_nReservedElements;
    // Name and value positions of the visible attributes, element after element, recorded by the
    // parse so that reading them costs no second scan of the text.
    ULONG* m_pAttributes;
    ULONG m_nAttributes;         // entries in use (two units each)
    ULONG m_nReservedAttributes; // entries allocated
    WCHAR m_szErrorMsg[100];
    WCHAR m_szErrorXml[50];
    IXmlTextFilter* m_pFilter;
    static const size_t NoErrorOffset = static_cast<size_t>(-1);
    size_t m_iErrorOffset; // where the last parse failure happened, NoErrorOffset when nowhere
    int m_iErrorLine;
    int m_iErrorColumn;
};

// The handle's reads are inline: a builder or a walk calls them for every element and attribute.

inline CXmlNode CXmlNode::GetSibling() const
{
    if (m_pOwner == nullptr)
        return CXmlNode();
    const ULONG next = m_pOwner->m_pElements[m_iPos].iNext;
    return next == 0 ? CXmlNode() : CXmlNode(m_pOwner, next);
}

inline CXmlNode CXmlNode::GetChild() const
{
    if (m_pOwner == nullptr)
        return CXmlNode();
    const ULONG child = m_pOwner->m_pElements[m_iPos].iChild;
    return child == 0 ? CXmlNode() : CXmlNode(m_pOwner, child);
}

inline LPCWSTR CXmlNode::GetName() const
{
    return m_pOwner == nullptr ? nullptr : m_pOwner->m_pstrXml + m_pOwner->m_pElements[m_iPos].iStart;
}

inline LPCWSTR CXmlNode::GetValue() const
{
    return m_pOwner == nullptr ? nullptr : m_pOwner->m_pstrXml + m_pOwner->m_pElements[m_iPos].iData;
}

inline bool CXmlNode::HasChildren() const
{
    return m_pOwner != nullptr && m_pOwner->m_pElements[m_iPos].iChild != 0;
}

inline int CXmlNode::GetAttributeCount() const
{
    return m_pOwner == nullptr ? 0 : static_cast<int>(m_pOwner->m_pElements[m_iPos].nAttributes);
}

inline const ULONG* CXmlNode::Attribute(int index) const
{
    return m_pOwner->m_pAttributes + 2 * (m_pOwner->m_pElements[m_iPos].iAttributes + static_cast<ULONG>(index));
}

inline LPCWSTR CXmlNode::GetAttributeName(int index) const
{
    if (m_pOwner == nullptr)
        return nullptr;
    if (index < 0 || index >= GetAttributeCount())
        return L"";
    return m_pOwner->m_pstrXml + Attribute(index)[0];
}

inline LPCWSTR CXmlNode::GetAttributeValue(int index) const
{
    if (m_pOwner == nullptr)
        return nullptr;
    if (index < 0 || index >= GetAttributeCount())
        return L"";
    return m_pOwner->m_pstrXml + Attribute(index)[1];
}

} // namespace SkinUI
