#pragma once

#include "ui/controls/Container.h"

namespace SkinUI {

// Container that fills itself with the control tree of another layout file when initialised.
class CChildLayoutUI : public CContainerUI
{
public:
    // "ChildLayout" as class and interface name; other names go to CControlUI (no container names).
    SKINUI_CONTROL_CLASS(L"ChildLayout", CControlUI)
    // At the first initialisation only: builds the layout file (if any) and adds its control; no
    // DoInit, no OnInit.
    void Init() override;
    // "xmlfile": SetLayoutFile; other names go to the container.
    void SetAttribute(LPCWSTR pstrName, LPCWSTR pstrValue) override;

    // Stores the layout file name; nothing is built until Init.
    void SetLayoutFile(LPCWSTR pstrFilename) { m_sLayoutFile = pstrFilename; }
    // The layout file name.
    const CUIString& GetLayoutFile() const { return m_sLayoutFile; }

private:
    CUIString m_sLayoutFile;
    bool m_bBuilt = false; // the file is built at the first initialisation only
};

} // namespace SkinUI
