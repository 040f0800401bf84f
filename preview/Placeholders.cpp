/*
 * Keeps striped tiles in the shared image set for a given list of names. Update compares the new
 * list with names_, the list of the last call: it first withdraws tiles that are no longer wanted,
 * then adds the ones not there yet, and stores the new list. MakeTile draws a separate tile, with
 * a bitmap of its own, for each name added.
 */
#include "preview/Placeholders.h"

#include <windows.h>
#include "ui/core/WindowManager.h"
#include "ui/draw/ImageData.h"

namespace VantrelPreview {

namespace {

const int kTileSize = 32;

// Magenta and dark stripes with a one-pixel frame: no skin uses that on purpose.
SkinUI::ImageData* MakeTile()
{
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = kTileSize;
    info.bmiHeader.biHeight = -kTileSize;  // rows from the top
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap == nullptr || bits == nullptr)
        return nullptr;
    DWORD* pixels = static_cast<DWORD*>(bits);
    for (int y = 0; y < kTileSize; ++y) {
        for (int x = 0; x < kTileSize; ++x) {
            const bool frame = x == 0 || y == 0 || x == kTileSize - 1 || y == kTileSize - 1;
            // Diagonal bands four pixels wide: x + y from 4 to 7 gives 1, an odd band and dark; 8
            // to 11 gives 2, magenta.
            const bool stripe = ((x + y) / 4) % 2 == 0;
            pixels[y * kTileSize + x] = frame ? 0xFF202020 : stripe ? 0xFFFF00FF : 0xFF3A0A3A;
        }
    }
    SkinUI::ImageData* image = new SkinUI::ImageData();
    image->hBitmap = bitmap;
    image->pBits = pixels;
    image->width = kTileSize;
    image->height = kTileSize;
    image->alphaChannel = false;
    return image;
}

}  // namespace

void Placeholders::Update(const std::set<std::wstring>& names)
{
    SkinUI::ResourceSet& shared = SkinUI::CWindowManagerUI::GetSharedResources();
    for (const std::wstring& name : names_) {
        if (names.count(name) != 0)
            continue;
        // Retired, not freed: the last good skin may still draw it.
        if (void* tile = shared.images.Find(name.c_str())) {
            shared.images.Remove(name.c_str());
            shared.retiredImages.Add(tile);
        }
    }
    for (const std::wstring& name : names) {
        // A name listed before is skipped only while its tile is still in the set; otherwise it
        // gets a new one.
        if (names_.count(name) != 0 && shared.images.Find(name.c_str()) != nullptr)
            continue;
        if (SkinUI::ImageData* tile = MakeTile()) {
            // When the set refuses the tile it is still owned here, so the bitmap and the image
            // are freed.
            if (!shared.PutImage(name.c_str(), tile)) {
                DeleteObject(tile->hBitmap);
                delete tile;
            }
        }
    }
    names_ = names;
}

}  // namespace VantrelPreview
