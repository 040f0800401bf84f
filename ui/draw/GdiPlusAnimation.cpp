/*
 * Plays a picture held in memory, possibly with several frames, through GDI+. Load opens a stream
 * over the bytes, decodes the image and reads its frame count and delays; SelectFrame then only
 * notes which frame is wanted, and Draw does the work. Draw renders a frame into a 32-bit DIB the
 * first time it is shown at a given size and reuses it afterwards, or draws straight from the
 * image when all frames at that size would exceed CacheBudget. m_active is the frame wanted and
 * m_selected the one the GDI+ image stands on, so the image is switched only when pixels are
 * really needed.
 */
#include "ui/draw/GdiPlusAnimation.h"

#include <cstring>
#include <utility>

#include "ui/draw/DrawEngine.h"

namespace SkinUI {

namespace {

// Used for a frame with no delay entry, a zero entry, or an index past the end of the table.
const UINT kDefaultDelayMs = 100;
// USER_TIMER_MAXIMUM: SetTimer takes nothing longer.
const unsigned long long kLongestDelayMs = 0x7FFFFFFF;

}  // namespace

CGdiPlusAnimation::CGdiPlusAnimation() = default;

// Reset in the body releases the image before the stream whatever order the members are declared
// in, and while m_session still exists.
CGdiPlusAnimation::~CGdiPlusAnimation()
{
    Reset();
}

// Turns the packed 32-bit delays, in hundredths of a second, into milliseconds. The result has
// exactly frameCount entries: surplus values are ignored and absent ones keep the default. With 10
// bytes for 3 frames, two entries are read and the third frame gets 100 ms.
std::vector<UINT> CGdiPlusAnimation::FrameDelays(const void* values, UINT byteLength, UINT frameCount)
{
    std::vector<UINT> delays(frameCount, kDefaultDelayMs);
    const UINT entries = values != nullptr ? byteLength / 4 : 0;
    const BYTE* bytes = static_cast<const BYTE*>(values);
    for (UINT i = 0; i < frameCount && i < entries; ++i) {
        UINT hundredths = 0;
        // Copied bytewise, so the values need no particular alignment.
        memcpy(&hundredths, bytes + static_cast<size_t>(i) * 4, 4);
        if (hundredths == 0)
            continue;
        // Multiplied in 64 bits, as a large value times ten would wrap in a UINT. 7 gives 70 ms;
        // 214748365 gives 2147483650, which is cut to kLongestDelayMs.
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
    // Whatever was loaded before is dropped first, so a failed load leaves the object empty rather
    // than showing the old picture.
    Reset();
    const CGdiPlusApi& api = CGdiPlusApi::Get();
    if (!m_session.IsStarted() || !api.HasAnimation() || bytes == nullptr || size == 0)
        return false;
    // Kept as a member because the image goes on reading from it after Load returns.
    m_stream.Reset(CreateMemoryStream(bytes, size));
    if (!m_stream.IsValid())
        return false;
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

// Failure here does not fail Load: m_frameCount stays 0 and the picture is treated as a single
// still frame.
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
    // Only the first frame dimension is used, for counting here and for selecting in
    // SelectInImage.
    m_dimension = list[0];
    m_frameCount = frames;

    UINT size = 0;
    std::vector<BYTE> buffer;
    const GdiPlus::PropertyItem* item = nullptr;
    if (api.GetPropertyItemSize(m_image, GdiPlus::PropertyTagFrameDelay, &size) == GdiPlus::Ok &&
        size >= sizeof(GdiPlus::PropertyItem)) {
        // The reported size covers the PropertyItem and the data its value points to, so the
        // buffer must outlive the FrameDelays call below.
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
    ClearCache();
    // The image reads from the stream: it goes first.
    m_image.Reset();
    m_stream.Reset();
    m_dimension = GUID();
    m_frameCount = 0;
    m_width = 0;
    m_height = 0;
    m_delays.clear();
    m_active = 0;
    m_selected = 0;
}

void CGdiPlusAnimation::ClearCache()
{
    m_frames.clear();
    m_frameAlpha.clear();
    m_cacheSize.cx = 0;
    m_cacheSize.cy = 0;
}

bool CGdiPlusAnimation::SelectFrame(UINT frame)
{
    // A picture without a frame dimension has its one picture as frame 0.
    const UINT frames = m_frameCount > 0 ? m_frameCount : 1;
    if (!m_image.IsValid() || frame >= frames)
        return false;
    m_active = frame;
    return true;
}

// Brings the GDI+ image to m_active. A picture without frames never gets past the first test,
// since both indices stay 0, so the empty m_dimension is not passed on.
bool CGdiPlusAnimation::SelectInImage()
{
    if (m_selected == m_active)
        return true;
    if (CGdiPlusApi::Get().ImageSelectActiveFrame(m_image, &m_dimension, m_active) != GdiPlus::Ok)
        return false;
    m_selected = m_active;
    return true;
}

// Fills the cache slot of m_active. Draw must have set m_cacheSize and sized both vectors before;
// on failure the slot stays empty and the next Draw tries again.
bool CGdiPlusAnimation::RenderActiveFrame()
{
    const CGdiPlusApi& api = CGdiPlusApi::Get();
    if (!SelectInImage())
        return false;
    const int w = m_cacheSize.cx;
    const int h = m_cacheSize.cy;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = -h;  // rows from the top, as GDI+ writes them
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* raw = nullptr;
    CBitmapHandle bitmap(::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &raw, nullptr, 0));
    if (!bitmap.IsValid() || raw == nullptr)
        return false;
    BYTE* bits = static_cast<BYTE*>(raw);
    // Starts fully transparent, so whatever the picture leaves uncovered or half covered keeps its
    // alpha.
    memset(bits, 0, static_cast<size_t>(w) * h * 4);
    {
        // GDI+ draws straight into the DIB's pixels, premultiplied as the drawing engine blends them.
        CGpImageHandle target;
        // Declared after target and so destroyed before it; both are gone before the pixels are
        // read below.
        CGpGraphicsHandle graphics;
        if (api.CreateBitmapFromScan0(w, h, w * 4, GdiPlus::PixelFormat32bppPARGB, bits, target.Receive()) !=
                GdiPlus::Ok ||
            api.GetImageGraphicsContext(target, graphics.Receive()) != GdiPlus::Ok) {
            return false;
        }
        // A picture drawn smaller or larger than its pixels (a skin scaled for the DPI) is filtered
        // rather than sampled.
        api.SetInterpolationMode(graphics, GdiPlus::InterpolationModeHighQualityBicubic);
        api.SetPixelOffsetMode(graphics, GdiPlus::PixelOffsetModeHighQuality);
        if (api.DrawImageRectI(graphics, m_image, 0, 0, w, h) != GdiPlus::Ok)
            return false;
    }
    ::GdiFlush();
    bool alpha = false;
    // Byte 3 of each four-byte pixel is its alpha. The scan stops at the first pixel that is not
    // opaque.
    for (size_t i = 3; i < static_cast<size_t>(w) * h * 4 && !alpha; i += 4)
        alpha = bits[i] != 0xFF;
    m_frames[m_active] = std::move(bitmap);
    m_frameAlpha[m_active] = alpha;
    return true;
}

bool CGdiPlusAnimation::Draw(HDC hDC, const RECT& rc)
{
    if (hDC == nullptr || !m_image.IsValid())
        return false;
    const int w = rc.right - rc.left;
    const int h = rc.bottom - rc.top;
    if (w <= 0 || h <= 0)
        return false;
    const CGdiPlusApi& api = CGdiPlusApi::Get();
    const UINT frames = m_frameCount > 0 ? m_frameCount : 1;
    // Counts the whole animation, not one frame: 100 x 100 with 20 frames needs 800000 bytes.
    const unsigned long long bytes = static_cast<unsigned long long>(w) * static_cast<unsigned long long>(h) * 4 * frames;
    if (bytes <= CacheBudget) {
        // Cached frames fit one size only, so a new size discards them all; they are rendered
        // again one by one as they are shown.
        if (m_cacheSize.cx != w || m_cacheSize.cy != h) {
            ClearCache();
            m_cacheSize.cx = w;
            m_cacheSize.cy = h;
            m_frames.resize(frames);
            m_frameAlpha.resize(frames, false);
        }
        if (!m_frames[m_active].IsValid() && !RenderActiveFrame())
            return false;
        // The bitmap already has the target's size, so the source is all of it and no scaling is
        // left to do.
        const RECT source = {0, 0, w, h};
        const RECT noCorner = {0, 0, 0, 0};
        CDrawEngine::DrawImage(hDC, m_frames[m_active], rc, rc, source, noCorner, m_frameAlpha[m_active]);
        return true;
    }
    // Too large to keep every frame: drawn through GDI+ each time.
    ClearCache();
    if (!SelectInImage())
        return false;
    CGpGraphicsHandle graphics;
    if (api.CreateFromHDC(hDC, graphics.Receive()) != GdiPlus::Ok || !graphics.IsValid())
        return false;
    api.SetInterpolationMode(graphics, GdiPlus::InterpolationModeHighQualityBicubic);
    api.SetPixelOffsetMode(graphics, GdiPlus::PixelOffsetModeHighQuality);
    return api.DrawImageRectI(graphics, m_image, rc.left, rc.top, w, h) == GdiPlus::Ok;
}

}  // namespace SkinUI
