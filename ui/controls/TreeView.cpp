#include "ui/controls/TreeView.h"

#include <cwchar>

namespace SkinUI {

CTreeNodeUI::CTreeNodeUI(CTreeNodeUI* pParentNode) : m_pRow(new CHorizontalLayoutUI), m_pParentNode(pParentNode)
{
    CContainerUI::Add(m_pRow);
}

LPCWSTR CTreeNodeUI::GetClass() const { return L"TreeNode"; }

LPVOID CTreeNodeUI::GetInterface(LPCWSTR pstrName)
{
    if (pstrName != nullptr && wcscmp(pstrName, L"TreeNode") == 0) return static_cast<CTreeNodeUI*>(this);
    return CContainerUI::GetInterface(pstrName);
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
    if (iIndex < 0) return nullptr;
    return static_cast<CTreeNodeUI*>(GetItemAt(iIndex + 1));
}

LPCWSTR CTreeViewUI::GetClass() const { return L"TreeView"; }

LPVOID CTreeViewUI::GetInterface(LPCWSTR pstrName)
{
    if (pstrName != nullptr && wcscmp(pstrName, L"TreeView") == 0) return static_cast<CTreeViewUI*>(this);
    return CVerticalLayoutUI::GetInterface(pstrName);
}

} // namespace SkinUI
