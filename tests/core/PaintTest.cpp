// Painting on real windows: layout before paint, "windowinit", repaint requests during a paint,
// dirty outlines, the deferred tab move, layered composition and WM_PRINTCLIENT.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/core/WindowManagerTestHost.h"
#include "ui/controls/Container.h"
#include "ui/controls/Control.h"
#include "ui/controls/HorizontalLayout.h"
#include "ui/core/Notify.h"
#include "ui/core/WindowManager.h"

using namespace SkinUI;
using SkinUITest::DibPixel;
using SkinUITest::ManagerHost;
using SkinUITest::ReadPixel;
using SkinUITest::ReadWindowPixel;

namespace {

// One log is shared by all the probes and notifiers of a test, so an entry's position gives its
// order across different objects.
typedef std::vector<std::string> Log;

// The choice decides the alpha that ends up in a 32-bit surface, so it matters only to the layered
// tests. Ordinary windows show the same colour either way.
enum class Fill
{
    None,
    Gdi,        // FillRect: GDI leaves alpha 0
    Premultiplied // writes 0xAARRGGBB straight into the 32-bit surface, as alpha-aware drawing does
};

// A control that records its layout and paint calls and fills its rectangle with a colour.
class Probe : public CControlUI
{
public:
    // The log is borrowed, and a null log turns recording off. With argb left at 0 the probe fills
    // nothing whatever the fill mode, yet it still counts and records its paints.
    Probe(Log* log, const char* tag, DWORD argb = 0, Fill fill = Fill::Gdi)
        : m_log(log), m_tag(tag), m_argb(argb), m_fill(fill)
    {
    }

    // The entry is written before the base class runs. The call must still reach the base, because
    // DoPaint falls back on GetPos for the rectangle to fill.
    void SetPos(RECT rc, bool bNeedInvalidate) override
    {
        if (m_log != nullptr) m_log->push_back(m_tag + ":pos");
        CControlUI::SetPos(rc, bNeedInvalidate);
    }

    bool DoPaint(HDC hDC, const RECT& rcPaint, CControlUI* pStopControl) override
    {
        (void)pStopControl;
        // Counted before any clipping, so a call that ends up filling nothing still counts as a
        // paint.
        ++paints;
        if (m_log != nullptr) m_log->push_back(m_tag + ":paint");
        RECT rc;
        // A non-empty area wins over the laid-out position, which lets a probe draw without ever
        // having been laid out. The intersection below then keeps the fill inside the paint
        // rectangle: area {10,10,50,50} with paint area {0,0,20,20} fills {10,10,20,20}.
        const RECT& own = ::IsRectEmpty(&area) ? GetPos() : area;
        if (m_fill != Fill::None && m_argb != 0 && ::IntersectRect(&rc, &own, &rcPaint)) {
            if (m_fill == Fill::Gdi) {
                // A COLORREF stores red in its lowest byte while m_argb stores blue there, so the
                // channels are taken apart and rebuilt: 0xFF2040C0 becomes RGB(0x20, 0x40, 0xC0).
                // The alpha byte is dropped.
                HBRUSH brush = ::CreateSolidBrush(RGB((m_argb >> 16) & 0xFF, (m_argb >> 8) & 0xFF, m_argb & 0xFF));
                ::FillRect(hDC, &rc, brush);
                ::DeleteObject(brush);
            } else {
                WriteSurface(hDC, rc);
            }
        }
        // The flag is cleared before the request so that it fires for one paint only. Left set,
        // every paint would ask for another layout and the window would never settle.
        if (askLayoutDuringPaint) {
            askLayoutDuringPaint = false;
            NeedUpdate();
        }
        return true;
    }

    void DoPostPaint(HDC hDC, const RECT& rcPaint) override
    {
        if (m_log != nullptr) m_log->push_back(m_tag + ":postpaint");
        CControlUI::DoPostPaint(hDC, rcPaint);
    }

    // Replaces the base class's flags completely. The answer follows tabStop at the moment of the
    // call, so a test must set tabStop before the paint that moves the focus.
    UINT GetControlFlags() const override { return tabStop ? static_cast<UINT>(ControlFlagTabStop) : 0u; }

    int paints = 0;
    // Uses the same client coordinates as the paint rectangle. Changing it does not invalidate
    // anything, so the test has to ask for the repaint itself.
    RECT area = {0, 0, 0, 0}; // painted instead of the item rectangle when not empty
    bool askLayoutDuringPaint = false;
    bool tabStop = false;

private:
    // Stores the raw value, alpha included, without blending. The loops bound only the right and
    // bottom edges by the bitmap, so the rectangle must not start at a negative coordinate.
    void WriteSurface(HDC hDC, const RECT& rc)
    {
        HBITMAP bmp = static_cast<HBITMAP>(::GetCurrentObject(hDC, OBJ_BITMAP));
        DIBSECTION ds = {};
        // GetObject fills a whole DIBSECTION only for a bitmap made as a DIB section. Any other
        // bitmap gives a smaller size, and the function returns without drawing.
        if (::GetObjectW(bmp, sizeof(ds), &ds) != sizeof(ds) || ds.dsBm.bmBits == nullptr) return;
        ::GdiFlush();
        // GDI may batch its calls, so the flush above has to come before direct access to the
        // bits. Otherwise drawing queued earlier could land on top of these pixels.
        DWORD* bits = static_cast<DWORD*>(ds.dsBm.bmBits);
        int w = ds.dsBm.bmWidth;
        int h = ds.dsBm.bmHeight;
        for (int y = rc.top; y < rc.bottom && y < h; ++y) {
            // A positive header height means that rows are stored bottom-up: with h = 100, y = 10
            // is found in row 89. Top-down bitmaps use y as it is.
            int row = ds.dsBmih.biHeight > 0 ? h - 1 - y : y;
            // Indexing by w assumes 32 bits per pixel, where a row is exactly w DWORDs long and
            // has no padding.
            for (int x = rc.left; x < rc.right && x < w; ++x) bits[row * w + x] = m_argb;
        }
    }

    Log* m_log;
    std::string m_tag;
    DWORD m_argb;
    Fill m_fill;
};

// Records one kind of notification and drops the rest, so entries in the shared log can be counted
// without filtering. Unlike Probe it needs a log that is not null.
class NotifyLog : public INotifyUI
{
public:
    explicit NotifyLog(Log* log) : m_log(log) {}
    void Notify(UINotify& msg) override
    {
        std::wstring type = msg.type.GetData();
        if (type == L"windowinit") {
            m_log->push_back("windowinit");
            windowinitSenders.push_back(msg.sender);
        }
    }
    // Kept in order of arrival, so back() is the root that was greeted last. The pointers are only
    // compared, not followed.
    std::vector<CControlUI*> windowinitSenders;

private:
    Log* m_log;
};

// Compares whole entries, so "a:paint" does not count "a:postpaint".
int Count(const Log& log, const std::string& entry)
{
    int n = 0;
    for (const std::string& e : log) n += e == entry ? 1 : 0;
    return n;
}

// Gives the first match, or -1 when there is none. Since -1 is below every index, an entry missing
// on the left of EXPECT_LT would pass unnoticed, so ordering checks need a guard such as ASSERT_GE
// first.
int IndexOf(const Log& log, const std::string& entry)
{
    for (size_t i = 0; i < log.size(); ++i) {
        if (log[i] == entry) return static_cast<int>(i);
    }
    return -1;
}

bool IsEmptyRect(const RECT& rc) { return ::IsRectEmpty(&rc) != FALSE; }

// Joins the two parts without adding a separator, so the fixture folder must already end in one.
std::wstring Fixture(const wchar_t* name) { return SkinUITest::CoreFixtures() + name; }

// Paints the window's client area white straight through its DC, so that a later paint shows.
void Whiten(HWND hwnd)
{
    // A DC from GetDC is not tied to the update region and does not reach the manager's own
    // bitmap. The white therefore stays on the window until a later paint draws or copies over it.
    HDC dc = ::GetDC(hwnd);
    RECT rc;
    ::GetClientRect(hwnd, &rc);
    ::FillRect(dc, &rc, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    ::ReleaseDC(hwnd, dc);
}

} // namespace

TEST(PaintOrder, WindowWithoutRootPaintsItsUpdateAreaBlack)
{
    ManagerHost host(120, 80);
    // Uses up the update region left from creating the window, so that the rectangle invalidated
    // below is the only area the second paint covers.
    host.Paint();
    Whiten(host.hwnd());
    ASSERT_EQ(ReadWindowPixel(host.hwnd(), 30, 30), 0xFFFFFFu);
    RECT rc = {10, 10, 50, 50};
    ::InvalidateRect(host.hwnd(), &rc, FALSE);
    host.Paint();
    EXPECT_EQ(ReadWindowPixel(host.hwnd(), 30, 30), 0x000000u);
    EXPECT_EQ(ReadWindowPixel(host.hwnd(), 70, 60), 0xFFFFFFu) << "outside the update area";
}

// Three paints are compared: the first with layout pending, one with nothing but an invalid area,
// and one after the root was replaced. Only the first and the last may lay out and send
// "windowinit".
TEST(PaintOrder, FirstPaintLaysOutSendsWindowInitOnceThenPaints)
{
    Log log;
    ManagerHost host(200, 100);
    NotifyLog notify(&log);
    host.pm.AddNotifier(&notify);
    Probe* root = new Probe(&log, "root", 0xFF2040C0);
    host.pm.AttachDialog(root);
    host.Paint();

    // Guards the comparisons below: once "root:pos" is known to exist, each EXPECT_LT also proves
    // that the entry on its right is present.
    ASSERT_GE(IndexOf(log, "root:pos"), 0);
    EXPECT_LT(IndexOf(log, "root:pos"), IndexOf(log, "windowinit"));
    EXPECT_LT(IndexOf(log, "windowinit"), IndexOf(log, "root:paint"));
    EXPECT_EQ(Count(log, "windowinit"), 1);
    ASSERT_EQ(notify.windowinitSenders.size(), 1u);
    EXPECT_EQ(notify.windowinitSenders[0], root);
    EXPECT_EQ(ReadWindowPixel(host.hwnd(), 100, 50), 0x2040C0u);
    EXPECT_NE(host.pm.GetOffscreenBitmap(), nullptr);

    log.clear();
    // Invalidates without asking for a layout, so the probe is painted again but not positioned
    // again.
    host.pm.Invalidate();
    host.Paint();
    EXPECT_EQ(Count(log, "windowinit"), 0);
    EXPECT_EQ(Count(log, "root:pos"), 0) << "no layout was pending";
    EXPECT_EQ(Count(log, "root:paint"), 1);

    log.clear();
    Probe* second = new Probe(&log, "second", 0xFF00A000);
    host.pm.AttachDialog(second);
    ::InvalidateRect(host.hwnd(), nullptr, FALSE);
    host.Paint();
    EXPECT_EQ(Count(log, "windowinit"), 1) << "a new root is greeted again";
    EXPECT_EQ(notify.windowinitSenders.back(), second);
    EXPECT_EQ(ReadWindowPixel(host.hwnd(), 100, 50), 0x00A000u);
    // Lets messages that are still queued run while the notifier and the log exist.
    ManagerHost::Pump();
}

// UpdateWindow sends WM_PAINT directly, so the notification arrives while the manager's paint code
// is still on the stack. After it returns, that code must not touch the manager or the window
// again.
TEST(PaintOrder, WindowInitReceiverMayDestroyTheWindow)
{
    struct Destroyer : INotifyUI
    {
        ManagerHost* host = nullptr;
        void Notify(UINotify& msg) override
        {
            if (msg.type == L"windowinit" && host != nullptr) {
                // The member is cleared before the delete because destroying a window sends
                // messages of its own. A notification coming back in would then find null and not
                // delete a second time.
                ManagerHost* doomed = host;
                host = nullptr;
                delete doomed; // the owner gives up on the window from inside the paint
            }
        }
    };
    Destroyer destroyer;
    destroyer.host = new ManagerHost(100, 50);
    // Copied out now, since the host is gone by the time IsWindow is asked.
    HWND hwnd = destroyer.host->hwnd();
    destroyer.host->pm.AddNotifier(&destroyer);
    destroyer.host->pm.AttachDialog(new Probe(nullptr, "root", 0xFF808080));
    ::UpdateWindow(hwnd);
    EXPECT_EQ(destroyer.host, nullptr);
    EXPECT_FALSE(::IsWindow(hwnd));
}

TEST(PaintOrder, PostPaintControlsFollowTheTreeInListOrder)
{
    Log log;
    ManagerHost host(200, 100);
    CContainerUI* root = new CContainerUI();
    Probe* a = new Probe(&log, "a");
    Probe* b = new Probe(&log, "b");
    root->Add(a);
    root->Add(b);
    host.pm.AttachDialog(root);
    // Registered in the opposite order to the tree, b before a, so the result shows whether the
    // list or the tree decides the order of post-painting.
    host.pm.AddPostPaint(b);
    host.pm.AddPostPaint(a);
    host.Paint();
    int paintA = IndexOf(log, "a:paint");
    int paintB = IndexOf(log, "b:paint");
    int postB = IndexOf(log, "b:postpaint");
    int postA = IndexOf(log, "a:postpaint");
    ASSERT_GE(paintA, 0);
    ASSERT_GE(postA, 0);
    EXPECT_LT(paintB, postB);
    EXPECT_LT(paintA, postB);
    EXPECT_LT(postB, postA);
}

TEST(PaintOrder, PaintBranchAnswers)
{
    ManagerHost host(100, 50);
    host.pm.AttachDialog(new Probe(nullptr, "root"));
    LRESULT lRes = 0;
    bool handled = false;
    // The return value tells whether this branch answered the message, and lRes carries the window
    // procedure's result. For WM_ERASEBKGND a result of 1 tells Windows that the background needs
    // no erasing.
    EXPECT_TRUE(host.pm.PaintMessageHandler(WM_ERASEBKGND, 0, 0, lRes, handled));
    EXPECT_TRUE(handled);
    EXPECT_EQ(lRes, 1);
    EXPECT_EQ(::SendMessageW(host.hwnd(), WM_ERASEBKGND, 0, 0), 1);
    // Preset to true, so the check after the call shows that WM_PAINT leaves the flag standing.
    handled = true;
    EXPECT_TRUE(host.pm.PaintMessageHandler(WM_PAINT, 0, 0, lRes, handled));
    EXPECT_TRUE(handled);
    EXPECT_FALSE(host.pm.PaintMessageHandler(WM_TIMER, LAYERED_UPDATE_TIMER_ID, 0, lRes, handled))
        << "not layered: the tick is a control timer's business";
    EXPECT_FALSE(host.pm.PaintMessageHandler(WM_MOUSEMOVE, 0, 0, lRes, handled));
}

// The request arrives after this paint has done its layout step, so it can't be served at once. It
// must stay pending and leave an invalid area behind, or nothing would trigger the next paint.
TEST(PaintOrder, LayoutRequestDuringPaintInvalidatesAgain)
{
    Log log;
    ManagerHost host(200, 100);
    Probe* root = new Probe(&log, "root", 0xFF808080);
    host.pm.AttachDialog(root);
    host.Paint();
    EXPECT_FALSE(host.HasUpdateRect());

    root->askLayoutDuringPaint = true;
    host.pm.Invalidate();
    host.Paint();
    EXPECT_TRUE(host.pm.IsUpdateNeeded());
    EXPECT_TRUE(host.HasUpdateRect()) << "the paint asks for another one";
    log.clear();
    host.Paint();
    EXPECT_EQ(Count(log, "root:pos"), 1) << "the next paint lays out";
    EXPECT_FALSE(host.HasUpdateRect());
}

// NeedUpdate on one child must not spread to its sibling: after the baseline of one layout each,
// only b is positioned again.
TEST(PaintOrder, PartialLayoutTouchesOnlyControlsThatNeedIt)
{
    Log log;
    ManagerHost host(200, 100);
    CContainerUI* root = new CContainerUI();
    Probe* a = new Probe(&log, "a", 0xFF0000FF);
    Probe* b = new Probe(&log, "b", 0xFF00FF00);
    root->Add(a);
    root->Add(b);
    host.pm.AttachDialog(root);
    host.Paint();
    ASSERT_EQ(Count(log, "a:pos"), 1);
    ASSERT_EQ(Count(log, "b:pos"), 1);

    log.clear();
    b->NeedUpdate();
    host.Paint();
    EXPECT_EQ(Count(log, "b:pos"), 1);
    EXPECT_EQ(Count(log, "a:pos"), 0);
}

TEST(PaintOrder, DeferredTabMoveHappensInTheFirstPaint)
{
    ManagerHost host(200, 100);
    CContainerUI* root = new CContainerUI();
    // Placed ahead of the real tab stop, so the move has to pass over a control without the flag
    // instead of taking the first child.
    Probe* plain = new Probe(nullptr, "plain");
    Probe* stop = new Probe(nullptr, "stop");
    stop->tabStop = true;
    root->Add(plain);
    root->Add(stop);
    host.pm.AttachDialog(root);
    EXPECT_EQ(host.pm.GetFocus(), nullptr);
    host.Paint();
    EXPECT_EQ(host.pm.GetFocus(), stop) << "the first paint lays out and then moves the focus";
}

// Both controls are tab stops, so a move still pending from AttachDialog would have somewhere to
// go and would take the focus away from the chosen one.
TEST(PaintOrder, FocusChosenBeforeTheFirstPaintStays)
{
    ManagerHost host(200, 100);
    CContainerUI* root = new CContainerUI();
    Probe* first = new Probe(nullptr, "first");
    Probe* chosen = new Probe(nullptr, "chosen");
    first->tabStop = true;
    chosen->tabStop = true;
    root->Add(first);
    root->Add(chosen);
    host.pm.AttachDialog(root);
    host.pm.SetFocus(chosen, false);
    host.Paint();
    EXPECT_EQ(host.pm.GetFocus(), chosen) << "the pending tab move must not carry the focus on";
}

TEST(PaintDirty, ShowDirtyOutlinesEachPaintedAreaInRed)
{
    ManagerHost host(200, 100);
    host.pm.AttachDialog(new Probe(nullptr, "root", 0xFFFFFFFF));
    host.Paint();
    // Switched on after the first full paint, so that paint leaves no outline of its own around
    // the window.
    host.pm.SetWindowAttribute(L"showdirty", L"true");
    RECT rc = {20, 20, 60, 50};
    ::InvalidateRect(host.hwnd(), &rc, FALSE);
    host.Paint();
    // The pixel helper returns 0xRRGGBB, the reverse of a COLORREF. The right and bottom edges of
    // a RECT are exclusive, so the last outlined pixel of {20,20,60,50} is (59,49).
    const DWORD red = 0xDC0000; // RGB(220, 0, 0)
    EXPECT_EQ(ReadWindowPixel(host.hwnd(), 20, 20), red);
    EXPECT_EQ(ReadWindowPixel(host.hwnd(), 59, 49), red);
    EXPECT_EQ(ReadWindowPixel(host.hwnd(), 40, 20), red);
    EXPECT_EQ(ReadWindowPixel(host.hwnd(), 40, 35), 0xFFFFFFu) << "inside stays as painted";
    EXPECT_EQ(ReadWindowPixel(host.hwnd(), 100, 80), 0xFFFFFFu) << "outside the painted area";
}

// Invalidate corrects the caller's rectangle in place: negative left and top become 0, and a right
// or bottom that lies before its opposite edge is raised to it. In the second case right 20 is
// below left 30 and becomes 30, which leaves no width.
TEST(PaintInvalidate, RectanglesAreNormalised)
{
    struct Case
    {
        RECT in;
        RECT out;
    };
    const Case cases[] = {
        {{-5, -5, 10, 10}, {0, 0, 10, 10}},
        {{30, 10, 20, 40}, {30, 10, 30, 40}},
        {{30, 40, 50, 20}, {30, 40, 50, 40}},
    };
    ManagerHost host(200, 100);
    host.pm.AttachDialog(new Probe(nullptr, "root"));
    host.Paint();
    for (const Case& c : cases) {
        // Works on a copy because the call writes to its argument. The window is validated first,
        // so the update rectangle read later comes from this case alone.
        RECT rc = c.in;
        ::ValidateRect(host.hwnd(), nullptr);
        host.pm.Invalidate(rc);
        EXPECT_TRUE(::EqualRect(&rc, &c.out)) << rc.left << "," << rc.top << "," << rc.right << "," << rc.bottom;
        RECT update = {0, 0, 0, 0};
        BOOL any = ::GetUpdateRect(host.hwnd(), &update, FALSE);
        if (::IsRectEmpty(&c.out)) {
            EXPECT_FALSE(any) << "an empty width invalidates nothing";
        } else {
            EXPECT_TRUE(::EqualRect(&update, &c.out));
        }
    }
}

TEST(PaintLayered, WithoutImageUnpaintedPixelsAreTransparent)
{
    // A popup, since the manager refuses to make child windows layered.
    ManagerHost host(200, 100, WS_POPUP | WS_VISIBLE, 0, nullptr, 300, 300);
    host.pm.SetLayered(true);
    ASSERT_TRUE(host.pm.IsLayered());
    EXPECT_NE(::GetWindowLongW(host.hwnd(), GWL_EXSTYLE) & WS_EX_LAYERED, 0);
    Probe* item = new Probe(nullptr, "item", 0xFF00C000, Fill::Premultiplied);
    item->area = {10, 10, 50, 50};
    host.pm.AttachDialog(item);
    host.SendPaint();

    HBITMAP surface = host.pm.GetOffscreenBitmap();
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(DibPixel(surface, 20, 20), 0xFF00C000u);
    EXPECT_EQ(DibPixel(surface, 100, 60), 0u) << "unpainted: fully transparent";

    // The control moves away: its old pixels are cleared, not left behind.
    item->area = {120, 10, 160, 50};
    host.pm.Invalidate();
    host.SendPaint();
    // The bitmap is fetched again after the paint, so the checks do not rely on the old handle
    // still being current.
    EXPECT_EQ(DibPixel(surface = host.pm.GetOffscreenBitmap(), 20, 20), 0u);
    EXPECT_EQ(DibPixel(surface, 130, 20), 0xFF00C000u);
}

// The probe fills through GDI, which leaves alpha 0, so any alpha found in the surface must have
// come from the image. The window is 200 wide, so x = 20 and x = 180 lie well to either side of
// the mask's middle.
TEST(PaintLayered, ImageMasksTheContent)
{
    struct Case
    {
        const wchar_t* image;
        int x, y;
        DWORD pixel;
        const char* why;
    };
    const Case cases[] = {
        // left half opaque, right half transparent
        {L"halfmask.png", 20, 50, 0xFFFF0000u, "opaque image: content shown, alpha from the image"},
        {L"halfmask.png", 180, 50, 0u, "transparent image: nothing"},
        // alpha 128 everywhere: the content is weighted by the image's alpha (255 * 128 / 255 = 0x80)
        {L"halfalpha.png", 100, 50, 0x80800000u, "half transparent image: content pre-multiplied"},
    };
    for (const Case& c : cases) {
        ManagerHost host(200, 100, WS_POPUP | WS_VISIBLE, 0, nullptr, 300, 300);
        std::wstring mask = Fixture(c.image);
        // The attribute alone makes the window layered; SetLayered is not called here.
        host.pm.SetWindowAttribute(L"layeredimage", mask.c_str());
        ASSERT_TRUE(host.pm.IsLayered());
        host.pm.AttachDialog(new Probe(nullptr, "root", 0xFFFF0000, Fill::Gdi));
        host.SendPaint();

        HBITMAP surface = host.pm.GetOffscreenBitmap();
        ASSERT_NE(surface, nullptr);
        EXPECT_EQ(DibPixel(surface, c.x, c.y), c.pixel) << c.why;
    }
}

TEST(PaintLayered, FirstChangedPaintEndsBeforeTheSurfaceAndTheNextOnePaints)
{
    ManagerHost host(200, 100, WS_POPUP | WS_VISIBLE, 0, nullptr, 300, 300);
    std::wstring mask = Fixture(L"halfmask.png");
    host.pm.SetWindowAttribute(L"layeredimage", mask.c_str());
    // Changing the opacity as well is what sets this test apart from the mask test above, where a
    // single paint already draws the content.
    host.pm.SetWindowAttribute(L"layeredopacity", L"200");
    Log log;
    host.pm.AttachDialog(new Probe(&log, "root", 0xFFFF0000, Fill::Gdi));
    host.SendPaint();
    EXPECT_EQ(Count(log, "root:paint"), 0) << "the changed layered paint only lays out";
    EXPECT_EQ(host.pm.GetOffscreenBitmap(), nullptr);
    // The dirty area has to survive the paint that only laid out, because the next paint takes its
    // work from it.
    EXPECT_FALSE(IsEmptyRect(host.pm.GetLayeredDirtyRect()));

    host.SendPaint(); // must not clear a surface that does not exist yet
    EXPECT_EQ(Count(log, "root:paint"), 1);
    ASSERT_NE(host.pm.GetOffscreenBitmap(), nullptr);
    EXPECT_EQ(DibPixel(host.pm.GetOffscreenBitmap(), 20, 50), 0xFFFF0000u);
}

TEST(PaintLayered, LayeredOpacityScalesTheWholeWindow)
{
    // Wine composes a layered window's constant alpha into what the screen shows.
    struct Case
    {
        const wchar_t* opacity;
        // Inclusive bounds for the green channel. For opacity 128 white gives about 0x80, and the
        // margin of 0x10 each way holds only if the screen behind the window is nearly black.
        DWORD lo, hi;
    };
    const Case cases[] = {{L"255", 0xF0, 0xFF}, {L"128", 0x70, 0x90}};
    for (const Case& c : cases) {
        // A corner of the screen that no other test uses: the pixel is read from the screen.
        ManagerHost host(100, 60, WS_POPUP | WS_VISIBLE, WS_EX_TOPMOST, nullptr, 1150, 940);
        host.pm.SetLayered(true);
        host.pm.AttachDialog(new Probe(nullptr, "root", 0xFFFFFFFF, Fill::Premultiplied));
        host.SendPaint();
        host.pm.SetWindowAttribute(L"layeredopacity", c.opacity);
        host.SendPaint();
        ::Sleep(50);
        HDC screen = ::GetDC(nullptr);
        // The middle of the window: 1150 + 50 and 940 + 30. The short sleep before it gives the
        // composed result time to reach the screen.
        DWORD px = ReadPixel(screen, 1200, 970);
        ::ReleaseDC(nullptr, screen);
        // Green sits in the middle byte whether a pixel is read as RGB or BGR, and the content is
        // white, so one channel is enough.
        DWORD green = (px >> 8) & 0xFF;
        EXPECT_GE(green, c.lo) << std::hex << px;
        EXPECT_LE(green, c.hi) << std::hex << px;
    }
}

TEST(PaintLayered, RepaintTimerFlushesTheDirtyRectangle)
{
    ManagerHost host(200, 100, WS_POPUP | WS_VISIBLE, 0, nullptr, 300, 300);
    host.pm.SetLayered(true);
    Probe* root = new Probe(nullptr, "root", 0xFF0000FF, Fill::Premultiplied);
    host.pm.AttachDialog(root);
    DWORD start = ::GetTickCount();
    // Nothing sends a paint here, so only messages taken from the queue can cause one. The time
    // limit turns a timer that never fires into a failed check instead of a hang.
    while (root->paints == 0 && ::GetTickCount() - start < 2000) {
        ManagerHost::Pump();
        ::Sleep(5);
    }
    EXPECT_GE(root->paints, 1) << "painted from the 10 ms timer";
    int before = root->paints;
    RECT rc = {0, 0, 20, 20};
    host.pm.Invalidate(rc);
    start = ::GetTickCount();
    while (root->paints == before && ::GetTickCount() - start < 2000) {
        ManagerHost::Pump();
        ::Sleep(5);
    }
    // One flush is expected for the one invalid rectangle, and it must also empty the dirty area
    // so that later ticks find nothing to do.
    EXPECT_EQ(root->paints, before + 1);
    EXPECT_TRUE(IsEmptyRect(host.pm.GetLayeredDirtyRect()));
}

TEST(PaintLayered, NativeChildWindowsArePrintedOpaque)
{
    ManagerHost host(200, 100, WS_POPUP | WS_VISIBLE, 0, nullptr, 300, 300);
    host.pm.SetLayered(true);
    // Has no colour, so the parent's surface stays transparent and any opaque pixel must come from
    // the native child.
    Probe* root = new Probe(nullptr, "root");
    host.pm.AttachDialog(root);
    ManagerHost* native = new ManagerHost(40, 30, WS_CHILD | WS_VISIBLE, 0, host.hwnd(), 100, 50);
    // GDI leaves alpha 0 in the child's pixels. The expected 0xFF00FF00 therefore shows that the
    // manager raised the alpha after printing.
    Probe* nativeRoot = new Probe(nullptr, "native", 0xFF00FF00, Fill::Gdi);
    nativeRoot->area = {0, 0, 40, 30}; // the child is never laid out: it only prints
    native->pm.AttachDialog(nativeRoot);
    ASSERT_TRUE(host.pm.AddNativeWindow(root, native->hwnd()));
    host.SendPaint();
    HBITMAP surface = host.pm.GetOffscreenBitmap();
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(DibPixel(surface, 110, 60), 0xFF00FF00u) << "printed and made opaque";
    EXPECT_EQ(DibPixel(surface, 20, 20), 0u);

    delete native; // a window that no longer exists leaves both lists at the next paint
    host.pm.Invalidate();
    host.SendPaint();
    EXPECT_FALSE(host.pm.RemoveNativeWindow(reinterpret_cast<HWND>(1)));
    EXPECT_EQ(DibPixel(host.pm.GetOffscreenBitmap(), 110, 60), 0u);
}

// The request is refused without an error: neither the manager's state nor the extended window
// style may change.
TEST(PaintLayered, ChildWindowsCannotBeLayered)
{
    ManagerHost parent(200, 100);
    ManagerHost child(50, 50, WS_CHILD | WS_VISIBLE, 0, parent.hwnd());
    child.pm.SetLayered(true);
    EXPECT_FALSE(child.pm.IsLayered());
    EXPECT_EQ(::GetWindowLongW(child.hwnd(), GWL_EXSTYLE) & WS_EX_LAYERED, 0);
}

// The same window is printed twice into a memory DC, without and with PRF_CHILDREN. The child
// covers 100 to 139 across and 50 to 79 down, so (110,60) tells the two results apart.
TEST(PaintPrintClient, PaintsTheTreeAndItsChildWindows)
{
    ManagerHost host(200, 100);
    host.pm.AttachDialog(new Probe(nullptr, "root", 0xFF3060A0));
    host.Paint();
    ManagerHost child(40, 30, WS_CHILD | WS_VISIBLE, 0, host.hwnd(), 100, 50);
    child.pm.AttachDialog(new Probe(nullptr, "child", 0xFF00FF00));
    child.Paint();

    HDC screen = ::GetDC(host.hwnd());
    HDC mem = ::CreateCompatibleDC(screen);
    // Made from the window's DC on purpose: a new memory DC holds a monochrome bitmap, and a
    // bitmap compatible with that would lose the colours.
    HBITMAP bmp = ::CreateCompatibleBitmap(screen, 200, 100);
    HGDIOBJ old = ::SelectObject(mem, bmp);
    ::PatBlt(mem, 0, 0, 200, 100, BLACKNESS);

    ::SendMessageW(host.hwnd(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(mem), PRF_CLIENT);
    EXPECT_EQ(ReadPixel(mem, 10, 10), 0x3060A0u);
    EXPECT_EQ(ReadPixel(mem, 110, 60), 0x3060A0u) << "children only with PRF_CHILDREN";

    ::PatBlt(mem, 0, 0, 200, 100, BLACKNESS);
    ::SendMessageW(host.hwnd(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(mem), PRF_CLIENT | PRF_CHILDREN);
    EXPECT_EQ(ReadPixel(mem, 10, 10), 0x3060A0u);
    EXPECT_EQ(ReadPixel(mem, 110, 60), 0x00FF00u) << "the child window printed at its place";
    // Starts at a value that must not come back. Printing the child at its own place must leave
    // the DC's origin at 0,0 for whoever draws next.
    POINT org = {1, 1};
    ::GetWindowOrgEx(mem, &org);
    EXPECT_EQ(org.x, 0);
    EXPECT_EQ(org.y, 0);

    ::SelectObject(mem, old);
    ::DeleteObject(bmp);
    ::DeleteDC(mem);
    ::ReleaseDC(host.hwnd(), screen);
}

namespace {

// Runs a step inside a message the manager handles, as a control's event or timer would.
class StepFilter : public IMessageFilterUI
{
public:
    static const UINT kStep = WM_APP + 40;
    // Set by the test before it sends kStep; while it is empty the message passes through
    // untouched.
    std::function<void()> step;
    LRESULT MessageHandler(UINT message, WPARAM, LPARAM, bool& handled) override
    {
        if (message != kStep || !step) return 0;
        handled = true;
        step();
        return 0;
    }
};

} // namespace

// The window is whitened while the manager's kept frame is not, which lets the test tell three
// cases apart: drawn again by the controls, copied from the frame, or left alone.
TEST(PaintRetained, ChangesDuringAMessageArePaintedWhenItEnds)
{
    Log log;
    ManagerHost host(200, 100);
    CHorizontalLayoutUI* root = new CHorizontalLayoutUI(); // a left, b right
    Probe* a = new Probe(&log, "a", 0xFF0000FF);
    Probe* b = new Probe(&log, "b", 0xFF00FF00);
    root->Add(a);
    root->Add(b);
    host.pm.AttachDialog(root);
    host.Paint();
    StepFilter filter;
    ASSERT_TRUE(host.pm.AddMessageFilter(&filter));

    // Two changes in one message: one drawing of their union at its end, no platform paint.
    Whiten(host.hwnd());
    a->paints = b->paints = 0;
    filter.step = [&] {
        a->Invalidate();
        a->Invalidate();
        EXPECT_FALSE(host.HasUpdateRect()) << "nothing is asked of the platform";
        EXPECT_EQ(a->paints, 0) << "nothing is drawn before the message ends";
    };
    ::SendMessageW(host.hwnd(), StepFilter::kStep, 0, 0);
    // Two invalidations within one message collapse into one paint of a, and b is not asked to
    // draw at all.
    EXPECT_EQ(a->paints, 1);
    EXPECT_EQ(b->paints, 0) << "outside the invalid area";
    EXPECT_FALSE(host.HasUpdateRect());
    const RECT ra = a->GetPos();
    const RECT rb = b->GetPos();
    EXPECT_EQ(ReadWindowPixel(host.hwnd(), ra.left + 2, ra.top + 2), 0x0000FFu) << "on the window already";
    EXPECT_EQ(ReadWindowPixel(host.hwnd(), rb.left + 2, rb.top + 2), 0xFFFFFFu);

    // The platform asking for an uncovered area gets the kept frame: copied, not drawn.
    Whiten(host.hwnd());
    ::InvalidateRect(host.hwnd(), nullptr, FALSE);
    host.Paint();
    // The sum is still the 1 from before, so the green that came back under b was copied from the
    // frame.
    EXPECT_EQ(a->paints + b->paints, 1);
    EXPECT_EQ(ReadWindowPixel(host.hwnd(), rb.left + 2, rb.top + 2), 0x00FF00u);

    // A message handled inside another (a modal loop) leaves its change to the platform's paint,
    // since the outer one may run for long; the outer end paints what is left.
    a->paints = b->paints = 0;
    bool nested = false;
    filter.step = [&] {
        if (nested) {
            b->Invalidate();
            return;
        }
        // Set before the inner send, because the same step runs again inside it. Without the flag
        // the sends would nest without end.
        nested = true;
        ::SendMessageW(host.hwnd(), StepFilter::kStep, 0, 0);
        EXPECT_TRUE(host.HasUpdateRect()) << "a modal loop would paint it";
        host.Paint();
        EXPECT_EQ(b->paints, 1);
    };
    ::SendMessageW(host.hwnd(), StepFilter::kStep, 0, 0);
    EXPECT_EQ(b->paints, 1) << "drawn once; the outer end has nothing left";
    EXPECT_EQ(a->paints, 0);
    // The filter is declared after the host and so is destroyed first. Unregistering it keeps the
    // manager from holding a pointer to a dead object.
    host.pm.RemoveMessageFilter(&filter);
}

// The change is made inside a message, which would normally be drawn when that message ends. For a
// hidden window it has to be held back and then drawn exactly once after the show.
TEST(PaintRetained, HiddenWindowKeepsItsChangesForTheShow)
{
    ManagerHost host(200, 100);
    Probe* root = new Probe(nullptr, "root", 0xFF0000FF);
    host.pm.AttachDialog(root);
    host.Paint();
    StepFilter filter;
    ASSERT_TRUE(host.pm.AddMessageFilter(&filter));
    ::ShowWindow(host.hwnd(), SW_HIDE);
    root->paints = 0;
    filter.step = [&] { root->Invalidate(); };
    ::SendMessageW(host.hwnd(), StepFilter::kStep, 0, 0);
    EXPECT_EQ(root->paints, 0) << "a hidden window draws nothing";
    ::ShowWindow(host.hwnd(), SW_SHOWNA);
    host.Paint();
    EXPECT_EQ(root->paints, 1) << "drawn when shown";
    host.pm.RemoveMessageFilter(&filter);
}
