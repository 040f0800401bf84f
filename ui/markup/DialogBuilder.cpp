#include "ui/markup/DialogBuilder.h"

#include <cstdlib>
#include <cwchar>

#include "ui/controls/Container.h"
#include "ui/controls/HorizontalLayout.h"
#include "ui/controls/ScrollBar.h"
#include "ui/controls/TreeView.h"
#include "ui/core/BuildBudget.h"
#include "ui/core/Dpi.h"
#include "ui/core/ParseUtil.h"
#include "ui/core/UIString.h"
#include "ui/core/WindowManager.h"
#include "ui/draw/ImageData.h"
#include "ui/markup/LayoutScale.h"

namespace SkinUI {

namespace {

// Nesting of builds in progress on the GUI thread (included and child layouts).
int g_buildNesting = 0;
// Receiver of the builds' reports on the GUI thread, or null.
IDialogBuilderReport* g_report = nullptr;

bool IsResourceTag(LPCWSTR name)
{
    return EqualsNoCase(name, L"Image") || EqualsNoCase(name, L"Font") || EqualsNoCase(name, L"Default") ||
           EqualsNoCase(name, L"MultiLanguage");
}

bool IsTrueNoCase(LPCWSTR value) { return EqualsNoCase(value, L"true"); }

// The value of the first attribute whose name equals `name` exactly, read whole; null when absent.
LPCWSTR FindAttribute(const CXmlNode& node, LPCWSTR name)
{
    const int count = node.GetAttributeCount();
    for (int i = 0; i < count; ++i) {
        if (wcscmp(node.GetAttributeName(i), name) == 0) return node.GetAttributeValue(i);
    }
    return nullptr;
}

// A control nothing will own: destroyed while it still knows the manager, so that names it
// registered while its attributes were applied leave the registry with it.
void DiscardControl(CControlUI* pControl, CWindowManagerUI* pManager)
{
    if (pControl == nullptr) return;
    if (pManager != nullptr) pControl->SetManager(pManager, nullptr, false);
    pControl->Delete();
}

// Ends the loan of the manager after a control's attributes applied. What the manager learnt of the
// control meanwhile is forgotten: a name it registered (attaching the finished tree registers it for
// good) and the queued notifications it sent, such as a scroll bar's "scroll" for its "value". A
// tree thrown away unattached would otherwise leave entries pointing at deleted controls. The
// container's own scroll bars were lent the manager with it.
void EndManagerLoan(CControlUI* pControl, CWindowManagerUI* pManager)
{
    pManager->ReapObjects(pControl);
    if (CContainerUI* pContainer = static_cast<CContainerUI*>(pControl->GetInterface(L"Container"))) {
        if (pContainer->GetVerticalScrollBar() != nullptr) pManager->ReapObjects(pContainer->GetVerticalScrollBar());
        if (pContainer->GetHorizontalScrollBar() != nullptr) {
            pManager->ReapObjects(pContainer->GetHorizontalScrollBar());
        }
    }
    pControl->SetManager(nullptr, nullptr, false);
}

// Whether a control belongs to the tree attached to the manager, rather than to one being built
// with the manager lent.
bool IsInAttachedTree(CControlUI* pControl, CWindowManagerUI* pManager)
{
    if (pControl == nullptr || pManager == nullptr || pControl->GetManager() != pManager) return false;
    CControlUI* pTop = pControl;
    while (pTop->GetParent() != nullptr) pTop = pTop->GetParent();
    return pTop == pManager->GetRoot();
}

} // namespace

CDialogBuilder::NestingScope::NestingScope() { ++g_buildNesting; }

CDialogBuilder::NestingScope::~NestingScope() { --g_buildNesting; }

bool CDialogBuilder::NestingScope::IsAllowed() const { return g_buildNesting <= MaxBuildNesting; }

CDialogBuilder::ReportScope::ReportScope(IDialogBuilderReport* report) : m_pPrevious(g_report) { g_report = report; }

CDialogBuilder::ReportScope::~ReportScope() { g_report = m_pPrevious; }

CDialogBuilder::CDialogBuilder() : m_pCallback(nullptr) {}

CControlUI* CDialogBuilder::Create(LPCWSTR pstrLayout, IDialogBuilderCallback* pCallback, CWindowManagerUI* pManager,
                                   CControlUI* pParent)
{
    if (pstrLayout == nullptr) return nullptr;
    // Too deep already: do not even load.
    if (g_buildNesting >= MaxBuildNesting) return nullptr;
    ScaleLoadsFor(pManager);
    CBuildBudget::Scope budget;
    const bool text = pstrLayout[0] == L'<';
    bool loaded = false;
    try {
        // Kept before the load: a file name may be text of the document it replaces.
        m_sSource = text ? L"" : pstrLayout;
        loaded = text ? m_xml.LoadFromString(pstrLayout) : m_xml.LoadFromFile(pstrLayout, EncodingUtf8);
    } catch (...) {
        // Out of memory while reading: the same as a document that cannot be read.
        m_xml.Release();
        CBuildBudget::Fail();
    }
    if (!loaded) {
        if (g_report != nullptr) g_report->OnLoadFailed(m_sSource.GetData(), m_xml);
        return nullptr;
    }
    return Create(pCallback, pManager, pParent);
}

CControlUI* CDialogBuilder::Create(IDialogBuilderCallback* pCallback, CWindowManagerUI* pManager, CControlUI* pParent)
{
    NestingScope scope;
    if (!scope.IsAllowed()) return nullptr;
    // Every build counts its text, repetitions of an included layout too, so that counts that
    // multiply through nesting end at the budget instead of filling the address space.
    CBuildBudget::Scope budget;
    if (CBuildBudget::HasFailed() || !CBuildBudget::ChargeLayoutText(m_xml.GetTextUnits())) return nullptr;

    m_pCallback = pCallback;
    CXmlNode root = m_xml.GetRoot();
    if (!root.IsValid()) return nullptr;

    CControlUI* pResult = nullptr;
    try {
        if (pManager != nullptr) {
            RegisterResources(root, pManager);
            if (EqualsNoCase(root.GetName(), L"Window") && pManager->GetPaintWindow() != nullptr) {
                const int count = root.GetAttributeCount();
                for (int i = 0; i < count; ++i) {
                    pManager->SetWindowAttribute(root.GetAttributeName(i), root.GetAttributeValue(i));
                }
            }
        }
        pResult = BuildControls(root, pParent, pManager);
    } catch (...) {
        // BuildControls keeps what it built owned; only resource registration can land here.
        CBuildBudget::Fail();
    }
    if (CBuildBudget::HasFailed()) {
        // A build past a budget or out of memory answers nothing; the controls it made go with it.
        if (pParent == nullptr) DiscardControl(pResult, pManager);
        return nullptr;
    }
    return pResult;
}

bool CDialogBuilder::DpiScaler::FilterText(LPCWSTR text, std::wstring& filtered)
{
    if (dpi == kReferenceDpi || text == nullptr) return false;
    filtered = ScaleLayoutText(text, dpi);
    return true;
}

void CDialogBuilder::ScaleLoadsFor(CWindowManagerUI* pManager)
{
    // Included files and child layouts are authored at 96 DPI like the main layout.
    m_scaler.dpi = pManager != nullptr ? pManager->GetDpi() : kReferenceDpi;
    m_xml.SetTextFilter(m_scaler.dpi != kReferenceDpi ? &m_scaler : nullptr);
}

void CDialogBuilder::RegisterResources(const CXmlNode& root, CWindowManagerUI* pManager)
{
    for (CXmlNode node = root.GetChild(); node.IsValid(); node = node.GetSibling()) {
        LPCWSTR tag = node.GetName();
        const int count = node.GetAttributeCount();
        if (EqualsNoCase(tag, L"Image")) {
            LPCWSTR name = nullptr;
            LPCWSTR type = nullptr;
            DWORD mask = 0;
            bool shared = false;
            for (int i = 0; i < count; ++i) {
                LPCWSTR attr = node.GetAttributeName(i);
                LPCWSTR value = node.GetAttributeValue(i);
                if (EqualsNoCase(attr, L"name")) {
                    name = value;
                } else if (EqualsNoCase(attr, L"restype")) {
                    type = value;
                } else if (EqualsNoCase(attr, L"mask")) {
                    if (*value == L'#') ++value;
                    mask = static_cast<DWORD>(wcstoul(value, nullptr, 16));
                } else if (EqualsNoCase(attr, L"shared")) {
                    shared = IsTrueNoCase(value);
                }
            }
            if (name != nullptr && *name != L'\0') {
                // Registered in this window the same way already (copies of an included layout, a
                // repeated element): registering it again would only keep one more retired copy.
                // Only registered: it decodes when a control first draws or measures it.
                const ImageData* existing =
                    shared ? nullptr : static_cast<const ImageData*>(pManager->GetOwnResources().images.Find(name));
                const bool same = existing != nullptr && existing->mask == mask &&
                                  existing->resType == (type != nullptr ? type : L"");
                if (!same) pManager->RegisterImage(name, type, mask, shared);
            }
        } else if (EqualsNoCase(tag, L"Font")) {
            int id = -1;
            LPCWSTR face = nullptr;
            int size = 12;
            bool bold = false;
            bool underline = false;
            bool italic = false;
            bool isDefault = false;
            bool shared = false;
            for (int i = 0; i < count; ++i) {
                LPCWSTR attr = node.GetAttributeName(i);
                LPCWSTR value = node.GetAttributeValue(i);
                if (EqualsNoCase(attr, L"id")) {
                    id = static_cast<int>(wcstol(value, nullptr, 10));
                } else if (EqualsNoCase(attr, L"name")) {
                    face = value;
                } else if (EqualsNoCase(attr, L"size")) {
                    size = static_cast<int>(wcstol(value, nullptr, 10));
                } else if (EqualsNoCase(attr, L"bold")) {
                    bold = IsTrueNoCase(value);
                } else if (EqualsNoCase(attr, L"underline")) {
                    underline = IsTrueNoCase(value);
                } else if (EqualsNoCase(attr, L"italic")) {
                    italic = IsTrueNoCase(value);
                } else if (EqualsNoCase(attr, L"default")) {
                    isDefault = IsTrueNoCase(value);
                } else if (EqualsNoCase(attr, L"shared")) {
                    shared = IsTrueNoCase(value);
                }
            }
            if (id >= 0 && face != nullptr && *face != L'\0') {
                pManager->AddFont(id, face, size, bold, underline, italic, shared);
                if (isDefault) pManager->SetDefaultFont(face, size, bold, underline, italic, shared);
            }
        } else if (EqualsNoCase(tag, L"Default")) {
            LPCWSTR name = nullptr;
            LPCWSTR value = L"";
            bool shared = false;
            for (int i = 0; i < count; ++i) {
                LPCWSTR attr = node.GetAttributeName(i);
                if (EqualsNoCase(attr, L"name")) {
                    name = node.GetAttributeValue(i);
                } else if (EqualsNoCase(attr, L"value")) {
                    value = node.GetAttributeValue(i);
                } else if (EqualsNoCase(attr, L"shared")) {
                    shared = IsTrueNoCase(node.GetAttributeValue(i));
                }
            }
            if (name != nullptr && *name != L'\0') pManager->AddDefaultAttributeList(name, value, shared);
        } else if (EqualsNoCase(tag, L"MultiLanguage")) {
            int id = -1;
            LPCWSTR value = nullptr;
            for (int i = 0; i < count; ++i) {
                LPCWSTR attr = node.GetAttributeName(i);
                if (EqualsNoCase(attr, L"id")) {
                    id = static_cast<int>(wcstol(node.GetAttributeValue(i), nullptr, 10));
                } else if (EqualsNoCase(attr, L"value")) {
                    value = node.GetAttributeValue(i);
                }
            }
            if (id >= 0 && value != nullptr && *value != L'\0') CWindowManagerUI::AddMultiLanguageString(id, value);
        }
    }
}

void CDialogBuilder::ApplyElementAttributes(CControlUI* pControl, const CXmlNode& node, CWindowManagerUI* pManager)
{
    if (pManager != nullptr) {
        pControl->SetManager(pManager, nullptr, false);
        LPCWSTR defaults = pManager->GetDefaultAttributeList(node.GetName());
        if (defaults != nullptr) pControl->ApplyAttributeList(defaults);
    }
    const int count = node.GetAttributeCount();
    for (int i = 0; i < count; ++i) pControl->SetAttribute(node.GetAttributeName(i), node.GetAttributeValue(i));
}

CControlUI* CDialogBuilder::BuildControls(const CXmlNode& element, CControlUI* pParent, CWindowManagerUI* pManager)
{
    IContainerUI* pContainer = nullptr;
    bool containerAsked = false;
    CControlUI* pReturn = nullptr;

    for (CXmlNode node = element.GetChild(); node.IsValid(); node = node.GetSibling()) {
        if (CBuildBudget::HasFailed()) break;
        LPCWSTR pstrClass = node.GetName();
        if (IsResourceTag(pstrClass)) continue;
        // The control of this element until a container or the caller holds it.
        CControlUI* pControl = nullptr;
        bool held = false;
        try {
            if (EqualsNoCase(pstrClass, L"Include")) {
                BuildInclude(node, pParent, pManager);
                continue;
            }
            if (EqualsNoCase(pstrClass, L"TreeNode")) {
                if (!BuildTreeNode(node, pParent, pManager)) return nullptr;
                continue;
            }

            if (!CBuildBudget::ChargeControl()) break;
            pControl = CreateControlByTag(pstrClass);
            if (pControl == nullptr && m_pCallback != nullptr) pControl = m_pCallback->CreateControl(pstrClass);
            if (pControl == nullptr) {
                if (g_report != nullptr) g_report->OnUnknownElement(m_sSource.GetData(), node);
                continue;
            }

            if (node.HasChildren()) BuildControls(node, pControl, pManager);

            if (pParent != nullptr) {
                LPCWSTR cover = FindAttribute(node, L"cover");
                CTreeNodeUI* pParentNode = nullptr;
                if (cover != nullptr && wcscmp(cover, L"true") == 0) {
                    // A cover it replaces is deleted; let it leave the manager's registry too.
                    CControlUI* pOldCover = pParent->GetCover();
                    if (pOldCover != nullptr && pManager != nullptr) pOldCover->SetManager(pManager, pParent, false);
                    pParent->SetCover(pControl);
                } else if ((pParentNode = static_cast<CTreeNodeUI*>(pParent->GetInterface(L"TreeNode"))) != nullptr) {
                    if (!pParentNode->GetTreeNodeRow()->Add(pControl)) {
                        DiscardControl(pControl, pManager);
                        continue;
                    }
                } else {
                    if (!containerAsked) {
                        pContainer = static_cast<IContainerUI*>(pParent->GetInterface(L"IContainer"));
                        containerAsked = true;
                    }
                    if (pContainer == nullptr) {
                        // Nothing can hold it: the level ends here and the control must not leak.
                        if (g_report != nullptr) g_report->OnNoContainer(m_sSource.GetData(), node);
                        DiscardControl(pControl, pManager);
                        return nullptr;
                    }
                    if (!pContainer->Add(pControl)) {
                        DiscardControl(pControl, pManager);
                        continue;
                    }
                }
                held = true;
            }

            // Added to a container of the attached tree, the control is attached for good: it keeps its
            // manager and parent instead of being cut off inside a live tree.
            CControlUI* const pAttachedParent = pControl->GetParent();
            const bool attached = pControl->GetManager() == pManager && IsInAttachedTree(pAttachedParent, pManager);
            ApplyElementAttributes(pControl, node, pManager);
            if (pManager != nullptr) {
                if (attached) {
                    pControl->SetManager(pManager, pAttachedParent, false);
                } else {
                    EndManagerLoan(pControl, pManager);
                }
            }

            held = true;
            if (pReturn == nullptr) {
                pReturn = pControl;
            } else if (pParent == nullptr) {
                // Only the first top-level control reaches the caller; later ones would be lost.
                DiscardControl(pControl, pManager);
            }
        } catch (...) {
            // Out of memory: the build fails, and a control nothing holds yet goes now.
            CBuildBudget::Fail();
            if (pControl != nullptr && !held) DiscardControl(pControl, pManager);
            break;
        }
    }
    return pReturn;
}

bool CDialogBuilder::BuildTreeNode(const CXmlNode& node, CControlUI* pParent, CWindowManagerUI* pManager)
{
    // A tree node needs a parent to ask for a node or a view; without one the element is skipped.
    if (pParent == nullptr) return true;

    if (!CBuildBudget::ChargeControl()) return false;
    CTreeNodeUI* pParentNode = static_cast<CTreeNodeUI*>(pParent->GetInterface(L"TreeNode"));
    CTreeNodeUI* pNode = new CTreeNodeUI(nullptr);
    if (pParentNode != nullptr && !pParentNode->Add(pNode)) {
        pNode->Delete();
        return true;
    }

    ApplyElementAttributes(pNode, node, pManager);
    if (node.HasChildren()) BuildControls(node, pNode, pManager);

    if (pParentNode == nullptr) {
        CTreeViewUI* pView = static_cast<CTreeViewUI*>(pParent->GetInterface(L"TreeView"));
        if (pView == nullptr) {
            if (g_report != nullptr) g_report->OnNoContainer(m_sSource.GetData(), node);
            DiscardControl(pNode, pManager);
            return false;
        }
        if (!pView->Add(pNode)) DiscardControl(pNode, pManager);
    }
    return true;
}

void CDialogBuilder::BuildInclude(const CXmlNode& node, CControlUI* pParent, CWindowManagerUI* pManager)
{
    if (!node.HasAttributes()) return;
    LPCWSTR countText = FindAttribute(node, L"count");
    const long count = countText != nullptr ? wcstol(countText, nullptr, 10) : 1;
    LPCWSTR sourceText = FindAttribute(node, L"source");
    if (sourceText == nullptr || count <= 0) return;
    // Past the nesting bound the element is skipped (a layout that includes itself stops here).
    if (g_buildNesting >= MaxBuildNesting) return;

    // The source text lives in this builder's document; the fresh builder loads its own, once.
    const CUIString source(sourceText);
    CBuildBudget::Scope budget;
    CDialogBuilder builder;
    for (long i = 0; i < count; ++i) {
        // Each copy counts: a large count, or counts that multiply through files including each
        // other, end at the budget.
        if (!CBuildBudget::ChargeIncludedBuild()) break;
        CControlUI* pResult = nullptr;
        if (i == 0) {
            pResult = builder.Create(source.GetData(), m_pCallback, pManager, pParent);
            // A file that cannot be read is not tried again for every copy.
            if (!builder.m_xml.IsLoaded()) break;
        } else {
            pResult = builder.Create(m_pCallback, pManager, pParent);
        }
        // With a parent the copies belong to it; without one nothing else would reach them.
        if (pParent == nullptr) DiscardControl(pResult, pManager);
        if (CBuildBudget::HasFailed()) break;
    }
}

} // namespace SkinUI
