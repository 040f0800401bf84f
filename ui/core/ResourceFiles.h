#pragma once
// The one place skin files are read through: a layout, an included layout, an image or a GIF is
// "folder + name", and the folder is either a folder on disk or a zip archive mounted at its own
// path ("C:\setup\skin.zip\layout-1033.xml" is the entry layout-1033.xml of skin.zip). Paths below
// no mounted archive are files, read as before.

#include <memory>
#include <string>
#include <vector>
#include <windows.h>

namespace SkinUI {

class CSkinArchive;

// How reading a skin file went.
enum ResourceReadResult {
    ResourceReadOk = 0,     // the bytes are there
    ResourceNotFound,       // no such file or entry (or it could not be opened)
    ResourceEmpty,          // it holds no bytes
    ResourceTooLarge,       // larger than the caller's limit
    ResourceUnreadable,     // the file read short or failed
    ResourceDamaged,        // an archive entry whose data does not decode or fails its check sum
    ResourceNoMemory,       // the bytes could not be held
};

// Reads the file (or archive entry) at path whole into bytes. maxSize bounds what is read (an
// entry is refused before it is inflated); bytes is empty unless the answer is ResourceReadOk.
ResourceReadResult ReadResourceFile(LPCWSTR path, DWORD maxSize, std::vector<BYTE>& bytes);

// Reads the file on disk at path whole into bytes, as ReadResourceFile does, never from an
// archive (the reader of an archive file uses it).
ResourceReadResult ReadDiskFile(LPCWSTR path, DWORD maxSize, std::vector<BYTE>& bytes);

// Whether path names a file (or an entry of a mounted archive), not a folder.
bool ResourceFileExists(LPCWSTR path);

// The names of the files directly in folder whose names match pattern ('*' and '?', any case),
// from the folder or from a mounted archive's entries. Empty when none or the folder is missing.
std::vector<std::wstring> ListResourceFiles(LPCWSTR folder, LPCWSTR pattern);

// Whether the path names a file that is not a folder: where a skin folder is expected, such a
// path is read as a zip archive.
bool IsPlainFile(LPCWSTR path);

// Why the archive holding path (a mounted one, or the archive file a path lies below) does not
// answer it: "skin.zip: ..." for a damaged or unsupported archive or entry; empty when the path
// lies below no archive or the entry reads.
std::wstring DescribeArchiveProblem(LPCWSTR path);

// A zip archive mounted at its own path for as long as this object holds it. The archive is
// read once when mounted and freed when unmounted; mounts of the same path are searched newest
// first. Not copyable; a move hands the mount over.
class CArchiveMount {
public:
    CArchiveMount();
    ~CArchiveMount();
    CArchiveMount(const CArchiveMount&) = delete;
    CArchiveMount& operator=(const CArchiveMount&) = delete;
    CArchiveMount(CArchiveMount&& other) noexcept;
    // Unmounts this one's archive and takes over other's.
    CArchiveMount& operator=(CArchiveMount&& other) noexcept;

    // Reads the archive at path and answers its entries for paths below it. False when the file
    // is no archive this reads; then nothing is mounted and GetError says why.
    bool Mount(LPCWSTR archivePath);
    // Frees the archive; paths below it are files again. Nothing when not mounted.
    void Unmount();
    // Whether an archive is mounted.
    bool IsMounted() const;
    // Why the last Mount failed ("skin.zip: ..."); empty after a success.
    const std::wstring& GetError() const;
    // The mounted archive, or null.
    const CSkinArchive* GetArchive() const;

private:
    std::unique_ptr<CSkinArchive> archive_;
    std::wstring error_;
};

}  // namespace SkinUI
