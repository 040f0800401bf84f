/*
 * Implements the base control of the UI tree: its rectangle, visibility, focus flag, attributes,
 * painting and accessibility data. Setters store a value and then ask for either a repaint through
 * Invalidate or a new layout through NeedParentUpdate; SetPos later receives the computed
 * rectangle and clears the pending-update flag. Painting enters at DoPaint, which clips, runs the
 * paint steps in a fixed back-to-front order and then draws the optional cover, a child control
 * owned by this one. The manager pointer may be null until SetManager runs, so the code that needs
 * it tests it first. Positions can lag behind a scrolling flow owner and are brought up to date
 * when read.
 */
#include "ui/controls/Control.h"

#include <cwchar>

#include "ui/controls/Container.h"
#include "ui/core/ParseUtil.h"
#include "ui/core/WindowManager.h"
#include "ui/draw/DrawClip.h"
#include "ui/draw/DrawEngine.h"
#include "ui/draw/HighContrast.h"
#include "ui/draw/ImageData.h"

namespace SkinUI {

namespace {

// Returns whether the two rectangles overlap. Without an overlap the Win32 call sets out to an
// empty rectangle, so out is overwritten either way.
bool IntersectRects(RECT& out, const RECT& a, const RECT& b)
{
    return ::IntersectRect(&out, &a, &b) != FALSE;
}

bool IsRectEmptyArea(const RECT& rc)
{
    return rc.right <= rc.left || rc.bottom <= rc.top;
}

// Plain minimum and maximum on each edge: unlike the Win32 UnionRect, an empty rectangle is not
// ignored. Joining (0,0,0,0) with (300,200,340,220) gives (0,0,340,220), so callers must keep an
// unset rectangle out of it.
void UnionRects(RECT& rc, const RECT& other)
{
    if (other.left < rc.left) rc.left = other.left;
    if (other.top < rc.top) rc.top = other.top;
    if (other.right > rc.right) rc.right = other.right;
    if (other.bottom > rc.bottom) rc.bottom = other.bottom;
}

const int kCustomAttrBuckets = 83;

} // namespace

CControlUI::CControlUI()
    : m_pManager(nullptr),
      m_pParent(nullptr),
      m_pCover(nullptr),
      m_bUpdateNeeded(true),
      m_bMenuUsed(false),
      m_rcItem(),
      m_rcPadding(),
      m_cXY(),
      m_cxyFixed(),
      m_cxyMin(),
      m_bVisible(true),
      m_bInternVisible(true),
      m_bEnabled(true),
      m_bMouseEnabled(true),
      m_bKeyboardEnabled(true),
      m_bFocused(false),
      m_bFloat(false),
      m_bSetPos(false),
      m_pFlowOwner(nullptr),
      m_ptFlowOrigin(),
      m_chShortcut(L'\0'),
      m_nTag(0),
      m_dwBackColor(0),
      m_dwBackColor2(0),
      m_dwBackColor3(0),
      m_dwBorderColor(0),
      m_dwFocusBorderColor(0),
      m_bColorHSL(false),
      m_nBorderStyle(0),
      m_nTooltipWidth(300),
      m_cxyBorderRound(),
      m_rcPaint(),
      m_rcBorderSize(),
      m_pCustomAttrs(nullptr)
{
    // The default upper limit, which leaves ordinary sizes unclamped in LayoutCover until a
    // maximum is set.
    m_cxyMax.cx = 9999;
    m_cxyMax.cy = 9999;
}

// The order matters. m_pCover is cleared before the cover is deleted, so code that runs during its
// destruction finds no half-destroyed cover here. The custom attributes are gone before OnDestroy
// fires, so handlers get null from GetCustomAttribute, and as derived destructors have already
// run, virtual calls from a handler reach this class's versions. The manager is told last, which
// keeps m_pManager usable for the handlers.
CControlUI::~CControlUI()
{
    if (m_pCover != nullptr) {
        CControlUI* cover = m_pCover;
        m_pCover = nullptr;
        cover->Delete();
    }
    RemoveAllCustomAttributes();
    delete m_pCustomAttrs;
    m_pCustomAttrs = nullptr;
    if (OnDestroy.HasDelegates()) OnDestroy(this);
    if (m_pManager != nullptr) m_pManager->ReapObjects(this);
}

// Ends the object with delete this, so the control must come from new and no pointer to it may be
// used afterwards. The manager drops its mouse-leave entry first, while the pointer is still
// valid.
void CControlUI::Delete()
{
    if (m_pManager != nullptr) m_pManager->RemoveMouseLeaveNeeded(this);
    delete this;
}

CUIString CControlUI::GetName() const { return m_sName; }

void CControlUI::SetName(LPCWSTR pstrName)
{
    if (m_sName == pstrName) return;
    // The registry is told while the control still carries its old name.
    if (m_pManager != nullptr) m_pManager->RenameControl(this, pstrName);
    m_sName = pstrName;
}

LPCWSTR CControlUI::GetClass() const { return L"Control"; }

LPVOID CControlUI::GetInterface(LPCWSTR pstrName)
{
    return IsInterfaceName(pstrName, L"Control") ? this : nullptr;
}

UINT CControlUI::GetControlFlags() const { return 0; }

HWND CControlUI::GetNativeWindow() const { return nullptr; }

bool CControlUI::Activate() { return IsVisible() && IsEnabled(); }

CWindowManagerUI* CControlUI::GetManager() const { return m_pManager; }

// Hands the manager and parent to the control and, with bInit, runs Init. The cover is served
// first and gets this control as its parent, so its Init runs before this one's. A control without
// a parent, such as a root, gets no Init from here.
void CControlUI::SetManager(CWindowManagerUI* pManager, CControlUI* pParent, bool bInit)
{
    if (m_pCover != nullptr) m_pCover->SetManager(pManager, this, bInit);
    m_pManager = pManager;
    m_pParent = pParent;
    if (bInit && m_pParent != nullptr) Init();
}

CControlUI* CControlUI::GetParent() const { return m_pParent; }

CControlUI* CControlUI::GetCover() const { return m_pCover; }

// Takes ownership: the cover replaced here is deleted, and the current one is deleted by the
// destructor. Passing the same pointer again must return early, or the control would delete the
// cover it is about to keep. Passing null just removes the cover.
void CControlUI::SetCover(CControlUI* pControl)
{
    if (pControl == m_pCover) return;
    if (m_pCover != nullptr) {
        CControlUI* old = m_pCover;
        m_pCover = nullptr;
        old->Delete();
    }
    m_pCover = pControl;
    if (m_pCover == nullptr) return;
    // Without a manager the cover only gets its parent and manager later, when SetManager passes
    // them on.
    if (m_pManager != nullptr) m_pManager->InitControls(m_pCover, this);
    if (!IsVisible()) {
        // The cover's own visible flag is left alone, so it reappears once this control is shown.
        // A visible control asks for an update instead, because SetPos is what gives the cover its
        // place.
        m_pCover->SetInternalVisible(false);
    } else {
        NeedUpdate();
    }
}

CUIString CControlUI::GetText() const { return m_sText; }

void CControlUI::SetText(LPCWSTR pstrText)
{
    if (m_sText == pstrText) return;
    m_sText = pstrText;
    Invalidate();
    // The text names the control unless "accname" does.
    if (m_pManager != nullptr && m_sAccName.IsEmpty()) m_pManager->NotifyAccessibleEvent(EVENT_OBJECT_NAMECHANGE, this);
}

// Returns a reference to the live member, so a caller holding it sees later moves. Use
// GetClientPos for a copy.
const RECT& CControlUI::GetPos() const
{
    UpdateFlowPos();
    return m_rcItem;
}

// ptOrigin must be the owner's origin for which m_rcItem is correct at this moment, since
// UpdateFlowPos moves the control by the difference from it. A null owner turns the catching up
// off.
void CControlUI::SetFlowOwner(CContainerUI* pOwner, POINT ptOrigin)
{
    m_pFlowOwner = pOwner;
    m_ptFlowOrigin = ptOrigin;
}

// Applies the owner's scrolling lazily: the control is moved only when its place is read. If the
// stored origin is (0,-100) and the owner now reports (0,-130), the control moves up by 30.
void CControlUI::UpdateFlowPos() const
{
    if (m_pFlowOwner == nullptr) return;
    // The owner catches up with its own owner first, so the origin is where it is on screen.
    const POINT origin = m_pFlowOwner->GetFlowOrigin();
    if (origin.x == m_ptFlowOrigin.x && origin.y == m_ptFlowOrigin.y) return;
    const SIZE offset = {origin.x - m_ptFlowOrigin.x, origin.y - m_ptFlowOrigin.y};
    // Objects of the tree are never const themselves: catching up is part of reading the place.
    CControlUI* self = const_cast<CControlUI*>(this);
    // Stored before Move, so that a position read during the move finds no difference left and
    // does not apply the offset twice.
    self->m_ptFlowOrigin = origin;
    self->Move(offset, false);
}

// Position relative to the parent's top left corner. A control without a parent gets an all-zero
// rectangle, not its own size.
RECT CControlUI::GetRelativePos() const
{
    UpdateFlowPos();
    RECT rc = {0, 0, 0, 0};
    if (m_pParent != nullptr) {
        const RECT& rcParent = m_pParent->GetPos();
        rc = m_rcItem;
        ::OffsetRect(&rc, -rcParent.left, -rcParent.top);
    }
    return rc;
}

RECT CControlUI::GetClientPos() const
{
    UpdateFlowPos();
    return m_rcItem;
}

// Sets a system cursor through a small cache shared by all controls. Slots are filled from the
// front and never emptied, so the first empty one proves that the number is not cached yet, and
// the search ends there. A failed load leaves its slot empty and is tried again next time.
void CControlUI::UseSystemCursor(WORD id)
{
    // The system's cursors are shared and never freed: their handles stay valid for the process.
    struct Loaded
    {
        WORD id;
        HCURSOR cursor;
    };
    static Loaded loaded[8] = {};
    HCURSOR cursor = nullptr;
    for (Loaded& entry : loaded) {
        if (entry.cursor != nullptr && entry.id == id) {
            cursor = entry.cursor;
            break;
        }
        if (entry.cursor == nullptr) {
            cursor = ::LoadCursorW(nullptr, MAKEINTRESOURCEW(id));
            if (cursor != nullptr) entry = Loaded{id, cursor};
            break;
        }
    }
    if (cursor == nullptr) cursor = ::LoadCursorW(nullptr, MAKEINTRESOURCEW(id)); // more numbers than slots
    if (cursor != nullptr && ::GetCursor() != cursor) ::SetCursor(cursor);
}

// Clips the area by each ancestor in turn and invalidates what remains. Returns false if an
// ancestor is hidden or nothing is left, which callers take as a sign to stop. It does not test
// this control's own visibility, so callers do that first. A missing manager still counts as
// success.
bool CControlUI::InvalidateThroughAncestors(RECT rcArea)
{
    for (CControlUI* parent = m_pParent; parent != nullptr; parent = parent->GetParent()) {
        if (!parent->IsVisible()) return false;
        RECT clipped;
        if (!IntersectRects(clipped, rcArea, parent->GetPos())) return false;
        rcArea = clipped;
    }
    if (m_pManager != nullptr) m_pManager->Invalidate(rcArea);
    return true;
}

// Stores a new rectangle, tells OnSize, repaints and places the cover. For a floating control rc
// is relative to the parent's top left corner; otherwise it is taken as it stands. An inverted
// rectangle collapses to zero size: left 50 with right 30 becomes 50 to 50.
void CControlUI::SetPos(RECT rc, bool bNeedInvalidate)
{
    if (rc.right < rc.left) rc.right = rc.left;
    if (rc.bottom < rc.top) rc.bottom = rc.top;

    // A place given from outside the owner's layout is taken to be where the owner's content is now.
    if (m_pFlowOwner != nullptr) m_ptFlowOrigin = m_pFlowOwner->GetFlowOrigin();
    // An area that was never set would pull the repaint region towards the window's origin when
    // joined below, so the new rectangle stands in for it.
    RECT rcInvalidate = IsRectEmptyArea(m_rcItem) ? rc : m_rcItem;

    if (m_bFloat) {
        if (m_pParent != nullptr) {
            const RECT& rcParent = m_pParent->GetPos();
            const int width = rcParent.right - rcParent.left;
            const int height = rcParent.bottom - rcParent.top;
            m_rcItem.left = rc.left + rcParent.left;
            m_rcItem.top = rc.top + rcParent.top;
            m_rcItem.right = rc.right + rcParent.left;
            m_rcItem.bottom = rc.bottom + rcParent.top;
            // Keep the anchors so the control follows later resizes of its parent. A mirrored
            // tree places floats from the right: the anchors are those of the unmirrored place.
            RECT anchor = rc;
            // Swaps the horizontal edges around the parent's width. In a parent 400 wide, a place
            // from 10 to 110 is stored as 290 to 390.
            if (m_pManager != nullptr && m_pManager->IsRightToLeft()) {
                anchor.left = width - rc.right;
                anchor.right = width - rc.left;
            }
            // Splits the place into a share of the parent and a fixed offset, the reverse of the
            // sum in LayoutCover. With a parent 400 wide, left and right shares of 0.5 and a place
            // from 180 to 220, the offset is 180 - 200 = -20 and the width is 220 - 200 + 20 = 40.
            m_cXY.cx = anchor.left - static_cast<int>(width * m_piFloatPercent.left);
            m_cXY.cy = rc.top - static_cast<int>(height * m_piFloatPercent.top);
            m_cxyFixed.cx = anchor.right - static_cast<int>(width * m_piFloatPercent.right) - m_cXY.cx;
            m_cxyFixed.cy = rc.bottom - static_cast<int>(height * m_piFloatPercent.bottom) - m_cXY.cy;
        }
    } else {
        m_rcItem = rc;
    }

    // Outside a window only the rectangle is kept: no OnSize, no repaint, and the update flag
    // stays set.
    if (m_pManager == nullptr) return;

    // Guards against recursion: if an OnSize handler calls SetPos on this control, the new
    // rectangle is taken but OnSize is not raised again.
    if (!m_bSetPos) {
        m_bSetPos = true;
        if (OnSize.HasDelegates()) OnSize(this);
        m_bSetPos = false;
    }

    m_bUpdateNeeded = false;

    if (bNeedInvalidate && IsVisible()) {
        UnionRects(rcInvalidate, m_rcItem);
        if (!InvalidateThroughAncestors(rcInvalidate)) return;
    }

    if (m_pCover != nullptr && m_pCover->IsVisible()) LayoutCover(rc);
}

// Places the cover, which must not be null. A floating cover gets a rectangle relative to this
// control, because its own SetPos adds the parent's corner. With a width of 400, shares of 0.5, an
// offset of -20 and a fixed width of 40 it spans 200 - 20 = 180 to 200 + 40 - 20 = 220.
void CControlUI::LayoutCover(const RECT& rc)
{
    RECT rcCover;
    if (m_pCover->IsFloat()) {
        const int width = m_rcItem.right - m_rcItem.left;
        const int height = m_rcItem.bottom - m_rcItem.top;
        const FloatPercent pct = m_pCover->GetFloatPercent();
        const SIZE xy = m_pCover->GetFixedXY();
        rcCover.left = static_cast<int>(width * pct.left) + xy.cx;
        rcCover.top = static_cast<int>(height * pct.top) + xy.cy;
        rcCover.right = static_cast<int>(width * pct.right) + m_pCover->GetFixedWidth() + xy.cx;
        rcCover.bottom = static_cast<int>(height * pct.bottom) + m_pCover->GetFixedHeight() + xy.cy;
    } else {
        int width = rc.right - rc.left;
        int height = rc.bottom - rc.top;
        // The order of the two clamps does not matter, as GetMaxWidth never returns less than the
        // minimum. With minimum 80 and maximum 60, a width of 50 ends up as 80.
        if (width < m_pCover->GetMinWidth()) width = m_pCover->GetMinWidth();
        if (width > m_pCover->GetMaxWidth()) width = m_pCover->GetMaxWidth();
        if (height < m_pCover->GetMinHeight()) height = m_pCover->GetMinHeight();
        if (height > m_pCover->GetMaxHeight()) height = m_pCover->GetMaxHeight();
        rcCover.left = rc.left;
        rcCover.top = rc.top;
        rcCover.right = rc.left + width;
        rcCover.bottom = rc.top + height;
    }
    m_pCover->SetPos(rcCover, false);
}

// Shifts the rectangle without changing its size or raising OnSize, and takes a visible cover
// along by the same offset. The repaint covers both the old and the new place.
void CControlUI::Move(SIZE szOffset, bool bNeedInvalidate)
{
    const RECT rcOld = m_rcItem;
    ::OffsetRect(&m_rcItem, szOffset.cx, szOffset.cy);

    if (bNeedInvalidate && m_pManager != nullptr && IsVisible()) {
        RECT rcInvalidate = rcOld;
        UnionRects(rcInvalidate, m_rcItem);
        if (!InvalidateThroughAncestors(rcInvalidate)) return;
    }

    if (m_pCover != nullptr && m_pCover->IsVisible()) m_pCover->Move(szOffset, false);
}

// The size needs no catching up with the flow owner, since that only moves the control. The
// coordinates do, so GetX and GetY go through GetPos.
int CControlUI::GetWidth() const { return m_rcItem.right - m_rcItem.left; }
int CControlUI::GetHeight() const { return m_rcItem.bottom - m_rcItem.top; }
int CControlUI::GetX() const { return GetPos().left; }
int CControlUI::GetY() const { return GetPos().top; }

RECT CControlUI::GetPadding() const { return m_rcPadding; }

void CControlUI::SetPadding(RECT rcPadding)
{
    m_rcPadding = rcPadding;
    NeedParentUpdate();
}

SIZE CControlUI::GetFixedXY() const { return m_cXY; }

void CControlUI::SetFixedXY(SIZE szXY)
{
    m_cXY = szXY;
    NeedParentUpdate();
}

FloatPercent CControlUI::GetFloatPercent() const { return m_piFloatPercent; }

void CControlUI::SetFloatPercent(FloatPercent percent)
{
    m_piFloatPercent = percent;
    NeedParentUpdate();
}

int CControlUI::GetFixedWidth() const { return m_cxyFixed.cx; }

// A negative width is ignored and the former value stays. Zero is accepted, and SetBkImage reads
// zero in both directions as no size given.
void CControlUI::SetFixedWidth(int cx)
{
    if (cx < 0) return;
    m_cxyFixed.cx = cx;
    NeedParentUpdate();
}

int CControlUI::GetFixedHeight() const { return m_cxyFixed.cy; }

void CControlUI::SetFixedHeight(int cy)
{
    if (cy < 0) return;
    m_cxyFixed.cy = cy;
    NeedParentUpdate();
}

int CControlUI::GetMinWidth() const { return m_cxyMin.cx; }

void CControlUI::SetMinWidth(int cx)
{
    if (cx < 0 || m_cxyMin.cx == cx) return;
    m_cxyMin.cx = cx;
    NeedParentUpdate();
}

// The minimum wins over a smaller maximum. The stored maximum is untouched, so it takes effect
// again if the minimum is lowered.
int CControlUI::GetMaxWidth() const { return m_cxyMax.cx < m_cxyMin.cx ? m_cxyMin.cx : m_cxyMax.cx; }

void CControlUI::SetMaxWidth(int cx)
{
    if (cx < 0 || m_cxyMax.cx == cx) return;
    m_cxyMax.cx = cx;
    NeedParentUpdate();
}

int CControlUI::GetMinHeight() const { return m_cxyMin.cy; }

void CControlUI::SetMinHeight(int cy)
{
    if (cy < 0 || m_cxyMin.cy == cy) return;
    m_cxyMin.cy = cy;
    NeedParentUpdate();
}

int CControlUI::GetMaxHeight() const { return m_cxyMax.cy < m_cxyMin.cy ? m_cxyMin.cy : m_cxyMax.cy; }

void CControlUI::SetMaxHeight(int cy)
{
    if (cy < 0 || m_cxyMax.cy == cy) return;
    m_cxyMax.cy = cy;
    NeedParentUpdate();
}

CUIString CControlUI::GetToolTip() const { return m_sToolTip; }

// The marker <n> stands for a line break, as attribute values are written on one line: "a<n>b"
// becomes two lines.
void CControlUI::SetToolTip(LPCWSTR pstrText)
{
    CUIString text(pstrText);
    text.Replace(L"<n>", L"\r\n");
    m_sToolTip = text;
}

void CControlUI::SetToolTipWidth(int nWidth) { m_nTooltipWidth = nWidth; }
int CControlUI::GetToolTipWidth() const { return m_nTooltipWidth; }
wchar_t CControlUI::GetShortcut() const { return m_chShortcut; }
void CControlUI::SetShortcut(wchar_t ch) { m_chShortcut = ch; }
bool CControlUI::IsContextMenuUsed() const { return m_bMenuUsed; }
void CControlUI::SetContextMenuUsed(bool bMenuUsed) { m_bMenuUsed = bMenuUsed; }
const CUIString& CControlUI::GetUserData() const { return m_sUserData; }
void CControlUI::SetUserData(LPCWSTR pstrText) { m_sUserData = pstrText; }
int CControlUI::GetTag() const { return m_nTag; }
void CControlUI::SetTag(int nTag) { m_nTag = nTag; }

// Two flags are kept apart: m_bVisible is the control's own setting, m_bInternVisible the one
// imposed from above. Hiding and showing a parent therefore does not lose what was set on the
// control itself.
bool CControlUI::IsVisible() const { return m_bVisible && m_bInternVisible; }

void CControlUI::SetVisible(bool bVisible)
{
    if (m_bVisible == bVisible) return;
    // The own flag can change without any visible effect while the control is hidden from above.
    // Comparing the combined state before and after avoids a needless layout and a false show or
    // hide event.
    const bool wasVisible = IsVisible();
    m_bVisible = bVisible;
    m_bFocused = false;
    if (!bVisible && m_pManager != nullptr && m_pManager->GetFocus() == this) {
        m_pManager->SetFocus(nullptr, true);
    }
    if (IsVisible() != wasVisible) {
        NeedParentUpdate();
        if (m_pManager != nullptr) m_pManager->NotifyAccessibleEvent(wasVisible ? EVENT_OBJECT_HIDE : EVENT_OBJECT_SHOW, this);
    }
    // Passes the combined state rather than bVisible, so the cover stays hidden while anything
    // above it is hidden.
    if (m_pCover != nullptr) m_pCover->SetInternalVisible(IsVisible());
}

// Called by the owner of this control when its own visibility changes. Unlike SetVisible it asks
// for no layout and raises no accessibility event, but it does give up the focus, so that a hidden
// control does not keep it.
void CControlUI::SetInternalVisible(bool bVisible)
{
    m_bInternVisible = bVisible;
    if (!bVisible && m_pManager != nullptr && m_pManager->GetFocus() == this) {
        m_pManager->SetFocus(nullptr, true);
    }
    if (m_pCover != nullptr) m_pCover->SetInternalVisible(IsVisible());
}

bool CControlUI::IsEnabled() const { return m_bEnabled; }

void CControlUI::SetEnabled(bool bEnable)
{
    if (m_bEnabled == bEnable) return;
    m_bEnabled = bEnable;
    Invalidate();
    if (m_pManager != nullptr) m_pManager->NotifyAccessibleEvent(EVENT_OBJECT_STATECHANGE, this);
}

bool CControlUI::IsMouseEnabled() const { return m_bMouseEnabled; }
void CControlUI::SetMouseEnabled(bool bEnable) { m_bMouseEnabled = bEnable; }
bool CControlUI::IsKeyboardEnabled() const { return m_bKeyboardEnabled; }
void CControlUI::SetKeyboardEnabled(bool bEnable) { m_bKeyboardEnabled = bEnable; }
bool CControlUI::IsFocused() const { return m_bFocused; }

// Only asks the manager. m_bFocused is set when the EventSetFocus reaches DoEvent.
void CControlUI::SetFocus()
{
    if (m_pManager != nullptr) m_pManager->SetFocus(this, false);
}

bool CControlUI::IsFloat() const { return m_bFloat; }

void CControlUI::SetFloat(bool bFloat)
{
    if (m_bFloat == bFloat) return;
    m_bFloat = bFloat;
    NeedParentUpdate();
}

// Searches this control and its cover for the first one Proc accepts. The cover lies on top, so it
// is asked first unless FindMeFirst is set. With FindHitTest, pData must point to a POINT. A
// control that fails the visible, enabled or hit test takes its cover out of the search too.
CControlUI* CControlUI::FindControl(FindControlProc Proc, LPVOID pData, UINT uFlags)
{
    if ((uFlags & FindVisible) != 0 && !IsVisible()) return nullptr;
    if ((uFlags & FindEnabled) != 0 && !IsEnabled()) return nullptr;
    if ((uFlags & FindHitTest) != 0) {
        const POINT pt = *static_cast<const POINT*>(pData);
        // The right and bottom edges are exclusive, so two controls that touch never both claim
        // the same point.
        if (!(pt.x >= m_rcItem.left && pt.x < m_rcItem.right && pt.y >= m_rcItem.top && pt.y < m_rcItem.bottom)) {
            return nullptr;
        }
    }
    // Under this flag a non-null answer means skip: the control and its cover are left out. Only a
    // null answer lets the search go on.
    if ((uFlags & FindUpdateTest) != 0 && Proc(this, pData) != nullptr) return nullptr;

    // A control closed to the mouse is not hit itself, but its cover still can be.
    const bool hitTestSkipsMe = (uFlags & FindHitTest) != 0 && !IsMouseEnabled();
    if ((uFlags & FindMeFirst) != 0 && !hitTestSkipsMe) {
        CControlUI* found = Proc(this, pData);
        if (found != nullptr) return found;
    }
    if (m_pCover != nullptr) {
        CControlUI* found = m_pCover->FindControl(Proc, pData, uFlags);
        if (found != nullptr) return found;
    }
    // This control has already been asked above, so it is not asked a second time.
    if ((uFlags & FindMeFirst) != 0) return nullptr;
    if (hitTestSkipsMe) return nullptr;
    return Proc(this, pData);
}

void CControlUI::Init()
{
    DoInit();
    if (OnInit.HasDelegates()) OnInit(this);
}

void CControlUI::DoInit() {}

// Entry point for events: OnEvent goes first, and a false result keeps the event from DoEvent.
void CControlUI::Event(UIEvent& event)
{
    if (OnEvent(&event)) DoEvent(event);
}

// Cases that return are finished here; those that break go on to the parent. A context menu event
// thus climbs until it meets a control with the menu flag set. Bubbling calls the parent's DoEvent
// directly, so the parent's OnEvent handlers do not see the event.
void CControlUI::DoEvent(UIEvent& event)
{
    switch (event.type) {
    case EventSetCursor:
        UseSystemCursor(32512); // IDC_ARROW
        return;
    case EventSetFocus:
        m_bFocused = true;
        Invalidate();
        return;
    case EventKillFocus:
        m_bFocused = false;
        Invalidate();
        return;
    case EventTimer:
        if (m_pManager != nullptr) m_pManager->SendNotify(this, L"timer", event.wParam, event.lParam);
        return;
    case EventContextMenu:
        if (IsContextMenuUsed()) {
            if (m_pManager != nullptr) m_pManager->SendNotify(this, L"menu", event.wParam, event.lParam);
            return;
        }
        break;
    default:
        break;
    }
    if (m_pParent != nullptr) m_pParent->DoEvent(event);
}

CUIString CControlUI::GetAttribute(LPCWSTR) { return CUIString(); }

// Maps a name from the markup to its setter; names are case-sensitive. A null value counts as
// empty. Unknown names are kept as custom attributes, except with an empty value, which
// AddCustomAttribute drops.
void CControlUI::SetAttribute(LPCWSTR pstrName, LPCWSTR pstrValue)
{
    if (pstrName == nullptr) return;
    if (pstrValue == nullptr) pstrValue = L"";

    if (wcscmp(pstrName, L"pos") == 0) {
        // The value is given as edges but stored as offset and size: left 10, top 20, right 110,
        // bottom 50 gives offset (10,20), width 100 and height 30. If right is less than left, the
        // fixed width keeps its former value.
        const RECT rc = ParseRect(pstrValue);
        SIZE xy = {rc.left, rc.top};
        SetFixedXY(xy);
        SetFixedWidth(rc.right - rc.left);
        SetFixedHeight(rc.bottom - rc.top);
    } else if (wcscmp(pstrName, L"padding") == 0) {
        SetPadding(ParseRect(pstrValue));
    } else if (wcscmp(pstrName, L"bkcolor") == 0 || wcscmp(pstrName, L"bkcolor1") == 0) {
        SetBkColor(ParseColor(pstrValue));
    } else if (wcscmp(pstrName, L"bkcolor2") == 0) {
        SetBkColor2(ParseColor(pstrValue));
    } else if (wcscmp(pstrName, L"bkcolor3") == 0) {
        SetBkColor3(ParseColor(pstrValue));
    } else if (wcscmp(pstrName, L"bordercolor") == 0) {
        SetBorderColor(ParseBorderColor(pstrValue));
    } else if (wcscmp(pstrName, L"focusbordercolor") == 0) {
        SetFocusBorderColor(ParseBorderColor(pstrValue));
    } else if (wcscmp(pstrName, L"colorhsl") == 0) {
        SetColorHSL(ParseBool(pstrValue));
    } else if (wcscmp(pstrName, L"bordersize") == 0) {
        // A comma tells four separate sides from one thickness used for all of them.
        if (wcschr(pstrValue, L',') != nullptr) {
            SetBorderSize(ParseRect(pstrValue));
        } else {
            SetBorderSize(ParseInt(pstrValue));
        }
    } else if (wcscmp(pstrName, L"borderstyle") == 0) {
        SetBorderStyle(ParseInt(pstrValue));
    } else if (wcscmp(pstrName, L"borderround") == 0) {
        SetBorderRound(ParseSize(pstrValue));
    } else if (wcscmp(pstrName, L"bkimage") == 0) {
        SetBkImage(pstrValue);
    } else if (wcscmp(pstrName, L"width") == 0) {
        SetFixedWidth(ParseInt(pstrValue));
    } else if (wcscmp(pstrName, L"height") == 0) {
        SetFixedHeight(ParseInt(pstrValue));
    } else if (wcscmp(pstrName, L"minwidth") == 0) {
        SetMinWidth(ParseInt(pstrValue));
    } else if (wcscmp(pstrName, L"minheight") == 0) {
        SetMinHeight(ParseInt(pstrValue));
    } else if (wcscmp(pstrName, L"maxwidth") == 0) {
        SetMaxWidth(ParseInt(pstrValue));
    } else if (wcscmp(pstrName, L"maxheight") == 0) {
        SetMaxHeight(ParseInt(pstrValue));
    } else if (wcscmp(pstrName, L"name") == 0) {
        SetName(pstrValue);
    } else if (wcscmp(pstrName, L"text") == 0) {
        SetText(pstrValue);
    } else if (wcscmp(pstrName, L"tooltip") == 0) {
        SetToolTip(pstrValue);
    } else if (wcscmp(pstrName, L"userdata") == 0) {
        SetUserData(pstrValue);
    } else if (wcscmp(pstrName, L"tag") == 0) {
        SetTag(ParseInt(pstrValue));
    } else if (wcscmp(pstrName, L"enabled") == 0) {
        SetEnabled(ParseBool(pstrValue));
    } else if (wcscmp(pstrName, L"mouse") == 0) {
        SetMouseEnabled(ParseBool(pstrValue));
    } else if (wcscmp(pstrName, L"keyboard") == 0) {
        SetKeyboardEnabled(ParseBool(pstrValue));
    } else if (wcscmp(pstrName, L"visible") == 0) {
        SetVisible(ParseBool(pstrValue));
    } else if (wcscmp(pstrName, L"float") == 0) {
        // Four comma-separated shares of the parent's size also switch floating on; a value
        // without a comma only switches it on or off.
        if (wcschr(pstrValue, L',') != nullptr) {
            double v[4];
            ParseDoubleList(pstrValue, v, 4);
            FloatPercent pct;
            pct.left = v[0];
            pct.top = v[1];
            pct.right = v[2];
            pct.bottom = v[3];
            SetFloatPercent(pct);
            SetFloat(true);
        } else {
            SetFloat(ParseBool(pstrValue));
        }
    } else if (wcscmp(pstrName, L"shortcut") == 0) {
        SetShortcut(pstrValue[0]);
    } else if (wcscmp(pstrName, L"menu") == 0) {
        SetContextMenuUsed(ParseBool(pstrValue));
    } else if (wcscmp(pstrName, L"virtualwnd") == 0) {
        SetVirtualWnd(pstrValue);
    } else if (wcscmp(pstrName, L"accname") == 0) {
        SetAccessibleName(pstrValue);
    } else {
        AddCustomAttribute(pstrName, pstrValue);
    }
}

CUIString CControlUI::GetAttributeList(bool) { return CUIString(); }

// Parses pairs such as width="10" height="20", with exactly one space between them. Parsing stops
// at the first thing that does not fit, and the pairs before it stay applied. A value cannot
// contain a double quote, as there is no escape for it.
void CControlUI::ApplyAttributeList(LPCWSTR pstrList)
{
    if (pstrList == nullptr || *pstrList == L'\0') return;
    // Names and values of any length are taken whole.
    CUIString name;
    CUIString value;
    LPCWSTR p = pstrList;
    for (;;) {
        LPCWSTR start = p;
        while (*p != L'\0' && *p != L'=') ++p;
        name.Assign(start, static_cast<int>(p - start));
        // p[1] can be read here because *p is '=', so at worst it is the terminator.
        if (*p != L'=' || p[1] != L'"') return;
        p += 2;
        start = p;
        while (*p != L'\0' && *p != L'"') ++p;
        value.Assign(start, static_cast<int>(p - start));
        if (*p != L'"') return;
        SetAttribute(name.GetData(), value.GetData());
        if (p[1] != L' ') return;
        // Skips the closing quote and the space, which puts p on the next name. A trailing space
        // after the last pair is accepted.
        p += 2;
        if (*p == L'\0') return;
    }
}

SIZE CControlUI::EstimateSize(SIZE) { return m_cxyFixed; }

// Returns false only to stop the whole paint walk, once pStopControl is reached; a control that is
// outside the area or suppressed returns true so that the walk continues. The intersection left in
// m_rcPaint is what the paint steps below work with. An OnPaint handler returning false suppresses
// both the content and the cover.
bool CControlUI::DoPaint(HDC hDC, const RECT& rcPaint, CControlUI* pStopControl)
{
    if (pStopControl == this) return false;
    if (!IntersectRects(m_rcPaint, rcPaint, m_rcItem)) return true;
    if (OnPaint.HasDelegates() && !OnPaint(this)) return true;
    if (!PaintContent(hDC, rcPaint, pStopControl)) return false;
    if (m_pCover != nullptr) return m_pCover->DoPaint(hDC, rcPaint, nullptr);
    return true;
}

// Each step draws over the one before, so the background comes first and the border last. The clip
// guard must live until the end of the function to keep all steps inside the rounded corners; the
// cover is painted after it has gone.
bool CControlUI::PaintContent(HDC hDC, const RECT&, CControlUI*)
{
    // An untouched guard restores nothing: square corners paint with the clip they were given.
    CDrawClip roundClip;
    if (m_cxyBorderRound.cx > 0 || m_cxyBorderRound.cy > 0)
        CDrawClip::ClipToRoundRect(hDC, m_rcPaint, m_rcItem, m_cxyBorderRound.cx, m_cxyBorderRound.cy, roundClip);
    if (m_pManager != nullptr && m_pManager->IsHighContrast()) {
        PaintHighContrast(hDC);
        PaintText(hDC);
        return true;
    }
    PaintBkColor(hDC);
    PaintBkImage(hDC);
    PaintStatusImage(hDC);
    PaintText(hDC);
    PaintBorder(hDC);
    return true;
}

// Replaces the control's own colours with system ones, and only where normal painting has a
// background or border set.
void CControlUI::PaintHighContrast(HDC hDC)
{
    if (m_dwBackColor != 0 || !m_bkImage.drawString.IsEmpty()) CHighContrast::Frame(hDC, m_rcPaint, COLOR_WINDOW, -1, 0);
    if (m_rcBorderSize.left > 0 && (m_dwBorderColor != 0 || m_dwFocusBorderColor != 0))
        CHighContrast::Frame(hDC, m_rcItem, -1, COLOR_WINDOWTEXT, m_rcBorderSize.left);
}

// The first colour switches the background on: without it the other two have no effect, and the
// third also needs the second. Gradients always span the whole item, so that their shades do not
// depend on which part is being repainted.
void CControlUI::PaintBkColor(HDC hDC)
{
    if (m_dwBackColor == 0) return;
    if (m_dwBackColor2 != 0) {
        if (m_dwBackColor3 != 0) {
            RECT rc = m_rcItem;
            // Both halves share this edge, and the second colour meets itself there. An item from
            // 10 to 51 splits into 10 to 30 and 30 to 51.
            const int middle = (rc.top + rc.bottom) / 2;
            rc.bottom = middle;
            CDrawEngine::DrawGradient(hDC, rc, AdjustColor(m_dwBackColor), AdjustColor(m_dwBackColor2), true, 8);
            rc.top = middle;
            rc.bottom = m_rcItem.bottom;
            CDrawEngine::DrawGradient(hDC, rc, AdjustColor(m_dwBackColor2), AdjustColor(m_dwBackColor3), true, 8);
        } else {
            CDrawEngine::DrawGradient(hDC, m_rcItem, AdjustColor(m_dwBackColor), AdjustColor(m_dwBackColor2), true,
                                      16);
        }
    } else if (m_dwBackColor >= 0xFF000000) {
        // An alpha byte of 255 hides what lies below, so a solid colour need only fill the part
        // being repainted.
        CDrawEngine::DrawColor(hDC, m_rcPaint, AdjustColor(m_dwBackColor));
    } else {
        CDrawEngine::DrawColor(hDC, m_rcItem, AdjustColor(m_dwBackColor));
    }
}

// Tells whether painting is certain to cover every pixel of the item. Handlers, rounded corners
// and high contrast rule that out at once. A gradient is not counted, though a picture over it may
// still qualify.
bool CControlUI::PaintsOpaque() const
{
    if (OnPaint.HasDelegates() || m_cxyBorderRound.cx > 0 || m_cxyBorderRound.cy > 0) return false;
    // High contrast paints frames instead of the colours.
    if (m_pManager != nullptr && m_pManager->IsHighContrast()) return false;
    // The adjusted colour is tested as well, since that is the one actually painted.
    if (m_dwBackColor >= 0xFF000000 && m_dwBackColor2 == 0 && AdjustColor(m_dwBackColor) >= 0xFF000000) return true;
    // A picture without transparency stretched or tiled over the whole item (only once loaded).
    const ImageAttr& bk = m_bkImage;
    const ImageData* image = bk.image;
    const RECT& d = bk.dest;
    return image != nullptr && !image->pending && image->hBitmap != nullptr && !image->alphaChannel &&
           bk.fade == 255 && !bk.hole && d.left == 0 && d.top == 0 && d.right == 0 && d.bottom == 0 &&
           bk.source.right > bk.source.left && bk.source.bottom > bk.source.top;
}

void CControlUI::PaintBkImage(HDC hDC)
{
    if (m_bkImage.drawString.IsEmpty()) return;
    CDrawEngine::DrawImageAttr(hDC, m_pManager, m_rcItem, m_rcPaint, m_bkImage);
}

void CControlUI::PaintStatusImage(HDC) {}

void CControlUI::PaintText(HDC) {}

// Draws a dotted frame one pixel wide in the focus colour, or in the given colour if none is set;
// zero means no cue. Below 3 pixels a frame would have no interior left, so nothing is drawn.
void CControlUI::PaintFocusCue(HDC hDC, const RECT& rc, DWORD color)
{
    if (rc.right - rc.left < 3 || rc.bottom - rc.top < 3) return;
    const DWORD cue = m_dwFocusBorderColor != 0 ? m_dwFocusBorderColor : color;
    if (cue == 0) return;
    CDrawEngine::DrawRect(hDC, rc, 1, AdjustColor(cue), PS_DOT);
}

// The left thickness decides whether there is a border at all, and it is also the thickness used
// for a rounded or uniform one. Only unequal sides are drawn line by line.
void CControlUI::PaintBorder(HDC hDC)
{
    if (m_rcBorderSize.left <= 0) return;
    if (m_dwBorderColor == 0 && m_dwFocusBorderColor == 0) return;
    const DWORD color =
        AdjustColor((IsFocused() && m_dwFocusBorderColor != 0) ? m_dwFocusBorderColor : m_dwBorderColor);

    if (m_cxyBorderRound.cx > 0 || m_cxyBorderRound.cy > 0) {
        CDrawEngine::DrawRoundRect(hDC, m_rcItem, m_rcBorderSize.left, m_cxyBorderRound.cx, m_cxyBorderRound.cy, color,
                                   m_nBorderStyle);
        return;
    }
    if (m_rcBorderSize.top == m_rcBorderSize.left && m_rcBorderSize.right == m_rcBorderSize.left &&
        m_rcBorderSize.bottom == m_rcBorderSize.left) {
        CDrawEngine::DrawRect(hDC, m_rcItem, m_rcBorderSize.left, color, m_nBorderStyle);
        return;
    }

    RECT rc;
    // A line is centred on its coordinates, so it is moved inwards by half its thickness: with the
    // left edge at 100 and a thickness of 4 it runs along 102 and stays inside the item.
    rc.left = rc.right = m_rcItem.left + m_rcBorderSize.left / 2;
    rc.top = m_rcItem.top;
    rc.bottom = m_rcItem.bottom;
    CDrawEngine::DrawLine(hDC, rc, m_rcBorderSize.left, color, m_nBorderStyle);
    if (m_rcBorderSize.top > 0) {
        rc.top = rc.bottom = m_rcItem.top + m_rcBorderSize.top / 2;
        // The top and bottom lines run between the side lines, so a translucent colour is not laid
        // twice over the corners.
        rc.left = m_rcItem.left + m_rcBorderSize.left;
        rc.right = m_rcItem.right - m_rcBorderSize.right;
        CDrawEngine::DrawLine(hDC, rc, m_rcBorderSize.top, color, m_nBorderStyle);
    }
    if (m_rcBorderSize.right > 0) {
        rc.left = rc.right = m_rcItem.right - m_rcBorderSize.right / 2;
        rc.top = m_rcItem.top;
        rc.bottom = m_rcItem.bottom;
        CDrawEngine::DrawLine(hDC, rc, m_rcBorderSize.right, color, m_nBorderStyle);
    }
    if (m_rcBorderSize.bottom > 0) {
        rc.top = rc.bottom = m_rcItem.bottom - m_rcBorderSize.bottom / 2;
        rc.left = m_rcItem.left + m_rcBorderSize.left;
        rc.right = m_rcItem.right - m_rcBorderSize.right;
        CDrawEngine::DrawLine(hDC, rc, m_rcBorderSize.bottom, color, m_nBorderStyle);
    }
}

void CControlUI::DoPostPaint(HDC, const RECT&)
{
    if (OnPostPaint.HasDelegates()) OnPostPaint(this);
}

// Fills in what accessibility tools read about the control, starting from a fresh structure so
// that nothing of the caller's old content remains. The explicit accessible name goes before the
// text.
void CControlUI::GetAccessibleInfo(AccessibleInfo& info)
{
    info = AccessibleInfo();
    info.name = m_sAccName.IsEmpty() ? m_sText : m_sAccName;
    CWindowManagerUI::ProcessMultiLanguageTokens(info.name);
    // A picture without words says it is one; a container is a group when it is named at all.
    if (GetInterface(L"IContainer") != nullptr) info.role = AccessibleRoleGrouping;
    else if (m_sText.IsEmpty() && !m_bkImage.drawString.IsEmpty()) info.role = AccessibleRoleGraphic;
    // Works on a copy, so the stored tooltip keeps its language tokens. The comparison comes after
    // both texts are resolved, and a tooltip equal to the name is not reported a second time as
    // description.
    CUIString tip = m_sToolTip;
    CWindowManagerUI::ProcessMultiLanguageTokens(tip);
    if (tip != info.name) info.description = tip;
    if (!IsEnabled()) info.state |= AccessibleStateUnavailable;
    if (!IsVisible()) info.state |= AccessibleStateInvisible;
    if (IsFocused()) info.state |= AccessibleStateFocused;
    if (IsEnabled() && (GetControlFlags() & ControlFlagTabStop) != 0) info.state |= AccessibleStateFocusable;
}

void CControlUI::SetAccessibleName(LPCWSTR pstrName)
{
    if (m_sAccName == pstrName) return;
    m_sAccName = pstrName;
    if (m_pManager != nullptr) m_pManager->NotifyAccessibleEvent(EVENT_OBJECT_NAMECHANGE, this);
}

// Repaints the visible part of the control: the area is cut down by each ancestor, and nothing
// happens once it is empty.
void CControlUI::Invalidate()
{
    if (!IsVisible()) return;
    RECT rc = GetPos();
    for (CControlUI* parent = m_pParent; parent != nullptr; parent = parent->GetParent()) {
        RECT clipped;
        if (!IntersectRects(clipped, rc, parent->GetPos())) return;
        rc = clipped;
    }
    if (m_pManager != nullptr) m_pManager->Invalidate(rc);
}

// Marks the control for a new layout; SetPos clears the mark. A hidden control ignores the
// request.
void CControlUI::NeedUpdate()
{
    if (!IsVisible()) return;
    m_bUpdateNeeded = true;
    Invalidate();
    if (m_pManager != nullptr) m_pManager->NeedUpdate();
}

// Used when a change affects how the parent arranges this control. Without a parent the control
// itself is updated. The manager is told in any case, because NeedUpdate returns early for a
// hidden control, as when a root has just been hidden.
void CControlUI::NeedParentUpdate()
{
    if (m_pParent != nullptr) {
        m_pParent->NeedUpdate();
        m_pParent->Invalidate();
    } else {
        NeedUpdate();
    }
    if (m_pManager != nullptr) m_pManager->NeedUpdate();
}

// The nearest value wins: the control's own, else that of the closest ancestor with one, else
// empty.
CUIString CControlUI::GetVirtualWnd() const
{
    if (!m_sVirtualWnd.IsEmpty()) return m_sVirtualWnd;
    if (m_pParent != nullptr) return m_pParent->GetVirtualWnd();
    return CUIString();
}

void CControlUI::SetVirtualWnd(LPCWSTR pstrValue)
{
    m_sVirtualWnd = pstrValue;
    if (m_pManager != nullptr) m_pManager->SetUseVirtualWindows(true);
}

// Keeps a heap copy of the value in a map created on first use. The map stores bare pointers, so
// this class must free the values: here if the insert fails, otherwise in
// RemoveAllCustomAttributes.
void CControlUI::AddCustomAttribute(LPCWSTR pstrName, LPCWSTR pstrAttr)
{
    if (pstrName == nullptr || *pstrName == L'\0' || pstrAttr == nullptr || *pstrAttr == L'\0') return;
    if (m_pCustomAttrs == nullptr) m_pCustomAttrs = new CStringMapUI(kCustomAttrBuckets);
    if (m_pCustomAttrs->Find(pstrName) != nullptr) return; // the first value stays
    CUIString* value = new CUIString(pstrAttr);
    if (!m_pCustomAttrs->Insert(pstrName, value)) delete value;
}

// Returns null if the name is not known. The pointer belongs to the stored value and is valid only
// until the custom attributes are removed.
LPCWSTR CControlUI::GetCustomAttribute(LPCWSTR pstrName) const
{
    if (m_pCustomAttrs == nullptr || pstrName == nullptr) return nullptr;
    const CUIString* value = static_cast<const CUIString*>(m_pCustomAttrs->Find(pstrName, false));
    return value != nullptr ? value->GetData() : nullptr;
}

void CControlUI::RemoveAllCustomAttributes()
{
    if (m_pCustomAttrs == nullptr) return;
    // The values are deleted while the map still holds the keys that lead to them; Resize must not
    // come earlier.
    for (int i = 0; i < m_pCustomAttrs->GetSize(); ++i) {
        const wchar_t* key = m_pCustomAttrs->GetAt(i);
        if (key != nullptr) delete static_cast<CUIString*>(m_pCustomAttrs->Find(key));
    }
    m_pCustomAttrs->Resize(kCustomAttrBuckets);
}

DWORD CControlUI::AdjustColor(DWORD dwColor) const
{
    // The window's hue, saturation and lightness stay at their neutral values, so colours pass unchanged.
    return dwColor;
}

void CControlUI::SetBkColor(DWORD dwBackColor)
{
    if (m_dwBackColor == dwBackColor) return;
    m_dwBackColor = dwBackColor;
    Invalidate();
}

void CControlUI::SetBkColor2(DWORD dwBackColor)
{
    if (m_dwBackColor2 == dwBackColor) return;
    m_dwBackColor2 = dwBackColor;
    Invalidate();
}

void CControlUI::SetBkColor3(DWORD dwBackColor)
{
    if (m_dwBackColor3 == dwBackColor) return;
    m_dwBackColor3 = dwBackColor;
    Invalidate();
}

void CControlUI::SetBorderColor(DWORD dwBorderColor)
{
    if (m_dwBorderColor == dwBorderColor) return;
    m_dwBorderColor = dwBorderColor;
    Invalidate();
}

void CControlUI::SetFocusBorderColor(DWORD dwBorderColor)
{
    if (m_dwFocusBorderColor == dwBorderColor) return;
    m_dwFocusBorderColor = dwBorderColor;
    Invalidate();
}

void CControlUI::SetColorHSL(bool bColorHSL)
{
    if (m_bColorHSL == bColorHSL) return;
    m_bColorHSL = bColorHSL;
    Invalidate();
}

void CControlUI::SetBorderSize(int nSize)
{
    m_rcBorderSize.left = m_rcBorderSize.top = m_rcBorderSize.right = m_rcBorderSize.bottom = nSize;
    Invalidate();
}

void CControlUI::SetBorderSize(RECT rc)
{
    m_rcBorderSize = rc;
    Invalidate();
}

void CControlUI::SetBorderStyle(int nStyle)
{
    m_nBorderStyle = nStyle;
    Invalidate();
}

void CControlUI::SetBorderRound(SIZE cxyRound)
{
    m_cxyBorderRound = cxyRound;
    Invalidate();
}

LPCWSTR CControlUI::GetBkImage() const { return m_bkImage.drawString.GetData(); }

// Setting the same string again returns early only if its image is loaded. Otherwise the call runs
// through, which allows measuring once a manager exists. The size is taken from the image only if
// the control already floats, so floating must be set before the image.
void CControlUI::SetBkImage(LPCWSTR pstrImage)
{
    if (m_bkImage.drawString == pstrImage && m_bkImage.image != nullptr) return;
    m_bkImage.Clear();
    m_bkImage.drawString = pstrImage;
    // The first paint loads the image; only a floating control without a size measures it now,
    // as it takes the image's size. Without a manager there is nowhere to load from yet.
    const bool sizeFromImage = m_bFloat && m_cxyFixed.cx == 0 && m_cxyFixed.cy == 0;
    if (sizeFromImage && m_pManager != nullptr) {
        // The null device context means that nothing is painted: the call is made for the image it
        // leaves in m_bkImage.
        CDrawEngine::DrawImageAttr(nullptr, m_pManager, m_rcItem, m_rcPaint, m_bkImage);
    }
    if (sizeFromImage && m_bkImage.image != nullptr) {
        // The image's size as drawn at the window's DPI, in the layout's device pixels.
        const int dpi = m_pManager->GetDpi();
        m_cxyFixed.cx = ImagePixelsAtDpi(*m_bkImage.image, m_bkImage.image->width, dpi);
        m_cxyFixed.cy = ImagePixelsAtDpi(*m_bkImage.image, m_bkImage.image->height, dpi);
    }
    Invalidate();
}

} // namespace SkinUI
