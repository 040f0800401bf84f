/*
 * Answers reads, existence tests and listings of skin files from a mounted archive when the path
 * lies below one, and from disk otherwise. The functions share the list behind Mounts(), which
 * CArchiveMount fills and clears and FindMount searches after making the path absolute. A path
 * below a mounted archive does not fall back to disk when its entry is missing. The list has no
 * lock, so mounting and reading belong on one thread. DescribeArchiveProblem repeats the lookup
 * after a failure to put the cause into words.
 */
#include "ui/core/ResourceFiles.h"

#include <new>

#include "ui/core/SkinArchive.h"
#include "ui/core/Win32Handles.h"

namespace SkinUI {

namespace {

struct MountedArchive {
    std::wstring path;  // full path of the archive file, no trailing separator
    // Not owned: the CArchiveMount that added the record holds the archive and must take the
    // record out before freeing it.
    const CSkinArchive* archive;
};

// The mounted archives, oldest first. One GUI thread mounts and reads.
std::vector<MountedArchive>& Mounts()
{
    static std::vector<MountedArchive> s_mounts;
    return s_mounts;
}

std::wstring FullPath(LPCWSTR path)
{
    wchar_t buffer[MAX_PATH];
    DWORD length = GetFullPathNameW(path, MAX_PATH, buffer, nullptr);
    if (length == 0)
        return std::wstring(path);
    // On success the returned length leaves out the terminator, so it is below MAX_PATH. When the
    // buffer is too small the call returns the size needed with the terminator, which the second
    // call uses as its buffer size.
    if (length < MAX_PATH)
        return std::wstring(buffer, length);
    std::wstring longer(length, L'\0');
    const DWORD again = GetFullPathNameW(path, length, &longer[0], nullptr);
    if (again == 0 || again >= length)
        return std::wstring(path);
    longer.resize(again);
    return longer;
}

// Whether full lies below the archive at archivePath; rest is then the part after its separator.
bool IsBelow(const std::wstring& full, const std::wstring& archivePath, std::wstring& rest)
{
    const size_t n = archivePath.size();
    // With archivePath "C:\s\skin.zip" (n = 13), "C:\s\skin.zip\a.xml" has its separator at index
    // 13 and gives rest "a.xml". The archive path itself, with or without a closing separator, is
    // not below it, and "C:\s\skin.zipx\a" fails at index 13.
    if (full.size() <= n + 1 || (full[n] != L'\\' && full[n] != L'/'))
        return false;
    if (CompareStringOrdinal(full.c_str(), static_cast<int>(n), archivePath.c_str(), static_cast<int>(n), TRUE) !=
        CSTR_EQUAL)
        return false;
    rest = full.substr(n + 1);
    return true;
}

// The newest mounted archive that path lies below, with the entry name; null when none.
const CSkinArchive* FindMount(LPCWSTR path, std::wstring& entry, std::wstring* archivePath = nullptr)
{
    std::vector<MountedArchive>& mounts = Mounts();
    // With nothing mounted, plain disk reads skip the cost of making the path absolute.
    if (mounts.empty() || path == nullptr)
        return nullptr;
    const std::wstring full = FullPath(path);
    for (size_t i = mounts.size(); i-- > 0;) {
        if (IsBelow(full, mounts[i].path, entry)) {
            if (archivePath != nullptr)
                *archivePath = mounts[i].path;
            return mounts[i].archive;
        }
    }
    return nullptr;
}

// Matches name against pattern ('*' any run, '?' one unit), without regard to case.
bool MatchesPattern(LPCWSTR name, LPCWSTR pattern)
{
    // star remembers the last "*" and resume the place in name where its run currently ends. On a
    // mismatch the run takes one more unit and matching restarts behind the star: "aab" against
    // "*ab" fails at the second "a", resumes there and then matches. Going back to the last star
    // is enough, since an earlier one could gain nothing by taking more.
    LPCWSTR star = nullptr;
    LPCWSTR resume = nullptr;
    while (*name != L'\0') {
        if (*pattern == L'*') {
            star = pattern++;
            resume = name;
        } else if (*pattern == L'?' ||
                   (*pattern != L'\0' && CompareStringOrdinal(name, 1, pattern, 1, TRUE) == CSTR_EQUAL)) {
            ++pattern;
            ++name;
        } else if (star != nullptr) {
            pattern = star + 1;
            name = ++resume;
        } else {
            return false;
        }
    }
    // The name is used up, so what remains of the pattern may only be stars, which match an empty
    // run.
    while (*pattern == L'*')
        ++pattern;
    return *pattern == L'\0';
}

// "skin.zip" from the archive's path, for messages.
std::wstring ArchiveFileName(const std::wstring& path)
{
    const size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

std::wstring DescribeEntry(const CSkinArchive& archive, const std::wstring& archivePath, const std::wstring& entry)
{
    const std::wstring prefix = ArchiveFileName(archivePath) + L": ";
    const int index = archive.FindEntry(entry.c_str());
    if (index < 0)
        return prefix + L"the archive holds no \"" + entry + L"\"";
    std::vector<BYTE> bytes;
    // The entry is read in full just to learn the result; the bytes are dropped. Results without a
    // message of their own, success included, give an empty text.
    switch (archive.ReadEntry(index, CSkinArchive::MaxEntrySize, bytes)) {
    case ResourceDamaged:
        return prefix + L"the entry \"" + entry + L"\" is damaged (its data does not inflate to its size and check sum)";
    case ResourceTooLarge:
        return prefix + L"the entry \"" + entry + L"\" is larger than the 64 MB an entry may have";
    case ResourceNoMemory:
        return prefix + L"the entry \"" + entry + L"\" does not fit in memory";
    default:
        return std::wstring();
    }
}

}  // namespace

ResourceReadResult ReadDiskFile(LPCWSTR path, DWORD maxSize, std::vector<BYTE>& bytes)
{
    bytes.clear();
    if (path == nullptr || *path == L'\0')
        return ResourceNotFound;
    CFileHandle file(CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                                 nullptr));
    if (!file.IsValid())
        return ResourceNotFound;
    LARGE_INTEGER size = {};
    if (!GetFileSizeEx(file, &size))
        return ResourceUnreadable;
    if (size.QuadPart == 0)
        return ResourceEmpty;
    // This test must come before the cast to DWORD below, which would cut off the upper half of a
    // size of 4 GB or more.
    if (size.QuadPart > static_cast<LONGLONG>(maxSize))
        return ResourceTooLarge;
    const DWORD total = static_cast<DWORD>(size.QuadPart);
    try {
        bytes.resize(total);
    } catch (...) {
        return ResourceNoMemory;
    }
    DWORD done = 0;
    // ReadFile may deliver less than asked, so the loop goes on until total is reached. A
    // successful read of 0 bytes means the file ended early, and the partial data is dropped.
    while (done < total) {
        DWORD got = 0;
        if (!ReadFile(file, bytes.data() + done, total - done, &got, nullptr) || got == 0) {
            bytes.clear();
            return ResourceUnreadable;
        }
        done += got;
    }
    return ResourceReadOk;
}

ResourceReadResult ReadResourceFile(LPCWSTR path, DWORD maxSize, std::vector<BYTE>& bytes)
{
    bytes.clear();
    if (path == nullptr || *path == L'\0')
        return ResourceNotFound;
    // Building the full path and the entry name allocates too, so the try block covers the lookup
    // as well as the read.
    try {
        std::wstring entry;
        if (const CSkinArchive* archive = FindMount(path, entry)) {
            const int index = archive->FindEntry(entry.c_str());
            return index < 0 ? ResourceNotFound : archive->ReadEntry(index, maxSize, bytes);
        }
        return ReadDiskFile(path, maxSize, bytes);
    } catch (...) {
        bytes.clear();
        return ResourceNoMemory;
    }
}

bool ResourceFileExists(LPCWSTR path)
{
    if (path == nullptr || *path == L'\0')
        return false;
    try {
        std::wstring entry;
        if (const CSkinArchive* archive = FindMount(path, entry))
            return archive->FindEntry(entry.c_str()) >= 0;
    } catch (...) {
        return false;
    }
    return IsPlainFile(path);
}

bool IsPlainFile(LPCWSTR path)
{
    const DWORD attributes = GetFileAttributesW(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

std::vector<std::wstring> ListResourceFiles(LPCWSTR folder, LPCWSTR pattern)
{
    std::vector<std::wstring> names;
    if (folder == nullptr || pattern == nullptr)
        return names;
    try {
        std::wstring probe(folder);
        if (!probe.empty() && probe.back() != L'\\' && probe.back() != L'/')
            probe += L'\\';
        std::wstring below;
        // A name inside the folder finds the archive the folder is or lies in.
        if (const CSkinArchive* archive = FindMount((probe + L"?").c_str(), below)) {
            // Takes the probe's "?" off again. For the archive's own root, below was just "?" and
            // becomes empty, which makes prefix empty and lets the root's entries through.
            below.pop_back();
            const std::wstring prefix = CSkinArchive::EntryKey(below.c_str());
            for (int i = 0; i < archive->GetEntryCount(); ++i) {
                const std::wstring& name = archive->GetEntryName(i);
                const std::wstring key = CSkinArchive::EntryKey(name.c_str());
                // start is measured on the key but applied to name, so both must line up unit by
                // unit. With prefix "img", the key "img/a.png" has its "/" at 3, start becomes 4
                // and the leaf is "a.png".
                size_t start = 0;
                if (!prefix.empty()) {
                    if (key.size() <= prefix.size() + 1 || key.compare(0, prefix.size(), prefix) != 0 ||
                        key[prefix.size()] != L'/')
                        continue;
                    start = prefix.size() + 1;
                }
                if (name.find(L'/', start) != std::wstring::npos)
                    continue;  // in a folder further down
                const std::wstring leaf = name.substr(start);
                if (MatchesPattern(leaf.c_str(), pattern))
                    names.push_back(leaf);
            }
            return names;
        }
        WIN32_FIND_DATAW found = {};
        CFindHandle search(FindFirstFileW((probe + pattern).c_str(), &found));
        if (!search.IsValid())
            return names;
        // FindFirstFileW has already filled found with the first match, so it is handled before
        // asking for the next.
        do {
            if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
                names.push_back(found.cFileName);
        } while (FindNextFileW(search, &found));
    } catch (...) {
        // A listing cut short by an exception is dropped whole, so callers get no partial list.
        names.clear();
    }
    return names;
}

std::wstring DescribeArchiveProblem(LPCWSTR path)
{
    if (path == nullptr || *path == L'\0')
        return std::wstring();
    try {
        std::wstring entry;
        std::wstring archivePath;
        if (const CSkinArchive* archive = FindMount(path, entry, &archivePath))
            return DescribeEntry(*archive, archivePath, entry);
        // Not mounted: the nearest file among the path's folders is the archive it names.
        const std::wstring full = FullPath(path);
        // Cuts the path from its end: for "C:\s\skin.zip\img\a.png" the parent "C:\s\skin.zip\img"
        // has no attributes and is passed over, then "C:\s\skin.zip" is a file and "img\a.png"
        // becomes the entry. Reaching an existing folder first means that no archive is involved.
        for (size_t cut = full.find_last_of(L"\\/"); cut != std::wstring::npos && cut > 0;
             cut = full.find_last_of(L"\\/", cut - 1)) {
            const std::wstring parent = full.substr(0, cut);
            const DWORD attributes = GetFileAttributesW(parent.c_str());
            if (attributes == INVALID_FILE_ATTRIBUTES)
                continue;
            if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
                return std::wstring();
            // Loaded only for this description and freed on return; it does not enter the mount
            // list.
            CSkinArchive archive;
            if (!archive.LoadFromFile(parent.c_str()))
                return ArchiveFileName(parent) + L": " + archive.GetError();
            return DescribeEntry(archive, parent, full.substr(cut + 1));
        }
    } catch (...) {
    }
    return std::wstring();
}

CArchiveMount::CArchiveMount()
{
}

CArchiveMount::~CArchiveMount()
{
    Unmount();
}

// The list record stays valid because moving the unique_ptr leaves the archive object at its
// address.
CArchiveMount::CArchiveMount(CArchiveMount&& other) noexcept
    : archive_(std::move(other.archive_)), error_(std::move(other.error_))
{
}

CArchiveMount& CArchiveMount::operator=(CArchiveMount&& other) noexcept
{
    if (this != &other) {
        Unmount();
        // The registry points at the archive itself, which stays where it is.
        archive_ = std::move(other.archive_);
        error_.swap(other.error_);
    }
    return *this;
}

bool CArchiveMount::Mount(LPCWSTR archivePath)
{
    // The earlier mount goes first, so a failed call leaves nothing mounted, not the previous
    // archive.
    Unmount();
    error_.clear();
    if (archivePath == nullptr || *archivePath == L'\0') {
        error_ = L"no archive named";
        return false;
    }
    try {
        std::wstring path = FullPath(archivePath);
        // The limit of 3 keeps the separator of a drive root such as "C:\". Elsewhere a closing
        // separator would shift the position IsBelow tests.
        while (path.size() > 3 && (path.back() == L'\\' || path.back() == L'/'))
            path.pop_back();
        std::unique_ptr<CSkinArchive> archive(new CSkinArchive());
        if (!archive->LoadFromFile(path.c_str())) {
            error_ = ArchiveFileName(path) + L": " + archive->GetError();
            return false;
        }
        // Registered while the local pointer still owns the archive: if push_back throws, the
        // archive is freed and no record points at it. The move that follows cannot throw.
        Mounts().push_back(MountedArchive{path, archive.get()});
        archive_ = std::move(archive);
        return true;
    } catch (...) {
        archive_.reset();
        error_ = L"the archive does not fit in memory";
        return false;
    }
}

void CArchiveMount::Unmount()
{
    if (archive_ == nullptr)
        return;
    std::vector<MountedArchive>& mounts = Mounts();
    for (size_t i = mounts.size(); i-- > 0;) {
        // Compared by address, not by path, because the same path can be mounted more than once.
        if (mounts[i].archive == archive_.get()) {
            mounts.erase(mounts.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    }
    // Freed after its record has left the list, so FindMount cannot return a dangling pointer.
    archive_.reset();
}

bool CArchiveMount::IsMounted() const
{
    return archive_ != nullptr;
}

const std::wstring& CArchiveMount::GetError() const
{
    return error_;
}

const CSkinArchive* CArchiveMount::GetArchive() const
{
    // Ownership stays here; the pointer ends with Unmount or the next Mount.
    return archive_.get();
}

}  // namespace SkinUI
