/*
 * Answers an accessibility client's questions about one element by asking the shared
 * CAccessibleTree, so an object holds nothing but a reference count, the tree and an id. A typical
 * call checks and clears its out parameters, turns the child argument into an element id with
 * Resolve, reads the tree and packs the result into a BSTR, a VARIANT or a new object. Nothing is
 * cached: names, states and positions are worked out again on each call, so answers follow the
 * live controls. The methods that ask the tree go through CheckConnected first, directly or by way
 * of Resolve, since the tree may outlive its window manager.
 */
#include "ui/core/AccessibleObject.h"

#include <new>
#include <vector>

#include "ui/controls/Control.h"
#include "ui/core/AccessibleTree.h"
#include "ui/core/OleAccApi.h"
#include "ui/core/WindowManager.h"

namespace SkinUI {

namespace {

// Sets the type alone and frees nothing: an out VARIANT may arrive uninitialised, and VariantClear
// would then release a garbage pointer.
void ClearVariant(VARIANT* pvar)
{
    pvar->vt = VT_EMPTY;
}

void SetLong(VARIANT* pvar, LONG value)
{
    pvar->vt = VT_I4;
    pvar->lVal = value;
}

// A string for the client; an empty one answers S_FALSE without a string unless it is a value.
HRESULT ReturnString(const CUIString& text, BSTR* out, bool evenEmpty = false)
{
    *out = nullptr;
    // With evenEmpty an empty text goes on to become a zero-length BSTR with S_OK, which tells the
    // client that a value exists and is empty.
    if (text.IsEmpty() && !evenEmpty) return S_FALSE;
    // The string function is reached through the loaded API table; without the table no BSTR can
    // be made. A returned string belongs to the client, which frees it.
    const OleAccApi* api = OleAccApi::Get();
    if (api == nullptr) return E_FAIL;
    *out = api->SysAllocString(text.GetData());
    return *out != nullptr ? S_OK : E_OUTOFMEMORY;
}

} // namespace

// The id is not checked here. An object made for an element that has since gone is still valid
// memory and reports the loss at its first call, through CheckConnected.
CAccessibleObject* CAccessibleObject::Create(CAccessibleTree* pTree, LONG id)
{
    if (pTree == nullptr) return nullptr;
    return new (std::nothrow) CAccessibleObject(pTree, id);
}

// The count starts at 1 for whoever called Create, so a new object can be put into an out
// parameter without another AddRef.
CAccessibleObject::CAccessibleObject(CAccessibleTree* pTree, LONG id) : m_nRef(1), m_pTree(pTree), m_id(id)
{
    // Keeps the tree's memory alive for as long as a client holds this object, even after the
    // manager has gone; m_pTree can therefore be used without a null check.
    m_pTree->AddRef();
}

CAccessibleObject::~CAccessibleObject()
{
    // May be the last reference to the tree and so delete it.
    m_pTree->Release();
}

// ---------------------------------------------------------------------------------------- IUnknown, IDispatch

HRESULT CAccessibleObject::QueryInterface(REFIID riid, void** ppv)
{
    if (ppv == nullptr) return E_POINTER;
    // The three interfaces form a single inheritance chain, so one pointer serves them all, and
    // asking for IUnknown gives the same address each time, as COM identity requires.
    if (IsEqualIID(riid, __uuidof(IUnknown)) || IsEqualIID(riid, __uuidof(IDispatch)) ||
        IsEqualIID(riid, __uuidof(IAccessible))) {
        *ppv = static_cast<IAccessible*>(this);
        AddRef();
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

// Counting is interlocked and has no thread check, unlike the calls that read the tree.
ULONG CAccessibleObject::AddRef()
{
    return static_cast<ULONG>(::InterlockedIncrement(&m_nRef));
}

ULONG CAccessibleObject::Release()
{
    const LONG ref = ::InterlockedDecrement(&m_nRef);
    // After the delete only the local copy of the count may be read, not m_nRef.
    if (ref == 0) delete this;
    return static_cast<ULONG>(ref);
}

HRESULT CAccessibleObject::GetTypeInfoCount(UINT* pctinfo)
{
    // A count of 0 announces that there is no type information, in keeping with the refusal from
    // GetTypeInfo.
    if (pctinfo == nullptr) return E_POINTER;
    *pctinfo = 0;
    return S_OK;
}

HRESULT CAccessibleObject::GetTypeInfo(UINT, LCID, ITypeInfo** ppTInfo)
{
    if (ppTInfo != nullptr) *ppTInfo = nullptr;
    return E_NOTIMPL;
}

HRESULT CAccessibleObject::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*)
{
    return E_NOTIMPL;
}

HRESULT CAccessibleObject::Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*)
{
    return E_NOTIMPL;
}

// ---------------------------------------------------------------------------------------- helpers

HRESULT CAccessibleObject::CheckConnected() const
{
    // The thread comes first because Exists reads the tree's maps, which have no lock.
    if (!m_pTree->IsOwnerThread()) return RPC_E_WRONG_THREAD;
    return m_pTree->Exists(m_id) ? S_OK : CO_E_OBJNOTCONNECTED;
}

// Example: if this element's children have the ids -4 and -9, then CHILDID_SELF gives m_id,
// position 2 gives -9, position 3 is refused, and -9 itself is accepted through Contains.
HRESULT CAccessibleObject::Resolve(const VARIANT& varChild, LONG& id)
{
    const HRESULT hr = CheckConnected();
    if (FAILED(hr)) return hr;
    // Only a VT_I4 child is understood; an empty or dispatch VARIANT is an argument error, not a
    // way to say "self".
    if (varChild.vt != VT_I4) return E_INVALIDARG;
    const LONG child = varChild.lVal;
    if (child == CHILDID_SELF) {
        id = m_id;
        return S_OK;
    }
    // Positions count from 1 in the list as it is now. Showing or hiding a control can make the
    // same position name another element on the next call.
    if (child > 0) {
        std::vector<LONG> children;
        m_pTree->GetChildren(m_id, children);
        if (static_cast<size_t>(child) > children.size()) return E_INVALIDARG;
        id = children[static_cast<size_t>(child) - 1];
        return S_OK;
    }
    // Negative ids may lie at any depth below this element, not just among its children: events
    // are raised on the window's client object and name deep elements directly. Contains also
    // accepts m_id itself.
    if (!m_pTree->Contains(m_id, child)) return E_INVALIDARG;
    id = child;
    return S_OK;
}

HRESULT CAccessibleObject::DescribeChild(const VARIANT& varChild, LONG& id, AccessibleInfo& info)
{
    // The resolved id is handed back along with the description because accDoDefaultAction goes on
    // to use it.
    const HRESULT hr = Resolve(varChild, id);
    if (FAILED(hr)) return hr;
    return m_pTree->Describe(id, info) ? S_OK : E_INVALIDARG;
}

// A new object's single reference passes to the client inside the VARIANT. On failure the VARIANT
// stays empty, as the callers cleared it beforehand.
HRESULT CAccessibleObject::ElementVariant(LONG id, VARIANT* pvar)
{
    if (id == m_id) {
        SetLong(pvar, CHILDID_SELF);
        return S_OK;
    }
    CAccessibleObject* object = Create(m_pTree, id);
    if (object == nullptr) return E_OUTOFMEMORY;
    pvar->vt = VT_DISPATCH;
    pvar->pdispVal = object;
    return S_OK;
}

// ---------------------------------------------------------------------------------------- structure

HRESULT CAccessibleObject::get_accParent(IDispatch** ppdispParent)
{
    if (ppdispParent == nullptr) return E_POINTER;
    *ppdispParent = nullptr;
    try {
        const HRESULT hr = CheckConnected();
        if (FAILED(hr)) return hr;
        // The client element is the top of the tree, so its parent has to come from the system
        // instead of from GetParent.
        if (m_id == CAccessibleTree::ClientId) {
            // The client belongs to the window, as the system's own client objects do.
            const OleAccApi* api = OleAccApi::Get();
            if (api == nullptr) return S_FALSE;
            return api->AccessibleObjectFromWindow(m_pTree->GetWindow(), static_cast<DWORD>(OBJID_WINDOW),
                                                   __uuidof(IDispatch), reinterpret_cast<void**>(ppdispParent));
        }
        // GetParent cannot answer NoElement here: the element was just found to exist and is not
        // the client.
        CAccessibleObject* parent = Create(m_pTree, m_pTree->GetParent(m_id));
        if (parent == nullptr) return E_OUTOFMEMORY;
        *ppdispParent = parent;
        return S_OK;
    } catch (...) {
        return E_FAIL;
    }
}

HRESULT CAccessibleObject::get_accChildCount(long* pcountChildren)
{
    if (pcountChildren == nullptr) return E_POINTER;
    *pcountChildren = 0;
    try {
        const HRESULT hr = CheckConnected();
        if (FAILED(hr)) return hr;
        std::vector<LONG> children;
        // The same list that Resolve indexes, so the positions 1 to this count are the valid ones
        // as long as the controls do not change.
        m_pTree->GetChildren(m_id, children);
        *pcountChildren = static_cast<long>(children.size());
        return S_OK;
    } catch (...) {
        return E_FAIL;
    }
}

HRESULT CAccessibleObject::get_accChild(VARIANT varChild, IDispatch** ppdispChild)
{
    if (ppdispChild == nullptr) return E_POINTER;
    *ppdispChild = nullptr;
    try {
        LONG id = 0;
        const HRESULT hr = Resolve(varChild, id);
        if (FAILED(hr)) return hr;
        // An element is not its own child. The test catches CHILDID_SELF as well as this element's
        // own negative id, both of which Resolve accepts.
        if (id == m_id) return E_INVALIDARG;
        CAccessibleObject* child = Create(m_pTree, id);
        if (child == nullptr) return E_OUTOFMEMORY;
        *ppdispChild = child;
        return S_OK;
    } catch (...) {
        return E_FAIL;
    }
}

// ---------------------------------------------------------------------------------------- properties

HRESULT CAccessibleObject::get_accName(VARIANT varChild, BSTR* pszName)
{
    if (pszName == nullptr) return E_POINTER;
    *pszName = nullptr;
    try {
        LONG id = 0;
        AccessibleInfo info;
        const HRESULT hr = DescribeChild(varChild, id, info);
        // An element without a name answers S_FALSE and a null string.
        return FAILED(hr) ? hr : ReturnString(info.name, pszName);
    } catch (...) {
        return E_FAIL;
    }
}

HRESULT CAccessibleObject::get_accValue(VARIANT varChild, BSTR* pszValue)
{
    if (pszValue == nullptr) return E_POINTER;
    *pszValue = nullptr;
    try {
        LONG id = 0;
        AccessibleInfo info;
        const HRESULT hr = DescribeChild(varChild, id, info);
        if (FAILED(hr)) return hr;
        // Having no value differs from having an empty one: a button can end here, while an edit
        // field with no text goes on and returns an empty string.
        if (!info.hasValue) return DISP_E_MEMBERNOTFOUND;
        // A password is never told.
        if ((info.state & AccessibleStateProtected) != 0) return E_ACCESSDENIED;
        return ReturnString(info.value, pszValue, true);
    } catch (...) {
        return E_FAIL;
    }
}

HRESULT CAccessibleObject::get_accDescription(VARIANT varChild, BSTR* pszDescription)
{
    if (pszDescription == nullptr) return E_POINTER;
    *pszDescription = nullptr;
    try {
        LONG id = 0;
        AccessibleInfo info;
        const HRESULT hr = DescribeChild(varChild, id, info);
        return FAILED(hr) ? hr : ReturnString(info.description, pszDescription);
    } catch (...) {
        return E_FAIL;
    }
}

HRESULT CAccessibleObject::get_accRole(VARIANT varChild, VARIANT* pvarRole)
{
    if (pvarRole == nullptr) return E_POINTER;
    ClearVariant(pvarRole);
    try {
        LONG id = 0;
        AccessibleInfo info;
        const HRESULT hr = DescribeChild(varChild, id, info);
        if (FAILED(hr)) return hr;
        SetLong(pvarRole, info.role);
        return S_OK;
    } catch (...) {
        return E_FAIL;
    }
}

HRESULT CAccessibleObject::get_accState(VARIANT varChild, VARIANT* pvarState)
{
    if (pvarState == nullptr) return E_POINTER;
    ClearVariant(pvarState);
    try {
        LONG id = 0;
        AccessibleInfo info;
        const HRESULT hr = DescribeChild(varChild, id, info);
        if (FAILED(hr)) return hr;
        // The state is a set of flag bits; the cast keeps the bits while fitting them to the
        // signed VT_I4 form.
        SetLong(pvarState, static_cast<LONG>(info.state));
        return S_OK;
    } catch (...) {
        return E_FAIL;
    }
}

HRESULT CAccessibleObject::get_accHelp(VARIANT varChild, BSTR* pszHelp)
{
    if (pszHelp == nullptr) return E_POINTER;
    *pszHelp = nullptr;
    // No element has help text, yet the child is still resolved so that a lost element or a bad
    // argument gives its own error and not S_FALSE.
    LONG id = 0;
    const HRESULT hr = Resolve(varChild, id);
    return FAILED(hr) ? hr : S_FALSE;
}

HRESULT CAccessibleObject::get_accHelpTopic(BSTR* pszHelpFile, VARIANT varChild, long* pidTopic)
{
    if (pszHelpFile == nullptr || pidTopic == nullptr) return E_POINTER;
    *pszHelpFile = nullptr;
    *pidTopic = 0;
    // As in get_accHelp, only the child argument is checked; there is no topic to return.
    LONG id = 0;
    const HRESULT hr = Resolve(varChild, id);
    return FAILED(hr) ? hr : S_FALSE;
}

HRESULT CAccessibleObject::get_accKeyboardShortcut(VARIANT varChild, BSTR* pszKeyboardShortcut)
{
    if (pszKeyboardShortcut == nullptr) return E_POINTER;
    *pszKeyboardShortcut = nullptr;
    try {
        LONG id = 0;
        const HRESULT hr = Resolve(varChild, id);
        if (FAILED(hr)) return hr;
        // The client and the alert are elements without a control, so they get null here and
        // report no shortcut.
        CControlUI* control = m_pTree->ControlOf(id);
        const wchar_t key = control != nullptr ? control->GetShortcut() : L'\0';
        if (key == L'\0') return S_FALSE;
        CUIString text = L"Alt+";
        // Only a to z are raised to capitals, by their distance from 'a': 's' is 18 past it and
        // becomes 'S', giving "Alt+S". Digits and other characters stay as they are.
        text.AppendChar((key >= L'a' && key <= L'z') ? static_cast<wchar_t>(key - L'a' + L'A') : key);
        return ReturnString(text, pszKeyboardShortcut);
    } catch (...) {
        return E_FAIL;
    }
}

HRESULT CAccessibleObject::get_accFocus(VARIANT* pvarChild)
{
    if (pvarChild == nullptr) return E_POINTER;
    ClearVariant(pvarChild);
    try {
        const HRESULT hr = CheckConnected();
        if (FAILED(hr)) return hr;
        const LONG focused = m_pTree->FocusedElement();
        // Focus outside this element's subtree counts as no focus for this object, and the VARIANT
        // stays empty.
        if (focused == CAccessibleTree::NoElement || !m_pTree->Contains(m_id, focused)) return S_FALSE;
        return ElementVariant(focused, pvarChild);
    } catch (...) {
        return E_FAIL;
    }
}

HRESULT CAccessibleObject::get_accSelection(VARIANT* pvarChildren)
{
    if (pvarChildren == nullptr) return E_POINTER;
    ClearVariant(pvarChildren);
    try {
        const HRESULT hr = CheckConnected();
        if (FAILED(hr)) return hr;
        std::vector<LONG> children;
        m_pTree->GetChildren(m_id, children);
        // Looks at direct children only and returns the first selected one; further selected
        // children are not reported.
        for (LONG child : children) {
            AccessibleInfo info;
            if (m_pTree->Describe(child, info) && (info.state & AccessibleStateSelected) != 0)
                return ElementVariant(child, pvarChildren);
        }
        return S_FALSE;
    } catch (...) {
        return E_FAIL;
    }
}

HRESULT CAccessibleObject::get_accDefaultAction(VARIANT varChild, BSTR* pszDefaultAction)
{
    if (pszDefaultAction == nullptr) return E_POINTER;
    *pszDefaultAction = nullptr;
    try {
        LONG id = 0;
        AccessibleInfo info;
        const HRESULT hr = DescribeChild(varChild, id, info);
        return FAILED(hr) ? hr : ReturnString(info.defaultAction, pszDefaultAction);
    } catch (...) {
        return E_FAIL;
    }
}

// ---------------------------------------------------------------------------------------- geometry

HRESULT CAccessibleObject::accLocation(long* pxLeft, long* pyTop, long* pcxWidth, long* pcyHeight, VARIANT varChild)
{
    if (pxLeft == nullptr || pyTop == nullptr || pcxWidth == nullptr || pcyHeight == nullptr) return E_POINTER;
    *pxLeft = *pyTop = *pcxWidth = *pcyHeight = 0;
    try {
        LONG id = 0;
        const HRESULT hr = Resolve(varChild, id);
        if (FAILED(hr)) return hr;
        RECT rc;
        // The tree gives screen edges while the client wants a corner and a size: left 100, right
        // 180, top 50, bottom 74 become 100, 50, 80 wide and 24 high.
        if (!m_pTree->GetScreenRect(id, rc)) return E_INVALIDARG;
        *pxLeft = rc.left;
        *pyTop = rc.top;
        *pcxWidth = rc.right - rc.left;
        *pcyHeight = rc.bottom - rc.top;
        return S_OK;
    } catch (...) {
        return E_FAIL;
    }
}

HRESULT CAccessibleObject::accNavigate(long navDir, VARIANT varStart, VARIANT* pvarEndUpAt)
{
    if (pvarEndUpAt == nullptr) return E_POINTER;
    ClearVariant(pvarEndUpAt);
    try {
        LONG start = 0;
        const HRESULT hr = Resolve(varStart, start);
        if (FAILED(hr)) return hr;
        std::vector<LONG> list;
        LONG found = CAccessibleTree::NoElement;
        // Navigation starts from the resolved element, which may lie below this object, so a
        // client can walk the tree by ids through one object.
        switch (navDir) {
        case NAVDIR_FIRSTCHILD:
        case NAVDIR_LASTCHILD:
            m_pTree->GetChildren(start, list);
            if (!list.empty()) found = navDir == NAVDIR_FIRSTCHILD ? list.front() : list.back();
            break;
        case NAVDIR_NEXT:
        case NAVDIR_PREVIOUS: {
            if (start == CAccessibleTree::ClientId) return S_FALSE; // its siblings are the window's
            // Siblings come from the parent's list, which holds elements and not raw controls.
            // With -3, -5, -7 and start -5, next is -7 and previous is -3; next from -7 finds
            // nothing and ends in S_FALSE.
            m_pTree->GetChildren(m_pTree->GetParent(start), list);
            for (size_t i = 0; i < list.size(); ++i) {
                if (list[i] != start) continue;
                if (navDir == NAVDIR_NEXT && i + 1 < list.size()) found = list[i + 1];
                if (navDir == NAVDIR_PREVIOUS && i > 0) found = list[i - 1];
                break;
            }
            break;
        }
        default:
            return DISP_E_MEMBERNOTFOUND; // no spatial navigation
        }
        if (found == CAccessibleTree::NoElement) return S_FALSE;
        // The answer is CHILDID_SELF when the walk lands on this object's own element, for
        // instance the previous sibling of a resolved start.
        return ElementVariant(found, pvarEndUpAt);
    } catch (...) {
        return E_FAIL;
    }
}

HRESULT CAccessibleObject::accHitTest(long xLeft, long yTop, VARIANT* pvarChild)
{
    if (pvarChild == nullptr) return E_POINTER;
    ClearVariant(pvarChild);
    try {
        const HRESULT hr = CheckConnected();
        if (FAILED(hr)) return hr;
        const POINT pt = {xLeft, yTop};
        // Gives the deepest element under the point, or this element when no child is hit;
        // NoElement means the point lies outside this element.
        const LONG hit = m_pTree->HitTest(m_id, pt);
        if (hit == CAccessibleTree::NoElement) return S_FALSE;
        return ElementVariant(hit, pvarChild);
    } catch (...) {
        return E_FAIL;
    }
}

// ---------------------------------------------------------------------------------------- actions

HRESULT CAccessibleObject::accSelect(long flagsSelect, VARIANT varChild)
{
    try {
        LONG id = 0;
        const HRESULT hr = Resolve(varChild, id);
        if (FAILED(hr)) return hr;
        if (flagsSelect != SELFLAG_TAKEFOCUS) return DISP_E_MEMBERNOTFOUND; // nothing here is selectable yet
        // The client has no control to focus, so the platform focus goes to the window itself.
        if (id == CAccessibleTree::ClientId) {
            ::SetFocus(m_pTree->GetWindow());
            return S_OK;
        }
        CControlUI* control = m_pTree->ControlOf(id);
        // The alert ends here too, having no control. Hidden, detached or disabled controls must
        // not be given the focus.
        if (control == nullptr || !m_pTree->IsShown(control) || !control->IsEnabled()) return E_FAIL;
        m_pTree->GetManager()->SetFocus(control, true);
        return S_OK;
    } catch (...) {
        return E_FAIL;
    }
}

HRESULT CAccessibleObject::accDoDefaultAction(VARIANT varChild)
{
    try {
        LONG id = 0;
        AccessibleInfo info;
        const HRESULT hr = DescribeChild(varChild, id, info);
        if (FAILED(hr)) return hr;
        // Ids without a control cannot be acted on, and a control that names no default action has
        // none to run.
        if (m_pTree->ControlOf(id) == nullptr || info.defaultAction.IsEmpty()) return DISP_E_MEMBERNOTFOUND;
        if ((info.state & (AccessibleStateUnavailable | AccessibleStateInvisible)) != 0) return E_FAIL;
        // Run later, from the window's queue: a click may open a modal dialog, and the client must not
        // wait for that to close.
        const BOOL posted = ::PostMessageW(m_pTree->GetWindow(), WM_SKINUI_ACCESSIBLE_ACTION,
                                           static_cast<WPARAM>(static_cast<LONG_PTR>(id)), 0);
        // Success means only that the action is queued. The id is sign-extended through LONG_PTR,
        // so -5 is still -5 when the message's WPARAM is cast back to LONG, and posting an id
        // leaves no control pointer in the queue to go stale.
        return posted ? S_OK : E_FAIL;
    } catch (...) {
        return E_FAIL;
    }
}

// Clients may read names and values but not set them; both setters refuse without looking at the
// child.
HRESULT CAccessibleObject::put_accName(VARIANT, BSTR)
{
    return E_NOTIMPL;
}

HRESULT CAccessibleObject::put_accValue(VARIANT, BSTR)
{
    return E_NOTIMPL;
}

} // namespace SkinUI
