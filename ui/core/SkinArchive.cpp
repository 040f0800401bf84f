/*
 * Turns a zip archive held in memory into a table of named entries and inflates single entries on
 * request. Both loaders fill m_bytes and end in ParseDirectory, which finds the end record, has
 * ParseEntry check and append one record at a time, strips a shared top folder and sorts indexes
 * into m_byKey. FindEntry searches that order with a key built by the same EntryKey used at load.
 * ReadEntry relies on the bounds checked at load, so it copies or inflates without testing offsets
 * again. A failed load goes through Fail, which drops the data and keeps just the reason.
 */
#include "ui/core/SkinArchive.h"

#include <algorithm>
#include <climits>
#include <new>

#include "ui/core/NumberText.h"

#include <stb_image.h>

namespace SkinUI {

namespace {

// Signatures as Read32 gives them: the file holds the bytes 50 4B 05 06, lowest first. The sizes
// below are the fixed parts of the records, without the name, extra field and comment that may
// follow.
const DWORD kEndSignature = 0x06054b50;
const DWORD kCentralSignature = 0x02014b50;
const DWORD kLocalSignature = 0x04034b50;
const DWORD kZip64LocatorSignature = 0x07064b50;
const size_t kEndSize = 22;
const size_t kCentralSize = 46;
const size_t kLocalSize = 30;
const size_t kZip64LocatorSize = 20;
const size_t kMaxCommentSize = 0xFFFF;
const WORD kFlagEncrypted = 0x0001;
const WORD kFlagStrongEncryption = 0x0040;
const WORD kFlagUtf8Names = 0x0800;
const WORD kMethodStored = 0;
const WORD kMethodDeflated = 8;
const WORD kCodePageOem = 437;     // what zip tools write names in without the UTF-8 flag
const size_t kInflatePadding = 8;  // zero bytes after a deflated stream (see ReadEntry)

WORD Read16(const BYTE* p)
{
    return static_cast<WORD>(p[0] | (p[1] << 8));
}

DWORD Read32(const BYTE* p)
{
    // Each byte is widened to DWORD before its shift; as a plain int, a top byte of 0x80 or more
    // would be shifted into the sign bit.
    return static_cast<DWORD>(p[0]) | (static_cast<DWORD>(p[1]) << 8) | (static_cast<DWORD>(p[2]) << 16) |
           (static_cast<DWORD>(p[3]) << 24);
}

// The name as text: UTF-8 when flagged or when the bytes are well-formed UTF-8 (tools write it
// so without the flag too), else the OEM code page zip tools use. False for bytes neither reads.
bool DecodeName(const BYTE* bytes, WORD length, bool utf8, std::wstring& name)
{
    const char* text = reinterpret_cast<const char*>(bytes);
    // The first call only counts the UTF-16 units, and its strict flag makes malformed UTF-8
    // return 0. The length is passed explicitly, so no terminator is counted, and it must not be
    // 0, which ParseEntry has ruled out.
    int units = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text, length, nullptr, 0);
    UINT codePage = CP_UTF8;
    DWORD flags = MB_ERR_INVALID_CHARS;
    if (units <= 0) {
        if (utf8)
            return false;
        codePage = kCodePageOem;
        flags = 0;
        units = MultiByteToWideChar(codePage, flags, text, length, nullptr, 0);
        if (units <= 0)
            return false;
    }
    name.assign(static_cast<size_t>(units), L'\0');
    return MultiByteToWideChar(codePage, flags, text, length, &name[0], units) == units;
}

// A name quoted for a message, cut short when long.
std::wstring Quoted(const std::wstring& name)
{
    const size_t kShown = 80;
    std::wstring shown = name.size() > kShown ? name.substr(0, kShown) + L"..." : name;
    // Control characters would break up the message, so each shows as a question mark.
    for (wchar_t& c : shown) {
        if (c < 32)
            c = L'?';
    }
    return L"\"" + shown + L"\"";
}

}  // namespace

// Table-driven, one byte per step. The register starts with all bits set and is inverted at the
// end, so empty input gives 0 and the ASCII text 123456789 gives 0xCBF43926.
DWORD Crc32(const BYTE* data, size_t size)
{
    struct Table {
        DWORD values[256];
        Table()
        {
            for (DWORD i = 0; i < 256; ++i) {
                DWORD c = i;
                for (int k = 0; k < 8; ++k)
                    c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
                values[i] = c;
            }
        }
    };
    static const Table table;
    DWORD crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i)
        crc = table.values[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

CSkinArchive::CSkinArchive() : m_loaded(false)
{
}

void CSkinArchive::Release()
{
    // Swapping with an empty vector gives the memory back at once; clear() would keep up to 64 MB
    // of capacity.
    std::vector<BYTE>().swap(m_bytes);
    std::vector<Entry>().swap(m_entries);
    std::vector<int>().swap(m_byKey);
    m_error.clear();
    m_loaded = false;
}

bool CSkinArchive::Fail(const std::wstring& reason)
{
    // Release also clears m_error, so the reason is stored after it. It frees m_bytes too:
    // pointers into the archive dangle from here on, and callers return straight away.
    Release();
    m_error = reason;
    return false;
}

bool CSkinArchive::FailOn(LPCWSTR before, const std::wstring& name, LPCWSTR after)
{
    return Fail(before + Quoted(name) + after);
}

bool CSkinArchive::LoadFromFile(LPCWSTR path)
{
    Release();
    if (path == nullptr || *path == L'\0')
        return Fail(L"no archive named");
    // The archive file itself is on disk, never an entry of another mounted archive.
    switch (ReadDiskFile(path, MaxArchiveSize, m_bytes)) {
    case ResourceReadOk:
    case ResourceEmpty:  // no end record: said as for any file too short to be an archive
        break;
    case ResourceNotFound:
        return Fail(L"the archive cannot be opened (error " + DecimalText(GetLastError()) + L")");
    case ResourceTooLarge:
        return Fail(L"the archive is larger than the 64 MB a skin may have");
    case ResourceNoMemory:
        return Fail(L"the archive does not fit in memory");
    default:
        return Fail(L"the archive reads short");
    }
    return ParseDirectory();
}

bool CSkinArchive::LoadFromMemory(const BYTE* data, size_t size)
{
    Release();
    if (size > MaxArchiveSize)
        return Fail(L"the archive is larger than the 64 MB a skin may have");
    try {
        // With size 0 the pointer is not touched, so it may be null; ParseDirectory then reports
        // the missing end record.
        if (size > 0)
            m_bytes.assign(data, data + size);
    } catch (...) {
        return Fail(L"the archive does not fit in memory");
    }
    return ParseDirectory();
}

// Works on local lists and hands them to the members only once the whole directory has passed, so
// a failed load leaves no half-filled table.
bool CSkinArchive::ParseDirectory()
{
    const size_t total = m_bytes.size();
    const BYTE* bytes = m_bytes.data();
    if (total < kEndSize)
        return Fail(L"not a zip archive (no end record; the file may be cut short)");
    // The end record is the last one whose comment reaches exactly to the end of the file.
    size_t end = total - kEndSize;
    // The comment length is a 16-bit field, which limits how far back the record can start. For
    // 100000 bytes the search runs from 99978 down to 34443; for a small file it stops at 0.
    const size_t lowest = total - kEndSize > kMaxCommentSize ? total - kEndSize - kMaxCommentSize : 0;
    bool found = false;
    for (;;) {
        // The signature alone could also occur inside a comment, so the comment length must fit as
        // well: in a 1000-byte file with a 10-byte comment, the record at 968 matches because 968
        // + 22 + 10 = 1000.
        if (Read32(bytes + end) == kEndSignature && end + kEndSize + Read16(bytes + end + 20) == total) {
            found = true;
            break;
        }
        // Tested before the decrement, since end is unsigned and would wrap below 0.
        if (end == lowest)
            break;
        --end;
    }
    if (!found)
        return Fail(L"not a zip archive (no end record; the file may be cut short)");
    const BYTE* record = bytes + end;
    const WORD disk = Read16(record + 4);
    const WORD directoryDisk = Read16(record + 6);
    const WORD diskEntries = Read16(record + 8);
    const WORD entryCount = Read16(record + 10);
    const DWORD directorySize = Read32(record + 12);
    const DWORD directoryOffset = Read32(record + 16);
    // Fields filled with ones mean that the real value is in a ZIP64 record. This comes before the
    // checks below, which would blame such an archive for something else.
    if (entryCount == 0xFFFF || directorySize == 0xFFFFFFFFu || directoryOffset == 0xFFFFFFFFu ||
        (end >= kZip64LocatorSize && Read32(bytes + end - kZip64LocatorSize) == kZip64LocatorSignature))
        return Fail(L"the archive is in the ZIP64 format, which skins cannot use");
    if (disk != 0 || directoryDisk != 0 || diskEntries != entryCount)
        return Fail(L"the archive spans several disks");
    // The offset is compared first so that the subtraction cannot wrap. With the end record at 968
    // and an offset of 900, a size of 68 passes and 69 fails.
    if (static_cast<size_t>(directoryOffset) > end || static_cast<size_t>(directorySize) > end - directoryOffset)
        return Fail(L"the archive is damaged (its directory lies past the end of the file)");
    // The count includes folders, although ParseEntry leaves them out of the list.
    if (entryCount > MaxEntries)
        return Fail(L"the archive lists more than " + DecimalText(MaxEntries) + L" entries");
    std::vector<Entry> entries;
    try {
        entries.reserve(entryCount);
        size_t at = directoryOffset;
        const size_t directoryEnd = static_cast<size_t>(directoryOffset) + directorySize;
        for (WORD i = 0; i < entryCount; ++i) {
            // ParseEntry moves at to the next record. The directory's own start serves as the end
            // of the entry data, so no entry may reach into the directory. On false the reason is
            // already set.
            if (!ParseEntry(at, directoryEnd, directoryOffset, entries))
                return false;
        }
        StripCommonRoot(entries);
        std::vector<int> order(entries.size());
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = static_cast<int>(i);
        // Indexes are sorted rather than entries, so an entry's index stays its place in the
        // directory. FindEntry's binary search needs this same ordering of keys.
        std::sort(order.begin(), order.end(),
                  [&entries](int a, int b) { return entries[static_cast<size_t>(a)].key < entries[static_cast<size_t>(b)].key; });
        // Equal keys are neighbours after the sort. Keys ignore case and separator, so Img/A.png
        // and img\a.PNG count as the same entry and the load fails.
        for (size_t i = 1; i < order.size(); ++i) {
            const Entry& previous = entries[static_cast<size_t>(order[i - 1])];
            if (previous.key == entries[static_cast<size_t>(order[i])].key)
                return FailOn(L"the archive holds ", previous.name, L" twice");
        }
        // Neither swap can throw, so both lists change together.
        m_entries.swap(entries);
        m_byKey.swap(order);
    } catch (...) {
        return Fail(L"the archive's directory does not fit in memory");
    }
    m_loaded = true;
    return true;
}

bool CSkinArchive::ParseEntry(size_t& at, size_t directoryEnd, size_t dataEnd, std::vector<Entry>& entries)
{
    const BYTE* bytes = m_bytes.data();
    // at does not pass directoryEnd, as each record is measured before at moves on; the
    // subtraction therefore cannot wrap.
    if (directoryEnd - at < kCentralSize || Read32(bytes + at) != kCentralSignature)
        return Fail(L"the archive is damaged (its directory ends early)");
    const BYTE* record = bytes + at;
    const WORD flags = Read16(record + 8);
    const WORD method = Read16(record + 10);
    const DWORD crc = Read32(record + 16);
    const DWORD packedSize = Read32(record + 20);
    const DWORD size = Read32(record + 24);
    const WORD nameLength = Read16(record + 28);
    const size_t extraLength = Read16(record + 30);
    const size_t commentLength = Read16(record + 32);
    const DWORD localOffset = Read32(record + 42);
    const size_t recordSize = kCentralSize + nameLength + extraLength + commentLength;
    if (directoryEnd - at < recordSize)
        return Fail(L"the archive is damaged (a directory record runs past the directory)");
    std::wstring rawName;
    if (nameLength == 0 || !DecodeName(record + kCentralSize, nameLength, (flags & kFlagUtf8Names) != 0, rawName))
        return Fail(L"the archive is damaged (an entry has no readable name)");
    // Advanced before the folder return below, so that a skipped folder still leads to the next
    // record.
    at += recordSize;
    // Separators are unified before the folder test, so a name ending in a backslash counts as a
    // folder too. A zero byte is refused because NormalName stops at it: a.png, a zero and .txt
    // would be filed as a.png.
    for (wchar_t& c : rawName) {
        if (c == L'\\')
            c = L'/';
        if (c == L'\0')
            return Fail(L"the archive is damaged (an entry's name holds a zero byte)");
    }
    const bool folder = rawName.back() == L'/';
    if ((flags & (kFlagEncrypted | kFlagStrongEncryption)) != 0)
        return FailOn(L"the entry ", rawName, L" is encrypted; skins are read without a password");
    if (folder)
        return true;  // folders carry no data; their files name them
    if (method != kMethodStored && method != kMethodDeflated)
        return FailOn(L"the entry ", rawName,
                      (L" is compressed with method " + DecimalText(method) + L"; skins can use only stored or deflated entries")
                          .c_str());
    if (packedSize == 0xFFFFFFFFu || size == 0xFFFFFFFFu)
        return Fail(L"the archive is in the ZIP64 format, which skins cannot use");
    // ReadEntry copies size bytes for a stored entry while the bounds below test packedSize;
    // equality makes that test cover the copy.
    if (method == kMethodStored && packedSize != size)
        return FailOn(L"the archive is damaged (the stored entry ", rawName, L" gives two sizes)");
    // The local header: inside the data before the directory, for the same name and method.
    if (localOffset > dataEnd || dataEnd - localOffset < kLocalSize || Read32(bytes + localOffset) != kLocalSignature)
        return FailOn(L"the archive is damaged (the entry ", rawName, L" lies past the end of its data)");
    const BYTE* local = bytes + localOffset;
    const size_t localName = Read16(local + 26);
    const size_t localExtra = Read16(local + 28);
    // The local extra field may differ in length from the directory's, so the data position comes
    // from the local header. A header at 0 with a 5-byte name and no extra field puts the data at
    // 35.
    const size_t dataOffset = localOffset + kLocalSize + localName + localExtra;
    // The dataOffset test precedes memcmp, which keeps the compared name inside the buffer. Names
    // are compared as raw bytes. The local sizes are not looked at, since zip tools that stream
    // their output may leave them zero there.
    if (Read16(local + 8) != method || localName != nameLength || dataOffset > dataEnd ||
        memcmp(local + kLocalSize, record + kCentralSize, nameLength) != 0)
        return FailOn(L"the archive is damaged (the entry ", rawName, L" differs from its directory record)");
    if (dataEnd - dataOffset < packedSize)
        return FailOn(L"the archive is damaged (the entry ", rawName, L" runs past the end of its data)");
    Entry entry;
    entry.name = NormalName(rawName.c_str());
    entry.key = EntryKey(rawName.c_str());
    // Empty for a name such as ../a.png, which climbs above the root, and for one that comes to
    // nothing, such as a single dot.
    if (entry.key.empty())
        return FailOn(L"the entry ", rawName, L" is named outside the archive's root");
    entry.crc = crc;
    entry.packedSize = packedSize;
    entry.size = size;
    // The cast loses nothing: dataOffset is at most dataEnd, which was read from a 32-bit field.
    entry.dataOffset = static_cast<DWORD>(dataOffset);
    entry.method = method;
    entries.push_back(entry);
    return true;
}

void CSkinArchive::StripCommonRoot(std::vector<Entry>& entries)
{
    // An archive of the skin's folder itself (every file below one folder) reads as the folder's
    // contents: zip tools make either kind.
    if (entries.empty())
        return;
    const size_t slash = entries[0].key.find(L'/');
    if (slash == std::wstring::npos)
        return;
    // With the slash included, SKIN/ does not match SKIN2/. Keys SKIN/A.PNG and SKIN/IMG/B.PNG
    // become A.PNG and IMG/B.PNG; just this one level goes, and a lone file in a folder loses that
    // folder as well. Comparing keys lets Skin/ and skin/ pass as one folder.
    const std::wstring root = entries[0].key.substr(0, slash + 1);
    for (const Entry& entry : entries) {
        if (entry.key.compare(0, root.size(), root) != 0)
            return;
    }
    for (Entry& entry : entries) {
        // The name is the key's spelling in its own case: the same length.
        entry.key.erase(0, root.size());
        entry.name.erase(0, root.size());
    }
}

std::wstring CSkinArchive::EntryKey(LPCWSTR name)
{
    std::wstring key = NormalName(name);
    // Upper-cases in place, one unit for one, so key and name keep equal lengths; StripCommonRoot
    // depends on that.
    if (!key.empty())
        CharUpperBuffW(&key[0], static_cast<DWORD>(key.size()));
    return key;
}

std::wstring CSkinArchive::NormalName(LPCWSTR name)
{
    std::vector<std::wstring> parts;
    std::wstring part;
    // The terminator is handled like a separator, so the last part is stored before the loop ends.
    // For img/./../Btn.png, img is pushed, the dot dropped, img popped and Btn.png kept; /a//b
    // gives a/b.
    for (LPCWSTR p = name;; ++p) {
        if (*p == L'\0' || *p == L'/' || *p == L'\\') {
            if (part == L"..") {
                if (parts.empty())
                    return std::wstring();
                parts.pop_back();
            } else if (!part.empty() && part != L".") {
                parts.push_back(part);
            }
            part.clear();
            if (*p == L'\0')
                break;
        } else {
            part += *p;
        }
    }
    std::wstring key;
    for (const std::wstring& each : parts) {
        if (!key.empty())
            key += L'/';
        key += each;
    }
    return key;
}

int CSkinArchive::FindEntry(LPCWSTR name) const
{
    if (!m_loaded || name == nullptr)
        return -1;
    try {
        const std::wstring key = EntryKey(name);
        if (key.empty())
            return -1;
        // Compares through the index list, so the result is an index into m_entries. lower_bound
        // gives the first key not less than the one sought, which still has to be tested for
        // equality.
        auto found = std::lower_bound(m_byKey.begin(), m_byKey.end(), key, [this](int index, const std::wstring& k) {
            return m_entries[static_cast<size_t>(index)].key < k;
        });
        if (found == m_byKey.end() || m_entries[static_cast<size_t>(*found)].key != key)
            return -1;
        return *found;
    } catch (...) {
        return -1;
    }
}

ResourceReadResult CSkinArchive::ReadEntry(int index, DWORD maxSize, std::vector<BYTE>& bytes) const
{
    // bytes holds data only with ResourceReadOk; the other results leave it empty.
    bytes.clear();
    if (!m_loaded || index < 0 || index >= GetEntryCount())
        return ResourceNotFound;
    const Entry& entry = m_entries[static_cast<size_t>(index)];
    if (entry.size == 0)
        return ResourceEmpty;
    // The limits are applied to the declared size before allocating. They also keep the int cast
    // for the decoder in range.
    if (entry.size > maxSize || entry.size > MaxEntrySize)
        return ResourceTooLarge;
    try {
        bytes.resize(entry.size);
    } catch (...) {
        return ResourceNoMemory;
    }
    const BYTE* data = m_bytes.data() + entry.dataOffset;
    if (entry.method == kMethodStored) {
        memcpy(bytes.data(), data, entry.size);
    } else {
        // The decoder reports the end of its input while fewer than 16 bits remain, even when
        // the last codes fit in them (a zlib stream has its 4-byte check sum there): the raw
        // stream gets zero bytes after it. What the zeros could add is caught by size and CRC.
        std::vector<BYTE> padded;
        try {
            // A copy is needed because in m_bytes the stream is followed by the next header or the
            // directory, not by zeros.
            padded.assign(static_cast<size_t>(entry.packedSize) + kInflatePadding, 0);
        } catch (...) {
            bytes.clear();
            return ResourceNoMemory;
        }
        if (entry.packedSize > 0)
            memcpy(padded.data(), data, entry.packedSize);
        // Raw deflate into exactly the size the directory gives: a stream that makes more or
        // less than that is damaged.
        if (padded.size() > static_cast<size_t>(INT_MAX) ||
            stbi_zlib_decode_noheader_buffer(reinterpret_cast<char*>(bytes.data()), static_cast<int>(entry.size),
                                             reinterpret_cast<const char*>(padded.data()),
                                             static_cast<int>(padded.size())) != static_cast<int>(entry.size)) {
            bytes.clear();
            return ResourceDamaged;
        }
    }
    // Covers stored and inflated entries alike, against the value from the central directory.
    if (Crc32(bytes.data(), bytes.size()) != entry.crc) {
        bytes.clear();
        return ResourceDamaged;
    }
    return ResourceReadOk;
}

}  // namespace SkinUI
