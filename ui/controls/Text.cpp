/*
 * Paints the text and remembers where its links landed, then turns mouse events into link hover
 * and clicks by testing against those rectangles. After construction PaintText alone writes the
 * link count, rectangles and texts, so the mouse handling and the getters answer for the last
 * drawing and find no links before the first one. DoEvent takes the link cases first and passes
 * what is left to the label.
 */
#include "ui/controls/Text.h"

#include "ui/core/WindowManager.h"
#include "ui/draw/DrawEngine.h"
#include "ui/draw/HighContrast.h"

namespace SkinUI {

CTextUI::CTextUI() : m_nLinks(0), m_rcLinks(), m_nHoverLink(-1)
{
    m_rcTextPadding = RECT{2, 0, 2, 0};
    m_uTextStyle = DT_WORDBREAK;
}

UINT CTextUI::GetControlFlags() const
{
    return (IsEnabled() && m_nLinks > 0) ? static_cast<UINT>(ControlFlagSetCursor) : 0u;
}

RECT CTextUI::GetLinkRect(int index) const
{
    if (index < 0 || index >= m_nLinks) return RECT{0, 0, 0, 0};
    return m_rcLinks[index];
}

CUIString CTextUI::GetLinkText(int index) const
{
    if (index < 0 || index >= m_nLinks) return CUIString();
    return m_sLinks[index];
}

int CTextUI::LinkAt(POINT pt) const
{
    for (int i = 0; i < m_nLinks && i < MaxLinks; ++i) {
        if (::PtInRect(&m_rcLinks[i], pt)) return i;
    }
    return -1;
}

void CTextUI::DoEvent(UIEvent& event)
{
    if (ForwardMouseWhenDisabled(event)) return;
    if (event.type == EventSetCursor && LinkAt(event.mousePos) >= 0) {
        UseSystemCursor(32649);
        return;
    }
    if ((event.type == EventButtonDown || (event.type == EventDblClick && IsEnabled())) &&
        LinkAt(event.mousePos) >= 0) {
        Invalidate();
        return;
    }
    if (event.type == EventButtonUp && IsEnabled()) {
        // The link under the pointer at release is the one reported, and the label does not see
        // that event.
        const int link = LinkAt(event.mousePos);
        if (link >= 0) {
            if (m_pManager != nullptr) m_pManager->SendNotify(this, L"link", static_cast<WPARAM>(link), 0);
            return;
        }
    }
    if (event.type == EventContextMenu) return;
    if (event.type == EventMouseMove && IsEnabled() && m_nLinks > 0) {
        const int link = LinkAt(event.mousePos);
        // Only a change of link repaints; moves that stay on one link go on to the label.
        if (link != m_nHoverLink) {
            m_nHoverLink = link;
            Invalidate();
            return;
        }
    }
    if (event.type == EventMouseLeave && IsEnabled() && m_nLinks > 0 && m_nHoverLink >= 0) {
        // A leave that arrives with the pointer still inside the hovered link keeps the hover and
        // asks for the next leave again.
        if (m_nHoverLink < m_nLinks && ::PtInRect(&m_rcLinks[m_nHoverLink], event.mousePos)) {
            if (m_pManager != nullptr) m_pManager->AddMouseLeaveNeeded(this);
            return;
        }
        m_nHoverLink = -1;
        Invalidate();
        if (m_pManager != nullptr) m_pManager->RemoveMouseLeaveNeeded(this);
    }
    CLabelUI::DoEvent(event);
}

void CTextUI::PaintText(HDC hDC)
{
    if (m_sText.IsEmpty()) {
        m_nLinks = 0;
        m_nHoverLink = -1;
        return;
    }
    DefaultTextColors();
    RECT rc = TextRect();
    DWORD color = IsEnabled() ? m_dwTextColor : m_dwDisabledTextColor;
    if (m_pManager != nullptr && m_pManager->IsHighContrast()) color = CHighContrast::Color(HighContrastTextColor());
    if (m_bShowHtml) {
        // Goes in as the room in the arrays and comes back as the number of links. The clamp below
        // keeps it within 0 to 8, which the index checks of the getters rely on.
        m_nLinks = MaxLinks;
        CDrawEngine::DrawMarkupText(hDC, m_pManager, rc, m_sText, color, m_rcLinks, m_sLinks, m_nLinks, m_iFont,
                                    DrawStyle(true));
        if (m_nLinks < 0) m_nLinks = 0;
        if (m_nLinks > MaxLinks) m_nLinks = MaxLinks;
    } else {
        // Plain text has no links: rectangles of an earlier marked-up drawing must not stay clickable.
        m_nLinks = 0;
        m_nHoverLink = -1;
        CDrawEngine::DrawText(hDC, m_pManager, rc, m_sText, color, m_iFont, DrawStyle(false));
    }
}

} // namespace SkinUI
