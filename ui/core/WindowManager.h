#pragma once

#include <windows.h>
#include <commctrl.h>

#include "ui/core/UIString.h"
#include "ui/core/PtrArray.h"
#include "ui/core/StringMap.h"
#include "ui/core/UIEvent.h"
#include "ui/core/ResourceSet.h"

namespace SkinUI {

class CControlUI;
class INotifyUI;
class IMessageFilterUI;
class CAccessibleTree;
struct ImageData;
struct ImageAttr;

// Private message that delivers queued notifications and deletes controls scheduled for cleanup.
const UINT WM_SKINUI_ASYNC = WM_APP + 1;
// Base of the private messages reflected to a child window: WM_COMMAND, WM_NOTIFY, WM_CTLCOLOREDIT and
// WM_CTLCOLORSTATIC sent to the managed window reach the child that sent them as the message plus this.
const UINT WM_SKINUI_REFLECT_BASE = 0x2000;
// Platform timer that flushes the dirty rectangle of a layered window.
const UINT LAYERED_UPDATE_TIMER_ID = 0x2000;
// Platform timer that sends the accessibility events held back (value changes, reorders).
const UINT ACCESSIBLE_EVENT_TIMER_ID = 0x2001;
// Private message that runs the default action a screen reader asked for (wParam: the control's child id).
const UINT WM_SKINUI_ACCESSIBLE_ACTION = WM_APP + 2;

// The window manager: owns a native window's control tree, routes the window's messages to the
// controls as events, paints the tree double-buffered (optionally as a layered window), holds the
// window's resources and delivers notifications.
//
// One header, implementation split by concern:
//   WindowManager.cpp           attachment and registries, construction, destruction, process list
//   WindowManagerResources.cpp  resources and window attributes
//   WindowManagerPaint.cpp      painting, invalidation, layered windows
//   WindowManagerInput.cpp      MessageHandler and its handlers (one per message family),
//                               PreMessageHandler, TranslateMessage, focus, timers, capture, tooltips
//   WindowManagerNotify.cpp     notifications, message filters, the private async message
//   WindowManagerAccessible.cpp WM_GETOBJECT, accessibility events and the alert (the tree itself:
//                               AccessibleTree.h, its COM object: AccessibleObject.h)
//
// Dispatch split: MessageHandler (input) is the one dispatcher. After the message filters and the
// layered non-client messages it calls PaintMessageHandler first; that answers true for the messages
// painting owns (WM_PAINT, WM_PRINTCLIENT, WM_ERASEBKGND and a WM_TIMER tick of the layered repaint
// timer that finds a dirty rectangle) and then bHandled is MessageHandler's answer. Every other
// message, including other WM_TIMER ticks, goes on to RouteMessage, which hands it to the handler of
// its family (OnMouseMove, OnButtonDown, OnKeyUp, ...).
class CWindowManagerUI
{
public:
    // ===================================================================== attachment and registries

    // Every field at its initial value; the first construction in the process also prepares the
    // shared resources, the dirty-rectangle pen, the common controls and msimg32.
    CWindowManagerUI();
    // Deletes the tree, the cleanup list and queued notifications, frees the window's resources,
    // releases the paint DC and leaves the process-wide list.
    ~CWindowManagerUI();
    CWindowManagerUI(const CWindowManagerUI&) = delete;
    CWindowManagerUI& operator=(const CWindowManagerUI&) = delete;

    // Binds the manager to its window (name may be null) and resets the per-window tables. A new
    // window releases the DC of the previous one; the manager is listed once in the process list.
    void Init(HWND hWnd, LPCWSTR pstrName = nullptr);
    // Makes pControl the root (owned from now on); an earlier root is deleted after the current message.
    bool AttachDialog(CControlUI* pControl);
    // Gives the subtree this manager (parent null: the control's own parent) and registers its names.
    bool InitControls(CControlUI* pControl, CControlUI* pParent = nullptr);
    // Forgets every reference to a control being destroyed (focus, hover, timers, name, queued senders).
    void ReapObjects(CControlUI* pControl);
    // The control registered under the name, or null.
    CControlUI* FindControlByName(LPCWSTR pstrName);
    // Re-registers a control under a new name; false when the name is taken or invalid.
    bool RenameControl(CControlUI* pControl, LPCWSTR pstrNewName);
    // Detaches the control and deletes it when the private message is processed.
    void AddDelayedCleanup(CControlUI* pControl);

    // Adds a control to an option group; false when either is missing or it is already there.
    bool AddOptionGroup(LPCWSTR pstrGroupName, CControlUI* pControl);
    // The controls of a group, or null.
    CPtrArrayUI* GetOptionGroup(LPCWSTR pstrGroupName);
    // Removes a control from a group; an emptied group is removed.
    void RemoveOptionGroup(LPCWSTR pstrGroupName, CControlUI* pControl);
    // Frees every option group.
    void RemoveAllOptionGroups();

    // Registers a native child window owned by a control; false for a duplicate or a null argument.
    bool AddNativeWindow(CControlUI* pControl, HWND hChildWnd);
    // Unregisters a native child window; false when it is not registered.
    bool RemoveNativeWindow(HWND hChildWnd);
    // A native window's rectangle in the managed window's client coordinates.
    RECT GetNativeWindowRect(HWND hChildWnd);

    // Adds a control whose DoPostPaint runs after each paint (null ignored).
    bool AddPostPaint(CControlUI* pControl);
    // Removes a control's first occurrence from the post-paint list.
    bool RemovePostPaint(CControlUI* pControl);

    // The managed window.
    HWND GetPaintWindow() const { return m_hWndPaint; }
    // The window's own DC, taken at Init.
    HDC GetPaintDC() const { return m_hDcPaint; }
    // The attached control tree, or null.
    CControlUI* GetRoot() const { return m_pRoot; }
    // The name given at Init.
    LPCWSTR GetName() const { return m_sName.GetData(); }

    // Number of live managers that have a window, in Init order.
    static int GetManagerCount();
    // One of the live managers, or null.
    static CWindowManagerUI* GetManagerAt(int iIndex);

    // ===================================================================== resources

    // Module handle for window classes, windows and resources.
    static HINSTANCE GetInstance();
    // Sets the module handle.
    static void SetInstance(HINSTANCE hInst);
    // Module that resources are loaded from (the instance).
    static HINSTANCE GetResourceInstance();
    // Folder prefix of layout and image files, with a trailing separator when not empty.
    static const CUIString& GetResourcePath();
    // Stores the folder prefix, adding a backslash when it lacks a trailing separator.
    static void SetResourcePath(LPCWSTR pStrPath);
    // Colour adjustment: answers false (off) with the neutral 180, 100, 100.
    static bool GetHSL(short* H, short* S, short* L);
    // The process-wide resource set (created with the first manager).
    static ResourceSet& GetSharedResources();

    // Sends fonts, images and default lists given to this manager to the shared set.
    void SetForceUseSharedRes(bool bForce) { m_bForceUseSharedRes = bForce; }
    // Whether SetForceUseSharedRes is on.
    bool IsForceUseSharedRes() const { return m_bForceUseSharedRes; }
    // This window's own resource set.
    ResourceSet& GetOwnResources() { return m_ResInfo; }

    // Creates and registers a font under a decimal id, replacing one of the same id; null on failure.
    HFONT AddFont(int id, LPCWSTR pStrFontName, int nSize, bool bBold, bool bUnderline, bool bItalic,
                  bool bShared = false);
    // The font of an id (own set, then shared); the default font for a negative or unknown id.
    HFONT GetFont(int id);
    // A registered font with exactly these values (own set, then shared), or null.
    HFONT GetFont(LPCWSTR pStrFontName, int nSize, bool bBold, bool bUnderline, bool bItalic);
    // The record of that font, metrics filled; null when there is none.
    FontData* FindFontInfo(LPCWSTR pStrFontName, int nSize, bool bBold, bool bUnderline, bool bItalic);
    // Counts one more font made by markup text for this window; false once the window has its share.
    bool ReserveMarkupFont();
    // The record of an id, else the default font's; metrics are filled on first use.
    FontData* GetFontInfo(int id);
    // The record holding this handle, else the default font's; metrics are filled on first use.
    FontData* GetFontInfo(HFONT hFont);
    // The window's default font when it has one, else the shared default; metrics filled on first use.
    FontData* GetDefaultFontInfo();
    // Replaces the window's (or the shared) default font; keeps the old one when creation fails.
    void SetDefaultFont(LPCWSTR pStrFontName, int nSize, bool bBold, bool bUnderline, bool bItalic,
                        bool bShared = false);
    // Deletes every font of the chosen set.
    void RemoveAllFonts(bool bShared = false);

    // Loads and registers an image under its name; a record already there stays alive for the
    // controls that hold it, new lookups get the new one. Null on failure (nothing replaced).
    ImageData* AddImage(LPCWSTR bitmap, LPCWSTR type = nullptr, DWORD mask = 0, bool bUseHSL = false,
                        bool bShared = false);
    // Registers an image under its name without decoding it (a layout's <Image> element): the
    // first GetImage decodes it. A record already there is retired as with AddImage. False on failure.
    bool RegisterImage(LPCWSTR bitmap, LPCWSTR type = nullptr, DWORD mask = 0, bool bShared = false);
    // The image of a name (own set, then shared), decoding a registered one now; null when there
    // is none or it does not decode (the registration is then dropped).
    ImageData* GetImage(LPCWSTR bitmap);
    // GetImage, loading into the window's set when absent.
    ImageData* GetImageEx(LPCWSTR bitmap, LPCWSTR type = nullptr, DWORD mask = 0, bool bUseHSL = false);
    // Frees every image of the chosen set.
    void RemoveAllImages(bool bShared = false);

    // Stores a copy of an attribute list for a control class name; the last one wins.
    void AddDefaultAttributeList(LPCWSTR pStrControlName, LPCWSTR pStrControlAttrList, bool bShared = false);
    // The list of a class name (own set, then shared), or null.
    LPCWSTR GetDefaultAttributeList(LPCWSTR pStrControlName);
    // Destroys every list of the chosen set.
    void RemoveAllDefaultAttributeList(bool bShared = false);

    // Stores a copy of a text under a decimal id in the shared set; the last one wins.
    static void AddMultiLanguageString(int id, LPCWSTR pStrMultiLanguage);
    // The text of an id, or null.
    static LPCWSTR GetMultiLanguageString(int id);
    // Expands %{n} tokens in place; nested expansion is bounded so that a self-referring text stops.
    static void ProcessMultiLanguageTokens(CUIString& pStrMultiLanguage);
    // Destroys every multi-language text.
    static void RemoveAllMultiLanguageString();
    // A number that changes whenever a multi-language text is added or removed (expansions kept
    // for a text are stale once it moves).
    static unsigned GetMultiLanguageGeneration();

    // The window's text colour for disabled controls.
    DWORD GetDefaultDisabledColor() const { return m_ResInfo.disabledColor; }
    // The window's default text colour.
    DWORD GetDefaultFontColor() const { return m_ResInfo.fontColor; }
    // The window's default link colour.
    DWORD GetDefaultLinkFontColor() const { return m_ResInfo.linkFontColor; }
    // The window's default hovered-link colour.
    DWORD GetDefaultLinkHoverFontColor() const { return m_ResInfo.linkHoverFontColor; }
    // The window's default selected background colour.
    DWORD GetDefaultSelectedBkColor() const { return m_ResInfo.selectedBkColor; }

    // Applies one attribute of the layout's root element to the window.
    void SetWindowAttribute(LPCWSTR pstrName, LPCWSTR pstrValue);
    // Stores a custom window attribute when both texts are non-empty and the name is new.
    void AddWindowCustomAttribute(LPCWSTR pstrName, LPCWSTR pstrAttr);
    // A stored custom window attribute, or null.
    LPCWSTR GetWindowCustomAttribute(LPCWSTR pstrName);
    // Empties the custom window attributes.
    void RemoveAllWindowCustomAttribute();

    // Stores the initial size; resizes the window while no root is attached.
    void SetInitSize(int cx, int cy);
    // The initial size.
    SIZE GetInitSize() const { return m_szInitWindowSize; }
    // The "sizebox" border widths.
    RECT GetSizeBox() const { return m_rcSizeBox; }
    // The "caption" area.
    RECT GetCaptionRect() const { return m_rcCaption; }
    // The "roundcorner" size.
    SIZE GetRoundCorner() const { return m_szRoundCorner; }
    // The "mininfo" minimum track size.
    SIZE GetMinInfo() const { return m_szMinWindow; }
    // The "maxinfo" maximum track size.
    SIZE GetMaxInfo() const { return m_szMaxWindow; }

    // ===================================================================== appearance
    // The DPI the tree is built and drawn for (96 unless set): the builder scales the layouts it
    // loads for it, draw strings place their images for it and image variants are chosen by it.
    int GetDpi() const { return m_nDpi; }
    // Stores the DPI (values below 1 mean 96); set it before building the tree.
    void SetDpi(int dpi) { m_nDpi = dpi > 0 ? dpi : 96; }
    // Whether the tree is mirrored for a right-to-left language (also the root's "rtl").
    bool IsRightToLeft() const { return m_bRightToLeft; }
    // Mirrors the tree (or not) at the next layout.
    void SetRightToLeft(bool rtl);
    // Whether controls draw with the system's high-contrast colours instead of the skin's.
    bool IsHighContrast() const { return m_bHighContrast; }
    // Switches the high-contrast drawing; repaints.
    void SetHighContrast(bool on);

    // ===================================================================== painting

    // Paint branch of MessageHandler (see the class comment): true when uMsg is painting's, with
    // bHandled the answer MessageHandler gives; false lets the other branches look at it.
    bool PaintMessageHandler(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lRes, bool& bHandled);
    // Repaints a rectangle (normalised in place); a layered window only grows its dirty rectangle.
    // While the manager handles a message the repaint waits for PaintNow at its end; otherwise the
    // platform is asked for a paint.
    void Invalidate(RECT& rcItem);
    // Repaints the whole window.
    void Invalidate();
    // Paints what was invalidated, at once and without a platform paint message: lays the tree out
    // when asked, draws the invalid area into the off-screen surface and copies it to the window.
    // Runs after every message the manager handles; an owner that changed controls outside the
    // window's messages may call it. Nothing for a layered window (its timer paints) or a hidden one.
    void PaintNow();
    // Holds the platform invalidations of changes back until the matching EndPaintBatch, which
    // paints them at once (PaintNow), or leaves them to the platform's paint when a layout is due.
    // MessageHandler brackets every message so; an owner changing controls outside the window's
    // messages may do the same. Batches nest; the manager must outlive the bracket.
    void BeginPaintBatch() { ++m_nMessageDepth; }
    // Ends a batch; the outermost end paints what waited.
    void EndPaintBatch();
    // Asks for a layout pass before the next paint.
    void NeedUpdate() { m_bUpdateNeeded = true; }
    // Whether a layout pass is pending.
    bool IsUpdateNeeded() const { return m_bUpdateNeeded; }
    // Turns per-pixel-alpha composition on or off (top-level windows only).
    void SetLayered(bool bLayered);
    // Per-pixel-alpha window.
    bool IsLayered() const { return m_bLayered; }
    // True while a paint is in progress.
    bool IsPainting() const { return m_bIsPainting; }
    // The off-screen bitmap (null before the first paint and after a full relayout).
    HBITMAP GetOffscreenBitmap() const { return m_hbmpOffscreen; }
    // The memory DC the off-screen bitmap stays selected into (null while there is no bitmap).
    HDC GetOffscreenDC() const { return m_hbmpOffscreen != nullptr ? m_hDcOffscreen : nullptr; }
    // Whether a frame is being drawn into `hDC`, the off-screen surface: its state (the font
    // selected) is put back as a whole when the frame ends.
    bool IsDrawingFrameInto(HDC hDC) const { return m_bDrawing && hDC != nullptr && hDC == m_hDcOffscreen; }
    // Constant opacity through the platform; switches per-pixel layering off.
    void SetOpacity(BYTE nOpacity);
    // The constant opacity.
    BYTE GetOpacity() const { return m_nOpacity; }
    // Constant opacity of the layered composition; redraws the layered image next paint.
    void SetLayeredOpacity(BYTE nOpacity);
    // The layered image's draw string; the image is loaded at once.
    void SetLayeredImage(LPCWSTR pstrImage);
    // The layered image's draw string.
    LPCWSTR GetLayeredImage() const;
    // Outlines every painted area in red (normal windows only).
    void SetShowDirty(bool bShow) { m_bShowDirty = bShow; }
    // Whether dirty areas are outlined.
    bool IsShowDirty() const { return m_bShowDirty; }
    // The union of the rectangles invalidated while layered.
    RECT GetLayeredDirtyRect() const { return m_rcLayeredUpdate; }
    // The union of the rectangles invalidated since the surface was last painted (normal windows).
    RECT GetInvalidRect() const { return m_rcInvalid; }

    // ===================================================================== input and focus

    // Routes one window message to the tree; false lets the owner pass it on.
    bool MessageHandler(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lRes);
    // Keyboard handling before translation (Tab, Alt+character, system keys).
    bool PreMessageHandler(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lRes);
    // Offers a queued message to the manager of its window; true when the caller must drop it.
    static bool TranslateMessage(const LPMSG pMsg);

    // Topmost visible, hit-testable control at a client point, or null.
    CControlUI* FindControlAt(POINT pt) const;
    // Moves the keyboard focus (bFocusWnd: also give the window the platform focus).
    void SetFocus(CControlUI* pControl, bool bFocusWnd = true);
    // Makes the control the target of the next forward tab move, done by the next paint.
    void SetFocusNeeded(CControlUI* pControl);
    // Moves the focus to the next or previous tab stop.
    bool SetNextTabControl(bool bForward = true);
    // The focused control.
    CControlUI* GetFocus() const { return m_pFocus; }
    // Last mouse position in client coordinates.
    POINT GetMousePos() const { return m_ptLastMousePos; }
    // The "noactivate" attribute.
    bool IsNoActivate() const { return m_bNoActivate; }
    // Adds a control that gets EventMouseLeave whenever the hovered control changes (once).
    bool AddMouseLeaveNeeded(CControlUI* pControl);
    // Removes a control's first occurrence from the mouse-leave list.
    bool RemoveMouseLeaveNeeded(CControlUI* pControl);
    // Modifier and button bits from the current keyboard state.
    static WORD MapKeyState();

    // ===================================================================== timers, capture, tooltips

    // Platform capture of the window.
    void SetCapture();
    // Releases the platform capture.
    void ReleaseCapture();
    // Whether the manager holds the capture.
    bool IsCaptured() const { return m_bMouseCapture; }
    // Starts or restarts a control timer; false for a running one or a platform failure.
    bool SetTimer(CControlUI* pControl, UINT nTimerID, UINT uElapse);
    // Stops one timer of a control.
    bool KillTimer(CControlUI* pControl, UINT nTimerID);
    // Removes every timer of a control.
    void KillTimer(CControlUI* pControl);
    // Stops and removes all timers of the window.
    void RemoveAllTimers();

    // ===================================================================== notifications and filters

    // Adds a notification receiver (no duplicate test).
    bool AddNotifier(INotifyUI* pControl);
    // Adds a message filter (no duplicate test).
    bool AddMessageFilter(IMessageFilterUI* pFilter);
    // Removes a message filter's first occurrence.
    bool RemoveMessageFilter(IMessageFilterUI* pFilter);
    // Builds and sends a notification.
    void SendNotify(CControlUI* pControl, LPCWSTR pstrMessage, WPARAM wParam = 0, LPARAM lParam = 0,
                    bool bAsync = false, bool bAllowRepeat = true);
    // Sends a notification record, synchronously or queued.
    void SendNotify(UINotify& Msg, bool bAsync = false, bool bAllowRepeat = true);
    // Posts the private message once until it is processed.
    void PostAsyncNotify();
    // Every notification carries the sender's virtual window name.
    void SetUseVirtualWindows(bool bUse) { m_bUsedVirtualWnd = bUse; }

    // ===================================================================== accessibility

    // WM_GETOBJECT for the window's client (pControl null) or for the native window of pControl:
    // answers the tree's object in lRes; false leaves the request to the system (other object ids,
    // oleacc unavailable, or a control that is not in the tree).
    bool AccessibleObjectRequest(CControlUI* pControl, WPARAM wParam, LPARAM lParam, LRESULT& lRes);
    // Tells accessibility clients that a control changed (EVENT_OBJECT_*): focus, name and state go at
    // once, value changes at most a few times a second per control, show and hide as one reorder of
    // the client. Nothing is sent for a control that is not shown in the attached tree.
    void NotifyAccessibleEvent(DWORD dwEvent, CControlUI* pControl);
    // Announces a text as an alert that screen readers speak at once; null or empty withdraws it.
    void RaiseAccessibleAlert(LPCWSTR pstrText);
    // The child id that events name a control with (negative, stable while the control lives), 0 for null.
    LONG GetAccessibleId(CControlUI* pControl);

private:
    // ===================================================================== attachment and registries (data)
    CUIString m_sName;
    HWND m_hWndPaint = nullptr;
    HDC m_hDcPaint = nullptr;
    CControlUI* m_pRoot = nullptr;
    CStringMapUI m_mNameHash;          // name -> control
    CStringMapUI m_mOptionGroup;       // group name -> CPtrArrayUI* (owned)
    CPtrArrayUI m_aNativeWindow;       // HWND, parallel to m_aNativeWindowControl
    CPtrArrayUI m_aNativeWindowControl;
    CPtrArrayUI m_aPostPaintControls;
    CPtrArrayUI m_aDelayedCleanup;
    CPtrArrayUI m_aFoundControls;      // scratch list of the partial layout pass
    bool m_bListed = false;            // present in the process-wide list

    static CPtrArrayUI& ManagerList();
    // First construction in the process: shared default font, common controls, msimg32.
    static void PrepareProcess();
    // The solid red pen of the update rectangle, made on first use and deleted when the module unloads.
    static HPEN UpdateRectPen();
    // Destroys every queued notification without delivering it (new root, destruction).
    void FreeAsyncNotifications();

    // ===================================================================== resources (data)
    ResourceSet m_ResInfo;
    int m_nMarkupFonts = 0;               // fonts markup text made for this window
    size_t m_nImageBytes = 0;             // pixel memory this window decoded (own images freed: 0)
    CStringMapUI m_mWindowCustomAttrHash; // name -> CUIString* (owned)
    bool m_bForceUseSharedRes = false;
    SIZE m_szInitWindowSize = {0, 0};
    RECT m_rcSizeBox = {0, 0, 0, 0};
    RECT m_rcCaption = {0, 0, 0, 0};
    SIZE m_szRoundCorner = {0, 0};
    int m_nDpi = 96;
    bool m_bRightToLeft = false;
    bool m_bHighContrast = false;

    // Decodes a named image for this window's DPI within its pixel budget; null on failure.
    ImageData* DecodeImageNamed(LPCWSTR bitmap, LPCWSTR type, DWORD mask);
    // The set's record of a name, decoding a pending one in place; null when absent or undecodable.
    ImageData* ResolveImage(ResourceSet& set, LPCWSTR bitmap);
    ResourceSet& TargetSet(bool bShared) { return (bShared || m_bForceUseSharedRes) ? GetSharedResources() : m_ResInfo; }
    void FillMetrics(FontData* pFont);

    // ===================================================================== painting (data)
    HDC m_hDcOffscreen = nullptr;
    HBITMAP m_hbmpOffscreen = nullptr;
    HGDIOBJ m_hbmpOffscreenOld = nullptr;  // what the off-screen DC held before the bitmap
    DWORD* m_pOffscreenBits = nullptr;     // layered only: bottom-up ARGB rows
    HDC m_hDcBackground = nullptr;
    HBITMAP m_hbmpBackground = nullptr;
    DWORD* m_pBackgroundBits = nullptr;
    HBITMAP m_hbmpBackgroundOld = nullptr; // bitmap the background DC held before ours
    SIZE m_szOffscreen = {0, 0};           // size the off-screen surface was made with
    SIZE m_szBackground = {0, 0};          // size the background surface was made with
    bool m_bUpdateNeeded = false;
    bool m_bFirstLayout = true;
    bool m_bIsPainting = false;
    bool m_bLayered = false;
    BYTE m_nOpacity = 255;
    bool m_bLayeredChanged = false;
    RECT m_rcLayeredUpdate = {0, 0, 0, 0};
    // Normal windows: the off-screen surface keeps the last frame, so a paint redraws only this
    // union of what was invalidated and copies the rest.
    RECT m_rcInvalid = {0, 0, 0, 0};
    int m_nMessageDepth = 0;               // messages being handled: their invalidations wait for PaintNow
    bool m_bPaintDeferred = false;         // an invalidation waits for the PaintNow after its message
    bool m_bFrameOpen = false;             // a frame lays out: what it invalidates, it draws
    bool m_bDrawing = false;               // a frame draws: what it invalidates goes to the next one
    ImageAttr* m_pLayeredImage = nullptr;  // owned
    bool m_bShowDirty = false;

    struct DeliveryGuard;
    void OnPaint();
    // Lays the tree out when asked, moves a pending focus and sends "windowinit" after the first
    // layout; false when the paint must stop (the manager is gone, or a layered window's first
    // layout asks for the next paint).
    bool PrepareFrame(const RECT& rcClient, DeliveryGuard& guard, bool& laidOut);
    // Draws rcDraw of the tree into the off-screen surface (made beforehand) and presents it:
    // copies rcCopy to the window, or composes the layered window.
    void DrawFrame(const RECT& rcClient, const RECT& rcDraw, const RECT& rcCopy);
    // Makes the off-screen surface when it is missing; true when it was made (all of it is to draw).
    bool MakeOffscreen(int width, int height);
    // The invalid area within the client, emptied; all of the client for a new surface.
    RECT TakeInvalid(const RECT& rcClient, bool newSurface);
    // Ends a frame; a layout asked for during it gets a platform paint.
    void FinishFrame();
    // Adds a rectangle to the invalid area; the platform is asked to paint it when no PaintNow follows.
    void AddInvalid(const RECT& rc);
    void OnPrintClient(HDC hDC, LPARAM lParam);
    void DeleteOffscreen();
    void DeleteBackground();
    void PaintLayeredNativeWindows(const RECT& rcPaint);
    void ComposeLayered(const RECT& rcClient, const RECT& rcPaint);

    // ===================================================================== input and focus (data)
    CControlUI* m_pFocus = nullptr;
    CControlUI* m_pEventHover = nullptr;
    CControlUI* m_pEventClick = nullptr;   // pressed control
    CControlUI* m_pEventKey = nullptr;
    POINT m_ptLastMousePos = {-1, -1};
    bool m_bMouseTracking = false;
    bool m_bNoActivate = false;
    bool m_bFocusNeeded = false;
    SIZE m_szMinWindow = {0, 0};
    SIZE m_szMaxWindow = {0, 0};
    CPtrArrayUI m_aNeedMouseLeaveNeeded;
    // A delivery in progress on the stack (innermost first); told when the manager dies or a watched
    // control is destroyed, so that code after a callback touches nothing that is gone.
    struct DeliveryGuard
    {
        explicit DeliveryGuard(CWindowManagerUI* pManager);
        ~DeliveryGuard();
        DeliveryGuard(const DeliveryGuard&) = delete;
        DeliveryGuard& operator=(const DeliveryGuard&) = delete;
        CWindowManagerUI* manager;
        DeliveryGuard* next;
        bool alive;             // false once the manager is destroyed
        CControlUI* watched[3]; // each nulled when its control is destroyed
    };
    // Marks every delivery in progress dead when the manager is destroyed (after the destructor's body).
    struct DeliveryGuardList
    {
        DeliveryGuard* head = nullptr;
        ~DeliveryGuardList();
    };
    DeliveryGuardList m_deliveryGuards;
    // MessageHandler's work, without the paint that follows it.
    bool HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lRes);
    // Forgets a destroyed control in the input, timer, tooltip and notification state and in the
    // deliveries in progress; ReapObjects calls it.
    void ForgetControlReferences(CControlUI* pControl);
    // The message branches after the filters, the layered non-client messages and painting: a short
    // dispatch to the handlers below. Each handler answers MessageHandler's handled flag (lRes only
    // where it says so), and true whenever a callback destroyed the manager.
    bool RouteMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lRes, DeliveryGuard& guard);
    // WM_CLOSE: leave and release to the hovered and pressed controls; the focus drops, the tooltip goes.
    bool OnClose(DeliveryGuard& guard);
    // WM_SIZE: the focused control hears of it and the tree is laid out again.
    bool OnSize(WPARAM wParam, LPARAM lParam, DeliveryGuard& guard);
    // WM_GETMINMAXINFO: the "mininfo" and "maxinfo" sizes that are set replace the platform's.
    bool OnGetMinMaxInfo(LPARAM lParam);
    // WM_MOUSEACTIVATE: a "noactivate" window answers MA_NOACTIVATE in lRes.
    bool OnMouseActivate(LRESULT& lRes);
    // WM_MOUSEMOVE: hover changes, enter/leave and the move event.
    bool OnMouseMove(WPARAM wParam, LPARAM lParam, DeliveryGuard& guard);
    // WM_MOUSELEAVE: a synthetic move (to the native child under the cursor, or nowhere) ends the hover.
    bool OnMouseLeave(DeliveryGuard& guard);
    // WM_MOUSEHOVER: the hover event and the tooltip.
    bool OnMouseHover(WPARAM wParam, LPARAM lParam, DeliveryGuard& guard);
    // WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, WM_RBUTTONDOWN: focus, capture and the press of the control hit.
    bool OnButtonDown(UINT uMsg, WPARAM wParam, LPARAM lParam, DeliveryGuard& guard);
    // WM_LBUTTONUP: the capture goes and the pressed control gets its release.
    bool OnButtonUp(WPARAM wParam, LPARAM lParam, DeliveryGuard& guard);
    // WM_CAPTURECHANGED: a capture lost to another window cancels the press of the pressed control.
    bool OnCaptureChanged(LPARAM lParam, DeliveryGuard& guard);
    // WM_CONTEXTMENU: the pressed control gets the context menu event.
    bool OnContextMenu(WPARAM wParam, LPARAM lParam, DeliveryGuard& guard);
    // WM_MOUSEWHEEL: the wheel event to the control under the pointer, then hover follows the content.
    bool OnMouseWheel(WPARAM wParam, LPARAM lParam, DeliveryGuard& guard);
    // WM_SETCURSOR: a control under the cursor that asks for it sets the cursor.
    bool OnSetCursor(WPARAM wParam, LPARAM lParam);
    // WM_KEYDOWN and WM_CHAR: the event to the focused control; a key-down makes it the key-up's target.
    bool OnKeyDownOrChar(UINT uMsg, WPARAM wParam, LPARAM lParam, DeliveryGuard& guard);
    // WM_KEYUP: the release to the control that got the key-down.
    bool OnKeyUp(WPARAM wParam, LPARAM lParam, DeliveryGuard& guard);
    // WM_TIMER (ticks painting leaves over): the timer event to the control that owns the timer.
    bool OnTimer(WPARAM wParam, LPARAM lParam, DeliveryGuard& guard);
    // WM_KILLFOCUS: focus moving into a registered native child window focuses its control.
    bool OnKillFocus(WPARAM wParam, DeliveryGuard& guard);
    // WM_NOTIFY, WM_COMMAND, WM_CTLCOLOREDIT, WM_CTLCOLORSTATIC: reflected to their child window, lRes its answer.
    bool OnChildMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lRes);
    // Where BeginFocusMove stops before the focused control loses the focus.
    enum FocusMoveStop
    {
        StopAtFocusedTarget, // the target holds the focus already (SetFocus)
        StopAtNoTarget,      // there is no target (SetFocusNeeded)
    };
    // The start SetFocus and SetFocusNeeded share: the window takes the platform focus when bFocusWnd,
    // then, unless the move stops, the focused control loses the focus (kill-focus event naming
    // pControl, "killfocus" notification). pControl is re-read after each callback; false when the move
    // ends here (stopped, or the manager died on the way).
    bool BeginFocusMove(CControlUI*& pControl, bool bFocusWnd, FocusMoveStop stop, DeliveryGuard& guard);

    // ===================================================================== timers, capture, tooltips (data)
    bool m_bMouseCapture = false;
    UINT m_uTimerID = 0x1000;              // last platform timer id handed out
    CPtrArrayUI m_aTimers;                 // owned timer records
    DWORD m_dwHoverTime = 1000;
    HWND m_hwndTooltip = nullptr;
    TOOLINFOW m_ToolTip = {};
    CControlUI* m_pLastToolTip = nullptr;
    int m_nLastToolTipWidth = -1;
    // One control timer; owned by m_aTimers.
    struct ControlTimer;
    // The text the tooltip window was last given (it must outlive the call that set it).
    CUIString m_sToolTipText;
    // Shows the tooltip of a control at a client point.
    void ShowToolTip(CControlUI* pControl, POINT pt);
    // Hides the tooltip when its window exists.
    void HideToolTip();

    // ===================================================================== notifications and filters (data)
    CPtrArrayUI m_aNotifiers;              // INotifyUI*
    CPtrArrayUI m_aMessageFilters;         // IMessageFilterUI*
    CPtrArrayUI m_aAsyncNotify;            // owned UINotify*
    bool m_bAsyncNotifyPosted = false;
    bool m_bUsedVirtualWnd = false;
    // Hands a record to the sender's OnNotify and to every receiver; false when the manager died meanwhile.
    bool DeliverNotify(UINotify& Msg);
    // The private message: delivers the queue, then deletes the controls of the delayed-cleanup list.
    void ProcessAsyncNotify();

    // ===================================================================== accessibility (data)
    CAccessibleTree* m_pAccessible = nullptr; // made on first use; shared with the clients' objects
    bool m_bFocusingWindow = false;           // a focus move is giving the window the platform focus
    // The tree, made on first use; null when it cannot be made.
    CAccessibleTree* Accessible();
    // Cuts the clients' objects off the tree (destruction).
    void DisconnectAccessible();
    // WM_SETFOCUS: the window got the platform focus; clients hear of the control that has the focus.
    void OnAccessibleWindowFocus();
    // WM_SKINUI_ACCESSIBLE_ACTION: the control's own activation, as a click would do it.
    void OnAccessibleAction(WPARAM wParam, DeliveryGuard& guard);
};

} // namespace SkinUI
