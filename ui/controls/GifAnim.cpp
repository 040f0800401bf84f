#include "ui/controls/GifAnim.h"

#include <climits>
#include <cwchar>
#include <new>
#include <vector>

#include "ui/core/ParseUtil.h"
#include "ui/core/ResourceFiles.h"
#include "ui/core/Win32Handles.h"
#include "ui/core/WindowManager.h"
#include "ui/draw/GdiPlusAnimation.h"

namespace SkinUI {

namespace {

// Reads a whole file, from the skin's folder or archive; false when it is missing, empty, too
// large, or reads short.
bool ReadWholeFile(LPCWSTR path, std::vector<BYTE>& bytes)
{
    return ReadResourceFile(path, static_cast<DWORD>(INT_MAX), bytes) == ResourceReadOk;
}

} // namespace

CGifAnimUI::CGifAnimUI()
    : m_nCurrentFrame(0), m_nTimerDelay(0), m_bAutoPlay(true), m_bAutoSize(false), m_bPlaying(false),
      m_bWantPlay(false)
{
}

CGifAnimUI::~CGifAnimUI()
{
    if (m_pManager != nullptr) m_pManager->KillTimer(this);
    ReleaseAnimation();
    // The image is gone: the GIF's own GDI+ start-up may end now.
    m_pAnimation.reset();
}

bool CGifAnimUI::HasImage() const
{
    return m_pAnimation != nullptr && m_pAnimation->IsLoaded();
}

UINT CGifAnimUI::GetFrameCount() const
{
    return m_pAnimation != nullptr ? m_pAnimation->GetFrameCount() : 0;
}

UINT CGifAnimUI::GetFrameDelay(UINT frame) const
{
    return m_pAnimation != nullptr ? m_pAnimation->GetFrameDelay(frame) : 100;
}

void CGifAnimUI::SetBkImage(LPCWSTR pstrName)
{
    if (pstrName == nullptr || m_sImageName == pstrName) return;
    m_sImageName = pstrName;
    StopAnimation();
    ReleaseAnimation();
    Invalidate();
}

void CGifAnimUI::GetAccessibleInfo(AccessibleInfo& info)
{
    CControlUI::GetAccessibleInfo(info);
    info.role = AccessibleRoleAnimation;
}

void CGifAnimUI::SetAttribute(LPCWSTR pstrName, LPCWSTR pstrValue)
{
    if (wcscmp(pstrName, L"bkimage") == 0) SetBkImage(pstrValue);
    else if (wcscmp(pstrName, L"autoplay") == 0) SetAutoPlay(ParseBool(pstrValue));
    else if (wcscmp(pstrName, L"autosize") == 0) SetAutoSize(ParseBool(pstrValue));
    else CControlUI::SetAttribute(pstrName, pstrValue);
}

bool CGifAnimUI::LoadAnimation()
{
    if (m_sImageName.IsEmpty()) return false;
    std::vector<BYTE> bytes;
    CUIString path = CWindowManagerUI::GetResourcePath();
    path += m_sImageName;
    if (!ReadWholeFile(path, bytes) && !ReadWholeFile(m_sImageName, bytes)) return false;
    if (m_pAnimation == nullptr) {
        m_pAnimation.reset(new (std::nothrow) CGdiPlusAnimation());
        if (m_pAnimation == nullptr) return false;
    }
    if (!m_pAnimation->Load(bytes.data(), static_cast<DWORD>(bytes.size()))) return false;
    m_nCurrentFrame = 0;
    if (m_bAutoSize) {
        SetFixedWidth(static_cast<int>(m_pAnimation->GetWidth()));
        SetFixedHeight(static_cast<int>(m_pAnimation->GetHeight()));
    }
    if (m_bAutoPlay) StartAnimation();
    return true;
}

void CGifAnimUI::ReleaseAnimation()
{
    if (m_pAnimation != nullptr) m_pAnimation->Reset();
    m_nCurrentFrame = 0;
}

bool CGifAnimUI::ArmTimer()
{
    if (m_pManager == nullptr || GetFrameCount() < 2) return false;
    const UINT delay = GetFrameDelay(m_nCurrentFrame);
    if (!m_pManager->SetTimer(this, FrameTimerId, delay)) return false;
    m_nTimerDelay = delay;
    m_bPlaying = true;
    return true;
}

void CGifAnimUI::StartAnimation()
{
    // One frame has nothing to step to, and no frames nothing to step through.
    if (GetFrameCount() < 2) return;
    m_bWantPlay = true;
    if (!m_bPlaying && IsVisible()) ArmTimer();
}

void CGifAnimUI::PauseAnimation()
{
    if (!m_bPlaying) return;
    if (m_pManager != nullptr) m_pManager->KillTimer(this, FrameTimerId);
    m_bPlaying = false;
}

void CGifAnimUI::StopAnimation()
{
    const bool active = m_bPlaying || m_bWantPlay;
    PauseAnimation();
    m_bWantPlay = false;
    if (active) {
        m_nCurrentFrame = 0;
        Invalidate();
    }
}

void CGifAnimUI::OnTimer(UINT_PTR idEvent)
{
    if (idEvent != FrameTimerId || !m_bPlaying) return;
    const UINT frames = GetFrameCount();
    // A tick that finds the control hidden (or the image gone) stops the timer: nothing would be
    // seen, and the next showing or paint resumes it.
    if (frames < 2 || !IsVisible()) {
        PauseAnimation();
        return;
    }
    Invalidate();
    m_nCurrentFrame = (m_nCurrentFrame + 1) % frames;
    // The timer runs on when the next frame has the same delay (most GIFs): restarting a platform
    // timer on every frame costs more than drawing the frame.
    if (GetFrameDelay(m_nCurrentFrame) == m_nTimerDelay) return;
    PauseAnimation();
    ArmTimer();
}

void CGifAnimUI::LoadWhenShown()
{
    if (m_pManager != nullptr && !HasImage() && IsVisible()) LoadAnimation();
}

void CGifAnimUI::SetVisible(bool bVisible)
{
    CControlUI::SetVisible(bVisible);
    LoadWhenShown();
    if (bVisible) StartAnimation();
    else StopAnimation();
}

void CGifAnimUI::SetInternalVisible(bool bVisible)
{
    CControlUI::SetInternalVisible(bVisible);
    LoadWhenShown();
    if (!IsVisible()) PauseAnimation();
    else if (m_bWantPlay && !m_bPlaying) ArmTimer();
}

void CGifAnimUI::DoInit()
{
    // A GIF on a page not shown yet decodes when it is first shown (or painted): building the skin
    // then starts no GDI+ for it. Auto size needs the image's size now.
    if (m_bAutoSize) LoadAnimation();
    else LoadWhenShown();
}

void CGifAnimUI::DoEvent(UIEvent& event)
{
    if (event.type == EventTimer) {
        OnTimer(event.wParam);
        return;
    }
    // The wheel still scrolls a container the GIF lies in.
    if (event.type == EventScrollWheel && m_pParent != nullptr) m_pParent->DoEvent(event);
}

bool CGifAnimUI::PaintContent(HDC hDC, const RECT& /*rcPaint*/, CControlUI* /*pStopControl*/)
{
    if (!HasImage()) LoadAnimation();
    if (hDC == nullptr || !HasImage()) return true;
    m_pAnimation->Draw(hDC, m_rcItem);
    // Selected after drawing: each paint shows the frame the previous one selected.
    m_pAnimation->SelectFrame(m_nCurrentFrame);
    // A tick that found the control hidden stopped the timer; being painted, it plays again.
    if (m_bWantPlay && !m_bPlaying) ArmTimer();
    return true;
}

} // namespace SkinUI
