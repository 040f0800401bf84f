#include "ui/controls/Progress.h"

#include <cwchar>

#include "ui/core/ParseUtil.h"
#include "ui/core/WindowManager.h"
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
    const bool changed = m_nMin != nMin;
    m_nMin = nMin;
    Invalidate();
    if (changed) NotifyValueChange();
}

void CProgressUI::SetMaxValue(int nMax)
{
    const bool changed = m_nMax != nMax;
    m_nMax = nMax;
    Invalidate();
    if (changed) NotifyValueChange();
}

void CProgressUI::SetValue(int nValue)
{
    const int before = m_nValue;
    m_nValue = ClampValue(nValue, m_nMin, m_nMax);
    Invalidate();
    if (m_nValue != before) NotifyValueChange();
}

void CProgressUI::NotifyValueChange()
{
    // The manager holds back changes that come faster than a listener can speak them.
    if (m_pManager != nullptr) m_pManager->NotifyAccessibleEvent(EVENT_OBJECT_VALUECHANGE, this);
}

int CProgressUI::GetPercent() const
{
    const long long range = static_cast<long long>(m_nMax) - m_nMin;
    if (range <= 0) return 0;
    const long long value = ClampValue(m_nValue, m_nMin, m_nMax);
    return static_cast<int>((value - m_nMin) * 100 / range);
}

void CProgressUI::GetAccessibleInfo(AccessibleInfo& info)
{
    CLabelUI::GetAccessibleInfo(info);
    info.role = AccessibleRoleProgressBar;
    info.hasValue = true;
    wchar_t percent[16];
    wsprintfW(percent, L"%d%%", GetPercent());
    info.value = percent;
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

long long CProgressUI::RangeSpan(int nMin, int nMax)
{
    const long long span = static_cast<long long>(nMax) - nMin;
    return span > 0 ? span : 1;
}

int CProgressUI::ClampValue(long long value, int nMin, int nMax)
{
    if (value > nMax) value = nMax;
    if (value < nMin) value = nMin;
    return static_cast<int>(value);
}

RECT CProgressUI::FilledRect(bool bHorizontal, int nMin, int nMax, int nValue, int nWidth, int nHeight)
{
    // (value - min) * size can pass 2^31 long before the range does (10,000,000 on 300 pixels), and
    // max - min itself overflows for ranges wider than INT_MAX; 64 bits hold every case. An empty
    // or reversed range divides by 1 with the maximum one above the minimum, as if repaired, but
    // the stored values stay as set: a repair would be undone by the next caller that sets them.
    const long long span = RangeSpan(nMin, nMax);
    const long long high = static_cast<long long>(nMin) + span;
    long long value = nValue;
    if (value > high) value = high;
    if (value < nMin) value = nMin;
    RECT rc = {0, 0, nWidth, nHeight};
    if (bHorizontal) {
        rc.right = static_cast<LONG>((value - nMin) * nWidth / span);
    } else {
        rc.top = static_cast<LONG>((high - value) * nHeight / span);
    }
    return rc;
}

void CProgressUI::PaintStatusImage(HDC hDC)
{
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
