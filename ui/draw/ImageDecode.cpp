// Image bytes to premultiplied DIB sections (stb_image's implementation is ui/core/StbImage.cpp).
#include "ui/draw/DrawEngine.h"
#include "ui/draw/ImageData.h"

#include <climits>
#include <cwchar>
#include <new>

#include <vector>

#include "ui/core/ResourceFiles.h"
#include "ui/core/Win32Handles.h"

#include <stb_image.h>

namespace SkinUI {

namespace {

// Passed as the resource type, this marks the image name as a hexadecimal colour to parse, not a
// picture to look up.
const wchar_t kColorType[] = L"*COLOR*";

// Reads a whole file, from the skin's folder or archive. False when it is missing, empty,
// longer than the decoder's int length, cannot be buffered, or reads short.
bool ReadWholeFile(const wchar_t* path, std::vector<BYTE>& out)
{
    return ReadResourceFile(path, static_cast<DWORD>(INT_MAX), out) == ResourceReadOk;
}

// Copies the bytes of a module resource. False when it is missing or empty.
bool ReadResource(HMODULE module, LPCWSTR name, LPCWSTR type, std::vector<BYTE>& out)
{
    HRSRC info = FindResourceW(module, name, type);
    if (info == nullptr)
        return false;
    HGLOBAL handle = LoadResource(module, info);
    if (handle == nullptr)
        return false;
    const DWORD size = SizeofResource(module, info);
    if (size == 0 || size > static_cast<DWORD>(INT_MAX))
        return false;
    // The pointer leads into the module's own resource data, which needs no release. Copying it
    // gives callers the same kind of buffer as a file read.
    const void* bytes = LockResource(handle);
    if (bytes == nullptr)
        return false;
    const BYTE* first = static_cast<const BYTE*>(bytes);
    out.assign(first, first + size);
    return true;
}

// Builds the record from 8-bit red, green, blue, alpha pixels, rows from the top.
ImageData* BuildImage(const BYTE* rgba, int width, int height, DWORD mask)
{
    if (rgba == nullptr || width <= 0 || height <= 0)
        return nullptr;
    // Computed in 64 bits so that the product cannot wrap before the check. 32768 x 16384 pixels
    // need 2147483648 bytes, one more than INT_MAX, and are refused. The limit also keeps width *
    // height within int for the loop below.
    const long long bytes = static_cast<long long>(width) * height * 4;
    if (bytes > INT_MAX)
        return nullptr;

    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    // A negative height makes the section top-down, so pixel i of the input lands at index i of
    // the bitmap with no row flipping.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    info.bmiHeader.biSizeImage = static_cast<DWORD>(bytes);
    void* raw = nullptr;
    CBitmapHandle bitmap(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &raw, nullptr, 0));
    if (!bitmap.IsValid() || raw == nullptr)
        return nullptr;

    ImageData* image = new (std::nothrow) ImageData();
    if (image == nullptr)
        return nullptr;

    DWORD* bits = static_cast<DWORD*>(raw);
    bool alpha = false;
    const int count = width * height;
    for (int i = 0; i < count; ++i) {
        const BYTE* p = rgba + static_cast<size_t>(i) * 4;
        DWORD r = p[0], g = p[1], b = p[2];
        const DWORD a = p[3];
        if (a < 255) {
            // Premultiplies with truncating integer division, so a colour cannot exceed its alpha:
            // red 200 at alpha 128 becomes 25600 / 255 = 100.
            r = r * a / 255;
            g = g * a / 255;
            b = b * a / 255;
            alpha = true;
        }
        DWORD value = (a << 24) | (r << 16) | (g << 8) | b;
        // The mask is compared with the finished premultiplied 0xAARRGGBB value, alpha byte
        // included, so an opaque pixel matches only a mask whose top byte is 0xFF. A match becomes
        // fully transparent. A mask of 0 changes no pixel, as it matches only those already 0.
        if (value == mask) {
            value = 0;
            alpha = true;
        }
        bits[i] = value;
    }

    // The bitmap passes to the record only here, after the last early return. From now on
    // FreeImage has to delete it.
    image->hBitmap = bitmap.Detach();
    image->pBits = bits;
    image->width = width;
    image->height = height;
    image->alphaChannel = alpha;
    return image;
}

bool IsColorType(LPCWSTR type)
{
    // An integer type is not a string pointer, so it must be ruled out before wcscmp reads through
    // it.
    return type != nullptr && !IS_INTRESOURCE(type) && wcscmp(type, kColorType) == 0;
}

// Parses hexadecimal AARRGGBB, with or without "#", into a 1 x 1 image. "#80FF0000" gives the
// bytes FF 00 00 80, which BuildImage stores as 0x80800000. With only six digits the alpha is 0,
// and so is the stored pixel.
ImageData* LoadColor(LPCWSTR name, DWORD mask)
{
    if (*name == L'#')
        ++name;
    const DWORD color = static_cast<DWORD>(wcstoul(name, nullptr, 16));
    const BYTE rgba[4] = {static_cast<BYTE>(color >> 16), static_cast<BYTE>(color >> 8), static_cast<BYTE>(color),
                          static_cast<BYTE>(color >> 24)};
    return BuildImage(rgba, 1, 1, mask);
}

} // namespace

ImageData* CDrawEngine::DecodeImage(const BYTE* bytes, DWORD size, DWORD mask)
{
    if (bytes == nullptr || size == 0 || size > static_cast<DWORD>(INT_MAX))
        return nullptr;
    int width = 0, height = 0, components = 0;
    // The final 4 asks for four channels whatever the data holds, which is the layout BuildImage
    // reads.
    stbi_uc* pixels = stbi_load_from_memory(bytes, static_cast<int>(size), &width, &height, &components, 4);
    if (pixels == nullptr)
        return nullptr;
    ImageData* image = BuildImage(pixels, width, height, mask);
    // BuildImage has copied the pixels or failed; either way the decoder's buffer is released
    // here.
    stbi_image_free(pixels);
    return image;
}

// Tries the sources in order: a colour, then a module resource if a type is given, otherwise a
// file under resourcePath, and last the bare name as a file. A named resource that is not found
// therefore also falls back to a file of that name.
ImageData* CDrawEngine::LoadImageFrom(ImageSource bitmap, LPCWSTR type, DWORD mask, LPCWSTR resourcePath,
                                      HMODULE resourceModule)
{
    try {
        if (bitmap.text == nullptr)
            return nullptr;
        if (IsColorType(type))
            return bitmap.IsId() ? nullptr : LoadColor(bitmap.text, mask);

        std::vector<BYTE> bytes;
        bool found = false;
        if (type != nullptr) {
            found = ReadResource(resourceModule, bitmap.text, type, bytes);
        } else if (!bitmap.IsId() && resourcePath != nullptr && *resourcePath != L'\0') {
            // The two parts are joined without adding a separator, so resourcePath must bring its
            // own.
            CUIString path(resourcePath);
            path += bitmap.text;
            found = ReadWholeFile(path, bytes);
        }
        // The plain file name; a numeric id is no file name and stops here.
        if (!found && !bitmap.IsId())
            found = ReadWholeFile(bitmap.text, bytes);
        if (!found)
            return nullptr;
        return DecodeImage(bytes.data(), static_cast<DWORD>(bytes.size()), mask);
    } catch (...) {
        return nullptr;
    }
}

void CDrawEngine::FreeImage(ImageData* image, bool deleteRecord)
{
    if (image == nullptr)
        return;
    if (image->hBitmap != nullptr)
        DeleteObject(image->hBitmap);
    // Cleared so that a record kept by the caller (deleteRecord false) can be passed here again
    // without deleting the bitmap twice.
    image->hBitmap = nullptr;
    for (ComposedImage& composed : image->composed)
        composed.Release();
    // The pixels belonged to the DIB section and went away with it.
    image->pBits = nullptr;
    if (deleteRecord)
        delete image;
}

} // namespace SkinUI
