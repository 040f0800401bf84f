// Window manager: construction, destruction, binding to a window, attachment of the control tree and
// the registries kept about it (names, option groups, native windows, post-paint, delayed cleanup),
// and the process-wide list of managers.
#include "ui/core/WindowManager.h"

#include "ui/controls/Control.h"
#include "ui/core/AccessibleTree.h"
#include "ui/core/BuildBudget.h"
#include "ui/draw/ImageAttr.h"

namespace SkinUI {

namespace {

const int kTableBuckets = 83;

bool g_processPrepared = false;

// Name registration: every named control of the subtree, a later one replacing an earlier one.
CControlUI* CALLBACK RegisterNameProc(CControlUI* pControl, LPVOID pData)
{
    CStringMapUI* names = static_cast<CStringMapUI*>(pData);
    CUIString name = pControl->GetName();
    if (!name.IsEmpty()) {
        names->Set(name.GetData(), pControl);
    }
    return nullptr; // keep visiting the whole subtree
}

// msimg32 is resolved from the system folder, never by a bare name that the search path could answer.
void LoadSystemMsimg32()
{
    wchar_t path[MAX_PATH + 16];
    // The answer is the length without terminator, 0 on failure, or the size needed when the
    // buffer is too small, so MAX_PATH or more means no usable path. The 16 extra units leave room
    // for the 12 appended below and their terminator.
    UINT len = ::GetSystemDirectoryW(path, MAX_PATH);
    if (len == 0 || len >= MAX_PATH) return;
    lstrcpyW(path + len, L"\\msimg32.dll");
    ::LoadLibraryW(path);
}

} // namespace

void CWindowManagerUI::PrepareProcess()
{
    // The flag is set before the work, so the steps run once and a failed one is not tried again
    // by later managers.
    if (g_processPrepared) return;
    g_processPrepared = true;

    // Made inside the first constructor, so both outlive every manager, static ones included.
    ManagerList();
    ResourceSet& shared = CWindowManagerUI::GetSharedResources();
    LOGFONTW lf = {};
    ::GetObjectW(::GetStockObject(DEFAULT_GUI_FONT), sizeof(LOGFONTW), &lf);
    lf.lfCharSet = DEFAULT_CHARSET;
    HFONT hFont = ::CreateFontIndirectW(&lf);
    if (hFont != nullptr) {
        shared.defaultFont.hFont = hFont;
        shared.defaultFont.faceName = lf.lfFaceName;
        shared.defaultFont.size = -lf.lfHeight;
        shared.defaultFont.bold = lf.lfWeight >= FW_BOLD;
        shared.defaultFont.underline = lf.lfUnderline == 1;
        shared.defaultFont.italic = lf.lfItalic == 1;
        ZeroMemory(&shared.defaultFont.tm, sizeof(shared.defaultFont.tm));
    }

    ::InitCommonControls();
    LoadSystemMsimg32();
}

CPtrArrayUI& CWindowManagerUI::ManagerList()
{
    // Init adds a manager when it binds it to a window and the destructor takes it out, so one
    // that was merely constructed is not listed.
    static CPtrArrayUI s_managers;
    return s_managers;
}

int CWindowManagerUI::GetManagerCount()
{
    return ManagerList().GetSize();
}

CWindowManagerUI* CWindowManagerUI::GetManagerAt(int iIndex)
{
    return static_cast<CWindowManagerUI*>(ManagerList().GetAt(iIndex));
}

CWindowManagerUI::CWindowManagerUI()
    : m_mNameHash(kTableBuckets),
      m_mOptionGroup(kTableBuckets),
      m_mWindowCustomAttrHash(kTableBuckets)
{
    PrepareProcess();
    ResourceSet& shared = GetSharedResources();
    // Only the five colours are copied. The shared default font must not be copied likewise: the
    // destructor deletes the font handle in m_ResInfo, which would leave other managers with a
    // dead handle.
    m_ResInfo.disabledColor = shared.disabledColor;
    m_ResInfo.fontColor = shared.fontColor;
    m_ResInfo.linkFontColor = shared.linkFontColor;
    m_ResInfo.linkHoverFontColor = shared.linkHoverFontColor;
    m_ResInfo.selectedBkColor = shared.selectedBkColor;
    m_pLayeredImage = new ImageAttr();
}

CWindowManagerUI::~CWindowManagerUI()
{
    // Clients may hold objects of the tree for longer: they answer "not connected" from here on.
    DisconnectAccessible();
    for (int i = 0; i < m_aDelayedCleanup.GetSize(); ++i) {
        static_cast<CControlUI*>(m_aDelayedCleanup.GetAt(i))->Delete();
    }
    m_aDelayedCleanup.Empty();
    FreeAsyncNotifications();
    m_mNameHash.Resize(0);
    if (m_pRoot != nullptr) {
        // The member is cleared first, so code that runs during Delete finds no root instead of
        // one half destroyed.
        CControlUI* root = m_pRoot;
        m_pRoot = nullptr;
        root->Delete();
    }

    if (m_ResInfo.defaultFont.hFont != nullptr) {
        ::DeleteObject(m_ResInfo.defaultFont.hFont);
        m_ResInfo.defaultFont.hFont = nullptr;
    }
    m_ResInfo.FreeFonts();
    m_ResInfo.FreeImages();
    m_ResInfo.FreeDefaultAttributeLists();
    RemoveAllWindowCustomAttribute();
    RemoveAllOptionGroups();
    RemoveAllTimers();

    if (m_hwndTooltip != nullptr) {
        ::DestroyWindow(m_hwndTooltip);
        m_hwndTooltip = nullptr;
    }
    DeleteOffscreen();
    DeleteBackground();
    delete m_pLayeredImage;
    m_pLayeredImage = nullptr;
    if (m_hDcPaint != nullptr) {
        ::ReleaseDC(m_hWndPaint, m_hDcPaint);
        m_hDcPaint = nullptr;
    }

    CPtrArrayUI& list = ManagerList();
    int index = list.Find(this);
    if (index >= 0) list.Remove(index, 1);
}

void CWindowManagerUI::Init(HWND hWnd, LPCWSTR pstrName)
{
    // Init starts over even for the same window: fonts, images, option groups and timers have to
    // be registered after it.
    m_mNameHash.Resize(kTableBuckets);
    RemoveAllFonts(false);
    RemoveAllImages(false);
    RemoveAllDefaultAttributeList(false);
    RemoveAllWindowCustomAttribute();
    RemoveAllOptionGroups();
    RemoveAllTimers();

    m_sName.Empty();
    if (pstrName != nullptr) m_sName = pstrName;

    // With an unchanged window the DC and surfaces stay. Otherwise the old DC is released while
    // m_hWndPaint still names its window, and the Find keeps a rebound manager from being listed
    // twice.
    if (m_hWndPaint != hWnd) {
        // The surfaces were made for the previous window's DC; the DC itself goes back to its window.
        DeleteOffscreen();
        DeleteBackground();
        if (m_hDcPaint != nullptr) {
            ::ReleaseDC(m_hWndPaint, m_hDcPaint);
            m_hDcPaint = nullptr;
        }
        m_hWndPaint = hWnd;
        m_hDcPaint = ::GetDC(hWnd);
        CPtrArrayUI& list = ManagerList();
        if (list.Find(this) < 0) list.Add(this);
    }
}

void CWindowManagerUI::FreeAsyncNotifications()
{
    for (int i = 0; i < m_aAsyncNotify.GetSize(); ++i) {
        delete static_cast<UINotify*>(m_aAsyncNotify.GetAt(i));
    }
    m_aAsyncNotify.Empty();
}

bool CWindowManagerUI::AttachDialog(CControlUI* pControl)
{
    SetFocus(nullptr, true);
    m_pEventKey = nullptr;
    m_pEventHover = nullptr;
    m_pEventClick = nullptr;
    m_pLastToolTip = nullptr;

    // Controls still queued from earlier are deleted now, but the old root is queued after that
    // loop, so it outlives this call. That matters when a handler of one of its own controls made
    // the call. The names are cleared before InitControls registers the new tree.
    if (m_pRoot != nullptr) {
        for (int i = 0; i < m_aDelayedCleanup.GetSize(); ++i) {
            static_cast<CControlUI*>(m_aDelayedCleanup.GetAt(i))->Delete();
        }
        m_aDelayedCleanup.Empty();
        FreeAsyncNotifications();
        m_mNameHash.RemoveAll();
        m_aPostPaintControls.Empty();
        m_aNativeWindow.Empty();
        m_aNativeWindowControl.Empty();
        AddDelayedCleanup(m_pRoot);
    }

    m_pRoot = pControl;
    m_bUpdateNeeded = true;
    m_bFirstLayout = true;
    m_bFocusNeeded = true;
    // Child layouts build while the tree initialises: all of them share one budget.
    CBuildBudget::Scope budget;
    // A null pControl answers false, but by then the old tree has been detached and the root is
    // null.
    return InitControls(pControl, nullptr);
}

bool CWindowManagerUI::InitControls(CControlUI* pControl, CControlUI* pParent)
{
    if (pControl == nullptr) return false;
    pControl->SetManager(this, pParent != nullptr ? pParent : pControl->GetParent(), true);
    // FindControl serves as a walk over the subtree: the callback answers null for each control,
    // so no match ends the search and its result is ignored.
    pControl->FindControl(RegisterNameProc, &m_mNameHash, 0);
    return true;
}

void CWindowManagerUI::ReapObjects(CControlUI* pControl)
{
    if (pControl == nullptr) return;
    // Focus, hover, pressed and key controls, timers, tooltip, queued senders, deliveries in progress.
    ForgetControlReferences(pControl);
    if (m_pAccessible != nullptr) m_pAccessible->Forget(pControl);
    CUIString name = pControl->GetName();
    // The entry goes only if it still points to this control. When two controls are named "ok",
    // the later one took the entry over, and reaping the earlier one must leave it.
    if (!name.IsEmpty() && m_mNameHash.Find(name.GetData()) == pControl) {
        m_mNameHash.Remove(name.GetData());
    }
}

CControlUI* CWindowManagerUI::FindControlByName(LPCWSTR pstrName)
{
    if (pstrName == nullptr) return nullptr;
    return static_cast<CControlUI*>(m_mNameHash.Find(pstrName));
}

bool CWindowManagerUI::RenameControl(CControlUI* pControl, LPCWSTR pstrNewName)
{
    if (pControl == nullptr || pControl->GetManager() != this) return false;
    CUIString current = pControl->GetName();
    // The old entry goes only when it is this control's: a name the control could not register
    // still belongs to the control that holds it, and a control left without a name must not
    // leave an entry that outlives it.
    const bool ownsCurrent = !current.IsEmpty() && m_mNameHash.Find(current.GetData()) == pControl;
    // Clearing the name answers false whether or not an entry was removed.
    if (pstrNewName == nullptr || pstrNewName[0] == L'\0') {
        if (ownsCurrent) m_mNameHash.Remove(current.GetData());
        return false;
    }
    if (current == pstrNewName) return true;
    // A taken name is refused and the old entry stays, unlike in RegisterNameProc, where a later
    // control replaces an earlier one. This method changes the table, not the control's own name.
    if (m_mNameHash.Find(pstrNewName) != nullptr) return false;
    if (ownsCurrent) m_mNameHash.Remove(current.GetData());
    return m_mNameHash.Insert(pstrNewName, pControl);
}

void CWindowManagerUI::AddDelayedCleanup(CControlUI* pControl)
{
    if (pControl == nullptr) return;
    // The control loses its parent but stays bound to this manager. The queue now owns it, and
    // AttachDialog (when it replaces a root) or the destructor deletes it, so the caller must not.
    pControl->SetManager(this, nullptr, false);
    m_aDelayedCleanup.Add(pControl);
    PostAsyncNotify();
}

bool CWindowManagerUI::AddOptionGroup(LPCWSTR pstrGroupName, CControlUI* pControl)
{
    if (pstrGroupName == nullptr || pstrGroupName[0] == L'\0' || pControl == nullptr) return false;
    CPtrArrayUI* group = static_cast<CPtrArrayUI*>(m_mOptionGroup.Find(pstrGroupName));
    if (group != nullptr) {
        if (group->Find(pControl) >= 0) return false;
        group->Add(pControl);
        return true;
    }
    group = new CPtrArrayUI(6);
    group->Add(pControl);
    // The table is to own the group, so a failed insert must free the array here.
    if (!m_mOptionGroup.Insert(pstrGroupName, group)) {
        delete group;
        return false;
    }
    return true;
}

CPtrArrayUI* CWindowManagerUI::GetOptionGroup(LPCWSTR pstrGroupName)
{
    if (pstrGroupName == nullptr) return nullptr;
    return static_cast<CPtrArrayUI*>(m_mOptionGroup.Find(pstrGroupName));
}

void CWindowManagerUI::RemoveOptionGroup(LPCWSTR pstrGroupName, CControlUI* pControl)
{
    CPtrArrayUI* group = GetOptionGroup(pstrGroupName);
    if (group == nullptr) return;
    int index = group->Find(pControl);
    if (index >= 0) group->Remove(index, 1);
    // The last member to leave takes the array and its entry along. A pointer from GetOptionGroup
    // must therefore not be used after a removal that may have emptied the group.
    if (group->IsEmpty()) {
        delete group;
        m_mOptionGroup.Remove(pstrGroupName);
    }
}

void CWindowManagerUI::RemoveAllOptionGroups()
{
    DeleteTableValues<CPtrArrayUI>(m_mOptionGroup);
}

bool CWindowManagerUI::AddNativeWindow(CControlUI* pControl, HWND hChildWnd)
{
    if (pControl == nullptr || hChildWnd == nullptr) return false;
    RECT rc = GetNativeWindowRect(hChildWnd);
    // The window's area is invalidated even when it is already registered and the call answers
    // false.
    Invalidate(rc);
    if (m_aNativeWindow.Find(hChildWnd) >= 0) return false;
    if (!m_aNativeWindow.Add(hChildWnd)) return false;
    // The two arrays are parallel: the same index holds a window and its control. If the second
    // add fails, the first is taken back, or later pairs would be shifted.
    if (!m_aNativeWindowControl.Add(pControl)) {
        m_aNativeWindow.Remove(m_aNativeWindow.GetSize() - 1, 1);
        return false;
    }
    return true;
}

bool CWindowManagerUI::RemoveNativeWindow(HWND hChildWnd)
{
    int index = m_aNativeWindow.Find(hChildWnd);
    if (index < 0) return false;
    m_aNativeWindow.Remove(index, 1);
    m_aNativeWindowControl.Remove(index, 1);
    return true;
}

RECT CWindowManagerUI::GetNativeWindowRect(HWND hChildWnd)
{
    RECT rc = {0, 0, 0, 0};
    ::GetWindowRect(hChildWnd, &rc);
    // Both corners go from screen to client coordinates of the painted window. With its client
    // origin at (100, 80), a child at (300, 200)-(400, 250) becomes (200, 120)-(300, 170).
    POINT tl = {rc.left, rc.top};
    POINT br = {rc.right, rc.bottom};
    ::ScreenToClient(m_hWndPaint, &tl);
    ::ScreenToClient(m_hWndPaint, &br);
    RECT out = {tl.x, tl.y, br.x, br.y};
    return out;
}

bool CWindowManagerUI::AddPostPaint(CControlUI* pControl)
{
    if (pControl == nullptr) return false;
    // Duplicates are not checked here: a control added twice needs two removals, as
    // RemovePostPaint takes out one entry per call.
    return m_aPostPaintControls.Add(pControl);
}

bool CWindowManagerUI::RemovePostPaint(CControlUI* pControl)
{
    int index = m_aPostPaintControls.Find(pControl);
    if (index < 0) return false;
    return m_aPostPaintControls.Remove(index, 1);
}

} // namespace SkinUI
