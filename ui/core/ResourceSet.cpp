#include "ui/core/ResourceSet.h"

#include "ui/draw/DrawEngine.h"
#include "ui/draw/ImageData.h"

namespace SkinUI {

namespace {

const int kTableBuckets = 83;

// The index key of a font's values: face, then size and style, which a face name cannot hold.
CUIString StyleKey(const wchar_t* face, int size, bool bold, bool underline, bool italic)
{
    wchar_t tail[24];
    wsprintfW(tail, L"\x01%d%c", size, static_cast<wchar_t>(L'0' + (bold ? 1 : 0) + (underline ? 2 : 0) + (italic ? 4 : 0)));
    CUIString key(face != nullptr ? face : L"");
    key += tail;
    return key;
}

CUIString StyleKey(const FontData& font)
{
    return StyleKey(font.faceName, font.size, font.bold, font.underline, font.italic);
}

} // namespace

ResourceSet::ResourceSet()
    : fonts(kTableBuckets),
      fontsByStyle(kTableBuckets),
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
    fontsByStyle.RemoveAll();
}

bool ResourceSet::PutFont(const wchar_t* key, FontData* font)
{
    FontData* previous = static_cast<FontData*>(fonts.Find(key));
    if (previous != nullptr) {
        const CUIString style = StyleKey(*previous);
        if (fontsByStyle.Find(style, false) == previous) fontsByStyle.Remove(style);
        if (previous->hFont != nullptr) ::DeleteObject(previous->hFont);
        delete previous;
        fonts.Remove(key);
    }
    if (!fonts.Insert(key, font)) return false;
    // The newest font of these values answers for them; an index entry that cannot be made only
    // costs the markup renderer a font of its own.
    fontsByStyle.Set(StyleKey(*font), font);
    return true;
}

FontData* ResourceSet::FindFont(const wchar_t* face, int size, bool bold, bool underline, bool italic)
{
    if (fonts.GetSize() == 0) return nullptr;
    return static_cast<FontData*>(fontsByStyle.Find(StyleKey(face, size, bold, underline, italic), false));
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
