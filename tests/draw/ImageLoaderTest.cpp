// Image loading: decoding, premultiplication, masks, colours, lookup places and failures.
#include "ui/draw/DrawEngine.h"
#include "ui/draw/ImageData.h"

#include "tests/draw/DrawTestUtil.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace SkinUI;
using drawtest::Fixture;
using drawtest::FixtureDir;

namespace {

// Checks how CDrawEngine turns files, memory blocks, module resources and colour strings into
// ImageData, looking at pixels, the alpha flag, masks and the null result on failure. Most loaded
// images are held in an ImagePtr, whose deleter passes them to FreeImage, so an assertion that
// leaves a test early still releases them. LoadFixture looks names up in the fixture folder, while
// the resource test builds its own module from bytes read by ReadBytes. Expected pixels are
// written as 0xAARRGGBB with the colour already multiplied by alpha.
struct ImageDeleter
{
    void operator()(ImageData* image) const { CDrawEngine::FreeImage(image); }
};
using ImagePtr = std::unique_ptr<ImageData, ImageDeleter>;

ImagePtr LoadFixture(const wchar_t* name, DWORD mask = 0)
{
    return ImagePtr(CDrawEngine::LoadImageFrom(name, nullptr, mask, FixtureDir().c_str(), nullptr));
}

std::vector<BYTE> ReadBytes(const std::wstring& path)
{
    std::vector<BYTE> bytes;
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return bytes;
    DWORD size = GetFileSize(file, nullptr);
    bytes.resize(size);
    DWORD got = 0;
    if (size != 0)
        ReadFile(file, bytes.data(), size, &got, nullptr);
    CloseHandle(file);
    // Shrinks to what was really read, so a failed read gives an empty vector, as a failed open
    // does, and not a block of zeros.
    bytes.resize(got);
    return bytes;
}

std::wstring TempPath(const wchar_t* name)
{
    wchar_t dir[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, dir);
    // GetTempPathW returns a path that ends in a backslash, so the name can be appended directly.
    return std::wstring(dir) + name;
}

} // namespace

TEST(ImageLoader, PngWithAlphaIsPremultiplied)
{
    ImagePtr image = LoadFixture(L"alpha.png");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->width, 2);
    EXPECT_EQ(image->height, 2);
    EXPECT_TRUE(image->alphaChannel);
    EXPECT_FALSE(image->useHSL);
    EXPECT_TRUE(image->resType.IsEmpty());
    ASSERT_NE(image->hBitmap, nullptr);
    // Rows from the top: half red (255 * 128 / 255 = 128), green, transparent blue, white.
    EXPECT_EQ(image->pBits[0], 0x80800000u);
    EXPECT_EQ(image->pBits[1], 0xFF00FF00u);
    EXPECT_EQ(image->pBits[2], 0x00000000u);
    EXPECT_EQ(image->pBits[3], 0xFFFFFFFFu);

    // The bitmap runs top-down: the first row holds the red and green pixels.
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, image->hBitmap);
    // GetPixel reports no alpha, so the half-transparent red shows up as its premultiplied 128.
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(128, 0, 0));
    EXPECT_EQ(GetPixel(dc, 1, 0), RGB(0, 255, 0));
    EXPECT_EQ(GetPixel(dc, 0, 1), RGB(0, 0, 0));
    // GDI does not delete a bitmap that is still selected into a DC, so it is taken out before the
    // image is freed at the end of the test.
    SelectObject(dc, old);
    DeleteDC(dc);
}

TEST(ImageLoader, OpaqueJpegHasNoAlphaFlag)
{
    ImagePtr image = LoadFixture(L"opaque.jpg");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->width, 8);
    EXPECT_FALSE(image->alphaChannel);
    // Index 27 in an image 8 pixels wide is row 3, column 3. JPEG is lossy, hence the tolerance of
    // 4.
    EXPECT_TRUE(drawtest::Near(image->pBits[27], 0xFF3060C0u, 4)) << std::hex << image->pBits[27];
}

TEST(ImageLoader, EveryBuiltFormatDecodes)
{
    for (const wchar_t* name : {L"frame.gif", L"frame.tga", L"frame.psd", L"frame.ppm", L"magenta.bmp"}) {
        SCOPED_TRACE(testing::Message() << "file " << static_cast<int>(wcslen(name)));
        ImagePtr image = LoadFixture(name);
        ASSERT_NE(image, nullptr);
        EXPECT_FALSE(image->alphaChannel);
        // Index 5 is the last pixel of a 3 x 2 image. A file of another width is only checked for
        // decoding without alpha.
        if (image->width == 3) {
            EXPECT_EQ(image->height, 2);
            EXPECT_EQ(image->pBits[5], 0xFF102030u);
        }
    }
}

TEST(ImageLoader, SoftimagePicDecodes)
{
    // A 2x1 uncompressed RGBA picture: header, one packet descriptor, pixels.
    std::vector<BYTE> pic(104, 0);
    const BYTE magic[4] = {0x53, 0x80, 0xF6, 0x34};
    memcpy(pic.data(), magic, 4);
    memcpy(pic.data() + 88, "PICT", 4);
    pic[93] = 2; // width, big-endian
    pic[95] = 1; // height
    const BYTE packet[4] = {0, 8, 0, 0xF0};
    // The packet goes in at offset 104, right after the header, and the pixels at 108, which makes
    // the buffer 116 bytes long.
    pic.insert(pic.end(), packet, packet + 4);
    const BYTE pixels[8] = {255, 0, 0, 255, 0, 0, 255, 0};
    pic.insert(pic.end(), pixels, pixels + 8);

    ImagePtr image(CDrawEngine::DecodeImage(pic.data(), static_cast<DWORD>(pic.size())));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->width, 2);
    EXPECT_EQ(image->height, 1);
    EXPECT_EQ(image->pBits[0], 0xFFFF0000u);
    // The second pixel is blue with alpha 0, so premultiplying clears its colour too, and that
    // alpha is what sets the flag below.
    EXPECT_EQ(image->pBits[1], 0x00000000u);
    EXPECT_TRUE(image->alphaChannel);
}

TEST(ImageLoader, MaskMatchesThePremultipliedValueWithItsAlpha)
{
    ImagePtr masked = LoadFixture(L"magenta.bmp", 0xFFFF00FF);
    ASSERT_NE(masked, nullptr);
    // The bitmap is opaque, as the unmasked load below shows; the flag is set here because masking
    // turned a pixel transparent.
    EXPECT_TRUE(masked->alphaChannel);
    EXPECT_EQ(masked->pBits[0], 0u);
    EXPECT_EQ(masked->pBits[1], 0xFF0000FFu);

    // Without the alpha byte the mask matches no opaque pixel.
    ImagePtr unmasked = LoadFixture(L"magenta.bmp", 0x00FF00FF);
    ASSERT_NE(unmasked, nullptr);
    EXPECT_FALSE(unmasked->alphaChannel);
    EXPECT_EQ(unmasked->pBits[0], 0xFFFF00FFu);

    // The mask is compared after premultiplication.
    ImagePtr half = LoadFixture(L"alpha.png", 0x80800000);
    ASSERT_NE(half, nullptr);
    // The mask has to name the stored value 0x80800000; the unmultiplied 0x80FF0000 would not
    // equal it.
    EXPECT_EQ(half->pBits[0], 0u);
}

TEST(ImageLoader, ColourTypeMakesOnePixel)
{
    struct Case {
        const wchar_t* name;
        DWORD pixel;
        bool alpha;
    } cases[] = {
        {L"#80FF0000", 0x80800000, true},
        {L"FF00FF00", 0xFF00FF00, false},
        {L"#00000000", 0x00000000, true},
    };
    for (const Case& c : cases) {
        // With this type the name is read as hex colour digits, with or without the leading #. In
        // the first case red becomes 255 * 128 / 255 = 128, or 0x80.
        ImagePtr image(CDrawEngine::LoadImageFrom(c.name, L"*COLOR*", 0, nullptr, nullptr));
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->width, 1);
        EXPECT_EQ(image->height, 1);
        EXPECT_EQ(image->pBits[0], c.pixel);
        EXPECT_EQ(image->alphaChannel, c.alpha);
    }
}

TEST(ImageLoader, PlainFileNameIsTheFallback)
{
    wchar_t saved[MAX_PATH] = {};
    GetCurrentDirectoryW(MAX_PATH, saved);
    ASSERT_TRUE(SetCurrentDirectoryW(FixtureDir().c_str()));
    // The given folder does not exist, so only the bare name, resolved against the current
    // directory, can find the file.
    ImagePtr image(CDrawEngine::LoadImageFrom(L"alpha.png", nullptr, 0, L"Z:\\no\\such\\folder\\", nullptr));
    // A missing resource also falls back to the file of the same name.
    ImagePtr fromResource(CDrawEngine::LoadImageFrom(L"alpha.png", L"PNG", 0, nullptr, nullptr));
    // The current directory belongs to the whole process. It is restored before the assertions,
    // because a failing ASSERT returns at once and would leave later tests in the fixture folder.
    SetCurrentDirectoryW(saved);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->width, 2);
    ASSERT_NE(fromResource, nullptr);
    EXPECT_EQ(fromResource->width, 2);
}

TEST(ImageLoader, BrokenFilesGiveNull)
{
    for (const wchar_t* name : {L"empty.png", L"truncated.png", L"garbage.png", L"missing.png"})
        EXPECT_EQ(LoadFixture(name), nullptr);
    EXPECT_EQ(CDrawEngine::LoadImageFrom(static_cast<LPCWSTR>(nullptr), nullptr, 0, nullptr, nullptr), nullptr);
    // The length claims 10 bytes, so the null pointer itself has to be caught.
    EXPECT_EQ(CDrawEngine::DecodeImage(nullptr, 10), nullptr);
}

TEST(ImageLoader, NumericIdIsNeverAFileName)
{
    // Reading the id as a text pointer would fault; every one of these must answer null.
    EXPECT_EQ(CDrawEngine::LoadImageFrom(1200u, L"PNG", 0, FixtureDir().c_str(), nullptr), nullptr);
    // With a folder and no type, a text name would be looked up as a file; an id has no name to
    // look up.
    EXPECT_EQ(CDrawEngine::LoadImageFrom(1200u, nullptr, 0, FixtureDir().c_str(), nullptr), nullptr);
    EXPECT_EQ(CDrawEngine::LoadImageFrom(1200u, L"*COLOR*", 0, nullptr, nullptr), nullptr);
}

TEST(ImageLoader, ModuleResourcesByNameAndId)
{
    // A copy of this executable with two PNG resources added, loaded as data.
    wchar_t self[MAX_PATH] = {};
    ASSERT_NE(GetModuleFileNameW(nullptr, self, MAX_PATH), 0u);
    const std::wstring copy = TempPath(L"skinui_draw_resources.exe");
    // A running executable cannot be modified in place, so the resources go into a copy. FALSE
    // lets it overwrite one left by an earlier run.
    ASSERT_TRUE(CopyFileW(self, copy.c_str(), FALSE));
    std::vector<BYTE> png = ReadBytes(Fixture(L"alpha.png"));
    ASSERT_FALSE(png.empty());
    HANDLE update = BeginUpdateResourceW(copy.c_str(), FALSE);
    ASSERT_NE(update, nullptr);
    const WORD lang = MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL);
    EXPECT_TRUE(UpdateResourceW(update, L"PNG", L"ALPHA", lang, png.data(), static_cast<DWORD>(png.size())));
    EXPECT_TRUE(UpdateResourceW(update, L"PNG", MAKEINTRESOURCEW(1200), lang, png.data(),
                                static_cast<DWORD>(png.size())));
    // The added resources are written to the file only here, and FALSE means commit, not discard.
    // This must come before the copy is loaded.
    ASSERT_TRUE(EndUpdateResourceW(update, FALSE));

    HMODULE module = LoadLibraryExW(copy.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(module, nullptr);
    ImagePtr byName(CDrawEngine::LoadImageFrom(L"ALPHA", L"PNG", 0, nullptr, module));
    ImagePtr byId(CDrawEngine::LoadImageFrom(1200u, L"PNG", 0, nullptr, module));
    ImagePtr missing(CDrawEngine::LoadImageFrom(1201u, L"PNG", 0, nullptr, module));
    // The images are inspected after the module is gone, so their pixels must not point into it.
    // Unloading also has to precede the delete, and both come before the assertions so that a
    // failure leaves no file behind.
    FreeLibrary(module);
    DeleteFileW(copy.c_str());

    ASSERT_NE(byName, nullptr);
    EXPECT_EQ(byName->pBits[0], 0x80800000u);
    ASSERT_NE(byId, nullptr);
    EXPECT_EQ(byId->width, 2);
    EXPECT_EQ(missing, nullptr);
}

TEST(ImageLoader, HugeFilesGiveNullWithoutThrowing)
{
    // Sparse files: beyond the decoder's int length, and one the process cannot buffer.
    const LONGLONG sizes[] = {0x80000000LL, 0x7FFFFFF0LL};
    for (LONGLONG size : sizes) {
        const std::wstring path = TempPath(L"skinui_draw_huge.png");
        HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                                  nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        LARGE_INTEGER end;
        end.QuadPart = size;
        // Moving the end of the file sets its length without writing any data. This can fail, for
        // example on a full disk, so the result is kept until the file has been deleted.
        const bool sized = SetFilePointerEx(file, end, nullptr, FILE_BEGIN) && SetEndOfFile(file);
        // The file was opened without sharing, so the loader could not open it while this handle
        // exists.
        CloseHandle(file);
        if (sized) {
            EXPECT_EQ(CDrawEngine::LoadImageFrom(path.c_str(), nullptr, 0, nullptr, nullptr), nullptr);
        }
        DeleteFileW(path.c_str());
        ASSERT_TRUE(sized);
    }
}

TEST(ImageLoader, FreeImageCanKeepTheRecord)
{
    // A raw pointer is used because ImagePtr would free the record a second time after the delete
    // below.
    ImageData* image = CDrawEngine::LoadImageFrom(L"#FF000000", L"*COLOR*", 0, nullptr, nullptr);
    ASSERT_NE(image, nullptr);
    // Passing false releases the bitmap and clears its handle, but leaves the record for the
    // caller to delete.
    CDrawEngine::FreeImage(image, false);
    EXPECT_EQ(image->hBitmap, nullptr);
    delete image;
    CDrawEngine::FreeImage(nullptr);
}
