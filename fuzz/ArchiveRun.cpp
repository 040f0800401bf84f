#include "fuzz/ArchiveRun.h"

#include <vector>

#include "tests/core/ZipWriter.h"
#include "ui/core/SkinArchive.h"

namespace Fuzz {

namespace {

// Values that sit on the edges a reader checks.
const DWORD kEdgeValues[] = {0, 1, 2, 8, 14, 22, 30, 46, 0x7F, 0xFF, 0x800, 0xFFFF, 0x10000, 0x7FFFFFFF,
                             0x80000000u, 0xFFFFFFFEu, 0xFFFFFFFFu, 0x04034b50, 0x02014b50, 0x06054b50};

void Put(std::string& bytes, size_t at, DWORD value, int width)
{
    for (int i = 0; i < width && at + static_cast<size_t>(i) < bytes.size(); ++i)
        bytes[at + static_cast<size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

}  // namespace

std::string ArchiveRun::MakeInput(const std::string& layout, Random& random)
{
    SkinUITest::ZipWriter zip;
    const SkinUITest::ZipWriter::Method first = random.Below(2) ? SkinUITest::ZipWriter::Deflated
                                                                : SkinUITest::ZipWriter::Stored;
    zip.Add("layout-1033.xml", layout, first);
    zip.Add("item.xml", "<Window><Label name=\"row\" text=\"copy\"/><Control/></Window>");
    zip.Add("images/picture.bmp", std::string("BM") + std::string(60, '\x01'), SkinUITest::ZipWriter::Stored);
    std::string bytes = zip.Build(random.Below(4) == 0 ? "comment" : "");
    // The places whose values the reader trusts: the end record, each directory record, each
    // local header.
    std::vector<size_t> records = {zip.EndRecord()};
    for (size_t i = 0; i < 3; ++i) {
        records.push_back(zip.CentralRecord(i));
        records.push_back(zip.LocalHeader(i));
    }
    // Some archives stay whole, so every entry road (layout, include, picture) is read too.
    const size_t damages = random.Below(4);
    for (size_t d = 0; d < damages && !bytes.empty(); ++d) {
        switch (random.Below(5)) {
        case 0:  // a field of a record: an edge value
        case 1: {
            const size_t at = records[random.Below(records.size())] + random.Below(46);
            const int width = random.Below(2) ? 4 : 2;
            Put(bytes, at, kEdgeValues[random.Below(sizeof(kEdgeValues) / sizeof(kEdgeValues[0]))], width);
            break;
        }
        case 2: {  // a field nudged by a little
            const size_t at = records[random.Below(records.size())] + random.Below(46);
            if (at < bytes.size())
                bytes[at] = static_cast<char>(bytes[at] + static_cast<char>(random.Below(5)) - 2);
            break;
        }
        case 3:  // any byte
            bytes[random.Below(bytes.size())] = static_cast<char>(random.Below(256));
            break;
        default:  // cut short, or with bytes after the end
            if (random.Below(2))
                bytes.resize(random.Below(bytes.size()));
            else
                bytes += std::string(1 + random.Below(40), static_cast<char>(random.Below(256)));
            break;
        }
    }
    return bytes;
}

bool ArchiveRun::Run(const std::string& bytes)
{
    SkinUI::CSkinArchive archive;
    if (!archive.LoadFromMemory(reinterpret_cast<const BYTE*>(bytes.data()), bytes.size()))
        return false;
    for (int i = 0; i < archive.GetEntryCount(); ++i) {
        std::vector<BYTE> data;
        archive.FindEntry(archive.GetEntryName(i).c_str());
        archive.ReadEntry(i, SkinUI::CSkinArchive::MaxEntrySize, data);
    }
    archive.FindEntry(L"layout-1033.xml");
    archive.FindEntry(L"../images\\PICTURE.bmp");
    return true;
}

}  // namespace Fuzz
