/*
 * Builds a zip archive in memory from queued entries and saves byte strings to disk. Add only
 * queues; Build lays out the local records with their data, then the central directory, then the
 * end record, noting offsets as it goes. A test passes a noted offset plus a field's position to
 * Set16 or Set32 to change the returned string, and can hand the result to WriteBytesTo. The
 * offsets describe nothing before the first Build, so Build comes before the offset getters.
 */
#pragma once
// Writes small zip archives for tests, entries stored or deflated (as deflate's uncompressed
// blocks), and tells where each record lies so a test can damage exactly one field.
#include <string>
#include <vector>
#include <windows.h>

#include "ui/core/SkinArchive.h"

namespace SkinUITest {

class ZipWriter {
public:
    enum Method { Stored = 0, Deflated = 8 };

    // Adds an entry; flags go to both headers (0x0800: the name is UTF-8).
    void Add(const std::string& name, const std::string& data, Method method = Deflated, WORD flags = 0,
             WORD methodCode = 0xFFFF)
    {
        Item item;
        item.name = name;
        item.data = data;
        item.method = method;
        // 0xFFFF stands for the entry's own method. Another code goes into both headers while
        // method still decides how the data is packed, so a header can name a method the data does
        // not use.
        item.methodCode = methodCode == 0xFFFF ? static_cast<WORD>(method) : methodCode;
        item.flags = flags;
        items_.push_back(item);
    }

    // The archive's bytes; the offsets below describe them until the next Build.
    std::string Build(const std::string& comment = std::string())
    {
        std::string out;
        // items_ stays, so Build can run again after more Adds; the old offsets must go or index i
        // would find a stale one.
        local_.clear();
        central_.clear();
        for (const Item& item : items_) {
            const std::string packed = item.method == Deflated ? StoredBlocks(item.data) : item.data;
            const DWORD crc = SkinUI::Crc32(reinterpret_cast<const BYTE*>(item.data.data()), item.data.size());
            local_.push_back(out.size());
            Put32(out, 0x04034b50);
            Put16(out, 20);
            Put16(out, item.flags);
            Put16(out, item.methodCode);
            Put32(out, 0);  // time and date
            Put32(out, crc);
            // Packed size first, then the original: a deflated "abc" gives 8 and 3, as its one
            // block has a five-byte header.
            Put32(out, static_cast<DWORD>(packed.size()));
            Put32(out, static_cast<DWORD>(item.data.size()));
            Put16(out, static_cast<WORD>(item.name.size()));
            Put16(out, 0);
            out += item.name;
            out += packed;
        }
        directory_ = out.size();
        for (size_t i = 0; i < items_.size(); ++i) {
            const Item& item = items_[i];
            // Packed again just for its size, which matches the local header because StoredBlocks
            // depends on the data alone.
            const std::string packed = item.method == Deflated ? StoredBlocks(item.data) : item.data;
            central_.push_back(out.size());
            Put32(out, 0x02014b50);
            Put16(out, 20);
            Put16(out, 20);
            Put16(out, item.flags);
            Put16(out, item.methodCode);
            Put32(out, 0);
            Put32(out, SkinUI::Crc32(reinterpret_cast<const BYTE*>(item.data.data()), item.data.size()));
            Put32(out, static_cast<DWORD>(packed.size()));
            Put32(out, static_cast<DWORD>(item.data.size()));
            Put16(out, static_cast<WORD>(item.name.size()));
            Put16(out, 0);
            Put16(out, 0);
            Put16(out, 0);
            Put16(out, 0);
            Put32(out, 0);
            // Links the entry to its local record; local_ was filled in the order of items_, so
            // one index fits both.
            Put32(out, static_cast<DWORD>(local_[i]));
            out += item.name;
        }
        end_ = out.size();
        Put32(out, 0x06054b50);
        Put16(out, 0);
        Put16(out, 0);
        Put16(out, static_cast<WORD>(items_.size()));
        Put16(out, static_cast<WORD>(items_.size()));
        // The directory's size and start. With no entries both are 0 and the archive is the end
        // record alone.
        Put32(out, static_cast<DWORD>(end_ - directory_));
        Put32(out, static_cast<DWORD>(directory_));
        Put16(out, static_cast<WORD>(comment.size()));
        out += comment;
        return out;
    }

    // i follows the order of Add and must be below the number of entries at the last Build.
    size_t LocalHeader(size_t i) const { return local_[i]; }
    size_t CentralRecord(size_t i) const { return central_[i]; }
    size_t Directory() const { return directory_; }
    size_t EndRecord() const { return end_; }

    // Overwrites two bytes in place, low byte first as zip stores numbers: 0x0800 becomes 00 08.
    static void Set16(std::string& bytes, size_t at, WORD value)
    {
        bytes[at] = static_cast<char>(value & 0xFF);
        bytes[at + 1] = static_cast<char>(value >> 8);
    }
    static void Set32(std::string& bytes, size_t at, DWORD value)
    {
        Set16(bytes, at, static_cast<WORD>(value & 0xFFFF));
        Set16(bytes, at + 2, static_cast<WORD>(value >> 16));
    }

private:
    struct Item {
        std::string name;
        std::string data;
        Method method;
        WORD methodCode;
        WORD flags;
    };

    static void Put16(std::string& out, WORD value)
    {
        out += static_cast<char>(value & 0xFF);
        out += static_cast<char>(value >> 8);
    }
    static void Put32(std::string& out, DWORD value)
    {
        Put16(out, static_cast<WORD>(value & 0xFFFF));
        Put16(out, static_cast<WORD>(value >> 16));
    }
    // Raw deflate made of uncompressed blocks of at most 65535 bytes.
    static std::string StoredBlocks(const std::string& data)
    {
        std::string out;
        size_t at = 0;
        // The body runs once even for empty data, since a deflate stream needs a final block: the
        // result is 01 00 00 FF FF.
        do {
            // The length field has 16 bits, so 70000 bytes become blocks of 65535 and 4465.
            const size_t n = data.size() - at < 65535 ? data.size() - at : 65535;
            const bool last = at + n == data.size();
            out += static_cast<char>(last ? 1 : 0);
            Put16(out, static_cast<WORD>(n));
            // Deflate repeats the length with its bits inverted: 3 is followed by 0xFFFC.
            Put16(out, static_cast<WORD>(~n & 0xFFFF));
            out.append(data, at, n);
            at += n;
        } while (at < data.size());
        return out;
    }

    std::vector<Item> items_;
    std::vector<size_t> local_;
    std::vector<size_t> central_;
    size_t directory_ = 0;
    size_t end_ = 0;
};

// Writes bytes to a new file at path.
inline bool WriteBytesTo(const std::wstring& path, const std::string& bytes)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    // Creating the file is enough for empty bytes; otherwise a short write counts as failure.
    const bool ok = bytes.empty() || (WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                                      written == bytes.size());
    CloseHandle(file);
    return ok;
}

}  // namespace SkinUITest
