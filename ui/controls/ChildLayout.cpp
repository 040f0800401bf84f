#include "ui/controls/ChildLayout.h"

#include <cwchar>

#include "ui/core/BuildBudget.h"
#include "ui/markup/DialogBuilder.h"

namespace SkinUI {

void CChildLayoutUI::Init()
{
    // Initialised again (moved to another parent, attached anew), it keeps the content it has.
    if (m_bBuilt || m_sLayoutFile.IsEmpty()) return;
    m_bBuilt = true;
    // The scope spans the build and the Add, whose initialisation builds nested child layouts:
    // a layout that contains itself stops at the nesting bound instead of exhausting the stack.
    CDialogBuilder::NestingScope scope;
    if (!scope.IsAllowed()) return;
    // Nested child layouts share one budget with this one: each counts as an included build.
    CBuildBudget::Scope budget;
    if (!CBuildBudget::ChargeIncludedBuild()) return;
    CDialogBuilder builder;
    CControlUI* pControl = builder.Create(m_sLayoutFile.GetData(), nullptr, m_pManager, nullptr);
    if (pControl != nullptr) {
        if (!Add(pControl)) pControl->Delete();
    } else {
        RemoveAll();
    }
}

void CChildLayoutUI::SetAttribute(LPCWSTR pstrName, LPCWSTR pstrValue)
{
    if (pstrName != nullptr && wcscmp(pstrName, L"xmlfile") == 0) {
        SetLayoutFile(pstrValue);
    } else {
        CContainerUI::SetAttribute(pstrName, pstrValue);
    }
}

} // namespace SkinUI
