/*
 * Turns a failed layout load or an incomplete build into text for the layout's author. The two
 * layout functions read the file's raw bytes again and look for the cause there, because the text
 * a skin is built from no longer has the file's own positions. BuildNotes works during a build
 * instead: the builder's callbacks locate the element in the decoded text and add a note unless an
 * equal one is already held. The system's last error is read straight after a failed read, before
 * other calls can replace it.
 */
#include "plugin/SkinDiagnosis.h"

#include <algorithm>
#include <climits>
#include <vector>
#include "plugin/LayoutSelect.h"
#include "ui/core/NumberText.h"
#include "ui/core/ResourceFiles.h"
#include "ui/markup/XmlDocument.h"

namespace Vantrel {

namespace {

// The platform's text for an error code, without its trailing line break.
std::wstring SystemMessage(DWORD code)
{
    wchar_t buffer[512] = {};
    DWORD n = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0, buffer,
                             512, nullptr);
    // When FormatMessageW fails or the text does not fit, n is 0 and the fallback below is used.
    // Trailing dots go too, so that code 5 reads "Access is denied (error 5)" in English.
    std::wstring text(buffer, n);
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' ' || text.back() == L'.'))
        text.pop_back();
    if (text.empty())
        text = L"system error";
    return text + L" (error " + SkinUI::DecimalText(code) + L")";
}

// The bytes of a file of the skin's folder or archive; false when it cannot be opened or read.
bool ReadBytes(const std::wstring& path, std::string& bytes, DWORD& error)
{
    std::vector<BYTE> raw;
    switch (SkinUI::ReadResourceFile(path.c_str(), static_cast<DWORD>(SkinUI::CXmlDocument::MaxFileSize), raw)) {
    case SkinUI::ResourceReadOk:
        bytes.assign(raw.begin(), raw.end());
        return true;
    // An empty file counts as read, so the caller can report it as empty rather than unreadable.
    // On failure bytes is left as it was and only error is set.
    case SkinUI::ResourceEmpty:
        bytes.clear();
        return true;
    case SkinUI::ResourceTooLarge:
        // Larger than the document reads: no reason to read it here either.
        error = ERROR_FILE_TOO_LARGE;
        return false;
    default:
        error = GetLastError();
        // A failed read that left no error code still needs one, or the message would describe a
        // success.
        if (error == ERROR_SUCCESS)
            error = ERROR_READ_FAULT;
        return false;
    }
}

bool IsContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// Offset of the first byte that does not begin a well-formed UTF-8 sequence, or npos.
size_t FirstBadUtf8(const std::string& bytes)
{
    const size_t n = bytes.size();
    size_t i = 0;
    while (i < n) {
        const unsigned char b = static_cast<unsigned char>(bytes[i]);
        size_t length = 0;
        // Only the second byte's range ever narrows: E0 needs A0 or more and F0 needs 90 or more,
        // which excludes overlong forms; ED stops at 9F, which excludes surrogates; F4 stops at
        // 8F, which keeps the value within U+10FFFF.
        unsigned char low = 0x80, high = 0xBF;  // allowed range of the second byte
        if (b < 0x80) {
            length = 1;
        } else if (b >= 0xC2 && b <= 0xDF) {
            length = 2;
        } else if (b >= 0xE0 && b <= 0xEF) {
            length = 3;
            if (b == 0xE0) low = 0xA0;
            if (b == 0xED) high = 0x9F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            length = 4;
            if (b == 0xF0) low = 0x90;
            if (b == 0xF4) high = 0x8F;
        } else {
            // Stray continuation bytes, C0 and C1 (always overlong) and F5 to FF end here.
            return i;
        }
        // A sequence cut off by the end of the text is reported at its lead byte. This check also
        // keeps the loop below inside the string.
        if (i + length > n)
            return i;
        for (size_t k = 1; k < length; ++k) {
            const unsigned char c = static_cast<unsigned char>(bytes[i + k]);
            // The result is the lead byte's offset even when a later byte is wrong: E2 28 A1 is
            // reported at E2, not at 28.
            if (!IsContinuation(c) || (k == 1 && (c < low || c > high)))
                return i;
        }
        i += length;
    }
    return std::string::npos;
}

// Line and column of a byte offset of UTF-8 text, counted as the XML document counts characters.
void Utf8LineColumn(const std::string& bytes, size_t offset, int& line, int& column)
{
    line = 1;
    column = 1;
    for (size_t i = 0; i < offset && i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '\n' || (c == '\r' && (i + 1 >= bytes.size() || bytes[i + 1] != '\n'))) {
            ++line;
            // Continuation bytes add no column, so a multibyte character advances it by one.
            column = 1;
        } else if (c != '\r' && !IsContinuation(static_cast<unsigned char>(c))) {
            ++column;
        }
    }
}

// Control characters become spaces so the quoted excerpt stays on one line; null gives an empty
// string.
std::wstring Printable(const wchar_t* text)
{
    std::wstring out;
    for (; text != nullptr && *text != L'\0'; ++text)
        out += (*text < 32) ? L' ' : *text;
    return out;
}

}  // namespace

// The three outputs are written only when a bad byte is found.
bool LocateBadUtf8(const std::string& bytes, int& line, int& column, unsigned char& byte)
{
    const size_t bad = FirstBadUtf8(bytes);
    if (bad == std::string::npos)
        return false;
    Utf8LineColumn(bytes, bad, line, column);
    byte = static_cast<unsigned char>(bytes[bad]);
    return true;
}

std::wstring FileNameOf(const std::wstring& path)
{
    const size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

std::wstring DescribeXmlFailure(const std::wstring& fileName, const SkinUI::CXmlDocument& document)
{
    std::wstring text = fileName;
    if (document.GetLastErrorLine() > 0)
        text += L":" + SkinUI::DecimalText(document.GetLastErrorLine()) + L":" + SkinUI::DecimalText(document.GetLastErrorColumn());
    text += L": ";
    text += document.GetLastErrorMessage();
    const std::wstring location = Printable(document.GetLastErrorLocation());
    if (!location.empty())
        text += L" (at \"" + location + L"\")";
    return text;
}

// The checks run from the outside in: reading, size, emptiness, encoding. "Holds no element" is
// what remains when all of them pass, not something tested here.
std::wstring DescribeLayoutFileProblem(const std::wstring& path)
{
    const std::wstring name = FileNameOf(path);
    std::string bytes;
    DWORD error = 0;
    if (!ReadBytes(path, bytes, error)) {
        if (error == ERROR_FILE_TOO_LARGE)
            return name + L": the file is larger than the 4 MiB a layout may have";
        // A skin archive says what is wrong with it or with the entry.
        const std::wstring archive = SkinUI::DescribeArchiveProblem(path.c_str());
        if (!archive.empty())
            return archive;
        return L"cannot read " + path + L": " + SystemMessage(error);
    }
    if (bytes.empty())
        return name + L": the file is empty";
    int line = 0;
    int column = 0;
    unsigned char byte = 0;
    if (LocateBadUtf8(bytes, line, column, byte)) {
        wchar_t hex[8] = {};
        // At most "0xFF" and its terminator, 5 of the 8 characters.
        wsprintfW(hex, L"0x%02X", byte);
        return name + L":" + SkinUI::DecimalText(line) + L":" + SkinUI::DecimalText(column) +
               L": the file is not UTF-8 text (byte " + hex + L")";
    }
    return name + L": the file holds no element";
}

// Parses the unscaled bytes again to get the file's own line and column. If the file cannot be
// read now, or parses without error in this form, the failure recorded in built is described
// instead, with positions in the text that was built from.
std::wstring DescribeLayoutParseFailure(const std::wstring& path, const SkinUI::CXmlDocument& built)
{
    std::string bytes;
    DWORD error = 0;
    SkinUI::CXmlDocument raw;
    if (ReadBytes(path, bytes, error) &&
        !raw.LoadFromMemory(reinterpret_cast<const BYTE*>(bytes.data()), static_cast<DWORD>(bytes.size())))
        return DescribeXmlFailure(FileNameOf(path), raw);
    return DescribeXmlFailure(FileNameOf(path), built);
}

BuildNotes::BuildNotes(const std::wstring& fileName, const std::wstring& fileText, size_t skipped,
                       const std::wstring& folder)
    : fileName_(fileName), fileText_(fileText), skipped_(skipped), folder_(folder)
{
}

void BuildNotes::Add(const std::wstring& note)
{
    // Included layouts repeated by "count" report the same thing each time.
    if (std::find(notes_.begin(), notes_.end(), note) == notes_.end())
        notes_.push_back(note);
}

std::wstring BuildNotes::Place(LPCWSTR source, const SkinUI::CXmlNode& element) const
{
    const bool main = source == nullptr || *source == L'\0';
    const std::wstring* text = &fileText_;
    size_t offset = element.GetNameOffset();
    if (main) {
        // Element offsets count from where the build began reading, while fileText_ starts
        // earlier: with skipped_ at 2, name offset 10 is character 12 of fileText_.
        offset += skipped_;
    } else {
        auto found = included_.find(source);
        if (found == included_.end()) {
            std::wstring read = LoadScaledLayout(folder_ + source, 96);
            if (!read.empty() && read[0] == 0xFEFF)
                read.erase(0, 1);
            // A file that gives no text is stored as empty, so it is not read again for later
            // notes.
            found = included_.emplace(source, read).first;
        }
        text = &found->second;
    }
    int line = 0;
    int column = 0;
    SkinUI::CXmlDocument::GetLineColumn(text->c_str(), offset, line, column);
    return (main ? fileName_ : std::wstring(source)) + L":" + SkinUI::DecimalText(line) + L":" + SkinUI::DecimalText(column);
}

void BuildNotes::OnLoadFailed(LPCWSTR source, const SkinUI::CXmlDocument& document)
{
    // The main layout's own failure is the reason itself, described by the skin.
    if (source != nullptr && *source != L'\0')
        Add(DescribeXmlFailure(source, document));
}

void BuildNotes::OnUnknownElement(LPCWSTR source, const SkinUI::CXmlNode& element)
{
    Add(Place(source, element) + L": unknown element <" + element.GetName() + L">, skipped with its children");
}

void BuildNotes::OnNoContainer(LPCWSTR source, const SkinUI::CXmlNode& element)
{
    Add(Place(source, element) + L": <" + element.GetName() +
        L"> stands in an element that holds no controls; it and the elements after it are not built");
}

}  // namespace Vantrel
