// The cost of a playing GIF: the demo skin's installing page with its busy animation. One frame
// (the timer tick and the repaint it asks for) next to two peers, a full repaint of the same
// window and a repaint of a rectangle of the GIF's size elsewhere, and its floor, one BitBlt of the
// GIF's rectangle; the CPU time per second of play follows from the frame cost and the delays. Then one second of real play on the platform timer,
// counting the frames drawn and the thread's CPU time.
#include <windows.h>

#include <cstdio>
#include <string>

#include "bench/Bench.h"
#include "bench/BenchHost.h"
#include "ui/controls/Control.h"
#include "ui/controls/GifAnim.h"
#include "ui/core/WindowManager.h"
#include "ui/markup/DialogBuilder.h"

using namespace SkinUI;

namespace {

std::wstring SkinFolder()
{
    // skinui_bench.exe lives in build/; the demo skin in examples/skin/ of the same checkout.
    wchar_t path[MAX_PATH] = {};
    const DWORD len = ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring dir(path, len);
    const size_t slash = dir.find_last_of(L"\\/");
    dir = slash == std::wstring::npos ? std::wstring() : dir.substr(0, slash + 1);
    return dir + L"..\\examples\\skin\\";
}

// A visible 720 x 480 window whose manager owns a tree.
struct Host : Bench::HostWindow {
    Host() : HostWindow(720, 480, true) {}
};

void Tick(CGifAnimUI* gif)
{
    UIEvent event;
    event.type = EventTimer;
    event.sender = gif;
    event.wParam = CGifAnimUI::FrameTimerId;
    gif->Event(event);
}

double ThreadCpuSeconds()
{
    FILETIME created, exited, kernel, user;
    if (!::GetThreadTimes(::GetCurrentThread(), &created, &exited, &kernel, &user)) return 0.0;
    const auto value = [](const FILETIME& t) {
        return static_cast<double>((static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime);
    };
    return (value(kernel) + value(user)) * 1e-7;
}

} // namespace

SKINUI_BENCH(gif_playing_on_the_installing_page)
{
    const std::wstring folder = SkinFolder();
    CWindowManagerUI::SetResourcePath(folder.c_str());
    Host host;
    CDialogBuilder builder;
    CControlUI* root = builder.Create(L"layout-1033.xml", nullptr, &host.pm);
    if (root == nullptr) {
        std::printf("gif: the demo layout did not build from %ls\n", folder.c_str());
        return;
    }
    host.pm.AttachDialog(root);
    ::SetWindowPos(host.hwnd, nullptr, 0, 0, 720, 480, SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
    // The installing page, as the plug-in shows it.
    for (const wchar_t* name : {L"welcomeIntro", L"progressControls"}) {
        if (CControlUI* c = host.pm.FindControlByName(name)) c->SetVisible(name[0] == L'p');
    }
    CGifAnimUI* gif = static_cast<CGifAnimUI*>(
        host.pm.FindControlByName(L"busy") != nullptr ? host.pm.FindControlByName(L"busy")->GetInterface(L"GifAnim")
                                                       : nullptr);
    ::InvalidateRect(host.hwnd, nullptr, FALSE);
    host.Paint();
    if (gif == nullptr || !gif->IsPlaying()) {
        std::printf("gif: no playing GIF named busy on the installing page\n");
        return;
    }

    // What one frame repaints.
    Tick(gif);
    RECT dirty = {};
    ::GetUpdateRect(host.hwnd, &dirty, FALSE);
    host.Paint();
    const RECT pos = gif->GetPos();
    const bool onlyGif = ::EqualRect(&dirty, &pos) != FALSE;
    std::printf("gif: %u frames; each repaints %ldx%ld of 720x480 (%s)\n", gif->GetFrameCount(),
                dirty.right - dirty.left, dirty.bottom - dirty.top,
                onlyGif ? "the GIF's rectangle alone" : "MORE than the GIF's rectangle");

    const double frame = ctx.Measure("frame_tick_and_repaint", 0, [&] {
        Tick(gif);
        host.Paint();
    }).best;
    // Everything drawn again (an uncovered window is only copied from the kept frame).
    const double full = ctx.Measure("peer_full_repaint", 0, [&] {
        host.pm.Invalidate();
        host.Paint();
    }).best;
    // The least a repaint of that size costs here, the platform's paint messages included.
    const RECT elsewhere = {pos.left - 300, pos.top + 200, pos.right - 300, pos.bottom + 200};
    const double sameSize = ctx.Measure("peer_repaint_of_a_same_size_rectangle", 0, [&] {
        RECT rc = elsewhere;
        host.pm.Invalidate(rc);
        host.Paint();
    }).best;
    HDC windowDc = host.pm.GetPaintDC();
    HDC memDc = host.pm.GetOffscreenDC();
    const double floor = ctx.Measure("floor_bitblt_gif_rect", 0, [&] {
        ::BitBlt(windowDc, pos.left, pos.top, pos.right - pos.left, pos.bottom - pos.top, memDc, pos.left, pos.top,
                 SRCCOPY);
        ::GdiFlush();
    }).best;

    double cycleMs = 0.0;
    for (UINT i = 0; i < gif->GetFrameCount(); ++i) cycleMs += gif->GetFrameDelay(i);
    const double framesPerSecond = cycleMs > 0 ? 1000.0 * gif->GetFrameCount() / cycleMs : 0.0;
    std::printf("gif: %.1f frames/s; CPU per second of play %.3f ms (%.3f%% of one core); frame / full "
                "repaint %.3f; frame / same-size repaint %.2f; frame / floor %.1f\n",
                framesPerSecond, frame * framesPerSecond * 1e3, frame * framesPerSecond * 100.0,
                full > 0 ? frame / full : 0.0, sameSize > 0 ? frame / sameSize : 0.0, floor > 0 ? frame / floor : 0.0);

    // One second of real play on the platform timer.
    UINT frames = 0;
    UINT last = gif->GetCurrentFrame();
    const double cpuStart = ThreadCpuSeconds();
    const DWORD start = ::GetTickCount();
    while (::GetTickCount() - start < 1000) {
        MSG msg;
        if (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::DispatchMessageW(&msg);
            if (gif->GetCurrentFrame() != last) {
                last = gif->GetCurrentFrame();
                ++frames;
            }
        } else {
            ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
        }
    }
    const double cpu = ThreadCpuSeconds() - cpuStart;
    std::printf("gif: 1 s of real play: %u frames drawn, thread CPU %.1f ms (%.2f%% of one core)\n", frames,
                cpu * 1e3, cpu * 100.0);
}
