// Reading the demo skin packed into one zip (the build's skin.zip, entries stored) against
// reading the same files from the skin folder, both through the one reader every skin file goes
// through: the archive read once at mount and then answered from memory, against one file open
// per name. The folder is the peer; the zip should cost a fraction of it.
#include "bench/Bench.h"

#include <string>
#include <vector>

#include "ui/core/ResourceFiles.h"
#include "ui/core/SkinArchive.h"

namespace {

// The build's skin.zip, beside the program.
std::wstring DemoSkinZip()
{
    wchar_t path[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring file(path, length < MAX_PATH ? length : 0);
    const size_t slash = file.find_last_of(L"\\/");
    return (slash == std::wstring::npos ? std::wstring() : file.substr(0, slash + 1)) + L"skin.zip";
}

}  // namespace

SKINUI_BENCH(skin_archive_read_all)
{
    const std::wstring zip = DemoSkinZip();
    const std::wstring folder = Bench::DemoSkinFolder();
    SkinUI::CSkinArchive names;
    if (!names.LoadFromFile(zip.c_str())) {
        std::printf("skin_archive_read_all: no %ls (build demo_skin_zip)\n", zip.c_str());
        return;
    }
    std::vector<std::wstring> entries;
    double bytes = 0;
    for (int i = 0; i < names.GetEntryCount(); ++i) {
        std::wstring name = names.GetEntryName(i);
        for (wchar_t& c : name) {
            if (c == L'/')
                c = L'\\';
        }
        entries.push_back(name);
        bytes += names.GetEntrySize(i);
    }
    std::vector<BYTE> data;
    const double ratio = ctx.Compare(
        "zip: mount, read every entry", "folder: read every file", bytes,
        [&] {
            SkinUI::CArchiveMount mount;
            mount.Mount(zip.c_str());
            for (const std::wstring& name : entries)
                SkinUI::ReadResourceFile((zip + L"\\" + name).c_str(), SkinUI::CSkinArchive::MaxEntrySize, data);
            Bench::KeepAlive(data);
        },
        [&] {
            for (const std::wstring& name : entries)
                SkinUI::ReadResourceFile((folder + L"\\" + name).c_str(), SkinUI::CSkinArchive::MaxEntrySize, data);
            Bench::KeepAlive(data);
        });
    std::printf("  (%d files, %.0f KB)\n", static_cast<int>(entries.size()), bytes / 1024);
    Bench::PrintRatio("demo skin read from its zip / from its folder", ratio, 0.5, true, "median of pairs");
    ctx.Measure("zip: mount alone", 0, [&] {
        SkinUI::CArchiveMount mount;
        mount.Mount(zip.c_str());
        Bench::KeepAlive(mount);
    });
}
