#include "ui/controls/ScrollBar.h"

#include <cwchar>

#include "ui/controls/Container.h"
#include "ui/core/ParseUtil.h"
#include "ui/core/WindowManager.h"

namespace SkinUI {

CScrollBarUI::CScrollBarUI()
    : m_bHorizontal(false), m_nRange(100), m_nScrollPos(0), m_nLineSize(8), m_nScrollUnit(1), m_pOwner(nullptr)
{
    m_cxyFixed.cx = 16;
}

void CScrollBarUI::SetVisible(bool bVisible)
{
    if (m_bVisible == bVisible) return;
    m_bVisible = bVisible;
    m_bFocused = false;
}

void CScrollBarUI::SetHorizontal(bool bHorizontal)
{
    if (m_bHorizontal == bHorizontal) return;
    m_bHorizontal = bHorizontal;
    if (m_bHorizontal) {
        if (m_cxyFixed.cy == 0) {
            m_cxyFixed.cx = 0;
            m_cxyFixed.cy = 16;
        }
    } else if (m_cxyFixed.cx == 0) {
        m_cxyFixed.cx = 16;
        m_cxyFixed.cy = 0;
    }
    if (m_pOwner != nullptr) {
        m_pOwner->NeedUpdate();
    } else {
        NeedParentUpdate();
    }
}

void CScrollBarUI::SetScrollRange(int nRange)
{
    if (m_nRange == nRange) return;
    m_nRange = nRange < 0 ? 0 : nRange;
    if (m_nScrollPos > m_nRange) m_nScrollPos = m_nRange;
    SetPos(m_rcItem, true);
}

void CScrollBarUI::SetScrollPos(int nPos, bool bTriggerEvent)
{
    if (m_nScrollPos == nPos) return;
    const int oldPos = m_nScrollPos;
    m_nScrollPos = nPos < 0 ? 0 : nPos;
    if (m_nScrollUnit > 1) {
        const int remainder = m_nScrollPos % m_nScrollUnit;
        if (remainder != 0) {
            if (remainder >= m_nScrollUnit / 2) {
                m_nScrollPos += m_nScrollUnit - remainder;
            } else {
                m_nScrollPos -= remainder;
            }
        }
    }
    if (m_nScrollPos > m_nRange) m_nScrollPos = m_nRange;
    SetPos(m_rcItem, true);
    if (bTriggerEvent && m_pManager != nullptr) {
        m_pManager->SendNotify(this, L"scroll", static_cast<WPARAM>(m_nScrollPos), static_cast<LPARAM>(oldPos), true,
                               false);
    }
}

void CScrollBarUI::SetAttribute(LPCWSTR pstrName, LPCWSTR pstrValue)
{
    if (pstrName == nullptr) return;
    if (pstrValue == nullptr) pstrValue = L"";
    if (wcscmp(pstrName, L"hor") == 0) {
        SetHorizontal(ParseBool(pstrValue));
    } else if (wcscmp(pstrName, L"linesize") == 0) {
        const int n = ParseInt(pstrValue);
        if (n >= 0) m_nLineSize = n;
    } else if (wcscmp(pstrName, L"range") == 0) {
        SetScrollRange(ParseInt(pstrValue));
    } else if (wcscmp(pstrName, L"value") == 0) {
        SetScrollPos(ParseInt(pstrValue));
    } else if (wcscmp(pstrName, L"scrollunit") == 0) {
        const int n = ParseInt(pstrValue);
        if (n >= 0) m_nScrollUnit = n;
    } else {
        CControlUI::SetAttribute(pstrName, pstrValue);
    }
}

} // namespace SkinUI
