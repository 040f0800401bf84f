#pragma once
// A zip archive holding a skin, read into memory once. The archive is outside input: the end
// record and the central directory are checked against the bytes, every offset and length is
// bounded, entries are stored or deflated (inflated by stb_image's zlib decoder) and checked
// against their CRC-32. Nothing is ever written to disk.

#include <string>
#include <vector>
#include <windows.h>

#include "ui/core/ResourceFiles.h"

namespace SkinUI {

class CSkinArchive {
public:
    // The largest archive file read (a skin is a few megabytes).
    static const DWORD MaxArchiveSize = 64u * 1024u * 1024u;
    // The largest entry inflated, as the image budget of one skin.
    static const DWORD MaxEntrySize = 64u * 1024u * 1024u;
    // The most entries one archive may list.
    static const int MaxEntries = 20000;

    CSkinArchive();

    // Reads the file at path and its directory. False with GetError when it is no archive this reads.
    bool LoadFromFile(LPCWSTR path);
    // Takes a copy of size bytes as the archive. False with GetError as LoadFromFile.
    bool LoadFromMemory(const BYTE* data, size_t size);
    // Forgets the archive and its entries.
    void Release();
    // Whether an archive is loaded.
    bool IsLoaded() const { return m_loaded; }
    // Why the last load failed, for an author ("entry \"a.png\" is encrypted"); empty after a success.
    const std::wstring& GetError() const { return m_error; }

    // Entries that are files (folders are not listed).
    int GetEntryCount() const { return static_cast<int>(m_entries.size()); }
    // The entry's name below the archive's root, with '/' between folders.
    const std::wstring& GetEntryName(int index) const { return m_entries[static_cast<size_t>(index)].name; }
    // The entry's inflated size as its directory gives it.
    DWORD GetEntrySize(int index) const { return m_entries[static_cast<size_t>(index)].size; }
    // The entry of name ('/' or '\\' between folders, any case; "." and ".." followed); -1 when none.
    int FindEntry(LPCWSTR name) const;
    // The entry's bytes, inflated and checked. ResourceTooLarge past maxSize or MaxEntrySize.
    ResourceReadResult ReadEntry(int index, DWORD maxSize, std::vector<BYTE>& bytes) const;

    // The key an entry name is found by: folders split on either separator, "." dropped, ".."
    // going up, upper case. Empty for a name that leaves the root or names nothing.
    static std::wstring EntryKey(LPCWSTR name);
    // The name in that form, its case kept.
    static std::wstring NormalName(LPCWSTR name);

private:
    struct Entry {
        std::wstring name;   // below the root, '/' separated
        std::wstring key;    // EntryKey(name)
        DWORD crc;
        DWORD packedSize;
        DWORD size;
        DWORD dataOffset;    // of the entry's data in m_bytes, past its local header
        WORD method;         // 0 stored, 8 deflated
    };

    bool Fail(const std::wstring& reason);
    // Fail with before + the quoted entry name + after.
    bool FailOn(LPCWSTR before, const std::wstring& name, LPCWSTR after);
    bool ParseDirectory();
    bool ParseEntry(size_t& at, size_t directoryEnd, size_t dataEnd, std::vector<Entry>& entries);
    void StripCommonRoot(std::vector<Entry>& entries);

    std::vector<BYTE> m_bytes;
    std::vector<Entry> m_entries;
    std::vector<int> m_byKey;  // entry indexes in key order
    std::wstring m_error;
    bool m_loaded;
};

// The CRC-32 (the zip and PNG polynomial) of size bytes.
DWORD Crc32(const BYTE* data, size_t size);

}  // namespace SkinUI
