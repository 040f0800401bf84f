#pragma once

#include "ui/controls/HorizontalLayout.h"
#include "ui/controls/VerticalLayout.h"

namespace SkinUI {

class CTreeViewUI;

// One node of a tree view: a row of controls (its own horizontal layout) followed by its child
// nodes. Lays out as a plain container for now; no expanding, no indentation, no selection.
class CTreeNodeUI : public CContainerUI
{
public:
    // A node with an empty row, below pParentNode (may be null).
    explicit CTreeNodeUI(CTreeNodeUI* pParentNode = nullptr);

    // "TreeNode" as class and interface name; other names go to CContainerUI.
    SKINUI_CONTROL_CLASS(L"TreeNode", CContainerUI)
    // A child node goes after the row and the earlier child nodes; any other control into the row.
    bool Add(CControlUI* pControl) override;

    // The row of controls every node owns (its first child).
    CHorizontalLayoutUI* GetTreeNodeRow() const { return m_pRow; }
    // The node this one hangs under, or null.
    CTreeNodeUI* GetParentNode() const { return m_pParentNode; }
    // Number of child nodes.
    int GetChildNodeCount() const { return GetCount() - 1; }
    // A child node, or null.
    CTreeNodeUI* GetChildNode(int iIndex) const;
    // An outline item named by "accname" or by the first text of its row.
    void GetAccessibleInfo(AccessibleInfo& info) override;

private:
    CHorizontalLayoutUI* m_pRow;
    CTreeNodeUI* m_pParentNode;
};

// A tree of nodes, laid out top to bottom.
class CTreeViewUI : public CVerticalLayoutUI
{
public:
    // "TreeView" as class and interface name; other names go to CVerticalLayoutUI.
    SKINUI_CONTROL_CLASS(L"TreeView", CVerticalLayoutUI)
    // An outline.
    void GetAccessibleInfo(AccessibleInfo& info) override;
};

} // namespace SkinUI
