#include "ui/controls/Slider.h"

#include <cwchar>

#include "ui/core/ParseUtil.h"
#include "ui/core/WindowManager.h"
#include "ui/draw/DrawEngine.h"

namespace SkinUI {

namespace {

// The manager's release of a press that lost its capture to another window: no real position.
bool IsCancelledRelease(const UIEvent& event)
{
    return event.mousePos.x == -1 && event.mousePos.y == -1 && event.lParam == -1;
}

} // namespace

CSliderUI::CSliderUI() : m_uButtonState(0), m_nStep(1), m_bImmMode(false)
{
    m_szThumb.cx = 10;
    m_szThumb.cy = 10;
    m_uTextStyle = DT_SINGLELINE | DT_CENTER;
}

UINT CSliderUI::GetControlFlags() const
{
    return IsEnabled() ? static_cast<UINT>(ControlFlagTabStop | ControlFlagSetCursor) : 0u;
}

void CSliderUI::SetEnabled(bool bEnable)
{
    CProgressUI::SetEnabled(bEnable);
    if (!IsEnabled()) m_uButtonState = 0;
}

void CSliderUI::SetThumbSize(SIZE szThumb)
{
    // A negative size would turn the track inside out.
    m_szThumb.cx = szThumb.cx > 0 ? szThumb.cx : 0;
    m_szThumb.cy = szThumb.cy > 0 ? szThumb.cy : 0;
    Invalidate();
}

RECT CSliderUI::GetThumbRect() const
{
    // 64 bits and a span of at least 1: a wide range, or a maximum at or below the minimum, neither
    // overflows nor divides by zero (the stored values stay as set).
    const long long span = RangeSpan(m_nMin, m_nMax);
    long long value = m_nValue;
    if (value > m_nMin + span) value = m_nMin + span;
    if (value < m_nMin) value = m_nMin;
    const long long offset = value - m_nMin;
    const long long l = m_rcItem.left, t = m_rcItem.top, r = m_rcItem.right, b = m_rcItem.bottom;
    const long long w = m_szThumb.cx, h = m_szThumb.cy;
    RECT rc;
    if (m_bHorizontal) {
        const long long x = l + offset * (r - w - l) / span;
        const long long y = (t - h + b) / 2;
        rc.left = static_cast<LONG>(x);
        rc.top = static_cast<LONG>(y);
        rc.right = static_cast<LONG>(x + w);
        rc.bottom = static_cast<LONG>(y + h);
    } else {
        const long long x = (l + r - w) / 2;
        const long long y = b - (b - t - h) * offset / span;
        rc.left = static_cast<LONG>(x);
        rc.top = static_cast<LONG>(y - h);
        rc.right = static_cast<LONG>(x + w);
        rc.bottom = static_cast<LONG>(y);
    }
    return rc;
}

int CSliderUI::ValueAt(POINT pt) const
{
    const long long span = RangeSpan(m_nMin, m_nMax);
    long long value;
    if (m_bHorizontal) {
        const long long half = m_szThumb.cx / 2;
        const long long track = static_cast<long long>(m_rcItem.right) - m_rcItem.left - m_szThumb.cx;
        if (pt.x >= m_rcItem.right - half) value = m_nMax;
        else if (pt.x > m_rcItem.left + half && track > 0) value = m_nMin + span * (pt.x - half - m_rcItem.left) / track;
        else value = m_nMin;
    } else {
        // The top end is the maximum.
        const long long half = m_szThumb.cy / 2;
        const long long track = static_cast<long long>(m_rcItem.bottom) - m_rcItem.top - m_szThumb.cy;
        if (pt.y >= m_rcItem.bottom - half) value = m_nMin;
        else if (pt.y > m_rcItem.top + half && track > 0) value = m_nMin + (m_rcItem.bottom - half - pt.y) * span / track;
        else value = m_nMax;
    }
    return ClampValue(value, m_nMin, m_nMax);
}

void CSliderUI::TakeValue(int value)
{
    const int before = m_nValue;
    m_nValue = ClampValue(value, m_nMin, m_nMax);
    Invalidate();
    if (m_nValue != before) NotifyValueChange();
}

void CSliderUI::GetAccessibleInfo(AccessibleInfo& info)
{
    CProgressUI::GetAccessibleInfo(info);
    // A slider is set by the user: its value is the number it holds, not a share done.
    info.role = AccessibleRoleSlider;
    info.state &= ~AccessibleStateReadOnly;
    wchar_t value[16];
    wsprintfW(value, L"%d", m_nValue);
    info.value = value;
}

void CSliderUI::DoEvent(UIEvent& event)
{
    if (ForwardMouseWhenDisabled(event)) return;
    switch (event.type) {
    case EventButtonDown:
    case EventDblClick: {
        if (!IsEnabled()) return;
        m_uButtonState |= StateCaptured;
        const int value = ValueAt(event.mousePos);
        if (value != m_nValue && value >= m_nMin && value <= m_nMax) TakeValue(value);
        return;
    }
    case EventButtonUp:
        if (!(m_uButtonState & StateCaptured)) return;
        // A press cancelled because another window took the capture keeps the value the drag
        // reached: its point is nowhere, and would set the minimum.
        if (!IsCancelledRelease(event)) TakeValue(ValueAt(event.mousePos));
        m_uButtonState &= ~StateCaptured;
        Invalidate();
        // Sent last: a receiver may remove the control.
        if (m_pManager != nullptr) m_pManager->SendNotify(this, L"valuechanged");
        return;
    case EventContextMenu:
        return;
    case EventScrollWheel:
        // A disabled slider leaves the wheel to its container.
        if (!IsEnabled()) break;
        if (LOWORD(event.wParam) == 0 || LOWORD(event.wParam) == 1) {
            const long long step = LOWORD(event.wParam) == 0 ? m_nStep : -static_cast<long long>(m_nStep);
            SetValue(ClampValue(m_nValue + step, m_nMin, m_nMax));
            if (m_pManager != nullptr) m_pManager->SendNotify(this, L"valuechanged");
            return;
        }
        break;
    case EventMouseMove:
        if (!(m_uButtonState & StateCaptured)) return;
        TakeValue(ValueAt(event.mousePos));
        if (m_bImmMode && m_pManager != nullptr) m_pManager->SendNotify(this, L"valuechanged");
        return;
    case EventSetCursor: {
        const RECT thumb = GetThumbRect();
        if (IsEnabled() && ::PtInRect(&thumb, event.mousePos)) {
            UseSystemCursor(32649); // IDC_HAND
            return;
        }
        break;
    }
    case EventMouseEnter:
        if (::PtInRect(&m_rcItem, event.mousePos) && IsEnabled() && !(m_uButtonState & StateHot)) {
            m_uButtonState |= StateHot;
            Invalidate();
        }
        break;
    case EventMouseLeave:
        if (::PtInRect(&m_rcItem, event.mousePos)) {
            if (m_pManager != nullptr) m_pManager->AddMouseLeaveNeeded(this);
            return;
        }
        if (IsEnabled() && (m_uButtonState & StateHot)) {
            m_uButtonState &= ~StateHot;
            Invalidate();
        }
        if (m_pManager != nullptr) m_pManager->RemoveMouseLeaveNeeded(this);
        break;
    default:
        break;
    }
    CControlUI::DoEvent(event);
}

void CSliderUI::SetAttribute(LPCWSTR pstrName, LPCWSTR pstrValue)
{
    if (wcscmp(pstrName, L"thumbimage") == 0) SetImageRecord(m_thumbImage, pstrValue);
    else if (wcscmp(pstrName, L"thumbhotimage") == 0) SetImageRecord(m_thumbHotImage, pstrValue);
    else if (wcscmp(pstrName, L"thumbpushedimage") == 0) SetImageRecord(m_thumbPushedImage, pstrValue);
    else if (wcscmp(pstrName, L"thumbsize") == 0) SetThumbSize(ParseSize(pstrValue));
    else if (wcscmp(pstrName, L"step") == 0) SetChangeStep(ParseInt(pstrValue));
    else if (wcscmp(pstrName, L"imm") == 0) SetImmMode(ParseBool(pstrValue));
    else CProgressUI::SetAttribute(pstrName, pstrValue);
}

bool CSliderUI::DrawThumb(HDC hDC, ImageAttr& attr, const RECT& rcThumb)
{
    // An empty destination would mean the whole item to the drawing engine.
    if (attr.drawString.IsEmpty() || ::IsRectEmpty(&rcThumb)) return false;
    // Parse and load first so the thumb's place replaces the destination of the draw string.
    if (!attr.attempted) CDrawEngine::DrawImageAttr(nullptr, m_pManager, m_rcItem, m_rcPaint, attr);
    attr.dest = rcThumb;
    return CDrawEngine::DrawImageAttr(hDC, m_pManager, m_rcItem, m_rcPaint, attr);
}

void CSliderUI::PaintStatusImage(HDC hDC)
{
    CProgressUI::PaintStatusImage(hDC);
    RECT rcThumb = GetThumbRect();
    ::OffsetRect(&rcThumb, -m_rcItem.left, -m_rcItem.top);
    if ((m_uButtonState & StateCaptured) && DrawThumb(hDC, m_thumbPushedImage, rcThumb)) return;
    if ((m_uButtonState & StateHot) && DrawThumb(hDC, m_thumbHotImage, rcThumb)) return;
    DrawThumb(hDC, m_thumbImage, rcThumb);
}

} // namespace SkinUI
