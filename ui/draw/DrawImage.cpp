// The nine-part blitter under every image draw: opaque copies or blends, stretched or tiled.
#include "ui/draw/DrawEngine.h"

#include "ui/core/Win32Handles.h"
#include "ui/draw/ImageData.h"

namespace SkinUI {

namespace {

bool Meets(const RECT& a, const RECT& b)
{
    RECT tmp;
    return IntersectRect(&tmp, &a, &b) != FALSE;
}

// Copies one piece of the bitmap selected in `src` into `dst`, opaque or blended.
class PieceCopier
{
public:
    PieceCopier(HDC dst, HDC src, bool blend, BYTE fade)
        : m_dst(dst), m_src(src), m_blend(blend), m_fn(blend ? CDrawEngine::GetAlphaBlend() : nullptr)
    {
        m_bf.BlendOp = AC_SRC_OVER;
        m_bf.BlendFlags = 0;
        m_bf.SourceConstantAlpha = fade;
        m_bf.AlphaFormat = AC_SRC_ALPHA;
    }

    bool Blending() const { return m_blend; }

    // Stretches the source piece (sx, sy, sw, sh) over `target`; nothing for empty sizes,
    // so no piece is ever mirrored.
    void Copy(const RECT& target, int sx, int sy, int sw, int sh) const
    {
        const int w = target.right - target.left;
        const int h = target.bottom - target.top;
        if (w <= 0 || h <= 0 || sw <= 0 || sh <= 0)
            return;
        if (m_blend)
            m_fn(m_dst, target.left, target.top, w, h, m_src, sx, sy, sw, sh, m_bf);
        else if (w == sw && h == sh)
            BitBlt(m_dst, target.left, target.top, w, h, m_src, sx, sy, SRCCOPY);
        else
            StretchBlt(m_dst, target.left, target.top, w, h, m_src, sx, sy, sw, sh, SRCCOPY);
    }

private:
    HDC m_dst;
    HDC m_src;
    bool m_blend;
    AlphaBlendFn m_fn;
    BLENDFUNCTION m_bf;
};

void DrawMiddle(const PieceCopier& copier, const RECT& target, const RECT& paint, int sx, int sy, int tw, int th,
                bool xtiled, bool ytiled)
{
    // A middle without width or height has nothing to stretch or tile.
    if (tw <= 0 || th <= 0)
        return;
    if (!xtiled && !ytiled) {
        copier.Copy(target, sx, sy, tw, th);
        return;
    }
    if (xtiled && ytiled) {
        for (int top = target.top; top < target.bottom; top += th) {
            const int bottom = top + th < target.bottom ? top + th : target.bottom;
            for (int left = target.left; left < target.right; left += tw) {
                const int right = left + tw < target.right ? left + tw : target.right;
                const RECT tile = {left, top, right, bottom};
                if (Meets(tile, paint))
                    copier.Copy(tile, sx, sy, right - left, bottom - top);
            }
        }
        return;
    }
    if (ytiled) {
        for (int top = target.top; top < target.bottom; top += th) {
            const int bottom = top + th < target.bottom ? top + th : target.bottom;
            const RECT row = {target.left, top, target.right, bottom};
            if (Meets(row, paint))
                copier.Copy(row, sx, sy, tw, bottom - top);
        }
        return;
    }
    for (int left = target.left; left < target.right; left += tw) {
        const int right = left + tw < target.right ? left + tw : target.right;
        const RECT column = {left, target.top, right, target.bottom};
        if (Meets(column, paint))
            copier.Copy(column, sx, sy, right - left, th);
    }
}

// Border widths on both sides of a target `length` long: when together they exceed it, both
// shrink in proportion, so the borders meet instead of overlapping. When the source has no
// middle to stretch between them, they grow in proportion to fill the target instead of
// leaving a gap.
void FitBorders(int& first, int& second, int length, bool sourceHasMiddle)
{
    if (first < 0) first = 0;
    if (second < 0) second = 0;
    const long long total = static_cast<long long>(first) + second;
    if (total == 0 || (total <= length && sourceHasMiddle))
        return;
    if (length <= 0) {
        first = second = 0;
        return;
    }
    first = static_cast<int>((static_cast<long long>(first) * length + total / 2) / total);
    second = length - first;
}

// The memory DC that holds the source bitmap, made once: creating one per draw costs more
// than a small nine-part image itself. A nested draw (none is expected) gets a DC of its own.
class SourceDC
{
public:
    explicit SourceDC(HDC compatible)
    {
        static Shared shared;
        if (shared.dc.IsValid() && !shared.busy) {
            m_shared = &shared;
            shared.busy = true;
        } else {
            m_own.Reset(CreateCompatibleDC(compatible));
        }
    }
    ~SourceDC()
    {
        if (m_shared != nullptr)
            m_shared->busy = false;
    }
    SourceDC(const SourceDC&) = delete;
    SourceDC& operator=(const SourceDC&) = delete;
    HDC Get() const { return m_shared != nullptr ? m_shared->dc.Get() : m_own.Get(); }

private:
    struct Shared
    {
        CDCHandle dc{CreateCompatibleDC(nullptr)};
        bool busy = false;
    };
    CDCHandle m_own;
    Shared* m_shared = nullptr;
};

// Larger drawings are blended piece by piece: keeping them would cost more memory than time.
const int kComposedMaxPixels = 256 * 256;
// From this many opaque pixels on, a composed drawing's opaque part is copied and only the rest
// blended: a blend costs per pixel, each extra call about as much as blending a thousand pixels.
const long long kSplitMinOpaquePixels = 2048;

bool SameRect(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// A rectangle of the composed pixels (bottom-up rows) in which every pixel is opaque: the middle
// between the borders, grown while whole rows and columns next to it stay opaque; empty when the
// middle itself is not opaque (a hole, a translucent panel).
RECT OpaquePart(const DWORD* bits, int width, int height, const RECT& destCorner, bool hole)
{
    const RECT none = {0, 0, 0, 0};
    if (hole) return none;
    auto opaque = [&](int x, int y) { return (bits[static_cast<size_t>(height - 1 - y) * width + x] >> 24) == 0xFF; };
    auto rowOpaque = [&](int y, int left, int right) {
        for (int x = left; x < right; ++x)
            if (!opaque(x, y)) return false;
        return true;
    };
    auto columnOpaque = [&](int x, int top, int bottom) {
        for (int y = top; y < bottom; ++y)
            if (!opaque(x, y)) return false;
        return true;
    };
    RECT r = {destCorner.left > 0 ? destCorner.left : 0, destCorner.top > 0 ? destCorner.top : 0,
              width - (destCorner.right > 0 ? destCorner.right : 0), height - (destCorner.bottom > 0 ? destCorner.bottom : 0)};
    if (r.right <= r.left || r.bottom <= r.top) return none;
    for (int y = r.top; y < r.bottom; ++y)
        if (!rowOpaque(y, r.left, r.right)) return none;
    while (r.top > 0 && rowOpaque(r.top - 1, r.left, r.right)) --r.top;
    while (r.bottom < height && rowOpaque(r.bottom, r.left, r.right)) ++r.bottom;
    while (r.left > 0 && columnOpaque(r.left - 1, r.top, r.bottom)) --r.left;
    while (r.right < width && columnOpaque(r.right, r.top, r.bottom)) ++r.right;
    return r;
}

// The image drawn nine-part at width x height (alpha kept, nothing blended), from its slots or
// made into the next one; null when it cannot be made.
const ComposedImage* ComposedAt(ImageData& image, int width, int height, const RECT& source, const RECT& corner,
                   const RECT& destCorner, bool hole)
{
    for (const ComposedImage& slot : image.composed) {
        if (slot.bitmap != nullptr && slot.width == width && slot.height == height && slot.hole == hole &&
            SameRect(slot.source, source) && SameRect(slot.corner, corner) && SameRect(slot.destCorner, destCorner))
            return &slot;
    }
    DWORD* bits = nullptr;
    CBitmapHandle bitmap(CDrawEngine::CreateArgbBitmap(nullptr, width, height, &bits));
    if (!bitmap.IsValid() || bits == nullptr)
        return nullptr;
    ZeroMemory(bits, static_cast<size_t>(width) * static_cast<size_t>(height) * sizeof(DWORD));
    // The DC it is drawn in keeps it selected for the slot's life: selecting a bitmap for every
    // draw costs as much as blending a small one.
    CDCHandle target(CreateCompatibleDC(nullptr));
    if (!target.IsValid())
        return nullptr;
    const HGDIOBJ targetBitmap = SelectObject(target, bitmap.Get());
    if (targetBitmap == nullptr || targetBitmap == HGDI_ERROR)
        return nullptr;
    // Opaque copies move the premultiplied pixels as they are, alpha included.
    const RECT all = {0, 0, width, height};
    CDrawEngine::DrawImage(target, image.hBitmap, all, all, source, corner, destCorner, false, 255, hole, false, false);
    GdiFlush();
    ComposedImage& slot = image.composed[image.composedNext];
    image.composedNext = (image.composedNext + 1) % ImageData::kComposedSlots;
    slot.Release();
    slot.dc = target.Detach();
    slot.dcBitmap = targetBitmap;
    slot.bitmap = bitmap.Detach();
    slot.width = width;
    slot.height = height;
    slot.source = source;
    slot.corner = corner;
    slot.destCorner = destCorner;
    slot.hole = hole;
    slot.opaque = OpaquePart(bits, width, height, destCorner, hole);
    return &slot;
}

} // namespace

void CDrawEngine::DrawImageData(HDC hDC, ImageData* image, const RECT& dest, const RECT& paint, const RECT& source,
                                const RECT& corner, BYTE fade, bool hole, bool xtiled, bool ytiled)
{
    DrawImageData(hDC, image, dest, paint, source, corner, corner, fade, hole, xtiled, ytiled);
}

void CDrawEngine::DrawImageData(HDC hDC, ImageData* image, const RECT& dest, const RECT& paint, const RECT& source,
                                const RECT& corner, const RECT& destCorner, BYTE fade, bool hole, bool xtiled,
                                bool ytiled)
{
    if (hDC == nullptr || image == nullptr || image->hBitmap == nullptr)
        return;
    const int width = dest.right - dest.left;
    const int height = dest.bottom - dest.top;
    const bool blend = image->alphaChannel || fade < 255;
    const bool ninePart = corner.left > 0 || corner.top > 0 || corner.right > 0 || corner.bottom > 0 ||
                          destCorner.left > 0 || destCorner.top > 0 || destCorner.right > 0 || destCorner.bottom > 0;
    AlphaBlendFn alphaBlend = GetAlphaBlend();
    const ComposedImage* composed = nullptr;
    if (blend && ninePart && !xtiled && !ytiled && alphaBlend != nullptr && width > 0 && height > 0 &&
        width <= kComposedMaxPixels / height)
        composed = ComposedAt(*image, width, height, source, corner, destCorner, hole);
    if (composed == nullptr) {
        DrawImage(hDC, image->hBitmap, dest, paint, source, corner, destCorner, image->alphaChannel, fade, hole, xtiled,
                  ytiled);
        return;
    }
    RECT visible;
    if (!IntersectRect(&visible, &dest, &paint))
        return;
    HDC memory = composed->dc;
    BLENDFUNCTION bf = {AC_SRC_OVER, 0, fade, AC_SRC_ALPHA};
    const auto blendPart = [&](const RECT& part) {
        const int w = part.right - part.left;
        const int h = part.bottom - part.top;
        if (w > 0 && h > 0)
            alphaBlend(hDC, part.left, part.top, w, h, memory, part.left - dest.left, part.top - dest.top, w, h, bf);
    };
    // Opaque pixels blended at full strength come out as they are: those are copied, which costs
    // far less than blending; only the rest (rounded corners, soft edges) is blended.
    RECT core = composed->opaque;
    OffsetRect(&core, dest.left, dest.top);
    // Drawings with little opaque area blend in one call: there the calls cost more than the pixels.
    if (fade < 255 || !IntersectRect(&core, &core, &visible) ||
        static_cast<long long>(core.right - core.left) * (core.bottom - core.top) < kSplitMinOpaquePixels) {
        blendPart(visible);
        return;
    }
    BitBlt(hDC, core.left, core.top, core.right - core.left, core.bottom - core.top, memory, core.left - dest.left,
           core.top - dest.top, SRCCOPY);
    blendPart(RECT{visible.left, visible.top, visible.right, core.top});
    blendPart(RECT{visible.left, core.bottom, visible.right, visible.bottom});
    blendPart(RECT{visible.left, core.top, core.left, core.bottom});
    blendPart(RECT{core.right, core.top, visible.right, core.bottom});
}

void CDrawEngine::DrawImage(HDC hDC, HBITMAP hBitmap, const RECT& dest, const RECT& paint, const RECT& source,
                            const RECT& corner, bool alpha, BYTE fade, bool hole, bool xtiled, bool ytiled)
{
    DrawImage(hDC, hBitmap, dest, paint, source, corner, corner, alpha, fade, hole, xtiled, ytiled);
}

void CDrawEngine::DrawImage(HDC hDC, HBITMAP hBitmap, const RECT& dest, const RECT& paint, const RECT& source,
                            const RECT& sourceCorner, const RECT& destCorner, bool alpha, BYTE fade, bool hole,
                            bool xtiled, bool ytiled)
{
    if (hDC == nullptr || hBitmap == nullptr)
        return;
    SourceDC holder(hDC);
    HDC memory = holder.Get();
    if (memory == nullptr)
        return;
    CSelectObject selected(memory, hBitmap);
    if (!selected.IsSelected())
        return; // the bitmap is selected into another DC
    SetStretchBltMode(hDC, COLORONCOLOR);

    const PieceCopier copier(hDC, memory, alpha || fade < 255, fade);
    const int sw = source.right - source.left;
    const int sh = source.bottom - source.top;
    const int cl = sourceCorner.left, ct = sourceCorner.top, cr = sourceCorner.right, cb = sourceCorner.bottom;
    int dl = destCorner.left, dt = destCorner.top, dr = destCorner.right, db = destCorner.bottom;
    FitBorders(dl, dr, dest.right - dest.left, sw - cl - cr > 0);
    FitBorders(dt, db, dest.bottom - dest.top, sh - ct - cb > 0);

    if (!copier.Blending() && dest.right - dest.left == sw && dest.bottom - dest.top == sh && cl == 0 && ct == 0 &&
        cr == 0 && cb == 0 && dl == 0 && dt == 0 && dr == 0 && db == 0) {
        // Same size, no borders: one copy of just the visible part.
        RECT visible;
        if (IntersectRect(&visible, &dest, &paint))
            BitBlt(hDC, visible.left, visible.top, visible.right - visible.left, visible.bottom - visible.top, memory,
                   source.left + visible.left - dest.left, source.top + visible.top - dest.top, SRCCOPY);
    } else {
        const int tw = sw - cl - cr;
        const int th = sh - ct - cb;
        const RECT middle = {dest.left + dl, dest.top + dt, dest.right - dr, dest.bottom - db};
        if (!hole && Meets(middle, paint))
            DrawMiddle(copier, middle, paint, source.left + cl, source.top + ct, tw, th, xtiled, ytiled);

        struct Piece {
            bool when;
            RECT target;
            int sx, sy, sw, sh;
        };
        const Piece pieces[] = {
            {cl > 0 && ct > 0, {dest.left, dest.top, dest.left + dl, dest.top + dt}, source.left, source.top, cl, ct},
            {ct > 0, {dest.left + dl, dest.top, dest.right - dr, dest.top + dt}, source.left + cl, source.top, tw, ct},
            {cr > 0 && ct > 0, {dest.right - dr, dest.top, dest.right, dest.top + dt}, source.right - cr, source.top,
             cr, ct},
            {cl > 0, {dest.left, dest.top + dt, dest.left + dl, dest.bottom - db}, source.left, source.top + ct, cl,
             th},
            {cr > 0, {dest.right - dr, dest.top + dt, dest.right, dest.bottom - db}, source.right - cr,
             source.top + ct, cr, th},
            {cl > 0 && cb > 0, {dest.left, dest.bottom - db, dest.left + dl, dest.bottom}, source.left,
             source.bottom - cb, cl, cb},
            {cb > 0, {dest.left + dl, dest.bottom - db, dest.right - dr, dest.bottom}, source.left + cl,
             source.bottom - cb, tw, cb},
            {cr > 0 && cb > 0, {dest.right - dr, dest.bottom - db, dest.right, dest.bottom}, source.right - cr,
             source.bottom - cb, cr, cb},
        };
        for (const Piece& p : pieces)
            if (p.when && Meets(p.target, paint))
                copier.Copy(p.target, p.sx, p.sy, p.sw, p.sh);
    }
}

} // namespace SkinUI
