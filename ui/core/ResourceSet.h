#pragma once

#include <windows.h>

#include "ui/core/UIString.h"
#include "ui/core/PtrArray.h"
#include "ui/core/StringMap.h"

namespace SkinUI {

struct ImageData;

// A font the manager hands out by id; the record owns its handle.
struct FontData
{
    HFONT hFont = nullptr;         // owned font handle
    CUIString faceName;            // face name as given
    int size = 0;                  // character height in pixels
    bool bold = false;             // weight 700
    bool underline = false;        // underlined
    bool italic = false;           // italic
    TEXTMETRICW tm = {};           // all zero until first read with the paint DC
};

// Deletes every value of a table as a T and empties the table (the table owns no values itself).
template <typename T>
void DeleteTableValues(CStringMapUI& table)
{
    for (int i = 0; i < table.GetSize(); ++i) {
        const wchar_t* key = table.GetAt(i);
        if (key != nullptr) delete static_cast<T*>(table.Find(key, false));
    }
    table.RemoveAll();
}

// Stores a copy of a text under a key, destroying the text stored there before (the last one wins).
void PutTableText(CStringMapUI& table, const wchar_t* key, const wchar_t* text);

// One set of named resources: held once per window manager and once per process (shared).
// Tables own their values; an image record replaced under the same name is retired, not freed,
// because controls built earlier may still point at it.
struct ResourceSet
{
    // Empty tables with 83 buckets and the stock colours.
    ResourceSet();
    // Frees every font, image, retired image, list and text the set still holds.
    ~ResourceSet();
    ResourceSet(const ResourceSet&) = delete;
    ResourceSet& operator=(const ResourceSet&) = delete;

    // Deletes every font record and its handle and empties the font table.
    void FreeFonts();
    // Frees every image record, also the retired ones, and empties the image table.
    void FreeImages();
    // Destroys every default attribute list and empties the table.
    void FreeDefaultAttributeLists();
    // Destroys every multi-language text and empties the table.
    void FreeMultiLanguageTexts();

    // Stores a font record under its decimal id key, deleting the record stored there before; false,
    // storing nothing, when the table refuses it.
    bool PutFont(const wchar_t* key, FontData* font);
    // A font record with exactly these values, or null (fonts of equal values are made alike).
    FontData* FindFont(const wchar_t* face, int size, bool bold, bool underline, bool italic);

    // Stores an image under its name; a record already there is retired (kept alive until FreeImages).
    // Answers false, storing nothing, when the table refuses the record.
    bool PutImage(LPCWSTR name, ImageData* image);

    DWORD disabledColor = 0xFFA7A6AA;      // text colour of disabled controls
    DWORD fontColor = 0xFF000000;          // default text colour
    DWORD linkFontColor = 0xFF0000FF;      // default link colour
    DWORD linkHoverFontColor = 0xFFD3215F; // default colour of a hovered link
    DWORD selectedBkColor = 0xFFBAE4FF;    // default selected background

    FontData defaultFont;                  // used when no font id applies; empty face name = not set
    CStringMapUI fonts;                    // decimal id -> FontData*
    CStringMapUI fontsByStyle;             // face, size and style -> one FontData* of `fonts`
    CStringMapUI images;                   // name -> ImageData*
    CStringMapUI defaultAttributes;        // control class name -> CUIString*
    CStringMapUI multiLanguage;            // decimal id -> CUIString* (used in the shared set only)
    CPtrArrayUI retiredImages;             // ImageData* replaced in `images`, freed with the table
};

} // namespace SkinUI
