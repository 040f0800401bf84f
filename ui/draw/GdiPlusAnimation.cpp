#include "ui/draw/GdiPlusAnimation.h"

#include <cstring>

namespace SkinUI {

namespace {

const UINT kDefaultDelayMs = 100;
// USER_TIMER_MAXIMUM: SetTimer takes nothing longer.
const unsigned long long kLongestDelayMs = 0x7FFFFFFF;

}  // namespace

CGdiPlusAnimation::CGdiPlusAnimation() = default;

CGdiPlusAnimation::~CGdiPlusAnimation()
{
    Reset();
}

std::vector<UINT> CGdiPlusAnimation::FrameDelays(const void* values, UINT byteLength, UINT frameCount)
{
    std::vector<UINT> delays(frameCount, kDefaultDelayMs);
    const UINT entries = values != nullptr ? byteLength / 4 : 0;
    const BYTE* bytes = static_cast<const BYTE*>(values);
    for (UINT i = 0; i < frameCount && i < entries; ++i) {
        UINT hundredths = 0;
        memcpy(&hundredths, bytes + static_cast<size_t>(i) * 4, 4);
        if (hundredths == 0)
            continue;
        const unsigned long long ms = static_cast<unsigned long long>(hundredths) * 10;
        delays[i] = static_cast<UINT>(ms < kLongestDelayMs ? ms : kLongestDelayMs);
    }
    return delays;
}

UINT CGdiPlusAnimation::GetFrameDelay(UINT frame) const
{
    return frame < m_delays.size() ? m_delays[frame] : kDefaultDelayMs;
}

bool CGdiPlusAnimation::Load(const BYTE* bytes, DWORD size)
{
    Reset();
    const CGdiPlusApi& api = CGdiPlusApi::Get();
    if (!m_session.IsStarted() || !api.HasAnimation() || bytes == nullptr || size == 0)
        return false;
    HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, size);
    if (memory == nullptr)
        return false;
    void* target = ::GlobalLock(memory);
    if (target == nullptr) {
        ::GlobalFree(memory);
        return false;
    }
    memcpy(target, bytes, size);
    ::GlobalUnlock(memory);
    // The stream frees the block when it is released.
    if (::CreateStreamOnHGlobal(memory, TRUE, m_stream.Receive()) != S_OK || !m_stream.IsValid()) {
        ::GlobalFree(memory);
        return false;
    }
    if (api.LoadImageFromStream(m_stream, m_image.Receive()) != GdiPlus::Ok || !m_image.IsValid()) {
        Reset();
        return false;
    }
    UINT width = 0;
    UINT height = 0;
    if (api.GetImageWidth(m_image, &width) != GdiPlus::Ok || api.GetImageHeight(m_image, &height) != GdiPlus::Ok ||
        width == 0 || height == 0) {
        Reset();
        return false;
    }
    m_width = width;
    m_height = height;
    ReadFrames();
    return true;
}

void CGdiPlusAnimation::ReadFrames()
{
    const CGdiPlusApi& api = CGdiPlusApi::Get();
    UINT dimensions = 0;
    if (api.ImageGetFrameDimensionsCount(m_image, &dimensions) != GdiPlus::Ok || dimensions == 0)
        return;
    std::vector<GUID> list(dimensions);
    UINT frames = 0;
    if (api.ImageGetFrameDimensionsList(m_image, list.data(), dimensions) != GdiPlus::Ok ||
        api.ImageGetFrameCount(m_image, &list[0], &frames) != GdiPlus::Ok) {
        return;
    }
    m_dimension = list[0];
    m_frameCount = frames;

    UINT size = 0;
    std::vector<BYTE> buffer;
    const GdiPlus::PropertyItem* item = nullptr;
    if (api.GetPropertyItemSize(m_image, GdiPlus::PropertyTagFrameDelay, &size) == GdiPlus::Ok &&
        size >= sizeof(GdiPlus::PropertyItem)) {
        buffer.resize(size);
        GdiPlus::PropertyItem* filled = reinterpret_cast<GdiPlus::PropertyItem*>(buffer.data());
        if (api.GetPropertyItem(m_image, GdiPlus::PropertyTagFrameDelay, size, filled) == GdiPlus::Ok)
            item = filled;
    }
    // Only values that lie inside the buffer are read.
    const void* values = nullptr;
    UINT length = 0;
    if (item != nullptr && item->value != nullptr) {
        const BYTE* begin = static_cast<const BYTE*>(item->value);
        const BYTE* end = buffer.data() + buffer.size();
        if (begin >= buffer.data() && begin <= end) {
            values = begin;
            const size_t room = static_cast<size_t>(end - begin);
            length = item->length < room ? item->length : static_cast<UINT>(room);
        }
    }
    m_delays = FrameDelays(values, length, m_frameCount);
}

void CGdiPlusAnimation::Reset()
{
    // The image reads from the stream: it goes first.
    m_image.Reset();
    m_stream.Reset();
    m_dimension = GUID();
    m_frameCount = 0;
    m_width = 0;
    m_height = 0;
    m_delays.clear();
}

bool CGdiPlusAnimation::Draw(HDC hDC, const RECT& rc) const
{
    if (hDC == nullptr || !m_image.IsValid())
        return false;
    const CGdiPlusApi& api = CGdiPlusApi::Get();
    CGpGraphicsHandle graphics;
    if (api.CreateFromHDC(hDC, graphics.Receive()) != GdiPlus::Ok || !graphics.IsValid())
        return false;
    return api.DrawImageRectI(graphics, m_image, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top) ==
           GdiPlus::Ok;
}

bool CGdiPlusAnimation::SelectFrame(UINT frame)
{
    if (!m_image.IsValid() || frame >= m_frameCount)
        return false;
    return CGdiPlusApi::Get().ImageSelectActiveFrame(m_image, &m_dimension, frame) == GdiPlus::Ok;
}

}  // namespace SkinUI
