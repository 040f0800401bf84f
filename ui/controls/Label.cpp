/*
 * Measures and draws a text, plain or with markup, through CDrawEngine, with an optional GDI+ path
 * for gradient, glow, outline and shadow. The setters and SetAttribute store the style, and those
 * that change the size set m_bNeedEstimateSize, by which EstimateSize decides whether its stored
 * answer still holds. PaintText fills in missing colours, works out the text rectangle and tries
 * PaintEffectText first when effects are on; a false return falls back to DrawLabelText. The GDI+
 * session starts with the first effect paint and ends in ShutdownEffects, which the destructor
 * calls.
 */
#include "ui/controls/Label.h"

#include <algorithm>
#include <cwchar>
#include <cwctype>

#include "ui/core/ParseUtil.h"
#include "ui/core/WindowManager.h"
#include "ui/draw/DrawEngine.h"
#include "ui/draw/GdiPlusApi.h"
#include "ui/draw/HighContrast.h"
#include "ui/draw/MarkupPlainText.h"

namespace SkinUI {

namespace {

// DT_LEFT is 0, so clearing these bits is what makes a text left-aligned; there is no bit to set
// for it.
const UINT HorizontalAlignBits = DT_CENTER | DT_RIGHT;
// Far beyond the height of any text a layout can hold, and within the coordinates GDI takes.
const int kTextHeightLimit = 1 << 26;
// DT_TOP is 0 as well: clearing both bits aligns to the top.
const UINT VerticalAlignBits = DT_VCENTER | DT_BOTTOM;

// A null text contains nothing, so an alignment attribute without a value leaves the style as it
// is.
bool Contains(LPCWSTR text, LPCWSTR word) { return text != nullptr && wcsstr(text, word) != nullptr; }

} // namespace

// Several start values mean "not set": a text colour of 0 is replaced by the manager's default at
// the first paint, and 0xFFFFFFFF in the second gradient and shadow colours makes PaintEffectText
// reuse the first one. A zero token means that no GDI+ session has been started.
CLabelUI::CLabelUI()
    : m_dwTextColor(0), m_dwDisabledTextColor(0), m_iFont(-1), m_uTextStyle(DT_VCENTER | DT_SINGLELINE),
      m_rcTextPadding(), m_bShowHtml(false), m_szAvailableLast(), m_cxyFixedLast(), m_bNeedEstimateSize(true),
      m_fLuminousFuzzy(3.0f), m_nGradientLength(0), m_nGradientAngle(0), m_bEnableEffect(false),
      m_bEnableLuminous(false), m_bEnableStroke(false), m_bEnableShadow(false), m_dwTextColor1(0xFFFFFFFF),
      m_dwTextShadowColorA(0xFF000000), m_dwTextShadowColorB(0xFFFFFFFF), m_dwStrokeColor(0), m_fShadowDx(0.0f),
      m_fShadowDy(0.0f), m_gdiplusToken(0)
{
    // A text is as tall as its lines (a long license runs far past the controls' usual limit);
    // a "maxheight" still bounds it.
    m_cxyMax.cy = kTextHeightLimit;
}

CLabelUI::~CLabelUI()
{
    // Ends the GDI+ session that effect painting may have started; without one this does nothing.
    ShutdownEffects();
}

// The comparison has to come before the base call, which replaces m_sText; afterwards old and new
// text could no longer be told apart.
void CLabelUI::SetText(LPCWSTR pstrText)
{
    // The base skips the repaint for an unchanged text; the estimate is asked for anyway.
    const bool changed = m_sText != pstrText;
    CControlUI::SetText(pstrText);
    m_bNeedEstimateSize = true;
    // A wrapped text without a fixed height is as tall as its lines: a new text is a new size,
    // which its layout (and a scrolling container's range) must follow.
    if (changed && (m_uTextStyle & DT_SINGLELINE) == 0 && m_cxyFixed.cy == 0) NeedParentUpdate();
}

// Starts from the base's answer and narrows it: a graphic role is kept, any other becomes static
// text. Markup is stripped only when the control has no accessible name of its own, since then the
// reported name comes from the displayed text.
void CLabelUI::GetAccessibleInfo(AccessibleInfo& info)
{
    CControlUI::GetAccessibleInfo(info);
    if (info.role != AccessibleRoleGraphic) info.role = AccessibleRoleStaticText;
    info.state |= AccessibleStateReadOnly;
    if (m_bShowHtml && GetAccessibleName().IsEmpty()) info.name = MarkupPlainText(info.name);
}

// A stored estimate was built on the old m_cxyFixed, so it has to be worked out again.
void CLabelUI::SetFixedWidth(int cx)
{
    m_bNeedEstimateSize = true;
    CControlUI::SetFixedWidth(cx);
}

void CLabelUI::SetFixedHeight(int cy)
{
    m_bNeedEstimateSize = true;
    CControlUI::SetFixedHeight(cy);
}

// Focus changes only set the flag and end here, so the base does not see them and nothing is
// repainted. All other events go on to the base.
void CLabelUI::DoEvent(UIEvent& event)
{
    if (event.type == EventSetFocus) {
        m_bFocused = true;
        return;
    }
    if (event.type == EventKillFocus) {
        m_bFocused = false;
        return;
    }
    CControlUI::DoEvent(event);
}

// Replaces the whole set of DT_ flags, including DT_SINGLELINE, so it can also switch between one
// line and wrapped text.
void CLabelUI::SetTextStyle(UINT uStyle)
{
    m_uTextStyle = uStyle;
    m_bNeedEstimateSize = true;
    Invalidate();
}

// Colours do not enter the estimate, so a repaint is enough. Setting 0 asks for the manager's
// default again, which DefaultTextColors fills in at the next paint.
void CLabelUI::SetTextColor(DWORD dwTextColor)
{
    m_dwTextColor = dwTextColor;
    Invalidate();
}

void CLabelUI::SetDisabledTextColor(DWORD dwTextColor)
{
    m_dwDisabledTextColor = dwTextColor;
    Invalidate();
}

// Another font changes both line height and text width, hence the new estimate.
void CLabelUI::SetFont(int index)
{
    m_iFont = index;
    m_bNeedEstimateSize = true;
    Invalidate();
}

// The left and right values are given for left-to-right reading; TextRect swaps them in a
// right-to-left window.
void CLabelUI::SetTextPadding(RECT rc)
{
    m_rcTextPadding = rc;
    m_bNeedEstimateSize = true;
    Invalidate();
}

// The same string measures differently once its tags are interpreted, so a real change drops the
// estimate; an unchanged flag avoids measuring again.
void CLabelUI::SetShowHtml(bool bShowHtml)
{
    if (m_bShowHtml == bShowHtml) return;
    m_bShowHtml = bShowHtml;
    m_bNeedEstimateSize = true;
    Invalidate();
}

// EstimateSize measures through CDrawEngine whether effects are on or not, so the size stays
// valid.
void CLabelUI::SetEnabledEffect(bool bEnable)
{
    m_bEnableEffect = bEnable;
    Invalidate();
}

void CLabelUI::SetImageRecord(ImageAttr& attr, LPCWSTR pstrImage)
{
    // Only a record that has both the same name and an image is left alone. With the same name but
    // no image it is cleared and repainted like a new one.
    if (attr.drawString == pstrImage && attr.image != nullptr) return;
    attr.Clear();
    attr.drawString = pstrImage;
    Invalidate();
}

// Stores one named attribute. Values that affect the measured size also mark the estimate stale,
// directly or through their setter; names not handled here go to the base.
void CLabelUI::SetAttribute(LPCWSTR pstrName, LPCWSTR pstrValue)
{
    if (wcscmp(pstrName, L"align") == 0) {
        // Each word found is applied in this order, so "center right" ends right-aligned.
        if (Contains(pstrValue, L"left")) m_uTextStyle &= ~HorizontalAlignBits;
        // Centre and right exclude each other, so setting one bit clears the other.
        if (Contains(pstrValue, L"center")) m_uTextStyle = (m_uTextStyle & ~DT_RIGHT) | DT_CENTER;
        if (Contains(pstrValue, L"right")) m_uTextStyle = (m_uTextStyle & ~DT_CENTER) | DT_RIGHT;
        // EstimateSize masks the horizontal bits out, so alignment needs no new measuring.
        Invalidate();
    } else if (wcscmp(pstrName, L"valign") == 0) {
        // Works like "align": the words are looked for in a fixed order, so "top bottom" ends
        // bottom-aligned.
        if (Contains(pstrValue, L"top")) m_uTextStyle &= ~VerticalAlignBits;
        if (Contains(pstrValue, L"vcenter")) m_uTextStyle = (m_uTextStyle & ~DT_BOTTOM) | DT_VCENTER;
        if (Contains(pstrValue, L"bottom")) m_uTextStyle = (m_uTextStyle & ~DT_VCENTER) | DT_BOTTOM;
        Invalidate();
    } else if (wcscmp(pstrName, L"endellipsis") == 0) {
        if (ParseBool(pstrValue)) m_uTextStyle |= DT_END_ELLIPSIS;
        else m_uTextStyle &= ~DT_END_ELLIPSIS;
        Invalidate();
    } else if (wcscmp(pstrName, L"font") == 0) {
        SetFont(ParseInt(pstrValue));
    } else if (wcscmp(pstrName, L"textcolor") == 0) {
        SetTextColor(ParseColor(pstrValue));
    } else if (wcscmp(pstrName, L"disabledtextcolor") == 0) {
        SetDisabledTextColor(ParseColor(pstrValue));
    } else if (wcscmp(pstrName, L"textpadding") == 0) {
        SetTextPadding(ParseRect(pstrValue));
    } else if (wcscmp(pstrName, L"multiline") == 0) {
        // Turning this off leaves DT_WORDBREAK set. The size logic tests DT_SINGLELINE alone, so
        // the text still counts as a single line there.
        if (ParseBool(pstrValue)) m_uTextStyle = (m_uTextStyle & ~DT_SINGLELINE) | DT_WORDBREAK;
        else m_uTextStyle |= DT_SINGLELINE;
        m_bNeedEstimateSize = true;
    } else if (wcscmp(pstrName, L"showhtml") == 0) {
        SetShowHtml(ParseBool(pstrValue));
    } else if (wcscmp(pstrName, L"enabledeffect") == 0) {
        SetEnabledEffect(ParseBool(pstrValue));
    } else if (wcscmp(pstrName, L"enabledluminous") == 0) {
        m_bEnableLuminous = ParseBool(pstrValue);
        Invalidate();
    } else if (wcscmp(pstrName, L"luminousfuzzy") == 0) {
        // The value stays 0 when nothing can be parsed, and anything below 0.0001 is refused,
        // keeping the previous factor: PaintEffectText divides by it.
        double v = 0.0;
        ParseDoubleList(pstrValue, &v, 1);
        if (v < 0.0001) return;
        m_fLuminousFuzzy = static_cast<float>(v);
        Invalidate();
    } else if (wcscmp(pstrName, L"gradientangle") == 0) {
        m_nGradientAngle = ParseInt(pstrValue);
        Invalidate();
    } else if (wcscmp(pstrName, L"enabledstroke") == 0) {
        m_bEnableStroke = ParseBool(pstrValue);
        Invalidate();
    } else if (wcscmp(pstrName, L"enabledshadow") == 0) {
        m_bEnableShadow = ParseBool(pstrValue);
        Invalidate();
    } else if (wcscmp(pstrName, L"gradientlength") == 0) {
        m_nGradientLength = ParseInt(pstrValue);
        Invalidate();
    } else if (wcscmp(pstrName, L"shadowoffset") == 0) {
        long v[2] = {0, 0};
        ParseIntList(pstrValue, v, 2);
        const long d = v[0], a = v[1];
        // An angle outside -180 to 180 leaves the stored offset unchanged.
        if (a < -180 || a > 180) return;
        const long l = m_rcItem.left, t = m_rcItem.top;
        long dx, dy;
        if (a == -180) dx = t;
        else if (a < 0) dx = t + d;
        else dx = t - d;
        if (a == -90) dy = l;
        else if (a >= -89 && a <= 90) dy = l - d;
        else dy = l + d;
        m_fShadowDx = static_cast<float>(dx);
        m_fShadowDy = static_cast<float>(dy);
        Invalidate();
    } else if (wcscmp(pstrName, L"textcolor1") == 0) {
        m_dwTextColor1 = ParseColor(pstrValue);
        Invalidate();
    } else if (wcscmp(pstrName, L"textshadowcolora") == 0) {
        m_dwTextShadowColorA = ParseColor(pstrValue);
        Invalidate();
    } else if (wcscmp(pstrName, L"textshadowcolorb") == 0) {
        m_dwTextShadowColorB = ParseColor(pstrValue);
        Invalidate();
    } else if (wcscmp(pstrName, L"strokecolor") == 0) {
        m_dwStrokeColor = ParseColor(pstrValue);
        Invalidate();
    } else {
        CControlUI::SetAttribute(pstrName, pstrValue);
    }
}

// Gives the fixed size, or one font line plus 8 when no height is fixed: with a font height of 16
// that is 24. Unlike EstimateSize it leaves out the text padding.
SIZE CLabelUI::FixedSizeOrFontLine() const
{
    if (m_cxyFixed.cy == 0) return SIZE{m_cxyFixed.cx, FontTextHeight() + 8};
    return m_cxyFixed;
}

// Yields 0 without a manager or font, so callers still get a usable height from their own
// additions.
int CLabelUI::FontTextHeight() const
{
    if (m_pManager == nullptr) return 0;
    FontData* font = m_pManager->GetFontInfo(m_iFont);
    return font != nullptr ? font->tm.tmHeight : 0;
}

// Returns the fixed size when both sides are fixed. Otherwise it measures what is missing and
// keeps the answer in m_cxyFixedLast until a setter marks it stale or, for wrapped text, the
// offered width changes.
SIZE CLabelUI::EstimateSize(SIZE szAvailable)
{
    if (m_cxyFixed.cx >= 1 && m_cxyFixed.cy >= 1) return m_cxyFixed;

    const bool singleLine = (m_uTextStyle & DT_SINGLELINE) != 0;
    // Wrapped lines depend on the width offered only: a layout offering another height (its
    // measuring and placing passes do) does not measure a long text again.
    if (!singleLine && szAvailable.cx != m_szAvailableLast.cx) {
        m_bNeedEstimateSize = true;
    }
    // Measuring needs the window's fonts; without a manager the answer is not cached.
    if (m_bNeedEstimateSize || m_pManager == nullptr) {
        m_bNeedEstimateSize = m_pManager == nullptr;
        m_szAvailableLast = szAvailable;
        SIZE result = m_cxyFixed;
        // DT_CALCRECT makes the draw calls below size the rectangle instead of drawing. Horizontal
        // alignment is taken out so that it cannot shift the measured rectangle.
        const UINT measureStyle = (m_uTextStyle & ~HorizontalAlignBits) | DT_CALCRECT;
        const HDC hDC = m_pManager != nullptr ? m_pManager->GetPaintDC() : nullptr;
        int links = 0;
        if (singleLine) {
            if (m_cxyFixed.cy == 0) {
                // With paddings of 2 above and below and a font height of 16, the line gets 2 + 2
                // + 16 + 8 = 28.
                result.cy = m_rcTextPadding.top + m_rcTextPadding.bottom + FontTextHeight() + 8;
            }
            if (m_cxyFixed.cx == 0) {
                // The wide rectangle keeps the measured line from being limited by its right edge;
                // the call pulls that edge in to the text's width. For an empty text or without a
                // DC the width is only the padding.
                RECT rc = {0, 0, 9999, result.cy};
                if (m_sText.IsEmpty() || hDC == nullptr) {
                    rc.right = 0;
                } else if (m_bShowHtml) {
                    CDrawEngine::DrawMarkupText(hDC, m_pManager, rc, m_sText, 0, nullptr, nullptr, links, m_iFont,
                                                measureStyle);
                } else {
                    CDrawEngine::DrawText(hDC, m_pManager, rc, m_sText, 0, m_iFont, measureStyle);
                }
                result.cx = (rc.right - rc.left) + m_rcTextPadding.left + m_rcTextPadding.right;
            }
        } else {
            if (m_cxyFixed.cx == 0) result.cx = szAvailable.cx;
            // Wrapping happens inside the horizontal padding: an offered width of 200 with
            // paddings of 10 and 10 gives lines of 180. The vertical padding is added after
            // measuring, so the rectangle starts at 0.
            RECT rc = {m_rcTextPadding.left, 0, result.cx - m_rcTextPadding.right, 9999};
            if (m_sText.IsEmpty() || hDC == nullptr) {
                rc.bottom = rc.top;
            } else if (m_bShowHtml) {
                CDrawEngine::DrawMarkupText(hDC, m_pManager, rc, m_sText, 0, nullptr, nullptr, links, m_iFont,
                                            measureStyle);
            } else {
                CDrawEngine::DrawText(hDC, m_pManager, rc, m_sText, 0, m_iFont, measureStyle);
            }
            result.cy = (rc.bottom - rc.top) + m_rcTextPadding.top + m_rcTextPadding.bottom;
        }
        m_cxyFixedLast = result;
    }
    return m_cxyFixedLast;
}

// Writes the defaults into the members themselves, so a filled-in colour stays until a setter
// replaces it. Without a manager the colours remain 0.
void CLabelUI::DefaultTextColors()
{
    if (m_pManager == nullptr) return;
    if (m_dwTextColor == 0) m_dwTextColor = m_pManager->GetDefaultFontColor();
    if (m_dwDisabledTextColor == 0) m_dwDisabledTextColor = m_pManager->GetDefaultDisabledColor();
}

// Takes the padding off the item rectangle, with the sides swapped in a right-to-left window. For
// an item from 0 to 100 with paddings 10 left and 2 right, the text spans 10 to 98, or 2 to 90
// when mirrored.
RECT CLabelUI::TextRect() const
{
    const bool mirrored = m_pManager != nullptr && m_pManager->IsRightToLeft();
    const LONG left = mirrored ? m_rcTextPadding.right : m_rcTextPadding.left;
    const LONG right = mirrored ? m_rcTextPadding.left : m_rcTextPadding.right;
    return RECT{m_rcItem.left + left, m_rcItem.top + m_rcTextPadding.top, m_rcItem.right - right,
                m_rcItem.bottom - m_rcTextPadding.bottom};
}

// In a right-to-left window, adds right-to-left reading and mirrors the alignment of plain text.
UINT CLabelUI::DrawStyle(bool markup) const
{
    if (m_pManager == nullptr || !m_pManager->IsRightToLeft()) return m_uTextStyle;
    UINT style = m_uTextStyle | DT_RTLREADING;
    // The XOR swaps left and right: a style without DT_RIGHT gains it, one with it loses it.
    // Centred text has no side to swap, and markup keeps its alignment bits.
    if (!markup && (style & DT_CENTER) == 0) style ^= DT_RIGHT;
    return style;
}

// Returns a system colour index, not a colour; DrawLabelText turns it into one.
int CLabelUI::HighContrastTextColor() const
{
    return IsEnabled() ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT;
}

void CLabelUI::DrawLabelText(HDC hDC, RECT rc, LPCWSTR pstrText, DWORD dwColor)
{
    // In high contrast the system's colour wins over the caller's, whatever the label's own
    // colours are.
    if (m_pManager != nullptr && m_pManager->IsHighContrast()) dwColor = CHighContrast::Color(HighContrastTextColor());
    if (m_bShowHtml) {
        int links = 0;
        CDrawEngine::DrawMarkupText(hDC, m_pManager, rc, pstrText, dwColor, nullptr, nullptr, links, m_iFont,
                                    DrawStyle(true));
    } else {
        CDrawEngine::DrawText(hDC, m_pManager, rc, pstrText, dwColor, m_iFont, DrawStyle(false));
    }
}

// Passes a mouse event to the parent when this control takes no mouse input, and returns true so
// that the caller stops handling it. The two range markers themselves are not mouse events and
// give false.
bool CLabelUI::ForwardMouseWhenDisabled(UIEvent& event)
{
    if (IsMouseEnabled() || event.type <= EventMouseBegin || event.type >= EventMouseEnd) return false;
    // The qualified call skips virtual dispatch, so a derived DoEvent that calls this method is
    // not entered again.
    if (m_pParent != nullptr) m_pParent->DoEvent(event);
    else CLabelUI::DoEvent(event);
    return true;
}

// Colours are completed first, because both drawing paths read them from the members.
void CLabelUI::PaintText(HDC hDC)
{
    DefaultTextColors();
    RECT rc = TextRect();
    if (m_sText.IsEmpty()) return;
    const bool highContrast = m_pManager != nullptr && m_pManager->IsHighContrast();
    // High contrast skips the effects, since gradients and glows would override the system's text
    // colour. A false result means that nothing has been drawn yet, so the plain text can still be
    // painted without doubling.
    if (m_bEnableEffect && !highContrast && PaintEffectText(hDC, rc)) return;
    DrawLabelText(hDC, rc, m_sText, IsEnabled() ? m_dwTextColor : m_dwDisabledTextColor);
}

namespace {

// The few GDI+ flat functions the text effects use, looked up once in the loaded library.
struct GpPointF
{
    float x, y;
};
// Passed to GDI+ by pointer, so the four floats must keep this order and size.
struct GpRectF
{
    float x, y, width, height;
};
// Opaque types: GDI+ creates and frees these objects, and the code here only holds pointers to
// them.
struct GpFont;
struct GpBrush;
struct GpStringFormat;

// The signatures must match the GDI+ flat API, including the WINAPI calling convention, because
// nothing checks them when a pointer is looked up by name. The int results are GDI+ status codes,
// with GdiPlus::Ok for success.
struct EffectsApi
{
    typedef int(WINAPI* CreateFontFromLogfontW)(HDC, const LOGFONTW*, GpFont**);
    typedef int(WINAPI* CreateFontFromDC)(HDC, GpFont**);
    typedef int(WINAPI* DeleteFont)(GpFont*);
    typedef int(WINAPI* SetTextRenderingHint)(GdiPlus::GpGraphics*, int);
    typedef int(WINAPI* SetSmoothingMode)(GdiPlus::GpGraphics*, int);
    typedef int(WINAPI* SetCompositingQuality)(GdiPlus::GpGraphics*, int);
    typedef int(WINAPI* CreateStringFormat)(INT, LANGID, GpStringFormat**);
    typedef int(WINAPI* SetStringFormatAlign)(GpStringFormat*, int);
    typedef int(WINAPI* DeleteStringFormat)(GpStringFormat*);
    typedef int(WINAPI* CreateLineBrush)(const GpPointF*, const GpPointF*, DWORD, DWORD, int, GpBrush**);
    typedef int(WINAPI* DeleteBrush)(GpBrush*);
    typedef int(WINAPI* DrawString)(GdiPlus::GpGraphics*, const WCHAR*, INT, const GpFont*, const GpRectF*,
                                    const GpStringFormat*, const GpBrush*);
    typedef int(WINAPI* CreateBitmapFromScan0)(INT, INT, INT, INT, BYTE*, GdiPlus::GpImage**);
    typedef int(WINAPI* GetImageGraphicsContext)(GdiPlus::GpImage*, GdiPlus::GpGraphics**);
    typedef int(WINAPI* GraphicsClear)(GdiPlus::GpGraphics*, DWORD);
    typedef int(WINAPI* DrawImageRectI)(GdiPlus::GpGraphics*, GdiPlus::GpImage*, INT, INT, INT, INT);

    CreateFontFromLogfontW createFontFromLogfont = nullptr;
    CreateFontFromDC createFontFromDC = nullptr;
    DeleteFont deleteFont = nullptr;
    SetTextRenderingHint setTextRenderingHint = nullptr;
    SetSmoothingMode setSmoothingMode = nullptr;
    SetCompositingQuality setCompositingQuality = nullptr;
    CreateStringFormat createStringFormat = nullptr;
    SetStringFormatAlign setStringFormatAlign = nullptr;
    // Line alignment has the same signature as horizontal alignment, so it shares the type.
    SetStringFormatAlign setStringFormatLineAlign = nullptr;
    DeleteStringFormat deleteStringFormat = nullptr;
    CreateLineBrush createLineBrush = nullptr;
    DeleteBrush deleteBrush = nullptr;
    DrawString drawString = nullptr;
    CreateBitmapFromScan0 createBitmapFromScan0 = nullptr;
    GetImageGraphicsContext getImageGraphicsContext = nullptr;
    GraphicsClear graphicsClear = nullptr;
    DrawImageRectI drawImageRectI = nullptr;
    // True only when every function was found, which lets callers test this one flag instead of
    // each pointer.
    bool available = false;

    // Looks up one function and lets ok drop to false at the first miss; it never goes back to
    // true.
    template <class F>
    static void Find(const CGdiPlusApi& gdi, F& fn, const char* name, bool& ok)
    {
        // The step through void* avoids compiler warnings about casting between unrelated function
        // types.
        fn = reinterpret_cast<F>(reinterpret_cast<void*>(gdi.GetProc(name)));
        ok = ok && fn != nullptr;
    }

    EffectsApi()
    {
        const CGdiPlusApi& gdi = CGdiPlusApi::Get();
        // Without the library all pointers stay null and available stays false.
        if (!gdi.IsAvailable()) return;
        bool ok = true;
        Find(gdi, createFontFromLogfont, "GdipCreateFontFromLogfontW", ok);
        Find(gdi, createFontFromDC, "GdipCreateFontFromDC", ok);
        Find(gdi, deleteFont, "GdipDeleteFont", ok);
        Find(gdi, setTextRenderingHint, "GdipSetTextRenderingHint", ok);
        Find(gdi, setSmoothingMode, "GdipSetSmoothingMode", ok);
        Find(gdi, setCompositingQuality, "GdipSetCompositingQuality", ok);
        Find(gdi, createStringFormat, "GdipCreateStringFormat", ok);
        Find(gdi, setStringFormatAlign, "GdipSetStringFormatAlign", ok);
        Find(gdi, setStringFormatLineAlign, "GdipSetStringFormatLineAlign", ok);
        Find(gdi, deleteStringFormat, "GdipDeleteStringFormat", ok);
        Find(gdi, createLineBrush, "GdipCreateLineBrush", ok);
        Find(gdi, deleteBrush, "GdipDeleteBrush", ok);
        Find(gdi, drawString, "GdipDrawString", ok);
        Find(gdi, createBitmapFromScan0, "GdipCreateBitmapFromScan0", ok);
        Find(gdi, getImageGraphicsContext, "GdipGetImageGraphicsContext", ok);
        Find(gdi, graphicsClear, "GdipGraphicsClear", ok);
        Find(gdi, drawImageRectI, "GdipDrawImageRectI", ok);
        available = ok;
    }
};

const EffectsApi& Effects()
{
    // Built on the first call and kept for the life of the process, so a failed lookup is not
    // tried again.
    static const EffectsApi api;
    return api;
}

// Values of GDI+ enumerations, written out because the flat functions take them as plain integers.
const int TextRenderingHintAntiAlias = 4;
const int SmoothingModeAntiAlias = 4;
const int CompositingQualityAssumeLinear = 4;
const int PixelOffsetModeHalf = 4;
const int WrapModeTile = 0;
const INT PixelFormat32bppARGB = 0x26200A;

// Guards for the effect's fonts, brushes and string formats, freed through the functions found above.
void ReleaseFont(GpFont* font) { Effects().deleteFont(font); }
// Safe to call through the table without a test: a brush can only exist if the complete table was
// found.
void ReleaseBrush(GpBrush* brush) { Effects().deleteBrush(brush); }
void ReleaseStringFormat(GpStringFormat* format) { Effects().deleteStringFormat(format); }

// These handles free their object at the end of the scope, which covers each early return of
// PaintEffectText.
typedef CHandle<GdiPlusObjectTraits<GpFont, &ReleaseFont>> CGpFontHandle;
typedef CHandle<GdiPlusObjectTraits<GpBrush, &ReleaseBrush>> CGpBrushHandle;
typedef CHandle<GdiPlusObjectTraits<GpStringFormat, &ReleaseStringFormat>> CGpStringFormatHandle;

} // namespace

// Draws glow, outline, shadow and text in that order, each over the one before. Each return of
// false comes before the first drawing on hDC, a rule the fallback in PaintText depends on.
bool CLabelUI::PaintEffectText(HDC hDC, const RECT& rcText)
{
    const EffectsApi& api = Effects();
    const CGdiPlusApi& gdi = CGdiPlusApi::Get();
    if (!api.available || m_pManager == nullptr) return false;
    // GDI+ must be started before any object is made. The token is kept, so later paints reuse the
    // session.
    if (m_gdiplusToken == 0) {
        GdiPlus::StartupInput input;
        ULONG_PTR token = 0;
        if (gdi.Startup(&token, &input, nullptr) != GdiPlus::Ok) return false;
        m_gdiplusToken = token;
    }

    // Declared in the order they are made: each goes before what it was made from.
    CGpGraphicsHandle graphics;
    if (gdi.CreateFromHDC(hDC, graphics.Receive()) != GdiPlus::Ok) return false;
    LOGFONTW lf = {};
    HFONT hFont = m_pManager->GetFont(m_iFont);
    CGpFontHandle font;
    // GetObjectW returns the number of bytes stored, so a full LOGFONTW means the font could be
    // read. Otherwise the font currently selected in the DC is used.
    if (hFont != nullptr && ::GetObjectW(hFont, sizeof(lf), &lf) == sizeof(lf)) {
        api.createFontFromLogfont(hDC, &lf, font.Receive());
    } else {
        api.createFontFromDC(hDC, font.Receive());
    }
    // GDI+ refuses fonts it cannot handle, such as bitmap fonts; the label is then drawn by the
    // plain path.
    if (!font.IsValid()) return false;
    api.setTextRenderingHint(graphics, TextRenderingHintAntiAlias);
    CGpStringFormatHandle format;
    if (api.createStringFormat(0, LANG_NEUTRAL, format.Receive()) != GdiPlus::Ok) return false;
    // In GDI+, 0, 1 and 2 stand for near, centre and far: top, middle and bottom here, and left,
    // centre and right in the next call. Centring wins if both bits are set.
    api.setStringFormatLineAlign(format, (m_uTextStyle & DT_VCENTER) ? 1 : (m_uTextStyle & DT_BOTTOM) ? 2 : 0);
    api.setStringFormatAlign(format, (m_uTextStyle & DT_CENTER) ? 1 : (m_uTextStyle & DT_RIGHT) ? 2 : 0);

    const GpRectF layout = {static_cast<float>(rcText.left), static_cast<float>(rcText.top),
                            static_cast<float>(rcText.right - rcText.left),
                            static_cast<float>(rcText.bottom - rcText.top)};
    const GpRectF shadow = {layout.x + m_fShadowDx, layout.y + m_fShadowDy, layout.width, layout.height};
    // A gradient length of 0 means the height of the text rectangle.
    const float length = m_nGradientLength != 0 ? static_cast<float>(m_nGradientLength) : layout.height;
    // The angle value serves as the x coordinate of the start point: 0 gives a straight run from
    // top to bottom, and other values slant it.
    const GpPointF from = {static_cast<float>(m_nGradientAngle), 0.0f};
    // A length of zero or less becomes 1, which keeps the two points of the brush apart.
    const GpPointF to = {0.0f, length > 0.0f ? length : 1.0f};
    const DWORD textColor = IsEnabled() ? m_dwTextColor : m_dwDisabledTextColor;
    // Opaque white counts as "not set" and repeats the first colour, giving a solid fill. The
    // second shadow colour follows the same rule.
    const DWORD textColor1 = m_dwTextColor1 == 0xFFFFFFFF ? textColor : m_dwTextColor1;
    const DWORD shadowB = m_dwTextShadowColorB == 0xFFFFFFFF ? m_dwTextShadowColorA : m_dwTextShadowColorB;
    CGpBrushHandle textBrush;
    CGpBrushHandle shadowBrush;
    api.createLineBrush(&from, &to, textColor, textColor1, WrapModeTile, textBrush.Receive());
    api.createLineBrush(&from, &to, m_dwTextShadowColorA, shadowB, WrapModeTile, shadowBrush.Receive());
    // Only the text brush is essential; a missing shadow brush merely drops the shadow further
    // down.
    if (!textBrush.IsValid()) return false;
    const WCHAR* text = m_sText.GetData();
    const INT textLength = m_sText.GetLength();

    if (m_bEnableLuminous) {
        // The glow: the text drawn at the bitmap's origin, shrunk by the fuzz factor and stretched back.
        const INT w = rcText.right - rcText.left, h = rcText.bottom - rcText.top;
        const float fuzzy = m_fLuminousFuzzy >= 0.0001f ? m_fLuminousFuzzy : 3.0f;
        // A rectangle of 120 by 30 with a factor of 3 shrinks to 40 by 10. The minimum of 1 keeps
        // the bitmap valid for small texts or large factors.
        const INT sw = (std::max)(1, static_cast<INT>(static_cast<float>(w) / fuzzy));
        const INT sh = (std::max)(1, static_cast<INT>(static_cast<float>(h) / fuzzy));
        CGpImageHandle glow;
        CGpImageHandle shrunk;
        // Declared after the bitmaps so that they are released before the bitmaps they draw on.
        CGpGraphicsHandle glowGraphics;
        CGpGraphicsHandle shrunkGraphics;
        // If any step fails, only the glow is left out; the text is still drawn below.
        if (w > 0 && h > 0 &&
            api.createBitmapFromScan0(w, h, 0, PixelFormat32bppARGB, nullptr, glow.Receive()) == GdiPlus::Ok &&
            api.createBitmapFromScan0(sw, sh, 0, PixelFormat32bppARGB, nullptr, shrunk.Receive()) == GdiPlus::Ok &&
            api.getImageGraphicsContext(glow, glowGraphics.Receive()) == GdiPlus::Ok &&
            api.getImageGraphicsContext(shrunk, shrunkGraphics.Receive()) == GdiPlus::Ok) {
            api.setSmoothingMode(glowGraphics, SmoothingModeAntiAlias);
            api.setTextRenderingHint(glowGraphics, TextRenderingHintAntiAlias);
            api.setCompositingQuality(glowGraphics, CompositingQualityAssumeLinear);
            const GpRectF origin = {0.0f, 0.0f, layout.width, layout.height};
            api.drawString(glowGraphics, text, textLength, font, &origin, format, textBrush);
            // Smooth interpolation while shrinking and again while enlarging is what blurs the
            // letters into a glow.
            gdi.SetInterpolationMode(shrunkGraphics, GdiPlus::InterpolationModeHighQualityBicubic);
            gdi.SetPixelOffsetMode(shrunkGraphics, PixelOffsetModeHalf);
            api.drawImageRectI(shrunkGraphics, glow, 0, 0, sw, sh);
            // The bitmap is reused as the target, so the sharp text must be wiped to transparent
            // first or it would show through the glow.
            api.graphicsClear(glowGraphics, 0);
            gdi.SetInterpolationMode(glowGraphics, GdiPlus::InterpolationModeHighQualityBicubic);
            gdi.SetPixelOffsetMode(glowGraphics, PixelOffsetModeHalf);
            // The shadow offset also moves the glow; whatever passes the bitmap's edge is cut off.
            api.drawImageRectI(glowGraphics, shrunk, static_cast<INT>(m_fShadowDx),
                               static_cast<INT>(m_fShadowDy), w, h);
            api.drawImageRectI(graphics, glow, rcText.left, rcText.top, w, h);
        }
    }
    if (m_bEnableStroke && m_dwStrokeColor != 0) {
        const FontData* info = m_pManager->GetFontInfo(m_iFont);
        const float strokeLength = static_cast<float>((info != nullptr ? info->tm.tmHeight : 0) + 2);
        const GpPointF strokeTo = {0.0f, strokeLength};
        CGpBrushHandle strokeBrush;
        // Both ends have the same colour, so the outline is solid whatever the length.
        api.createLineBrush(&from, &strokeTo, m_dwStrokeColor, m_dwStrokeColor, WrapModeTile, strokeBrush.Receive());
        if (strokeBrush.IsValid()) {
            // Four copies, each one pixel to the left, right, top or bottom, leave a thin rim once
            // the text covers their middle.
            const float offsets[4][2] = {{-1.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, -1.0f}, {0.0f, 1.0f}};
            for (const auto& o : offsets) {
                const GpRectF moved = {layout.x + o[0], layout.y + o[1], layout.width, layout.height};
                api.drawString(graphics, text, textLength, font, &moved, format, strokeBrush);
            }
        }
    }
    if (m_bEnableShadow && (m_dwTextShadowColorA != 0 || m_dwTextShadowColorB != 0) && shadowBrush.IsValid()) {
        api.drawString(graphics, text, textLength, font, &shadow, format, shadowBrush);
    }
    // Drawn last so that the text lies over its glow, outline and shadow.
    api.drawString(graphics, text, textLength, font, &layout, format, textBrush);
    return true;
}

// The GDI+ objects of PaintEffectText are locals and already gone by now, as they must be before a
// shutdown. Clearing the token makes a second call harmless and lets a later effect paint start a
// new session.
void CLabelUI::ShutdownEffects()
{
    if (m_gdiplusToken != 0) {
        const CGdiPlusApi& gdi = CGdiPlusApi::Get();
        if (gdi.IsAvailable()) gdi.Shutdown(m_gdiplusToken);
    }
    m_gdiplusToken = 0;
}

} // namespace SkinUI
