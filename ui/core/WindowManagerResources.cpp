// Window manager: fonts, images, default attribute lists, multi-language texts, the process-wide
// settings that locate resources, and the window attributes of a layout's root element.
#include "ui/core/WindowManager.h"

#include <cwchar>
#include <new>
#include <climits>
#include <cstdlib>
#include <string>

#include "ui/core/BuildBudget.h"
#include "ui/core/Dpi.h"
#include "ui/core/ParseUtil.h"
#include "ui/draw/DrawEngine.h"
#include "ui/core/ResourcePath.h"
#include "ui/core/Win32Handles.h"
#include "ui/draw/ImageData.h"

namespace SkinUI {

namespace {

HINSTANCE g_hInstance = nullptr;

// Bounds of one expansion, far above any real text: they stop a text whose expansion keeps producing
// its own token. Nesting counts texts inserted into inserted texts; growth, the units inserted in all.
const int kMaxTokenNesting = 8;
const size_t kMaxTokenGrowth = 65536;

// Fonts that markup text may make for one window: far more faces and styles than a skin shows, and
// few enough that a text naming a new face in every tag cannot fill the font table.
const int kMaxMarkupFonts = 256;

bool IsTrue(LPCWSTR value)
{
    return value != nullptr && EqualsNoCase(value, L"true");
}

void DecimalKey(int id, wchar_t (&buffer)[16])
{
    wsprintfW(buffer, L"%d", id);
}

// The first font of a table, in iteration order, that the predicate accepts.
template <typename Match>
FontData* FindFont(CStringMapUI& table, Match match)
{
    for (int i = 0; i < table.GetSize(); ++i) {
        LPCWSTR key = table.GetAt(i);
        if (key == nullptr) continue;
        FontData* font = static_cast<FontData*>(table.Find(key, false));
        if (font != nullptr && match(*font)) return font;
    }
    return nullptr;
}

// The LOGFONTW of the stock GUI font with the given face, height and style.
HFONT CreateStyledFont(LPCWSTR face, int size, bool bold, bool underline, bool italic)
{
    LOGFONTW lf = {};
    ::GetObjectW(::GetStockObject(DEFAULT_GUI_FONT), sizeof(LOGFONTW), &lf);
    lstrcpynW(lf.lfFaceName, face != nullptr ? face : L"", LF_FACESIZE);
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfHeight = -size;
    // FW_BOLD itself: adding 700 to the stock weight would leave the valid range.
    if (bold) lf.lfWeight = FW_BOLD;
    if (underline) lf.lfUnderline = TRUE;
    if (italic) lf.lfItalic = TRUE;
    return ::CreateFontIndirectW(&lf);
}

// The scales, in percent, for which a skin may draw variants of an image ("name@1.5x.png").
const int kVariantScales[] = {125, 150, 175, 200, 250, 300, 400};

// "name@1.5x.ext" for 150 percent: the suffix goes before the extension of the file name.
CUIString VariantName(LPCWSTR name, int percent)
{
    CUIString base(name);
    int dot = base.ReverseFind(L'.');
    const int backslash = base.ReverseFind(L'\\');
    const int forward = base.ReverseFind(L'/');
    const int slash = backslash > forward ? backslash : forward;
    if (dot <= slash) dot = base.GetLength();
    wchar_t suffix[16];
    if (percent % 100 == 0) {
        wsprintfW(suffix, L"@%dx", percent / 100);
    } else if (percent % 10 == 0) {
        wsprintfW(suffix, L"@%d.%dx", percent / 100, (percent % 100) / 10);
    } else {
        wsprintfW(suffix, L"@%d.%02dx", percent / 100, percent % 100);
    }
    CUIString variant = base.Left(dot);
    variant += suffix;
    variant += base.Mid(dot);
    return variant;
}

// The file image drawn best at `dpi`: its variant for that scale, else the nearest larger one
// (drawn smaller), else the image itself (drawn larger). Null when none loads.
ImageData* LoadFileImageForDpi(LPCWSTR name, DWORD mask, int dpi)
{
    if (dpi > kReferenceDpi) {
        const int wanted = ScaleByRatio(100, dpi, kReferenceDpi);
        for (int percent : kVariantScales) {
            if (percent < wanted) continue;
            const CUIString variant = VariantName(name, percent);
            if (ImageData* data = CDrawEngine::LoadImage(variant.GetData(), nullptr, mask)) {
                data->scale = percent;
                return data;
            }
        }
    }
    return CDrawEngine::LoadImage(name, nullptr, mask);
}

} // namespace

// ---------------------------------------------------------------- process-wide settings

HINSTANCE CWindowManagerUI::GetInstance()
{
    return g_hInstance;
}

void CWindowManagerUI::SetInstance(HINSTANCE hInst)
{
    g_hInstance = hInst;
}

HINSTANCE CWindowManagerUI::GetResourceInstance()
{
    return g_hInstance;
}

const CUIString& CWindowManagerUI::GetResourcePath()
{
    return GetSharedResourcePath();
}

void CWindowManagerUI::SetResourcePath(LPCWSTR pStrPath)
{
    SetSharedResourcePath(pStrPath);
}

bool CWindowManagerUI::GetHSL(short* H, short* S, short* L)
{
    if (H != nullptr) *H = 180;
    if (S != nullptr) *S = 100;
    if (L != nullptr) *L = 100;
    return false;
}

ResourceSet& CWindowManagerUI::GetSharedResources()
{
    static ResourceSet s_shared;
    return s_shared;
}

// ---------------------------------------------------------------- fonts

void CWindowManagerUI::FillMetrics(FontData* pFont)
{
    if (pFont == nullptr || pFont->tm.tmHeight != 0 || m_hDcPaint == nullptr || pFont->hFont == nullptr) return;
    CSelectObject selected(m_hDcPaint, pFont->hFont);
    ::GetTextMetricsW(m_hDcPaint, &pFont->tm);
}

HFONT CWindowManagerUI::AddFont(int id, LPCWSTR pStrFontName, int nSize, bool bBold, bool bUnderline, bool bItalic,
                                bool bShared)
{
    // Owned here until the table holds it.
    CFontHandle hFont(CreateStyledFont(pStrFontName, nSize, bBold, bUnderline, bItalic));
    if (!hFont.IsValid()) return nullptr;

    FontData* pFont = new FontData();
    pFont->hFont = hFont;
    pFont->faceName = pStrFontName;
    pFont->size = nSize;
    pFont->bold = bBold;
    pFont->underline = bUnderline;
    pFont->italic = bItalic;
    // The metrics are read on first use (GetFontInfo): reading them selects the font into the
    // paint DC, which costs far more than making it, and a layout may declare thousands of fonts.

    wchar_t key[16];
    DecimalKey(id, key);
    if (!TargetSet(bShared).PutFont(key, pFont)) {
        delete pFont;
        return nullptr;
    }
    return hFont.Detach();
}

HFONT CWindowManagerUI::GetFont(int id)
{
    return GetFontInfo(id)->hFont;
}

HFONT CWindowManagerUI::GetFont(LPCWSTR pStrFontName, int nSize, bool bBold, bool bUnderline, bool bItalic)
{
    FontData* font = FindFontInfo(pStrFontName, nSize, bBold, bUnderline, bItalic);
    return font != nullptr ? font->hFont : nullptr;
}

FontData* CWindowManagerUI::FindFontInfo(LPCWSTR pStrFontName, int nSize, bool bBold, bool bUnderline, bool bItalic)
{
    // Through the sets' indexes: markup text asks for every tag, and a window may hold thousands of fonts.
    FontData* font = m_ResInfo.FindFont(pStrFontName, nSize, bBold, bUnderline, bItalic);
    if (font == nullptr) font = GetSharedResources().FindFont(pStrFontName, nSize, bBold, bUnderline, bItalic);
    if (font != nullptr) FillMetrics(font);
    return font;
}

bool CWindowManagerUI::ReserveMarkupFont()
{
    if (m_nMarkupFonts >= kMaxMarkupFonts) return false;
    ++m_nMarkupFonts;
    return true;
}

FontData* CWindowManagerUI::GetFontInfo(int id)
{
    FontData* font = nullptr;
    if (id >= 0) {
        wchar_t key[16];
        DecimalKey(id, key);
        font = static_cast<FontData*>(m_ResInfo.fonts.Find(key));
        if (font == nullptr) font = static_cast<FontData*>(GetSharedResources().fonts.Find(key));
    }
    if (font == nullptr) return GetDefaultFontInfo();
    FillMetrics(font);
    return font;
}

FontData* CWindowManagerUI::GetFontInfo(HFONT hFont)
{
    auto holds = [hFont](const FontData& font) { return font.hFont == hFont; };
    FontData* font = FindFont(m_ResInfo.fonts, holds);
    if (font == nullptr) font = FindFont(GetSharedResources().fonts, holds);
    if (font == nullptr) return GetDefaultFontInfo();
    FillMetrics(font);
    return font;
}

FontData* CWindowManagerUI::GetDefaultFontInfo()
{
    FontData* font = m_ResInfo.defaultFont.faceName.IsEmpty() ? &GetSharedResources().defaultFont
                                                              : &m_ResInfo.defaultFont;
    FillMetrics(font);
    return font;
}

void CWindowManagerUI::SetDefaultFont(LPCWSTR pStrFontName, int nSize, bool bBold, bool bUnderline, bool bItalic,
                                      bool bShared)
{
    HFONT hFont = CreateStyledFont(pStrFontName, nSize, bBold, bUnderline, bItalic);
    if (hFont == nullptr) return;
    FontData& font = bShared ? GetSharedResources().defaultFont : m_ResInfo.defaultFont;
    if (font.hFont != nullptr) ::DeleteObject(font.hFont);
    font.hFont = hFont;
    font.faceName = pStrFontName;
    font.size = nSize;
    font.bold = bBold;
    font.underline = bUnderline;
    font.italic = bItalic;
    // Read on first use, like those of AddFont.
    ZeroMemory(&font.tm, sizeof(font.tm));
}

void CWindowManagerUI::RemoveAllFonts(bool bShared)
{
    (bShared ? GetSharedResources() : m_ResInfo).FreeFonts();
}

// ---------------------------------------------------------------- images

ImageData* CWindowManagerUI::DecodeImageNamed(LPCWSTR bitmap, LPCWSTR type, DWORD mask)
{
    // Past its share of pixel memory a window decodes nothing more (counted when decoded, so only
    // the images shown count).
    if (m_nImageBytes >= CBuildBudget::MaxImageBytes) {
        CBuildBudget::Fail();
        return nullptr;
    }

    ImageData* data = nullptr;
    // "*COLOR*" names a colour, not a resource: a colour such as 80FF0000 must stay text.
    bool colour = type != nullptr && wcscmp(type, L"*COLOR*") == 0;
    if (type != nullptr && type[0] != L'\0' && !colour && bitmap[0] >= L'0' && bitmap[0] <= L'9') {
        UINT id = static_cast<UINT>(wcstoul(bitmap, nullptr, 10));
        data = CDrawEngine::LoadImage(MAKEINTRESOURCEW(id), type, mask);
    } else if (type == nullptr || type[0] == L'\0') {
        data = LoadFileImageForDpi(bitmap, mask, m_nDpi);
    } else {
        data = CDrawEngine::LoadImage(bitmap, type, mask);
    }
    if (data == nullptr) return nullptr;
    m_nImageBytes += static_cast<size_t>(data->width) * static_cast<size_t>(data->height) * 4u;
    if (type != nullptr) data->resType = type;
    data->mask = mask;
    return data;
}

ImageData* CWindowManagerUI::AddImage(LPCWSTR bitmap, LPCWSTR type, DWORD mask, bool bUseHSL, bool bShared)
{
    if (bitmap == nullptr || bitmap[0] == L'\0') return nullptr;
    ImageData* data = DecodeImageNamed(bitmap, type, mask);
    if (data == nullptr) return nullptr;
    data->useHSL = bUseHSL;
    if (!TargetSet(bShared).PutImage(bitmap, data)) {
        CDrawEngine::FreeImage(data);
        return nullptr;
    }
    return data;
}

bool CWindowManagerUI::RegisterImage(LPCWSTR bitmap, LPCWSTR type, DWORD mask, bool bShared)
{
    if (bitmap == nullptr || bitmap[0] == L'\0') return false;
    ImageData* data = new (std::nothrow) ImageData();
    if (data == nullptr) return false;
    data->pending = true;
    if (type != nullptr) data->resType = type;
    data->mask = mask;
    if (!TargetSet(bShared).PutImage(bitmap, data)) {
        delete data;
        return false;
    }
    return true;
}

ImageData* CWindowManagerUI::ResolveImage(ResourceSet& set, LPCWSTR bitmap)
{
    ImageData* data = static_cast<ImageData*>(set.images.Find(bitmap));
    if (data == nullptr || !data->pending) return data;
    // Decoded into the registered record, so the table and anyone holding it see the pixels.
    ImageData* decoded = nullptr;
    try {
        decoded = DecodeImageNamed(bitmap, data->resType.IsEmpty() ? nullptr : data->resType.GetData(), data->mask);
    } catch (...) {
        decoded = nullptr;
    }
    if (decoded == nullptr) {
        // As if never registered: the name is absent, and a draw string may still load it its own way.
        set.images.Remove(bitmap);
        CDrawEngine::FreeImage(data);
        return nullptr;
    }
    data->hBitmap = decoded->hBitmap;
    data->pBits = decoded->pBits;
    data->width = decoded->width;
    data->height = decoded->height;
    data->alphaChannel = decoded->alphaChannel;
    data->scale = decoded->scale;
    data->pending = false;
    delete decoded;  // its bitmap now belongs to the registered record
    return data;
}

ImageData* CWindowManagerUI::GetImage(LPCWSTR bitmap)
{
    if (bitmap == nullptr) return nullptr;
    ImageData* data = ResolveImage(m_ResInfo, bitmap);
    if (data == nullptr) data = ResolveImage(GetSharedResources(), bitmap);
    return data;
}

ImageData* CWindowManagerUI::GetImageEx(LPCWSTR bitmap, LPCWSTR type, DWORD mask, bool bUseHSL)
{
    ImageData* data = GetImage(bitmap);
    if (data != nullptr) return data;
    if (AddImage(bitmap, type, mask, bUseHSL, false) == nullptr) return nullptr;
    return static_cast<ImageData*>(TargetSet(false).images.Find(bitmap));
}

void CWindowManagerUI::RemoveAllImages(bool bShared)
{
    (bShared ? GetSharedResources() : m_ResInfo).FreeImages();
    if (!bShared) m_nImageBytes = 0;
}

// ---------------------------------------------------------------- default attribute lists

void CWindowManagerUI::AddDefaultAttributeList(LPCWSTR pStrControlName, LPCWSTR pStrControlAttrList, bool bShared)
{
    if (pStrControlName == nullptr || pStrControlName[0] == L'\0') return;
    PutTableText(TargetSet(bShared).defaultAttributes, pStrControlName, pStrControlAttrList);
}

LPCWSTR CWindowManagerUI::GetDefaultAttributeList(LPCWSTR pStrControlName)
{
    if (pStrControlName == nullptr) return nullptr;
    CUIString* list = static_cast<CUIString*>(m_ResInfo.defaultAttributes.Find(pStrControlName));
    if (list == nullptr) list = static_cast<CUIString*>(GetSharedResources().defaultAttributes.Find(pStrControlName));
    return list != nullptr ? list->GetData() : nullptr;
}

void CWindowManagerUI::RemoveAllDefaultAttributeList(bool bShared)
{
    (bShared ? GetSharedResources() : m_ResInfo).FreeDefaultAttributeLists();
}

// ---------------------------------------------------------------- multi-language texts

void CWindowManagerUI::AddMultiLanguageString(int id, LPCWSTR pStrMultiLanguage)
{
    wchar_t key[16];
    DecimalKey(id, key);
    PutTableText(GetSharedResources().multiLanguage, key, pStrMultiLanguage);
}

LPCWSTR CWindowManagerUI::GetMultiLanguageString(int id)
{
    wchar_t key[16];
    DecimalKey(id, key);
    CUIString* text = static_cast<CUIString*>(GetSharedResources().multiLanguage.Find(key));
    return text != nullptr ? text->GetData() : nullptr;
}

void CWindowManagerUI::RemoveAllMultiLanguageString()
{
    GetSharedResources().FreeMultiLanguageTexts();
}

void CWindowManagerUI::ProcessMultiLanguageTokens(CUIString& pStrMultiLanguage)
{
    const wchar_t* const text = pStrMultiLanguage.GetData();
    if (wcsstr(text, L"%{") == nullptr) return;
    const size_t length = wcslen(text);

    // One pass from left to right; an inserted text is read in turn, so the tokens it holds are
    // expanded too, up to the nesting and growth bounds. Each unit is looked at once: a text of
    // percent signs no longer rescans the rest of the text for every one of them.
    struct Span
    {
        const wchar_t* at;
        const wchar_t* end;
    };
    Span spans[kMaxTokenNesting + 1];
    int depth = 0;
    spans[0].at = text;
    spans[0].end = text + length;
    size_t grown = 0; // units inserted so far (each insertion counted whole when it starts)
    bool changed = false;
    std::wstring out;
    out.reserve(length);
    for (;;) {
        Span& span = spans[depth];
        if (span.at == span.end) {
            if (depth == 0) break;
            --depth;
            continue;
        }
        const wchar_t* p = span.at;
        if (p[0] == L'%' && p + 1 < span.end && p[1] == L'{' && depth < kMaxTokenNesting) {
            const wchar_t* digits = p + 2;
            const wchar_t* q = digits;
            // Every id fits an int; a longer number names no text (and must not alias a shorter one).
            long long number = 0;
            while (q < span.end && *q >= L'0' && *q <= L'9') {
                if (number <= INT_MAX) number = number * 10 + (*q - L'0');
                ++q;
            }
            if (q < span.end && *q == L'}' && number <= INT_MAX) {
                LPCWSTR value = GetMultiLanguageString(static_cast<int>(number));
                const size_t valueLength = value != nullptr ? wcslen(value) : 0;
                // Inserted text counts against an open build: a thousand labels each expanding a
                // text that refers to itself would otherwise hand megabytes of text to paint.
                if (value != nullptr && valueLength <= kMaxTokenGrowth - grown &&
                    CBuildBudget::ChargeLayoutText(valueLength)) {
                    grown += valueLength;
                    span.at = q + 1;
                    ++depth;
                    spans[depth].at = value;
                    spans[depth].end = value + valueLength;
                    changed = true;
                    continue;
                }
            }
        }
        out += *p;
        span.at = p + 1;
    }
    if (changed) pStrMultiLanguage.Assign(out.c_str(), static_cast<int>(out.size()));
}

// ---------------------------------------------------------------- window attributes

void CWindowManagerUI::AddWindowCustomAttribute(LPCWSTR pstrName, LPCWSTR pstrAttr)
{
    if (pstrName == nullptr || pstrName[0] == L'\0' || pstrAttr == nullptr || pstrAttr[0] == L'\0') return;
    if (m_mWindowCustomAttrHash.Find(pstrName) != nullptr) return;
    CUIString* value = new CUIString(pstrAttr);
    if (!m_mWindowCustomAttrHash.Insert(pstrName, value)) delete value;
}

LPCWSTR CWindowManagerUI::GetWindowCustomAttribute(LPCWSTR pstrName)
{
    if (pstrName == nullptr) return nullptr;
    CUIString* value = static_cast<CUIString*>(m_mWindowCustomAttrHash.Find(pstrName));
    return value != nullptr ? value->GetData() : nullptr;
}

void CWindowManagerUI::RemoveAllWindowCustomAttribute()
{
    DeleteTableValues<CUIString>(m_mWindowCustomAttrHash);
}

void CWindowManagerUI::SetInitSize(int cx, int cy)
{
    m_szInitWindowSize.cx = cx;
    m_szInitWindowSize.cy = cy;
    if (m_pRoot == nullptr && m_hWndPaint != nullptr && ::IsWindow(m_hWndPaint)) {
        ::SetWindowPos(m_hWndPaint, nullptr, 0, 0, cx, cy, SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
    }
}

void CWindowManagerUI::SetRightToLeft(bool rtl)
{
    if (m_bRightToLeft == rtl) return;
    m_bRightToLeft = rtl;
    NeedUpdate();
    if (m_hWndPaint != nullptr) ::InvalidateRect(m_hWndPaint, nullptr, FALSE);
}

void CWindowManagerUI::SetHighContrast(bool on)
{
    if (m_bHighContrast == on) return;
    m_bHighContrast = on;
    if (m_hWndPaint != nullptr) ::InvalidateRect(m_hWndPaint, nullptr, FALSE);
}

void CWindowManagerUI::SetWindowAttribute(LPCWSTR pstrName, LPCWSTR pstrValue)
{
    if (pstrName == nullptr) return;
    if (pstrValue == nullptr) pstrValue = L"";

    if (EqualsNoCase(pstrName, L"size")) {
        SIZE sz = ParseSize(pstrValue);
        SetInitSize(sz.cx, sz.cy);
    } else if (EqualsNoCase(pstrName, L"sizebox")) {
        m_rcSizeBox = ParseRect(pstrValue);
    } else if (EqualsNoCase(pstrName, L"caption")) {
        m_rcCaption = ParseRect(pstrValue);
    } else if (EqualsNoCase(pstrName, L"roundcorner")) {
        m_szRoundCorner = ParseSize(pstrValue);
    } else if (EqualsNoCase(pstrName, L"mininfo")) {
        m_szMinWindow = ParseSize(pstrValue);
    } else if (EqualsNoCase(pstrName, L"maxinfo")) {
        m_szMaxWindow = ParseSize(pstrValue);
    } else if (wcscmp(pstrName, L"rtl") == 0) {
        // A layout may ask for mirroring itself; a right-to-left language asks for it already.
        if (IsTrue(pstrValue)) SetRightToLeft(true);
    } else if (EqualsNoCase(pstrName, L"showdirty")) {
        m_bShowDirty = IsTrue(pstrValue);
    } else if (wcscmp(pstrName, L"noactivate") == 0) {
        m_bNoActivate = IsTrue(pstrValue);
    } else if (EqualsNoCase(pstrName, L"opacity")) {
        SetOpacity(static_cast<BYTE>(ParseInt(pstrValue) & 0xFF));
    } else if (wcscmp(pstrName, L"layeredopacity") == 0) {
        SetLayeredOpacity(static_cast<BYTE>(ParseInt(pstrValue) & 0xFF));
    } else if (wcscmp(pstrName, L"layeredimage") == 0) {
        SetLayered(true);
        SetLayeredImage(pstrValue);
    } else if (EqualsNoCase(pstrName, L"disabledfontcolor")) {
        m_ResInfo.disabledColor = ParseBorderColor(pstrValue);
    } else if (EqualsNoCase(pstrName, L"defaultfontcolor")) {
        m_ResInfo.fontColor = ParseBorderColor(pstrValue);
    } else if (EqualsNoCase(pstrName, L"linkfontcolor")) {
        m_ResInfo.linkFontColor = ParseBorderColor(pstrValue);
    } else if (EqualsNoCase(pstrName, L"linkhoverfontcolor")) {
        m_ResInfo.linkHoverFontColor = ParseBorderColor(pstrValue);
    } else if (EqualsNoCase(pstrName, L"selectedcolor")) {
        m_ResInfo.selectedBkColor = ParseBorderColor(pstrValue);
    } else {
        AddWindowCustomAttribute(pstrName, pstrValue);
    }
}

} // namespace SkinUI
