#!/usr/bin/env python3
"""Draws the demo skin's images (python3 standard library only).

Every picture is described by signed-distance shapes and rendered with analytic
anti-aliasing, so the output is the same on every machine and the script needs no
image library.  Run it after changing a colour; the PNG and GIF files are committed.

    scripts/make-skin-images.py [output folder]   (default: examples/skin)

Each picture is drawn three times: at its own size for 96 DPI, and as "name@1.5x.png" and
"name@2x.png" at 1.5 and 2 times that size, which the toolkit picks at 144 and 192 DPI.
The shapes are the same at every scale, only the pixel grid is finer.
"""
import math
import os
import struct
import sys
import zlib

# One accent colour, a light surface and two greys for text and lines.
ACCENT = (0x3A, 0x63, 0xD8)
ACCENT_HOT = (0x4C, 0x74, 0xE6)
ACCENT_PUSHED = (0x2C, 0x4E, 0xB5)
ACCENT_MUTED = (0xB9, 0xC6, 0xEE)
SURFACE = (0xFF, 0xFF, 0xFF)
SURFACE_HOT = (0xF1, 0xF4, 0xFB)
SURFACE_PUSHED = (0xE4, 0xE9, 0xF6)
SURFACE_DISABLED = (0xF5, 0xF6, 0xF9)
LINE = (0xD3, 0xD9, 0xE4)
LINE_HOT = (0xA9, 0xB4, 0xCC)
LINE_DISABLED = (0xE6, 0xE9, 0xEF)
INK = (0x1F, 0x24, 0x30)
INK_SOFT = (0x5B, 0x64, 0x75)
INK_FAINT = (0xB4, 0xBA, 0xC6)
DANGER = (0xE0, 0x4F, 0x5F)
WHITE = (0xFF, 0xFF, 0xFF)


# The dark skin's colours for the same pictures ("dark_*.png"): dark surfaces, light ink, the
# accent a little lighter so it keeps its contrast.
LIGHT_PALETTE = dict(ACCENT=ACCENT, ACCENT_HOT=ACCENT_HOT, ACCENT_PUSHED=ACCENT_PUSHED, ACCENT_MUTED=ACCENT_MUTED,
                     SURFACE=SURFACE, SURFACE_HOT=SURFACE_HOT, SURFACE_PUSHED=SURFACE_PUSHED,
                     SURFACE_DISABLED=SURFACE_DISABLED, LINE=LINE, LINE_HOT=LINE_HOT, LINE_DISABLED=LINE_DISABLED,
                     INK=INK, INK_SOFT=INK_SOFT, INK_FAINT=INK_FAINT, TRACK=(0xE3, 0xE8, 0xF2),
                     PANEL=(0xF7, 0xF8, 0xFB), PANEL_LINE=(0xE3, 0xE7, 0xEF), GLYPH_BG=(0xE9, 0xEC, 0xF3),
                     GLYPH_BG_PUSHED=(0xDC, 0xE1, 0xEC), THUMB=(0xC4, 0xCB, 0xD8))
DARK_PALETTE = dict(ACCENT=(0x5B, 0x82, 0xF0), ACCENT_HOT=(0x72, 0x95, 0xF5), ACCENT_PUSHED=(0x45, 0x6C, 0xD9),
                    ACCENT_MUTED=(0x3A, 0x4A, 0x78), SURFACE=(0x23, 0x28, 0x31), SURFACE_HOT=(0x2C, 0x33, 0x3E),
                    SURFACE_PUSHED=(0x34, 0x3C, 0x49), SURFACE_DISABLED=(0x1F, 0x23, 0x2A),
                    LINE=(0x3A, 0x42, 0x50), LINE_HOT=(0x55, 0x60, 0x73), LINE_DISABLED=(0x2C, 0x32, 0x3C),
                    INK=(0xE7, 0xEA, 0xF0), INK_SOFT=(0xA9, 0xB1, 0xC0), INK_FAINT=(0x5D, 0x64, 0x73),
                    TRACK=(0x33, 0x3A, 0x46), PANEL=(0x1F, 0x24, 0x2C), PANEL_LINE=(0x33, 0x3A, 0x46),
                    GLYPH_BG=(0x33, 0x3A, 0x46), GLYPH_BG_PUSHED=(0x3D, 0x45, 0x53), THUMB=(0x4A, 0x53, 0x63))
TRACK, PANEL, PANEL_LINE = LIGHT_PALETTE["TRACK"], LIGHT_PALETTE["PANEL"], LIGHT_PALETTE["PANEL_LINE"]
GLYPH_BG, GLYPH_BG_PUSHED = LIGHT_PALETTE["GLYPH_BG"], LIGHT_PALETTE["GLYPH_BG_PUSHED"]
THUMB = LIGHT_PALETTE["THUMB"]
# Pictures whose colours come from the palette; the dark skin gets its own copy of each.
THEMED = ("btn_secondary_", "edit_", "check_", "progress_track", "details_bg", "sys_close_", "sys_min_", "panel_bg",
          "scroll_thumb_", "radio_", "expander_")

# Pixels per 96-DPI pixel of the pictures being drawn (1, 1.5 or 2).
SCALE = 1.0
VARIANTS = ((1.0, ""), (1.5, "@1.5x"), (2.0, "@2x"))
# Pictures shown at their own size or stretched little enough that a variant pays off. The
# sidebar is a soft gradient with faint rings: drawn larger it looks the same, and its variants
# would be a third of the skin's bytes in every installer and uninstaller.
WITHOUT_VARIANTS = ("logo.png", "sidebar.png")


class Canvas:
    """Straight-alpha RGBA canvas with float channels in 0..1, addressed in 96-DPI units."""

    def __init__(self, w, h, colour=None, alpha=0.0):
        self.scale = SCALE
        w, h = int(round(w * SCALE)), int(round(h * SCALE))
        self.w, self.h = w, h
        c = [v / 255.0 for v in (colour or (0, 0, 0))]
        self.px = [[c[0], c[1], c[2], alpha] for _ in range(w * h)]

    def blend(self, x, y, colour, a):
        """Composites one colour with coverage a over the pixel (source over)."""
        if a <= 0.0:
            return
        p = self.px[y * self.w + x]
        sr, sg, sb = (v / 255.0 for v in colour)
        da = p[3]
        oa = a + da * (1.0 - a)
        if oa <= 0.0:
            return
        p[0] = (sr * a + p[0] * da * (1.0 - a)) / oa
        p[1] = (sg * a + p[1] * da * (1.0 - a)) / oa
        p[2] = (sb * a + p[2] * da * (1.0 - a)) / oa
        p[3] = oa

    def shape(self, sdf, colour, opacity=1.0, box=None):
        """Fills the area where sdf(x, y) < 0, anti-aliased over one device pixel."""
        k = self.scale
        x0, y0, x1, y1 = (int(v * k) for v in box) if box else (0, 0, self.w, self.h)
        for y in range(max(0, y0), min(self.h, y1)):
            for x in range(max(0, x0), min(self.w, x1)):
                d = sdf((x + 0.5) / k, (y + 0.5) / k) * k
                cov = min(1.0, max(0.0, 0.5 - d))
                if cov > 0.0:
                    self.blend(x, y, colour, cov * opacity)

    def gradient(self, fn):
        """Paints every pixel opaque with the colour fn(x, y) answers."""
        k = self.scale
        for y in range(self.h):
            for x in range(self.w):
                r, g, b = fn((x + 0.5) / k, (y + 0.5) / k)
                self.px[y * self.w + x] = [r / 255.0, g / 255.0, b / 255.0, 1.0]

    def png(self):
        """The picture as the bytes of a PNG file."""
        pixels = [tuple(int(round(min(1.0, max(0.0, v)) * 255)) for v in p) for p in self.px]
        return encode_png(self.w, self.h, pixels)


# ---- PNG encoding ----------------------------------------------------------
# The skin ships inside every installer and uninstaller, so each picture is stored in the
# smallest of a few lossless forms: RGBA, RGB when it is opaque, or a palette (with its
# transparency) when it has at most 256 colours; rows filtered each way PNG offers, and
# compressed at zlib's best level. The decoded pixels are the same whichever form wins, and
# the choice depends only on the pixels, so the output is the same on every run.

def png_chunk(tag, data):
    body = tag + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def filter_row(kind, row, prev, bpp):
    """One row with PNG filter `kind` (0 none, 1 sub, 2 up, 3 average, 4 Paeth)."""
    out = bytearray(len(row))
    for i, x in enumerate(row):
        a = row[i - bpp] if i >= bpp else 0
        b = prev[i]
        if kind == 0:
            pred = 0
        elif kind == 1:
            pred = a
        elif kind == 2:
            pred = b
        elif kind == 3:
            pred = (a + b) // 2
        else:
            pred = paeth(a, b, prev[i - bpp] if i >= bpp else 0)
        out[i] = (x - pred) & 0xFF
    return out


def filtered_streams(rows, bpp):
    """The image data with each single filter on every row, and with each row's filter chosen
    by the smallest sum of its bytes taken as signed values (the usual adaptive rule)."""
    per_kind = {k: [] for k in range(5)}
    adaptive = []
    prev = bytes(len(rows[0])) if rows else b""
    for row in rows:
        best = None
        for k in range(5):
            f = filter_row(k, row, prev, bpp)
            per_kind[k].append(bytes([k]) + bytes(f))
            cost = sum(v if v < 128 else 256 - v for v in f)
            if best is None or cost < best[0]:
                best = (cost, k)
        adaptive.append(per_kind[best[1]][-1])
        prev = row
    streams = [b"".join(per_kind[k]) for k in range(5)]
    streams.append(b"".join(adaptive))
    return streams


def smallest_deflate(streams):
    best = None
    for raw in streams:
        for strategy in (zlib.Z_DEFAULT_STRATEGY, zlib.Z_FILTERED):
            z = zlib.compressobj(9, zlib.DEFLATED, 15, 9, strategy)
            data = z.compress(raw) + z.flush()
            if best is None or len(data) < len(best):
                best = data
    return best


def encode_png(w, h, pixels):
    """Smallest PNG of the straight-alpha RGBA pixels (tuples of four 0..255 values)."""
    candidates = []
    opaque = all(p[3] == 255 for p in pixels)
    if opaque:
        rows = [bytes(v for p in pixels[y * w:(y + 1) * w] for v in p[:3]) for y in range(h)]
        candidates.append((struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0), b"", rows, 3))
    else:
        rows = [bytes(v for p in pixels[y * w:(y + 1) * w] for v in p) for y in range(h)]
        candidates.append((struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0), b"", rows, 4))
    colours = sorted(set(pixels), key=lambda c: (c[3] == 255, c))
    if len(colours) <= 256:
        index = {c: i for i, c in enumerate(colours)}
        extra = png_chunk(b"PLTE", bytes(v for c in colours for v in c[:3]))
        alphas = bytes(c[3] for c in colours if c[3] != 255)
        if alphas:
            extra += png_chunk(b"tRNS", alphas)
        rows = [bytes(index[p] for p in pixels[y * w:(y + 1) * w]) for y in range(h)]
        candidates.append((struct.pack(">IIBBBBB", w, h, 8, 3, 0, 0, 0), extra, rows, 1))
    best = None
    for header, extra, rows, bpp in candidates:
        png = b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", header) + extra
        png += png_chunk(b"IDAT", smallest_deflate(filtered_streams(rows, bpp))) + png_chunk(b"IEND", b"")
        if best is None or len(png) < len(best):
            best = png
    return best


# ---- animated GIF ----------------------------------------------------------

def lzw_codes(indices, min_size):
    """The GIF flavour of LZW: variable-width codes as (code, width) pairs."""
    clear, end = 1 << min_size, (1 << min_size) + 1
    out = [(clear, min_size + 1)]
    table, next_code, width = {}, end + 1, min_size + 1
    current = indices[0]
    for index in indices[1:]:
        key = (current, index)
        if key in table:
            current = table[key]
            continue
        out.append((current, width))
        if next_code < 4096:
            table[key] = next_code
            next_code += 1
            # The decoder adds each entry one code later: it widens when this code is read.
            if next_code > (1 << width) and width < 12:
                width += 1
        else:
            out.append((clear, width))
            table, next_code, width = {}, end + 1, min_size + 1
        current = index
    out.append((current, width))
    out.append((end, width))
    return out


def pack_codes(codes):
    """Codes packed least significant bit first, in data sub-blocks of up to 255 bytes."""
    data, acc, bits = bytearray(), 0, 0
    for code, width in codes:
        acc |= code << bits
        bits += width
        while bits >= 8:
            data.append(acc & 0xFF)
            acc >>= 8
            bits -= 8
    if bits:
        data.append(acc & 0xFF)
    blocks = bytearray()
    for i in range(0, len(data), 255):
        chunk = data[i:i + 255]
        blocks += bytes([len(chunk)]) + chunk
    return bytes(blocks + b"\x00")


def save_gif(path, frames, delay):
    """Opaque RGB frames (lists of (r, g, b) rows) of one size, looping, delay in hundredths."""
    h, w = len(frames[0]), len(frames[0][0])
    palette = sorted({p for f in frames for row in f for p in row})
    if len(palette) > 256:
        raise ValueError("%s: %d colours, a GIF holds 256" % (path, len(palette)))
    lookup = {c: i for i, c in enumerate(palette)}
    palette += [(0, 0, 0)] * (256 - len(palette))
    gif = b"GIF89a" + struct.pack("<HHBBB", w, h, 0xF7, 0, 0)
    gif += b"".join(bytes(c) for c in palette)
    gif += b"\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00"  # loop for ever
    for frame in frames:
        gif += b"\x21\xF9\x04" + struct.pack("<BHBB", 0x04, delay, 0, 0)  # keep the frame, no transparency
        gif += b"\x2C" + struct.pack("<HHHHB", 0, 0, w, h, 0)
        gif += b"\x08" + pack_codes(lzw_codes([lookup[p] for row in frame for p in row], 8))
    gif += b"\x3B"
    with open(path, "wb") as f:
        f.write(gif)


# ---- signed distance shapes (negative inside) ------------------------------

def rounded_rect(x0, y0, x1, y1, r):
    cx, cy = (x0 + x1) / 2.0, (y0 + y1) / 2.0
    hx, hy = (x1 - x0) / 2.0 - r, (y1 - y0) / 2.0 - r

    def sdf(x, y):
        qx, qy = abs(x - cx) - hx, abs(y - cy) - hy
        outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
        return outside + min(max(qx, qy), 0.0) - r
    return sdf


def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def segment(ax, ay, bx, by, half_width):
    dx, dy = bx - ax, by - ay
    length2 = dx * dx + dy * dy or 1e-9

    def sdf(x, y):
        t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / length2))
        return math.hypot(x - ax - t * dx, y - ay - t * dy) - half_width
    return sdf


def union(*shapes):
    return lambda x, y: min(s(x, y) for s in shapes)


def polyline(points, half_width):
    return union(*(segment(*points[i], *points[i + 1], half_width) for i in range(len(points) - 1)))


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


# ---- the pictures -----------------------------------------------------------

def framed(w, h, radius, fill, border, border_width=1.0):
    """A rounded panel: border colour outside, fill inside (both may be None)."""
    c = Canvas(w, h)
    if border:
        c.shape(rounded_rect(0.5, 0.5, w - 0.5, h - 0.5, radius), border)
    if fill:
        bw = border_width if border else 0.0
        c.shape(rounded_rect(0.5 + bw, 0.5 + bw, w - 0.5 - bw, h - 0.5 - bw, max(0.5, radius - bw)), fill)
    return c


def ring(c, w, h, inset, radius, colour, width, opacity=1.0):
    """A rounded outline drawn inside the picture (focus marks)."""
    outer = rounded_rect(inset, inset, w - inset, h - inset, radius)
    c.shape(lambda x, y: abs(outer(x, y) + width / 2.0) - width / 2.0, colour, opacity)
    return c


def sidebar(w=220, h=480):
    top, bottom = (0x2E, 0x55, 0xC9), (0x4F, 0x78, 0xE8)

    def shade(x, y):
        t = min(1.0, max(0.0, 0.75 * y / h + 0.25 * x / w))
        return mix(top, bottom, t)
    c = Canvas(w, h)
    c.gradient(shade)
    # Quiet translucent rings for depth; nothing competes with the text.
    c.shape(circle(w * 0.95, h * 0.86, 150), WHITE, 0.07)
    c.shape(circle(w * 0.95, h * 0.86, 96), WHITE, 0.06)
    c.shape(circle(-20, h * 0.30, 90), WHITE, 0.05)
    return c


def logo(size=256):
    c = Canvas(size, size)
    s = size / 256.0
    c.shape(rounded_rect(8 * s, 8 * s, 248 * s, 248 * s, 60 * s), WHITE)
    c.shape(polyline([(70 * s, 80 * s), (128 * s, 184 * s), (186 * s, 80 * s)], 20 * s), ACCENT)
    c.shape(circle(128 * s, 68 * s, 14 * s), ACCENT_MUTED)
    return c


def glyph_button(size, glyph, ink, bg=None, radius=6):
    c = Canvas(size, size)
    if bg:
        c.shape(rounded_rect(2, 2, size - 2, size - 2, radius), bg)
    m = size / 2.0
    if glyph == "close":
        k = size * 0.17
        c.shape(union(segment(m - k, m - k, m + k, m + k, 0.8), segment(m - k, m + k, m + k, m - k, 0.8)), ink)
    else:
        k = size * 0.18
        c.shape(segment(m - k, m + 0.5, m + k, m + 0.5, 0.8), ink)
    return c


def check_box(state):
    size = 20
    c = Canvas(size, size)
    if state in ("checked", "checkedhot"):
        c.shape(rounded_rect(1, 1, size - 1, size - 1, 5), ACCENT_HOT if state == "checkedhot" else ACCENT)
        c.shape(polyline([(5.5, 10.5), (8.8, 13.8), (14.8, 6.8)], 1.1), WHITE)
    elif state == "checkeddisabled":
        c.shape(rounded_rect(1, 1, size - 1, size - 1, 5), ACCENT_MUTED)
        c.shape(polyline([(5.5, 10.5), (8.8, 13.8), (14.8, 6.8)], 1.1), WHITE)
    elif state in ("partial", "partialhot", "partialdisabled"):
        # A group with some of its parts chosen: a dash instead of the tick.
        fill = {"partial": ACCENT, "partialhot": ACCENT_HOT, "partialdisabled": ACCENT_MUTED}[state]
        c.shape(rounded_rect(1, 1, size - 1, size - 1, 5), fill)
        c.shape(segment(6, 10, 14, 10, 1.1), WHITE)
    else:
        border = {"normal": LINE_HOT, "hot": ACCENT, "focused": ACCENT, "disabled": LINE_DISABLED}[state]
        fill = SURFACE_DISABLED if state == "disabled" else SURFACE
        inset = 3.0 if state == "focused" else 2.5  # a heavier frame shows the keyboard focus
        c.shape(rounded_rect(1, 1, size - 1, size - 1, 5), border)
        c.shape(rounded_rect(inset, inset, size - inset, size - inset, 5 - inset + 1), fill)
    return c


def radio(state):
    size = 20
    c = Canvas(size, size)
    if state in ("checked", "checkedhot", "checkeddisabled"):
        ring_colour = {"checked": ACCENT, "checkedhot": ACCENT_HOT, "checkeddisabled": ACCENT_MUTED}[state]
        c.shape(circle(10, 10, 9), ring_colour)
        c.shape(circle(10, 10, 7), SURFACE)
        c.shape(circle(10, 10, 4), ring_colour)
    else:
        border = {"normal": LINE_HOT, "hot": ACCENT, "focused": ACCENT, "disabled": LINE_DISABLED}[state]
        c.shape(circle(10, 10, 9), border)
        c.shape(circle(10, 10, 6.5 if state == "focused" else 7.5), SURFACE_DISABLED if state == "disabled" else SURFACE)
    return c


def chevron(open_, ink=None):
    """A group's expander: pointing right when closed, down when open."""
    size = 20
    c = Canvas(size, size)
    points = [(7.5, 5.5), (12.5, 10), (7.5, 14.5)] if not open_ else [(5.5, 7.5), (10, 12.5), (14.5, 7.5)]
    c.shape(polyline(points, 1.0), ink or INK_SOFT)
    return c


def busy_frames(size=40, count=12, background=SURFACE, track=(0xE3, 0xE8, 0xF2), accent=ACCENT):
    """A spinner: a quiet ring with an accent arc turning once per cycle, drawn on the page's
    surface (GIF has no partial transparency). Coverage comes in eighths, which keeps the
    frames to a few dozen colours."""
    centre, radius, half_width = size / 2.0, size * 0.36, size * 0.075
    frames = []
    for k in range(count):
        start = 2.0 * math.pi * k / count - math.pi / 2.0
        span = math.pi * 0.6
        ends = [(centre + radius * math.cos(a), centre + radius * math.sin(a)) for a in (start, start + span)]
        rows = []
        for y in range(size):
            row = []
            for x in range(size):
                px, py = x + 0.5, y + 0.5
                dx, dy = px - centre, py - centre
                ring = abs(math.hypot(dx, dy) - radius) - half_width
                angle = (math.atan2(dy, dx) - start) % (2.0 * math.pi)
                if angle <= span:
                    arc = ring
                else:
                    arc = min(math.hypot(px - ex, py - ey) for ex, ey in ends) - half_width
                t = round(min(1.0, max(0.0, 0.5 - ring)) * 8) / 8.0
                a = round(min(1.0, max(0.0, 0.5 - arc)) * 8) / 8.0
                colour = mix(mix(background, track, t), accent, a)
                row.append(tuple(int(round(v)) for v in colour))
            rows.append(row)
        frames.append(rows)
    return frames


def pictures_at_scale():
    return {
        "sidebar.png": sidebar(),
        "logo.png": logo(),
        # Nine-part buttons: 40 x 40 with an 8-pixel radius, drawn with corner='10,10,10,10'.
        "btn_primary_normal.png": framed(40, 40, 8, None, ACCENT),
        "btn_primary_hot.png": framed(40, 40, 8, None, ACCENT_HOT),
        "btn_primary_pushed.png": framed(40, 40, 8, None, ACCENT_PUSHED),
        "btn_primary_disabled.png": framed(40, 40, 8, None, ACCENT_MUTED),
        # Keyboard focus: a light ring inside the accent button, an accent frame elsewhere.
        "btn_primary_focused.png": ring(framed(40, 40, 8, None, ACCENT), 40, 40, 3, 5.5, WHITE, 1.5, 0.9),
        "btn_secondary_normal.png": framed(40, 40, 8, SURFACE, LINE),
        "btn_secondary_hot.png": framed(40, 40, 8, SURFACE_HOT, LINE_HOT),
        "btn_secondary_pushed.png": framed(40, 40, 8, SURFACE_PUSHED, LINE_HOT),
        "btn_secondary_disabled.png": framed(40, 40, 8, SURFACE_DISABLED, LINE_DISABLED),
        "btn_secondary_focused.png": framed(40, 40, 8, SURFACE, ACCENT, 2.0),
        # Text field: 1-pixel line, 2-pixel accent line while focused.
        "edit_normal.png": framed(40, 36, 7, SURFACE, LINE),
        "edit_hot.png": framed(40, 36, 7, SURFACE, LINE_HOT),
        "edit_focused.png": framed(40, 36, 7, SURFACE, ACCENT, 2.0),
        "edit_disabled.png": framed(40, 36, 7, SURFACE_DISABLED, LINE_DISABLED),
        "progress_track.png": framed(24, 8, 4, None, TRACK),
        "progress_fill.png": framed(24, 8, 4, None, ACCENT),
        "details_bg.png": framed(24, 24, 8, PANEL, PANEL_LINE),
        # The license, component and folder lists: the same quiet panel.
        "panel_bg.png": framed(24, 24, 8, PANEL, PANEL_LINE),
        # Scroll bar thumb: a pill with a 4-pixel middle to stretch, drawn with corner='4,4,4,4' at every DPI.
        "scroll_thumb_normal.png": framed(12, 24, 4, None, THUMB),
        "scroll_thumb_hot.png": framed(12, 24, 4, None, LINE_HOT),
        "scroll_thumb_pushed.png": framed(12, 24, 4, None, ACCENT),
        "sys_close_normal.png": glyph_button(32, "close", INK_SOFT),
        "sys_close_hot.png": glyph_button(32, "close", WHITE, DANGER),
        "sys_close_pushed.png": glyph_button(32, "close", WHITE, (0xC2, 0x3B, 0x4B)),
        "sys_close_disabled.png": glyph_button(32, "close", INK_FAINT),
        "sys_close_focused.png": glyph_button(32, "close", INK, GLYPH_BG),
        "sys_min_normal.png": glyph_button(32, "min", INK_SOFT),
        "sys_min_hot.png": glyph_button(32, "min", INK, GLYPH_BG),
        "sys_min_pushed.png": glyph_button(32, "min", INK, GLYPH_BG_PUSHED),
    }

def build(out):
    global SCALE
    os.makedirs(out, exist_ok=True)
    files = {}  # file name -> PNG bytes
    for prefix, palette in (("", LIGHT_PALETTE), ("dark_", DARK_PALETTE)):
        globals().update(palette)
        for scale, suffix in VARIANTS:
            SCALE = scale
            pictures = pictures_at_scale()
            for state in ("normal", "hot", "focused", "checked", "checkedhot", "disabled", "checkeddisabled",
                          "partial", "partialhot", "partialdisabled"):
                pictures["check_%s.png" % state] = check_box(state)
            for state in ("normal", "hot", "focused", "checked", "checkedhot", "disabled", "checkeddisabled"):
                pictures["radio_%s.png" % state] = radio(state)
            pictures["expander_closed.png"] = chevron(False)
            pictures["expander_open.png"] = chevron(True)
            pictures["expander_hot.png"] = chevron(False, ACCENT)
            pictures["expander_openhot.png"] = chevron(True, ACCENT)
            for name, canvas in sorted(pictures.items()):
                if suffix and name in WITHOUT_VARIANTS:
                    continue
                if prefix and not name.startswith(THEMED):
                    continue
                stem, ext = os.path.splitext(name)
                files[prefix + stem + suffix + ext] = canvas.png()
    # A themed picture the dark palette leaves unchanged at every scale (the red close button) is
    # shipped once: without a dark_ file the dark layouts keep the light one.
    for name in [n for n in files if n.startswith("dark_") and "@" not in n]:
        stem, ext = os.path.splitext(name)
        family = [stem + suffix + ext for _, suffix in VARIANTS if stem + suffix + ext in files]
        if all(files[n] == files.get(n[len("dark_"):]) for n in family):
            for n in family:
                del files[n]
    written = []
    for name, data in sorted(files.items()):
        with open(os.path.join(out, name), "wb") as f:
            f.write(data)
        written.append(name)
    globals().update(LIGHT_PALETTE)
    SCALE = 1.0
    # The installing page's busy animation: 40 x 40, shown at 20 x 20 at 96 DPI; the dark skin's
    # on its own surface.
    save_gif(os.path.join(out, "busy.gif"), busy_frames(), 8)
    save_gif(os.path.join(out, "dark_busy.gif"), busy_frames(background=(0x1B, 0x1F, 0x27),
                                                            track=DARK_PALETTE["TRACK"],
                                                            accent=DARK_PALETTE["ACCENT"]), 8)
    return written + ["busy.gif", "dark_busy.gif"]


if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    target = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "examples", "skin")
    names = build(target)
    print("make-skin-images: %d images in %s" % (len(names), os.path.normpath(target)))
