// Window manager: painting through the off-screen surface, layout before paint, invalidation,
// layered windows (per-pixel alpha, layered image, constant opacity) and WM_PRINTCLIENT.
#include "ui/core/WindowManager.h"

#include "ui/controls/Control.h"
#include "ui/core/UIGeometry.h"
#include "ui/core/Win32Handles.h"
#include "ui/draw/DrawClip.h"
#include "ui/draw/DrawEngine.h"
#include "ui/draw/ImageAttr.h"
#include "ui/draw/ImageData.h"

namespace SkinUI {

// Keeps the window's pixels in step with the control tree. Invalidate collects dirty areas, and
// OnPaint brings the layout up to date, lets the root paint into an off-screen surface and shows
// the result by BitBlt or, for a layered window, through ComposeLayered. A layered window gathers
// its dirty area in m_rcLayeredUpdate instead of the system's update region, and a timer started
// by SetLayered turns it into paints. Both surfaces are kept between paints and dropped when the
// client size changes, so bits pointers, bitmaps and recorded sizes must change together.
HPEN CWindowManagerUI::UpdateRectPen()
{
    // A function's static: its destructor runs when the DLL unloads, which the installer does
    // after every call; a pen made at process preparation leaked one GDI object per load.
    static CPenHandle pen(::CreatePen(PS_SOLID, 1, RGB(220, 0, 0)));
    return pen;
}

namespace {

// These signatures must match the User32 exports exactly: the addresses from GetProcAddress are
// cast to them, so the compiler cannot catch a mismatch.
typedef BOOL(WINAPI* UpdateLayeredWindowFn)(HWND, HDC, POINT*, SIZE*, HDC, POINT*, COLORREF, BLENDFUNCTION*, DWORD);
typedef BOOL(WINAPI* SetLayeredWindowAttributesFn)(HWND, COLORREF, BYTE, DWORD);

UpdateLayeredWindowFn g_updateLayeredWindow = nullptr;
// Shared by all managers of the process. It records that the lookup was tried, so a failed one is
// not repeated at each SetLayered call.
bool g_updateLayeredWindowLooked = false;

// Collects the topmost controls that need a layout; answering them stops the search below them.
CControlUI* CALLBACK CollectUpdateNeededProc(CControlUI* pControl, LPVOID pData)
{
    if (pControl->IsUpdateNeeded()) {
        static_cast<CPtrArrayUI*>(pData)->Add(pControl);
        return pControl;
    }
    return nullptr;
}

// Clears the pixels of rc (client coordinates) in a bottom-up 32-bit surface of the given size.
void ClearPixels(DWORD* bits, int width, int height, const RECT& rc)
{
    if (bits == nullptr) return;
    // The rectangle is clamped to the surface first, because the loop writes straight into memory.
    // One that lies wholly outside ends up with right <= left or bottom <= top and clears nothing.
    int left = rc.left < 0 ? 0 : rc.left;
    int top = rc.top < 0 ? 0 : rc.top;
    int right = rc.right > width ? width : rc.right;
    int bottom = rc.bottom > height ? height : rc.bottom;
    if (right <= left || bottom <= top) return;
    for (int y = top; y < bottom; ++y) {
        // Rows are stored bottom-up: with height 100, client row 0 is memory row 99 and client row
        // 99 is memory row 0.
        DWORD* row = bits + static_cast<size_t>(height - 1 - y) * static_cast<size_t>(width);
        ZeroMemory(row + left, static_cast<size_t>(right - left) * sizeof(DWORD));
    }
}

} // namespace

// The return value tells whether a case here took the message, while bHandled is a separate
// answer: WM_PRINTCLIENT and the layered timer return true with bHandled false.
bool CWindowManagerUI::PaintMessageHandler(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lRes, bool& bHandled)
{
    switch (uMsg) {
    case WM_PAINT:
        OnPaint();
        bHandled = true;
        return true;
    case WM_PRINTCLIENT:
        // For this message wParam carries the target DC and lParam the PRF_ flags. OnPrintClient
        // uses m_pRoot unchecked, so the test has to stay here.
        if (m_pRoot != nullptr) OnPrintClient(reinterpret_cast<HDC>(wParam), lParam);
        bHandled = false;
        return true;
    case WM_ERASEBKGND:
        // The tree paints every pixel; erasing would only flicker.
        lRes = 1;
        bHandled = true;
        return true;
    case WM_TIMER:
        if (LOWORD(wParam) == LAYERED_UPDATE_TIMER_ID && m_bLayered && !::IsRectEmpty(&m_rcLayeredUpdate)) {
            // While the window is minimized the dirty area is left untouched, so the first tick
            // after it is restored paints everything gathered meanwhile.
            if (!::IsIconic(m_hWndPaint)) {
                LRESULT paintResult = 0;
                // Invalidation of a layered window leaves the system's update region alone, so
                // Windows has no reason to send WM_PAINT for it; the message is made by hand
                // instead.
                MessageHandler(WM_PAINT, 0, 0, paintResult);
            }
            bHandled = false;
            return true;
        }
        return false;
    default:
        return false;
    }
}

void CWindowManagerUI::DeleteOffscreen()
{
    // The DC goes before the bitmap, since GDI does not delete a bitmap that is still selected
    // into a DC. Null handles are skipped, so calling this twice does no harm.
    if (m_hDcOffscreen != nullptr) ::DeleteDC(m_hDcOffscreen);
    if (m_hbmpOffscreen != nullptr) ::DeleteObject(m_hbmpOffscreen);
    m_hDcOffscreen = nullptr;
    m_hbmpOffscreen = nullptr;
    // The pixel memory belongs to the bitmap, so the pointer must not outlive it. A null pointer
    // also tells OnPaint that the surface has no direct pixel access.
    m_pOffscreenBits = nullptr;
    m_szOffscreen.cx = m_szOffscreen.cy = 0;
}

void CWindowManagerUI::DeleteBackground()
{
    if (m_hDcBackground != nullptr) {
        // Unlike the off-screen bitmap, this one stays selected between paints, so the DC's first
        // bitmap is put back before the DC and then the bitmap are deleted.
        if (m_hbmpBackgroundOld != nullptr) ::SelectObject(m_hDcBackground, m_hbmpBackgroundOld);
        ::DeleteDC(m_hDcBackground);
    }
    if (m_hbmpBackground != nullptr) ::DeleteObject(m_hbmpBackground);
    m_hDcBackground = nullptr;
    m_hbmpBackground = nullptr;
    m_hbmpBackgroundOld = nullptr;
    m_pBackgroundBits = nullptr;
    m_szBackground.cx = m_szBackground.cy = 0;
}

// The order of steps matters: the dirty area is read first, stale surfaces are dropped, then come
// layout, notifications, creation of surfaces, painting and presentation. Notifications can end
// the manager's life, and layout can delete the surfaces, so neither may move below the painting.
void CWindowManagerUI::OnPaint()
{
    if (m_pRoot == nullptr) {
        CPaintDC paint(m_hWndPaint);
        CDrawEngine::DrawColor(paint.hDC, paint.ps.rcPaint, 0xFF000000);
        return;
    }

    RECT rcClient = {0, 0, 0, 0};
    ::GetClientRect(m_hWndPaint, &rcClient);
    RECT rcPaint = {0, 0, 0, 0};
    if (m_bLayered) {
        rcPaint = m_rcLayeredUpdate;
        if (::IsRectEmpty(&rcPaint)) {
            // Opening and closing a paint DC validates the update region. Without that Windows
            // would keep sending WM_PAINT although nothing is dirty here.
            CPaintDC validateOnly(m_hWndPaint);
            return;
        }
        // Only right and bottom need a limit, as Invalidate already keeps left and top at 0 or
        // more. The gathered area is then emptied before any layout or painting, so what gets
        // invalidated during this paint is kept for the next one.
        if (rcPaint.right > rcClient.right) rcPaint.right = rcClient.right;
        if (rcPaint.bottom > rcClient.bottom) rcPaint.bottom = rcClient.bottom;
        ::SetRectEmpty(&m_rcLayeredUpdate);
    } else if (!::GetUpdateRect(m_hWndPaint, &rcPaint, FALSE)) {
        return;
    }

    m_bIsPainting = true;

    int width = RectWidth(rcClient);
    int height = RectHeight(rcClient);
    // Surfaces of another size than the client area would be overrun by the pixel loops below.
    if (m_hbmpOffscreen != nullptr && (m_szOffscreen.cx != width || m_szOffscreen.cy != height)) DeleteOffscreen();
    if (m_hbmpBackground != nullptr && (m_szBackground.cx != width || m_szBackground.cy != height)) DeleteBackground();

    bool laidOut = false;
    if (m_bUpdateNeeded) {
        // Cleared before the layout runs, so that a request made during layout, notifications or
        // painting sets it again and is caught by the test at the end of the method.
        m_bUpdateNeeded = false;
        if (!::IsRectEmpty(&rcClient)) {
            laidOut = true;
            // A root that needs an update gets a full layout and fresh surfaces. Otherwise only
            // the topmost controls that asked are laid out, each within its present place.
            if (m_pRoot->IsUpdateNeeded()) {
                DeleteOffscreen();
                DeleteBackground();
                m_pRoot->SetPos(rcClient, true);
            } else {
                // Emptied but not freed: the list's storage serves every partial layout.
                m_aFoundControls.Remove(0, m_aFoundControls.GetSize());
                // The answer of the search is ignored; its result is the list filled by the
                // callback. Layout starts only after the search has ended, so SetPos does not run
                // in the middle of the walk.
                m_pRoot->FindControl(CollectUpdateNeededProc, &m_aFoundControls,
                                     FindVisible | FindUpdateTest | FindMeFirst);
                for (int i = 0; i < m_aFoundControls.GetSize(); ++i) {
                    CControlUI* pControl = static_cast<CControlUI*>(m_aFoundControls.GetAt(i));
                    RECT rcPos = pControl->IsFloat() ? pControl->GetRelativePos() : pControl->GetPos();
                    pControl->SetPos(rcPos, true);
                }
            }
        }
    } else if (m_bLayered && m_bLayeredChanged) {
        // The surface may not exist yet: the paint that laid the tree out can end before creating it.
        if (m_pOffscreenBits != nullptr) {
            // The whole surface is cleared, not just rcPaint, at four bytes per pixel: 200 by 100
            // pixels make 80,000 bytes.
            ZeroMemory(m_pOffscreenBits,
                       static_cast<size_t>(m_szOffscreen.cx) * static_cast<size_t>(m_szOffscreen.cy) * sizeof(DWORD));
        }
        m_pRoot->SetPos(rcClient, true);
    }

    // Focus and "windowinit" notifications reach outside code, which may destroy the window and
    // this manager with it.
    DeliveryGuard guard(this);

    // After the layout: a move requested while a layout was pending would otherwise be deferred
    // again and its invalidation swallowed by this paint.
    if (m_bFocusNeeded) {
        SetNextTabControl(true);
        // The manager no longer exists at this point, so no member may be touched, not even to
        // reset m_bIsPainting.
        if (!guard.alive) return;
    }

    if (laidOut && m_bFirstLayout) {
        // Reset before the notification goes out, so a handler that causes another paint does not
        // get "windowinit" a second time. The notification is synchronous and follows the layout,
        // so receivers find controls already placed.
        m_bFirstLayout = false;
        SendNotify(m_pRoot, L"windowinit", 0, 0, false);
        if (!guard.alive) return;
        // This paint stops here and marks the whole client area dirty again. m_bLayeredChanged
        // stays set, so a following paint with no layout pending clears the surface and lays the
        // tree out anew.
        if (m_bLayered && m_bLayeredChanged) {
            Invalidate();
            m_bIsPainting = false;
            return;
        }
    }

    if (m_hbmpOffscreen != nullptr && m_bLayered && m_pOffscreenBits == nullptr) {
        DeleteOffscreen(); // made before the window turned layered; composition needs the pixels
    }
    if (m_hbmpOffscreen == nullptr) {
        // The DC can be left over from a paint in which the bitmap could not be made, and is then
        // used again.
        if (m_hDcOffscreen == nullptr) m_hDcOffscreen = ::CreateCompatibleDC(m_hDcPaint);
        if (m_bLayered) {
            // Layered composition reads and writes single pixels, so it needs a 32-bit bitmap with
            // a bits pointer; a plain window only needs one that BitBlt can copy.
            m_hbmpOffscreen = CDrawEngine::CreateArgbBitmap(m_hDcPaint, width, height, &m_pOffscreenBits);
        } else {
            m_hbmpOffscreen = ::CreateCompatibleBitmap(m_hDcPaint, width, height);
        }
        m_szOffscreen.cx = width;
        m_szOffscreen.cy = height;
    }

    {
        // This validates the update region, which is why rcPaint had to be read earlier. Output
        // goes through m_hDcPaint rather than this object's DC.
        CPaintDC paint(m_hWndPaint);
        if (m_hDcOffscreen != nullptr && m_hbmpOffscreen != nullptr) {
            // The bitmap stays selected through ComposeLayered or BitBlt, as both read it through
            // m_hDcOffscreen, and is released at the end of the block so that it can be deleted
            // later.
            CSelectObject surface(m_hDcOffscreen, m_hbmpOffscreen);
            {
                // Clipping and other DC state left by controls is undone before the surface is
                // copied to the window.
                CSavedDC saved(m_hDcOffscreen);
                // Without a layered image, pixels that no control covers must be transparent, so
                // leftovers of the previous paint are wiped first.
                if (m_bLayered && m_pLayeredImage->image == nullptr) {
                    ClearPixels(m_pOffscreenBits, width, height, rcPaint);
                }
                m_pRoot->DoPaint(m_hDcOffscreen, rcPaint, nullptr);
                if (m_bLayered) PaintLayeredNativeWindows(rcPaint);
                // Post-painting comes last so that it lands on top of both the tree and the
                // printed native windows.
                for (int i = 0; i < m_aPostPaintControls.GetSize(); ++i) {
                    static_cast<CControlUI*>(m_aPostPaintControls.GetAt(i))->DoPostPaint(m_hDcOffscreen, rcPaint);
                }
            }
            if (m_bLayered) {
                ComposeLayered(rcClient, rcPaint);
            } else {
                ::BitBlt(m_hDcPaint, rcPaint.left, rcPaint.top, RectWidth(rcPaint), RectHeight(rcPaint),
                         m_hDcOffscreen, rcPaint.left, rcPaint.top, SRCCOPY);
            }
        }

        if (m_bShowDirty && !m_bLayered) {
            CSelectObject pen(m_hDcPaint, UpdateRectPen());
            CSelectObject brush(m_hDcPaint, ::GetStockObject(NULL_BRUSH));
            ::Rectangle(m_hDcPaint, rcPaint.left, rcPaint.top, rcPaint.right, rcPaint.bottom);
        }
    }

    m_bIsPainting = false;
    // Reset only now, because ComposeLayered still reads it to decide whether the background image
    // must be drawn again.
    m_bLayeredChanged = false;
    if (m_bUpdateNeeded) Invalidate();
}

// A window shown through UpdateLayeredWindow displays only the bitmap it is given, so native child
// windows must be printed into the off-screen surface to be seen.
void CWindowManagerUI::PaintLayeredNativeWindows(const RECT& rcPaint)
{
    // The index advances only past living windows. Removing a dead handle moves the next one into
    // the same slot, and both arrays are cut at the same index because their entries belong
    // together.
    for (int i = 0; i < m_aNativeWindow.GetSize();) {
        HWND hChild = static_cast<HWND>(m_aNativeWindow.GetAt(i));
        if (!::IsWindow(hChild)) {
            m_aNativeWindow.Remove(i, 1);
            m_aNativeWindowControl.Remove(i, 1);
            continue;
        }
        ++i;
        if (!::IsWindowVisible(hChild)) continue;
        RECT rcChild = GetNativeWindowRect(hChild);
        RECT rcTemp = {0, 0, 0, 0};
        if (!::IntersectRect(&rcTemp, &rcPaint, &rcChild)) continue;

        int w = RectWidth(rcChild);
        int h = RectHeight(rcChild);
        if (w <= 0 || h <= 0) continue;
        // A 32-bit surface of the child's size, for the child to print into.
        CMemoryDC childDC(m_hDcOffscreen);
        DWORD* bits = nullptr;
        CSelectOwnedObject childBitmap(childDC, CDrawEngine::CreateArgbBitmap(m_hDcOffscreen, w, h, &bits));
        if (!childBitmap.IsSelected() || bits == nullptr) continue;
        size_t count = static_cast<size_t>(w) * static_cast<size_t>(h);
        // Starting from zero lets the loop below tell painted pixels from untouched ones.
        ZeroMemory(bits, count * sizeof(DWORD));
        ::SendMessageW(hChild, WM_PRINT, reinterpret_cast<WPARAM>(childDC.Get()),
                       PRF_CHECKVISIBLE | PRF_CLIENT | PRF_CHILDREN | PRF_OWNED);
        ::GdiFlush();
        // GDI leaves alpha 0 where the native window painted; make those pixels opaque.
        for (size_t p = 0; p < count; ++p) {
            // For example 0x00FF8040 becomes 0xFFFF8040, while a pixel that is still 0 stays fully
            // transparent.
            if (bits[p] != 0) bits[p] |= 0xFF000000;
        }
        ::BitBlt(m_hDcOffscreen, rcChild.left, rcChild.top, w, h, childDC, 0, 0, SRCCOPY);
    }
}

// Expects the off-screen bitmap to be selected into m_hDcOffscreen. With a layered image that has
// alpha, the image's alpha shapes the painted pixels before the surface is handed to Windows.
void CWindowManagerUI::ComposeLayered(const RECT& rcClient, const RECT& rcPaint)
{
    RECT rcWnd = {0, 0, 0, 0};
    ::GetWindowRect(m_hWndPaint, &rcWnd);
    // The window's current position is passed back as the destination, so the update changes its
    // contents without moving it.
    POINT ptDest = {rcWnd.left, rcWnd.top};
    SIZE size = {RectWidth(rcClient), RectHeight(rcClient)};

    ImageData* image = m_pLayeredImage->image;
    if (image != nullptr) {
        // The image is drawn only into a new surface or after a layered change; other paints reuse
        // the pixels kept in the background bitmap.
        bool draw = false;
        if (m_hbmpBackground == nullptr) {
            // A DC left from a surface that could not be made is reused, not leaked.
            if (m_hDcBackground == nullptr) m_hDcBackground = ::CreateCompatibleDC(m_hDcPaint);
            m_hbmpBackground = CDrawEngine::CreateArgbBitmap(m_hDcPaint, size.cx, size.cy, &m_pBackgroundBits);
            m_szBackground = size;
            if (m_hDcBackground != nullptr && m_hbmpBackground != nullptr) {
                m_hbmpBackgroundOld = static_cast<HBITMAP>(::SelectObject(m_hDcBackground, m_hbmpBackground));
            }
            draw = true;
        } else if (m_bLayeredChanged) {
            draw = true;
        }
        if (draw && m_pBackgroundBits != nullptr && m_hDcBackground != nullptr) {
            ZeroMemory(m_pBackgroundBits,
                       static_cast<size_t>(size.cx) * static_cast<size_t>(size.cy) * sizeof(DWORD));
            CDrawClip clip;
            CDrawClip::ClipToRect(m_hDcBackground, rcClient, clip);
            CDrawEngine::DrawImageAttr(m_hDcBackground, this, rcClient, rcClient, *m_pLayeredImage);
            ::GdiFlush();
        }

        if (image->alphaChannel && m_pBackgroundBits != nullptr && m_pOffscreenBits != nullptr) {
            ::GdiFlush();
            // Only the freshly painted area is masked. Pixels outside it were multiplied in an
            // earlier paint, and a second pass would darken them.
            int left = rcPaint.left < 0 ? 0 : rcPaint.left;
            int top = rcPaint.top < 0 ? 0 : rcPaint.top;
            int right = rcPaint.right > size.cx ? size.cx : rcPaint.right;
            int bottom = rcPaint.bottom > size.cy ? size.cy : rcPaint.bottom;
            for (int y = top; y < bottom; ++y) {
                size_t row = static_cast<size_t>(size.cy - 1 - y) * static_cast<size_t>(size.cx);
                DWORD* dst = m_pOffscreenBits + row;
                const DWORD* mask = m_pBackgroundBits + row;
                for (int x = left; x < right; ++x) {
                    DWORD a = mask[x] >> 24;
                    DWORD c = dst[x];
                    // UpdateLayeredWindow expects colours already multiplied by alpha. With mask
                    // alpha 128, a red of 200 becomes 200 * 128 / 255 = 100; alpha 0 gives an
                    // all-zero pixel and 255 leaves the colour as it was.
                    DWORD r = ((c >> 16) & 0xFF) * a / 255;
                    DWORD g = ((c >> 8) & 0xFF) * a / 255;
                    DWORD b = (c & 0xFF) * a / 255;
                    dst[x] = (a << 24) | (r << 16) | (g << 8) | b;
                }
            }
        }
    }

    if (g_updateLayeredWindow != nullptr) {
        // m_nOpacity scales the whole window on top of each pixel's own alpha: 255 leaves pixel
        // alpha alone, 128 roughly halves it.
        BLENDFUNCTION bf = {AC_SRC_OVER, 0, m_nOpacity, AC_SRC_ALPHA};
        POINT ptSrc = {0, 0};
        g_updateLayeredWindow(m_hWndPaint, m_hDcPaint, &ptDest, &size, m_hDcOffscreen, &ptSrc, 0, &bf, ULW_ALPHA);
    }
}

void CWindowManagerUI::OnPrintClient(HDC hDC, LPARAM lParam)
{
    if (hDC == nullptr) return;
    RECT rcClient = {0, 0, 0, 0};
    ::GetClientRect(m_hWndPaint, &rcClient);
    {
        // Restores the DC before the children print, so clipping set by the tree does not cut them
        // off.
        CSavedDC saved(hDC);
        m_pRoot->DoPaint(hDC, rcClient, nullptr);
    }

    if ((lParam & PRF_CHILDREN) != 0) {
        // Children are asked for their non-client parts as well, since borders and scroll bars
        // would otherwise be missing.
        LPARAM flags = lParam | PRF_NONCLIENT;
        POINT oldOrg = {0, 0};
        ::GetWindowOrgEx(hDC, &oldOrg);
        for (HWND hChild = ::GetWindow(m_hWndPaint, GW_CHILD); hChild != nullptr;
             hChild = ::GetWindow(hChild, GW_HWNDNEXT)) {
            RECT rcChild = {0, 0, 0, 0};
            ::GetWindowRect(hChild, &rcChild);
            // The child's corner becomes a negative window origin: for a child at client (30, 40)
            // the origin is (-30, -40), so its own (0, 0) lands at (30, 40). The origin is set
            // afresh for each child and put back after the loop.
            POINT tl = {rcChild.left, rcChild.top};
            ::ScreenToClient(m_hWndPaint, &tl);
            ::SetWindowOrgEx(hDC, -tl.x, -tl.y, nullptr);
            ::SendMessageW(hChild, WM_PRINT, reinterpret_cast<WPARAM>(hDC), flags);
        }
        ::SetWindowOrgEx(hDC, oldOrg.x, oldOrg.y, nullptr);
    }
}

void CWindowManagerUI::Invalidate(RECT& rcItem)
{
    // The caller's rectangle itself is changed. Reversed edges collapse to an empty area: left -5
    // and right -2 become 0 and 0, and the call ends at the empty test.
    if (rcItem.left < 0) rcItem.left = 0;
    if (rcItem.top < 0) rcItem.top = 0;
    if (rcItem.right < rcItem.left) rcItem.right = rcItem.left;
    if (rcItem.bottom < rcItem.top) rcItem.bottom = rcItem.top;
    // Nothing to repaint: controls being built have no place yet, and a call to the window
    // system for each of their attributes made large layouts take seconds.
    if (::IsRectEmpty(&rcItem)) return;
    if (m_bLayered) {
        // The dirty area is one bounding rectangle: (0,0,10,10) joined with (90,90,100,100) gives
        // (0,0,100,100). An empty rectangle adds nothing to the union.
        RECT rcUnion = {0, 0, 0, 0};
        ::UnionRect(&rcUnion, &m_rcLayeredUpdate, &rcItem);
        m_rcLayeredUpdate = rcUnion;
    } else if (m_hWndPaint != nullptr) {
        ::InvalidateRect(m_hWndPaint, &rcItem, FALSE);
    }
}

void CWindowManagerUI::Invalidate()
{
    if (m_bLayered) {
        RECT rcClient = {0, 0, 0, 0};
        ::GetClientRect(m_hWndPaint, &rcClient);
        RECT rcUnion = {0, 0, 0, 0};
        ::UnionRect(&rcUnion, &m_rcLayeredUpdate, &rcClient);
        m_rcLayeredUpdate = rcUnion;
    } else if (m_hWndPaint != nullptr) {
        ::InvalidateRect(m_hWndPaint, nullptr, FALSE);
    }
}

void CWindowManagerUI::SetLayered(bool bLayered)
{
    if (m_hWndPaint == nullptr || bLayered == m_bLayered) return;
    LONG style = ::GetWindowLongW(m_hWndPaint, GWL_STYLE);
    // Child windows are refused, and the mode stays as it was.
    if ((style & WS_CHILD) != 0) return;
    if (!g_updateLayeredWindowLooked) {
        g_updateLayeredWindowLooked = true;
        HMODULE user32 = ::GetModuleHandleW(L"User32.dll");
        if (user32 != nullptr) {
            g_updateLayeredWindow =
                reinterpret_cast<UpdateLayeredWindowFn>(reinterpret_cast<void*>(::GetProcAddress(user32, "UpdateLayeredWindow")));
        }
    }
    // Without the system function nothing could show the surface, so style, timer and mode are
    // left unchanged.
    if (g_updateLayeredWindow == nullptr) return;

    LONG exStyle = ::GetWindowLongW(m_hWndPaint, GWL_EXSTYLE);
    LONG newExStyle = bLayered ? (exStyle | WS_EX_LAYERED) : (exStyle & ~WS_EX_LAYERED);
    if (newExStyle != exStyle) ::SetWindowLongW(m_hWndPaint, GWL_EXSTYLE, newExStyle);
    if (bLayered) {
        ::SetTimer(m_hWndPaint, LAYERED_UPDATE_TIMER_ID, 10, nullptr);
    } else {
        ::KillTimer(m_hWndPaint, LAYERED_UPDATE_TIMER_ID);
    }
    // Set before Invalidate, which chooses between the gathered rectangle and the system's update
    // region by this flag.
    m_bLayered = bLayered;
    if (m_pRoot != nullptr) m_pRoot->NeedUpdate();
    Invalidate();
}

void CWindowManagerUI::SetOpacity(BYTE nOpacity)
{
    // Stored even when there is no window yet or the system function is missing.
    m_nOpacity = nOpacity;
    if (m_hWndPaint == nullptr) return;
    HMODULE user32 = ::GetModuleHandleW(L"User32.dll");
    if (user32 == nullptr) return;
    SetLayeredWindowAttributesFn setAttributes = reinterpret_cast<SetLayeredWindowAttributesFn>(
        reinterpret_cast<void*>(::GetProcAddress(user32, "SetLayeredWindowAttributes")));
    if (setAttributes == nullptr) return;
    LONG exStyle = ::GetWindowLongW(m_hWndPaint, GWL_EXSTYLE);
    // SetLayeredWindowAttributes works only on a window that has the layered style, so the style
    // is added first. It stays on although m_bLayered is turned off below.
    if ((exStyle & WS_EX_LAYERED) == 0) ::SetWindowLongW(m_hWndPaint, GWL_EXSTYLE, exStyle | WS_EX_LAYERED);
    setAttributes(m_hWndPaint, 0, nOpacity, LWA_ALPHA);
    // The window is painted the normal way from now on: the layered repaint timer has nothing to flush.
    if (m_bLayered) ::KillTimer(m_hWndPaint, LAYERED_UPDATE_TIMER_ID);
    m_bLayered = false;
    Invalidate();
}

void CWindowManagerUI::SetLayeredOpacity(BYTE nOpacity)
{
    m_nOpacity = nOpacity;
    // Makes the next paint refresh the tree and the background image even if no control asked for
    // a layout; ComposeLayered then passes on the new opacity.
    m_bLayeredChanged = true;
    Invalidate();
}

void CWindowManagerUI::SetLayeredImage(LPCWSTR pstrImage)
{
    if (pstrImage == nullptr) pstrImage = L"";
    // Compared before the old string is replaced. Setting the same image again keeps the
    // background surface.
    if (m_pLayeredImage->drawString != pstrImage) {
        // A drawing of the previous image must not be reused.
        DeleteBackground();
    }
    m_pLayeredImage->Clear();
    m_pLayeredImage->drawString = pstrImage;
    RECT rc = {0, 0, 0, 0};
    // A null DC and an empty rectangle leave nothing to draw; what counts is the effect on
    // m_pLayeredImage, whose image field OnPaint and ComposeLayered test before they draw it.
    CDrawEngine::DrawImageAttr(nullptr, this, rc, rc, *m_pLayeredImage);
}

LPCWSTR CWindowManagerUI::GetLayeredImage() const
{
    // The pointer comes from the stored string, so callers should not hold it across a call to
    // SetLayeredImage.
    return m_pLayeredImage->drawString.GetData();
}

} // namespace SkinUI
