#include "ui/core/ResourceSet.h"

#include "ui/draw/DrawEngine.h"
#include "ui/draw/ImageData.h"

namespace SkinUI {

namespace {
const int kTableBuckets = 83;
} // namespace

ResourceSet::ResourceSet()
    : fonts(kTableBuckets),
      images(kTableBuckets),
      defaultAttributes(kTableBuckets),
      multiLanguage(kTableBuckets)
{
}

ResourceSet::~ResourceSet()
{
    FreeFonts();
    FreeImages();
    FreeDefaultAttributeLists();
    FreeMultiLanguageTexts();
    if (defaultFont.hFont != nullptr) {
        ::DeleteObject(defaultFont.hFont);
        defaultFont.hFont = nullptr;
    }
}

void ResourceSet::FreeFonts()
{
    for (int i = 0; i < fonts.GetSize(); ++i) {
        LPCWSTR key = fonts.GetAt(i);
        if (key == nullptr) continue;
        FontData* font = static_cast<FontData*>(fonts.Find(key, false));
        if (font != nullptr) {
            if (font->hFont != nullptr) ::DeleteObject(font->hFont);
            delete font;
        }
    }
    fonts.RemoveAll();
}

void ResourceSet::FreeImages()
{
    for (int i = 0; i < images.GetSize(); ++i) {
        LPCWSTR key = images.GetAt(i);
        if (key == nullptr) continue;
        ImageData* image = static_cast<ImageData*>(images.Find(key, false));
        if (image != nullptr) CDrawEngine::FreeImage(image);
    }
    images.RemoveAll();
    for (int i = 0; i < retiredImages.GetSize(); ++i) {
        CDrawEngine::FreeImage(static_cast<ImageData*>(retiredImages.GetAt(i)));
    }
    retiredImages.Empty();
}

void ResourceSet::FreeDefaultAttributeLists()
{
    DeleteTableValues<CUIString>(defaultAttributes);
}

void ResourceSet::FreeMultiLanguageTexts()
{
    DeleteTableValues<CUIString>(multiLanguage);
}

bool ResourceSet::PutImage(LPCWSTR name, ImageData* image)
{
    ImageData* previous = static_cast<ImageData*>(images.Find(name));
    if (previous != nullptr) {
        // Controls built before the replacement keep pointing at the old record.
        if (!retiredImages.Add(previous)) return false;
        images.Remove(name);
    }
    return images.Insert(name, image);
}

void PutTableText(CStringMapUI& table, const wchar_t* key, const wchar_t* text)
{
    CUIString* copy = new CUIString(text);
    CUIString* previous = static_cast<CUIString*>(table.Set(key, copy));
    // Set answers the new value itself when the table has no buckets and stored nothing.
    delete (previous == copy ? copy : previous);
}

} // namespace SkinUI
