// `--shot`: the picture saved of the skin window is what the window shows. It reads the screen,
// so it runs alone ("Serial"): another test's window over it would be in the picture.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include "preview/PreviewWindow.h"
#include "preview/Snapshot.h"
#include "tests/preview/PreviewTestUtil.h"

using namespace VantrelPreview;
using namespace PreviewTest;

namespace {

std::wstring TempFile(const wchar_t* name)
{
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    return std::wstring(temp) + name + L"-" + std::to_wstring(GetCurrentProcessId()) + L".bmp";
}

}  // namespace

TEST(PreviewShotSerial, SavedPictureHoldsWhatTheSkinWindowPaints)
{
    PreviewWindow preview;
    PreviewOptions options;
    options.dpi = 96;
    options.folder = DemoSkin();
    options.page = L"directory";
    ASSERT_TRUE(preview.Open(options));
    preview.Pump(200);
    ASSERT_NE(preview.skinWindow(), nullptr);

    const std::wstring file = TempFile(L"preview-shot");
    ASSERT_TRUE(SaveClientBitmap(preview.skinWindow(), file));
    const std::string bytes = ReadBytes(file);
    DeleteFileW(file.c_str());
    ASSERT_GT(bytes.size(), sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER));
    BITMAPFILEHEADER header = {};
    BITMAPINFOHEADER info = {};
    std::memcpy(&header, bytes.data(), sizeof(header));
    std::memcpy(&info, bytes.data() + sizeof(header), sizeof(info));
    RECT client = {};
    GetClientRect(preview.skinWindow(), &client);
    EXPECT_EQ(header.bfType, 0x4D42);
    ASSERT_EQ(info.biWidth, client.right);
    ASSERT_EQ(info.biHeight, client.bottom);
    ASSERT_EQ(info.biBitCount, 24);
    const size_t stride = (static_cast<size_t>(info.biWidth) * 3 + 3) & ~static_cast<size_t>(3);
    ASSERT_EQ(bytes.size(), header.bfOffBits + stride * static_cast<size_t>(info.biHeight));

    // Points of the sidebar, the main column and the buttons' row, read back from the file
    // (bottom-up rows, blue-green-red) and from the window's own painting.
    const POINT points[] = {{100, 300}, {705, 300}, {20, 20}, {600, 450}, {400, 120}};
    for (const POINT& p : points) {
        const size_t at = header.bfOffBits + stride * static_cast<size_t>(info.biHeight - 1 - p.y) + p.x * 3;
        const std::uint32_t saved = static_cast<std::uint8_t>(bytes[at]) |
                                    static_cast<std::uint8_t>(bytes[at + 1]) << 8 |
                                    static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[at + 2])) << 16;
        EXPECT_EQ(saved, PaintedPixel(preview.skinWindow(), p.x, p.y)) << p.x << "," << p.y;
    }
}

TEST(PreviewShot, NoWindowOrNoFileIsAFailure)
{
    EXPECT_FALSE(SaveClientBitmap(nullptr, TempFile(L"preview-shot-none")));
    PreviewWindow preview;
    PreviewOptions options;
    options.dpi = 96;
    options.folder = DemoSkin();
    ASSERT_TRUE(preview.Open(options));
    preview.Pump(100);
    ASSERT_NE(preview.skinWindow(), nullptr);
    EXPECT_FALSE(SaveClientBitmap(preview.skinWindow(), L"Z:\\no-such-folder-for-shots\\shot.bmp"));
}
