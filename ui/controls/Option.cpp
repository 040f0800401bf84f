/*
 * Adds a selected state to a button and, through a group table kept by the window manager, makes
 * options with the same group name exclude each other. Activation, the "selected" attribute and
 * direct calls meet in Selected, which changes the flag, tells screen readers, deselects the rest
 * of the group and reports the change. The paint methods try the selected look first and otherwise
 * borrow the button's painting with the pushed flag masked. Group membership belongs to the
 * manager it was made in, so it is undone there, while the old name is still stored.
 */
#include "ui/controls/Option.h"

#include <algorithm>
#include <cwchar>

#include "ui/core/ParseUtil.h"
#include "ui/core/PtrArray.h"
#include "ui/core/WindowManager.h"
#include "ui/draw/DrawEngine.h"
#include "ui/core/Dpi.h"
#include "ui/draw/HighContrast.h"

namespace SkinUI {

namespace {

// Whether a manager is still alive (listed in the process-wide list).
bool IsLiveManager(CWindowManagerUI* pManager)
{
    // Only addresses are compared and pManager is never dereferenced, so a pointer to a manager
    // that has been destroyed may be passed.
    for (int i = 0; i < CWindowManagerUI::GetManagerCount(); ++i) {
        if (CWindowManagerUI::GetManagerAt(i) == pManager) return true;
    }
    return false;
}

} // namespace

COptionUI::COptionUI()
    : m_bSelected(false), m_dwSelectedBkColor(0), m_dwSelectedTextColor(0), m_pGroupManager(nullptr)
{
}

COptionUI::~COptionUI()
{
    // The group table keeps a plain pointer to this option. If it stayed there, the next selection
    // in the group would call into a destroyed object.
    LeaveGroup();
}

void COptionUI::JoinGroup(CWindowManagerUI* pManager)
{
    if (pManager == nullptr || m_sGroupName.IsEmpty()) return;
    // An option is listed in one manager at a time, because m_pGroupManager can remember only one
    // place to leave.
    if (m_pGroupManager != nullptr && m_pGroupManager != pManager) LeaveGroup();
    pManager->AddOptionGroup(m_sGroupName, this);
    m_pGroupManager = pManager;
}

void COptionUI::LeaveGroup()
{
    if (m_pGroupManager == nullptr) return;
    CWindowManagerUI* manager = m_pGroupManager;
    // Cleared before the removal, so a second call finds nothing to leave.
    m_pGroupManager = nullptr;
    // The current manager is alive by definition; another one only while it is still listed.
    if (!m_sGroupName.IsEmpty() && (manager == m_pManager || IsLiveManager(manager))) {
        manager->RemoveOptionGroup(m_sGroupName, this);
    }
}

void COptionUI::SetManager(CWindowManagerUI* pManager, CControlUI* pParent, bool bInit)
{
    CButtonUI::SetManager(pManager, pParent, bInit);
    // An option that got its name before it had a manager joins here. With bInit false or a null
    // manager the earlier membership stays as it is.
    if (bInit && !m_sGroupName.IsEmpty()) JoinGroup(pManager);
}

void COptionUI::SetGroup(LPCWSTR pStrGroupName)
{
    if (pStrGroupName == nullptr || pStrGroupName[0] == L'\0') {
        if (m_sGroupName.IsEmpty()) return;
        // Leaves before the name is emptied, since the entry is looked up by that name.
        LeaveGroup();
        m_sGroupName.Empty();
    } else {
        if (m_sGroupName == pStrGroupName) return;
        // The old name is still needed to find the entry, so the new one is stored after leaving.
        LeaveGroup();
        m_sGroupName = pStrGroupName;
        // Without a manager this does nothing; SetManager joins later.
        JoinGroup(m_pManager);
    }
    Selected(m_bSelected, true);
}

void COptionUI::Selected(bool bSelected, bool bTriggerEvent)
{
    // An unchanged state causes no event, no report and no repaint.
    if (m_bSelected == bSelected) return;
    m_bSelected = bSelected;
    if (m_bSelected) m_uButtonState |= ButtonStateSelected;
    else m_uButtonState &= ~ButtonStateSelected;

    // Without a manager just the flag changes: nothing is reported and no other option is
    // deselected.
    if (m_pManager != nullptr) {
        // Screen readers hear of the check mark whoever set it (the user or the mirroring).
        m_pManager->NotifyAccessibleEvent(EVENT_OBJECT_STATECHANGE, this);
        if (m_sGroupName.IsEmpty()) {
            if (bTriggerEvent) m_pManager->SendNotify(this, L"selectchanged", 0, 0);
        } else if (m_bSelected) {
            // The others are deselected before this option reports, so a listener finds one
            // selection. With A selected and B chosen, A's nested call sees a group and a cleared
            // flag, so it neither walks the group nor reports; the single "selectchanged" comes
            // from B.
            CPtrArrayUI* group = m_pManager->GetOptionGroup(m_sGroupName);
            for (int i = 0; group != nullptr && i < group->GetSize(); ++i) {
                COptionUI* other = static_cast<COptionUI*>(group->GetAt(i));
                if (other != this) other->Selected(false, bTriggerEvent);
            }
            if (bTriggerEvent) m_pManager->SendNotify(this, L"selectchanged", 0, 0);
        }
    }
    Invalidate();
}

void COptionUI::GetAccessibleInfo(AccessibleInfo& info)
{
    CButtonUI::GetAccessibleInfo(info);
    const bool radio = !m_sGroupName.IsEmpty();
    info.role = radio ? AccessibleRoleRadioButton : AccessibleRoleCheckButton;
    // The selection is told as checked, so a pressed state from the button's answer is dropped.
    info.state &= ~AccessibleStatePressed;
    if (m_bSelected) info.state |= AccessibleStateChecked;
    info.defaultAction = radio ? L"Select" : (m_bSelected ? L"Uncheck" : L"Check");
}

bool COptionUI::Activate()
{
    if (!CButtonUI::Activate()) return false;
    // Activating a grouped option that is already selected changes nothing, because Selected
    // returns at once; a group is never emptied this way.
    if (m_sGroupName.IsEmpty()) Selected(!m_bSelected, true);
    else Selected(true, true);
    return true;
}

void COptionUI::SetEnabled(bool bEnable)
{
    CControlUI::SetEnabled(bEnable);
    // Rebuilt from m_bSelected, so hot and pushed flags from before the disabling do not reappear
    // when the option is enabled again.
    if (!IsEnabled()) m_uButtonState = m_bSelected ? static_cast<UINT>(ButtonStateSelected) : 0u;
}

void COptionUI::SetAttribute(LPCWSTR pstrName, LPCWSTR pstrValue)
{
    // Names are compared case-sensitively, and pstrName must not be null.
    if (wcscmp(pstrName, L"group") == 0) SetGroup(pstrValue);
    else if (wcscmp(pstrName, L"selected") == 0) Selected(ParseBool(pstrValue), true);
    else if (wcscmp(pstrName, L"selectedimage") == 0) SetSelectedImage(pstrValue);
    else if (wcscmp(pstrName, L"selectedhotimage") == 0) SetSelectedHotImage(pstrValue);
    else if (wcscmp(pstrName, L"foreimage") == 0) SetForeImage(pstrValue);
    else if (wcscmp(pstrName, L"selectedbkcolor") == 0) SetSelectedBkColor(ParseColor(pstrValue));
    else if (wcscmp(pstrName, L"selectedtextcolor") == 0) SetSelectedTextColor(ParseColor(pstrValue));
    else CButtonUI::SetAttribute(pstrName, pstrValue);
}

void COptionUI::PaintStatusImage(HDC hDC)
{
    // The selected images have no focused variant: the toolkit's cue shows the focus on them.
    m_bFocusedImageShown = false;
    // The selected look is tried in order: hot image, selected image, background colour. A record
    // that draws nothing falls through to the next, and finally to the button's own images. The
    // fore image comes last on every path, so it lies on top.
    if (m_bSelected) {
        if ((m_uButtonState & ButtonStateHot) && DrawRecord(hDC, m_selectedHotImage)) {
            DrawRecord(hDC, m_optionForeImage);
            return;
        }
        if (DrawRecord(hDC, m_selectedImage)) {
            DrawRecord(hDC, m_optionForeImage);
            return;
        }
        if (m_dwSelectedBkColor != 0) {
            CDrawEngine::DrawColor(hDC, m_rcPaint, AdjustColor(m_dwSelectedBkColor));
            DrawRecord(hDC, m_optionForeImage);
            return;
        }
    }
    // An option never shows its pushed look.
    const UINT saved = m_uButtonState & ButtonStatePushed;
    // The flag is masked just for the button's painting. Since saved holds that one bit, other
    // flags the call may change are kept when it is put back.
    m_uButtonState &= ~ButtonStatePushed;
    CButtonUI::PaintStatusImage(hDC);
    m_uButtonState |= saved;
    DrawRecord(hDC, m_optionForeImage);
}

int COptionUI::HighContrastTextColor() const
{
    return IsEnabled() ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT;
}

void COptionUI::PaintHighContrast(HDC hDC)
{
    RefreshStateFlags();
    CControlUI::PaintHighContrast(hDC);
    // The box takes the place the skin gives its state images.
    if (!m_normalImage.attempted) CDrawEngine::DrawImageAttr(nullptr, m_pManager, m_rcItem, m_rcPaint, m_normalImage);
    RECT box = m_normalImage.dest;
    const int height = m_rcItem.bottom - m_rcItem.top;
    // Without a usable image place the box is a square centred in the height: a side of 16 in an
    // item 20 high gives top 2 and bottom 18. The side never exceeds the item's height.
    if (box.right <= box.left || box.bottom <= box.top) {
        int side = ScaleForDpi(16, m_pManager->GetDpi());
        if (side > height) side = height;
        box = RECT{0, (height - side) / 2, side, (height - side) / 2 + side};
    }
    // Mirrored while still relative to the item: in a width of 100, a box from 0 to 16 moves to 84
    // to 100.
    if (m_pManager->IsRightToLeft()) {
        const int width = m_rcItem.right - m_rcItem.left;
        box = RECT{width - box.right, box.top, width - box.left, box.bottom};
    }
    OffsetRect(&box, m_rcItem.left, m_rcItem.top);
    const bool enabled = IsEnabled();
    const bool hot = enabled && (m_uButtonState & ButtonStateHot) != 0;
    CHighContrast::Frame(hDC, box, COLOR_WINDOW, !enabled ? COLOR_GRAYTEXT : hot ? COLOR_HOTLIGHT : COLOR_WINDOWTEXT,
                         hot ? 2 : 1);
    if (m_bSelected) {
        // The mark leaves a rim of the box visible: a box 16 wide has an inset of 3, so the mark
        // is 10 wide.
        const int inset = (box.right - box.left) / 6 + 1;
        const RECT mark = {box.left + inset, box.top + inset, box.right - inset, box.bottom - inset};
        CHighContrast::Frame(hDC, mark, enabled ? COLOR_HIGHLIGHT : COLOR_GRAYTEXT, -1, 0);
        CHighContrast::CheckMark(hDC, mark, COLOR_HIGHLIGHTTEXT);
    }
    if (IsFocused()) CHighContrast::FocusCue(hDC, TextRect(), COLOR_WINDOWTEXT);
}

void COptionUI::PaintText(HDC hDC)
{
    if (!m_bSelected) {
        // Masked as in PaintStatusImage, so a press does not change the text colour.
        const UINT saved = m_uButtonState & ButtonStatePushed;
        m_uButtonState &= ~ButtonStatePushed;
        CButtonUI::PaintText(hDC);
        m_uButtonState |= saved;
        return;
    }
    DefaultTextColors();
    const DWORD oldTextColor = m_dwTextColor;
    // The selected colour stands in for the normal one just while the colour is chosen, and 0
    // keeps the normal one. A disabled option takes the disabled colour either way.
    if (m_dwSelectedTextColor != 0) m_dwTextColor = m_dwSelectedTextColor;
    const DWORD color = IsEnabled() ? m_dwTextColor : m_dwDisabledTextColor;
    if (!m_sText.IsEmpty()) DrawLabelText(hDC, TextRect(), m_sText, color);
    m_dwTextColor = oldTextColor;
    PaintFocusCueIfNeeded(hDC, color);
}

RECT COptionUI::FocusCueRect(HDC hDC)
{
    const RECT area = TextRect();
    if (m_sText.IsEmpty() || m_pManager == nullptr || hDC == nullptr || ::IsRectEmpty(&area))
        return CButtonUI::FocusCueRect(hDC);
    // The text's own extent, placed as the text is drawn (right-aligned when mirrored).
    const UINT placed = DrawStyle(false);
    RECT measured = area;
    // Measured without the alignment flags, which are applied by hand below to the measured size.
    const UINT style = (placed & ~(DT_VCENTER | DT_BOTTOM | DT_CENTER | DT_RIGHT)) | DT_CALCRECT;
    CDrawEngine::DrawText(hDC, m_pManager, measured, m_sText, 0, m_iFont, style);
    // Text longer than its area is cut off there, so the cue is limited to the area too.
    const int width = (std::min)(measured.right - measured.left, area.right - area.left);
    const int height = (std::min)(measured.bottom - measured.top, area.bottom - area.top);
    RECT rc = area;
    // In an area from 20 to 120, centred text 40 wide starts at 50 and ends at 90; the margin then
    // widens the cue to 48 to 92.
    if (placed & DT_CENTER) rc.left = area.left + (area.right - area.left - width) / 2;
    else if (placed & DT_RIGHT) rc.left = area.right - width;
    rc.right = rc.left + width;
    if (placed & DT_VCENTER) rc.top = area.top + (area.bottom - area.top - height) / 2;
    else if (placed & DT_BOTTOM) rc.top = area.bottom - height;
    rc.bottom = rc.top + height;
    const int margin = 2;
    // The margin may not carry the cue outside the item.
    rc.left = (std::max)(m_rcItem.left, rc.left - margin);
    rc.top = (std::max)(m_rcItem.top, rc.top - margin);
    rc.right = (std::min)(m_rcItem.right, rc.right + margin);
    rc.bottom = (std::min)(m_rcItem.bottom, rc.bottom + margin);
    return rc;
}

} // namespace SkinUI
