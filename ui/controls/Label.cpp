#include "ui/controls/Label.h"

#include <cwchar>
#include <cwctype>

#include "ui/core/ParseUtil.h"
#include "ui/core/WindowManager.h"
#include "ui/draw/DrawEngine.h"

namespace SkinUI {

namespace {

const UINT HorizontalAlignBits = DT_CENTER | DT_RIGHT;
const UINT VerticalAlignBits = DT_VCENTER | DT_BOTTOM;

bool Contains(LPCWSTR text, LPCWSTR word) { return text != nullptr && wcsstr(text, word) != nullptr; }

} // namespace

CLabelUI::CLabelUI()
    : m_dwTextColor(0), m_dwDisabledTextColor(0), m_iFont(-1), m_uTextStyle(DT_VCENTER | DT_SINGLELINE),
      m_rcTextPadding(), m_bShowHtml(false), m_szAvailableLast(), m_cxyFixedLast(), m_bNeedEstimateSize(true),
      m_fLuminousFuzzy(3.0f), m_nGradientLength(0), m_nGradientAngle(0), m_bEnableEffect(false),
      m_bEnableLuminous(false), m_bEnableStroke(false), m_bEnableShadow(false), m_dwTextColor1(0xFFFFFFFF),
      m_dwTextShadowColorA(0xFF000000), m_dwTextShadowColorB(0xFFFFFFFF), m_dwStrokeColor(0), m_fShadowDx(0.0f),
      m_fShadowDy(0.0f), m_gdiplusToken(0)
{
}

CLabelUI::~CLabelUI()
{
    ShutdownEffects();
}

LPCWSTR CLabelUI::GetClass() const
{
    return L"Label";
}

LPVOID CLabelUI::GetInterface(LPCWSTR pstrName)
{
    if (pstrName != nullptr && wcscmp(pstrName, L"Label") == 0) return this;
    return CControlUI::GetInterface(pstrName);
}

void CLabelUI::SetText(LPCWSTR pstrText)
{
    // The base skips the repaint for an unchanged text; the estimate is asked for anyway.
    CControlUI::SetText(pstrText);
    m_bNeedEstimateSize = true;
}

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

void CLabelUI::SetTextStyle(UINT uStyle)
{
    m_uTextStyle = uStyle;
    m_bNeedEstimateSize = true;
    Invalidate();
}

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

void CLabelUI::SetFont(int index)
{
    m_iFont = index;
    m_bNeedEstimateSize = true;
    Invalidate();
}

void CLabelUI::SetTextPadding(RECT rc)
{
    m_rcTextPadding = rc;
    m_bNeedEstimateSize = true;
    Invalidate();
}

void CLabelUI::SetShowHtml(bool bShowHtml)
{
    if (m_bShowHtml == bShowHtml) return;
    m_bShowHtml = bShowHtml;
    m_bNeedEstimateSize = true;
    Invalidate();
}

void CLabelUI::SetEnabledEffect(bool bEnable)
{
    m_bEnableEffect = bEnable;
    Invalidate();
}

void CLabelUI::SetImageRecord(ImageAttr& attr, LPCWSTR pstrImage)
{
    if (attr.drawString == pstrImage && attr.image != nullptr) return;
    attr.Clear();
    attr.drawString = pstrImage;
    Invalidate();
}

void CLabelUI::SetAttribute(LPCWSTR pstrName, LPCWSTR pstrValue)
{
    if (wcscmp(pstrName, L"align") == 0) {
        // Each word found is applied in this order, so "center right" ends right-aligned.
        if (Contains(pstrValue, L"left")) m_uTextStyle &= ~HorizontalAlignBits;
        if (Contains(pstrValue, L"center")) m_uTextStyle = (m_uTextStyle & ~DT_RIGHT) | DT_CENTER;
        if (Contains(pstrValue, L"right")) m_uTextStyle = (m_uTextStyle & ~DT_CENTER) | DT_RIGHT;
        Invalidate();
    } else if (wcscmp(pstrName, L"valign") == 0) {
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

int CLabelUI::FontTextHeight() const
{
    if (m_pManager == nullptr) return 0;
    FontData* font = m_pManager->GetFontInfo(m_iFont);
    return font != nullptr ? font->tm.tmHeight : 0;
}

SIZE CLabelUI::EstimateSize(SIZE szAvailable)
{
    if (m_cxyFixed.cx >= 1 && m_cxyFixed.cy >= 1) return m_cxyFixed;

    const bool singleLine = (m_uTextStyle & DT_SINGLELINE) != 0;
    if (!singleLine && (szAvailable.cx != m_szAvailableLast.cx || szAvailable.cy != m_szAvailableLast.cy)) {
        m_bNeedEstimateSize = true;
    }
    // Measuring needs the window's fonts; without a manager the answer is not cached.
    if (m_bNeedEstimateSize || m_pManager == nullptr) {
        m_bNeedEstimateSize = m_pManager == nullptr;
        m_szAvailableLast = szAvailable;
        SIZE result = m_cxyFixed;
        const UINT measureStyle = (m_uTextStyle & ~HorizontalAlignBits) | DT_CALCRECT;
        const HDC hDC = m_pManager != nullptr ? m_pManager->GetPaintDC() : nullptr;
        int links = 0;
        if (singleLine) {
            if (m_cxyFixed.cy == 0) {
                result.cy = m_rcTextPadding.top + m_rcTextPadding.bottom + FontTextHeight() + 8;
            }
            if (m_cxyFixed.cx == 0) {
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

void CLabelUI::DefaultTextColors()
{
    if (m_pManager == nullptr) return;
    if (m_dwTextColor == 0) m_dwTextColor = m_pManager->GetDefaultFontColor();
    if (m_dwDisabledTextColor == 0) m_dwDisabledTextColor = m_pManager->GetDefaultDisabledColor();
}

RECT CLabelUI::TextRect() const
{
    return RECT{m_rcItem.left + m_rcTextPadding.left, m_rcItem.top + m_rcTextPadding.top,
                m_rcItem.right - m_rcTextPadding.right, m_rcItem.bottom - m_rcTextPadding.bottom};
}

void CLabelUI::PaintText(HDC hDC)
{
    DefaultTextColors();
    RECT rc = TextRect();
    if (m_sText.IsEmpty()) return;
    if (m_bEnableEffect && PaintEffectText(hDC, rc)) return;
    const DWORD color = IsEnabled() ? m_dwTextColor : m_dwDisabledTextColor;
    if (m_bShowHtml) {
        int links = 0;
        CDrawEngine::DrawMarkupText(hDC, m_pManager, rc, m_sText, color, nullptr, nullptr, links, m_iFont,
                                    m_uTextStyle);
    } else {
        CDrawEngine::DrawText(hDC, m_pManager, rc, m_sText, color, m_iFont, m_uTextStyle);
    }
}

bool CLabelUI::PaintEffectText(HDC /*hDC*/, const RECT& /*rcText*/)
{
    // The GDI+ path is not available in this build: the caller draws the plain text instead.
    return false;
}

void CLabelUI::ShutdownEffects()
{
    m_gdiplusToken = 0;
}

} // namespace SkinUI
