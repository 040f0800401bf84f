/*
 * Builds tree nodes on the rule that child 0 is the node's row and child nodes follow it, and
 * names nodes for accessibility clients.
 */
#include "ui/controls/TreeView.h"

#include "ui/core/WindowManager.h"

namespace SkinUI {

CTreeNodeUI::CTreeNodeUI(CTreeNodeUI* pParentNode) : m_pRow(new CHorizontalLayoutUI), m_pParentNode(pParentNode)
{
    // Calls the base directly, because this class's own Add would put the row into itself.
    CContainerUI::Add(m_pRow);
}

bool CTreeNodeUI::Add(CControlUI* pControl)
{
    if (pControl == nullptr) return false;
    CTreeNodeUI* pNode = static_cast<CTreeNodeUI*>(pControl->GetInterface(L"TreeNode"));
    if (pNode == nullptr) return m_pRow->Add(pControl);
    if (!CContainerUI::Add(pNode)) return false;
    pNode->m_pParentNode = this;
    return true;
}

CTreeNodeUI* CTreeNodeUI::GetChildNode(int iIndex) const
{
    // Without this check, -1 would reach the row and cast it to a node.
    if (iIndex < 0) return nullptr;
    return static_cast<CTreeNodeUI*>(GetItemAt(iIndex + 1));
}

void CTreeNodeUI::GetAccessibleInfo(AccessibleInfo& info)
{
    CContainerUI::GetAccessibleInfo(info);
    info.role = AccessibleRoleOutlineItem;
    for (int i = 0; info.name.IsEmpty() && i < m_pRow->GetCount(); ++i) {
        info.name = m_pRow->GetItemAt(i)->GetText();
        // Tokens are replaced before the name is tested again, so a text that ends up empty lets
        // the next control supply it.
        CWindowManagerUI::ProcessMultiLanguageTokens(info.name);
    }
}

void CTreeViewUI::GetAccessibleInfo(AccessibleInfo& info)
{
    CVerticalLayoutUI::GetAccessibleInfo(info);
    info.role = AccessibleRoleOutline;
}

} // namespace SkinUI
