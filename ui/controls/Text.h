#pragma once

#include "ui/controls/Label.h"

namespace SkinUI {

// A word-wrapped label whose marked-up text may hold clickable links; a click reports "link"
// with the link's index.
class CTextUI : public CLabelUI
{
public:
    // Most links a text reports.
    static const int MaxLinks = 8;

    // Padding 2, 0, 2, 0; word-wrapped style; no links.
    CTextUI();

    // "Text" as class and interface name; other names go to CLabelUI.
    SKINUI_CONTROL_CLASS(L"Text", CLabelUI)
    // ControlFlagSetCursor while enabled with links, else 0.
    UINT GetControlFlags() const override;
    // Link hover, press and click; the rest goes to the label.
    void DoEvent(UIEvent& event) override;
    // The text with its links recorded (marked-up text) or plainly (no links then).
    void PaintText(HDC hDC) override;

    // Links found by the last paint.
    int GetLinkCount() const { return m_nLinks; }
    // Rectangle of a link of the last paint (empty outside the count).
    RECT GetLinkRect(int index) const;
    // Text of a link of the last paint (empty outside the count).
    CUIString GetLinkText(int index) const;
    // Index of the hovered link, or -1.
    int GetHoveredLink() const { return m_nHoverLink; }

protected:
    // Index of the link under a point, or -1.
    int LinkAt(POINT pt) const;

    int m_nLinks;
    RECT m_rcLinks[MaxLinks];
    CUIString m_sLinks[MaxLinks];
    int m_nHoverLink;
};

} // namespace SkinUI
