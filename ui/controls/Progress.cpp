#include "ui/controls/Progress.h"

#include <climits>
#include <cwchar>

#include "ui/core/ParseUtil.h"
#include "ui/draw/DrawEngine.h"
#include "ui/core/WindowManager.h"
#include "ui/draw/HighContrast.h"

namespace SkinUI {

CProgressUI::CProgressUI() : m_bHorizontal(true), m_nMax(100), m_nMin(0), m_nValue(0)
{
    m_uTextStyle = DT_SINGLELINE | DT_CENTER;
    SetFixedHeight(12);
}

void CProgressUI::SetHorizontal(bool bHorizontal)
{
    if (m_bHorizontal == bHorizontal) return;
    m_bHorizontal = bHorizontal;
    Invalidate();
}

void CProgressUI::SetMinValue(int nMin)
{
    m_nMin = nMin;
    Invalidate();
}

void CProgressUI::SetMaxValue(int nMax)
{
    m_nMax = nMax;
    Invalidate();
}

void CProgressUI::SetValue(int nValue)
{
    m_nValue = nValue;
    if (m_nValue > m_nMax) m_nValue = m_nMax;
    if (m_nValue < m_nMin) m_nValue = m_nMin;
    Invalidate();
}

void CProgressUI::SetForeImage(LPCWSTR pStrImage)
{
    SetImageRecord(m_foreImageAttr, pStrImage);
}

void CProgressUI::SetAttribute(LPCWSTR pstrName, LPCWSTR pstrValue)
{
    if (wcscmp(pstrName, L"foreimage") == 0) SetForeImage(pstrValue);
    else if (wcscmp(pstrName, L"hor") == 0) SetHorizontal(ParseBool(pstrValue));
    else if (wcscmp(pstrName, L"min") == 0) SetMinValue(ParseInt(pstrValue));
    else if (wcscmp(pstrName, L"max") == 0) SetMaxValue(ParseInt(pstrValue));
    else if (wcscmp(pstrName, L"value") == 0) SetValue(ParseInt(pstrValue));
    else CLabelUI::SetAttribute(pstrName, pstrValue);
}

RECT CProgressUI::FilledRect(bool bHorizontal, int nMin, int nMax, int nValue, int nWidth, int nHeight)
{
    // (value - min) * size can pass 2^31 long before the range does (10,000,000 on 300 pixels), and
    // max - min itself overflows for ranges wider than INT_MAX; 64 bits hold every case, and the
    // quotient lies between 0 and the size again.
    const long long range = static_cast<long long>(nMax) - nMin;
    RECT rc = {0, 0, nWidth, nHeight};
    if (range <= 0) return rc;
    if (bHorizontal) {
        rc.right = static_cast<LONG>((static_cast<long long>(nValue) - nMin) * nWidth / range);
    } else {
        rc.top = static_cast<LONG>((static_cast<long long>(nMax) - nValue) * nHeight / range);
    }
    return rc;
}

void CProgressUI::PaintStatusImage(HDC hDC)
{
    if (m_nMax <= m_nMin) {
        // min + 1 would overflow for INT_MAX: keep the range valid by lowering the minimum instead.
        if (m_nMin == INT_MAX) m_nMin = INT_MAX - 1;
        m_nMax = m_nMin + 1;
    }
    if (m_nValue > m_nMax) m_nValue = m_nMax;
    if (m_nValue < m_nMin) m_nValue = m_nMin;

    const RECT rcDest = FilledRect(m_bHorizontal, m_nMin, m_nMax, m_nValue, m_rcItem.right - m_rcItem.left,
                                   m_rcItem.bottom - m_rcItem.top);
    // Parse and load first so the stored destination replaces the one of the draw string.
    if (!m_foreImageAttr.attempted) CDrawEngine::DrawImageAttr(nullptr, m_pManager, m_rcItem, m_rcPaint, m_foreImageAttr);
    m_foreImageAttr.dest = rcDest;
    if (rcDest.right <= rcDest.left || rcDest.bottom <= rcDest.top) return;
    CDrawEngine::DrawImageAttr(hDC, m_pManager, m_rcItem, m_rcPaint, m_foreImageAttr);
}

void CProgressUI::PaintHighContrast(HDC hDC)
{
    CHighContrast::Frame(hDC, m_rcItem, COLOR_WINDOW, COLOR_WINDOWTEXT, 1);
    if (m_nMax <= m_nMin) return;
    const int value = m_nValue < m_nMin ? m_nMin : m_nValue > m_nMax ? m_nMax : m_nValue;
    RECT fill = FilledRect(m_bHorizontal, m_nMin, m_nMax, value, m_rcItem.right - m_rcItem.left,
                           m_rcItem.bottom - m_rcItem.top);
    if (m_pManager != nullptr && m_pManager->IsRightToLeft() && m_bHorizontal) {
        const int width = m_rcItem.right - m_rcItem.left;
        fill = RECT{width - fill.right, fill.top, width - fill.left, fill.bottom};
    }
    OffsetRect(&fill, m_rcItem.left, m_rcItem.top);
    if (fill.right > fill.left && fill.bottom > fill.top) CHighContrast::Frame(hDC, fill, COLOR_HIGHLIGHT, -1, 0);
}

} // namespace SkinUI
