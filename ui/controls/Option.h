#pragma once

#include "ui/controls/Button.h"

namespace SkinUI {

// A button with a selected state: alone it toggles like a check box; with a group name it is a
// radio button whose selection deselects the other options of the group in the same window.
// Reports "selectchanged".
class COptionUI : public CButtonUI
{
public:
    // Not selected, no group.
    COptionUI();
    // Leaves the group it joined.
    ~COptionUI() override;

    // "Option" as class and interface name; other names go to CButtonUI.
    SKINUI_CONTROL_CLASS(L"Option", CButtonUI)
    // "click", then toggles (no group) or selects (group); false when the control may not act.
    bool Activate() override;
    // As the base; with init, joins the group in the new manager.
    void SetManager(CWindowManagerUI* pManager, CControlUI* pParent, bool bInit = true) override;
    // As the base; disabling keeps only the selected flag.
    void SetEnabled(bool bEnable = true) override;
    // The option's attributes; other names go to the button.
    void SetAttribute(LPCWSTR pstrName, LPCWSTR pstrValue) override;
    // The selected images or colour when selected, else the button's images (never the pushed one).
    void PaintStatusImage(HDC hDC) override;
    // The text in the selected colour when selected, else as the button (never the pushed colour).
    void PaintText(HDC hDC) override;
    // A radio button ("Select") in a group, else a check box ("Check" / "Uncheck"); checked when selected.
    void GetAccessibleInfo(AccessibleInfo& info) override;
    // High contrast: a box in system colours where the state image's place is (a square at the
    // leading edge without one), filled with the highlight and a check mark when selected; the
    // focus dotted around the text.
    void PaintHighContrast(HDC hDC) override;
    // Window text beside the box (gray text when disabled).
    int HighContrastTextColor() const override;

    // Changes the selected state; with bTriggerEvent a newly selected option (or a toggled one
    // without a group) reports "selectchanged". Other options of the group are deselected.
    virtual void Selected(bool bSelected, bool bTriggerEvent = true);

    // The selected flag.
    bool IsSelected() const { return m_bSelected; }
    // The group name (empty: none).
    LPCWSTR GetGroup() const { return m_sGroupName; }
    // Leaves the old group and joins the new one (null or empty: no group).
    void SetGroup(LPCWSTR pStrGroupName);
    // Sets the selected image.
    void SetSelectedImage(LPCWSTR pStrImage) { SetImageRecord(m_selectedImage, pStrImage); }
    // Sets the selected hot image.
    void SetSelectedHotImage(LPCWSTR pStrImage) { SetImageRecord(m_selectedHotImage, pStrImage); }
    // Sets the option's fore image.
    void SetForeImage(LPCWSTR pStrImage) { SetImageRecord(m_optionForeImage, pStrImage); }
    // Selected background colour (0: none).
    void SetSelectedBkColor(DWORD dwColor) { m_dwSelectedBkColor = dwColor; }
    // Selected text colour (0: none).
    void SetSelectedTextColor(DWORD dwColor) { m_dwSelectedTextColor = dwColor; }
    // The manager whose group table holds this option, or null.
    CWindowManagerUI* GetGroupManager() const { return m_pGroupManager; }

protected:
    // Enter is the default button's, not a toggle.
    bool ActivatesOnEnter() const override { return false; }
    // Around the text, as a check box shows its focus; the whole control when it has no text.
    RECT FocusCueRect(HDC hDC) override;
    // Joins the group in a manager, leaving a group joined in another manager first.
    void JoinGroup(CWindowManagerUI* pManager);
    // Leaves the group in the manager that holds it, if that manager still lives.
    void LeaveGroup();

    bool m_bSelected;
    CUIString m_sGroupName;
    DWORD m_dwSelectedBkColor;
    DWORD m_dwSelectedTextColor;
    ImageAttr m_selectedImage;
    ImageAttr m_selectedHotImage;
    ImageAttr m_optionForeImage;
    // The layout builder lends its manager while attributes are applied and takes it back; the
    // group entry made then stays in that manager, so the option remembers where it joined.
    CWindowManagerUI* m_pGroupManager;
};

// An option answering to "CheckBox" as well; its check state is the selected state.
class CCheckBoxUI : public COptionUI
{
public:
    // "CheckBox" as class and interface name; other names go to COptionUI.
    SKINUI_CONTROL_CLASS(L"CheckBox", COptionUI)
    // The check state.
    bool GetCheck() const { return IsSelected(); }
    // Sets the check state (reported unless bTriggerEvent is false).
    void SetCheck(bool bCheck, bool bTriggerEvent = true) { Selected(bCheck, bTriggerEvent); }
};

} // namespace SkinUI
