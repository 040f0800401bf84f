"""Reads a skin layout the way the plug-in does and answers where its controls lie.

The end-to-end scenarios click the skin controls where a person would see them, so they
need the controls' rectangles for a page and a DPI. This module scales the layout text
as the plug-in scales it, applies the page rules of the skin (title height, page
containers, options shown only when bound) and runs the linear layouts of the toolkit for
the vocabulary our skins use: vertical and horizontal layouts with inset, child padding,
padding, fixed sizes, stretching children and floating children.
"""
import re
import xml.etree.ElementTree as ET

REQUIRED = ("title", "description", "next", "back", "close", "progress", "details")
PAGES = ("directory", "maintenance", "progress", "finish", "uninstall", "license", "components", "startmenu")
OPTIONS = ("choice1", "choice2", "run", "shortcut", "deleteData")
# Shown only while bound to a wizard control with a text: the options, the readme box, the link.
BOUND_ONLY = OPTIONS + ("readme", "link", "accept", "decline", "noShortcuts")
# The page of the wizard's own (no ShowPage for it) shown in the layout's "nativePage" frame.
NATIVE = "native"
PAGE_MODEL = REQUIRED + (
    "version", "minimize", "browse", "detailsToggle", "brandSidebar", "welcomeIntro",
    "contentArea", "contentTopSpace", "status", "path", "space", "cancel", "nativePage",
) + tuple(p + "Controls" for p in PAGES) + OPTIONS
CONTAINERS = ("VerticalLayout", "VBox", "HorizontalLayout", "HBox", "Container")

_SCALED = re.compile(
    r'(\b(?:size|mininfo|roundcorner|pos|width|height|minwidth|minheight|maxwidth|maxheight|'
    r'padding|textpadding|inset|childpadding|bordersize|borderround)\s*=\s*(?:"|&quot;))'
    r'([0-9, -]+)((?:"|&quot;))')
_NUMBER = re.compile(r"-?[0-9]+")


def mul_div(value, dpi, base=96):
    """value * dpi / base rounded to nearest, halves away from zero (as MulDiv rounds)."""
    if base == 0:
        return -1
    num = value * dpi
    q, r = divmod(abs(num), abs(base))
    if 2 * r >= abs(base):
        q += 1
    return q if (num >= 0) == (base > 0) else -q


def scale_text(text, dpi):
    """The layout text with its size attributes scaled for dpi (the plug-in's rule)."""
    if dpi == 96:
        return text

    def one(m):
        value = _NUMBER.sub(lambda n: str(mul_div(int(n.group(0)), dpi)), m.group(2))
        return m.group(1) + value + m.group(3)
    return _SCALED.sub(one, text)


def numbers(value, count):
    """Reads up to count integers separated by single characters; missing ones are 0."""
    out = [int(n) for n in re.findall(r"-?\d+", value or "")][:count]
    return out + [0] * (count - len(out))


def parse_attribute_list(value):
    """name="value" pairs of a default attribute list, in order."""
    return re.findall(r'(\w+)="([^"]*)"', value or "")


class Node:
    def __init__(self, tag, attrs, children):
        self.tag = tag
        self.attrs = attrs
        self.children = children
        self.name = attrs.get("name", "")
        self.visible = attrs.get("visible", "true") == "true"
        pos = attrs.get("pos")
        self.fixed_w = int(attrs["width"]) if "width" in attrs else 0
        self.fixed_h = int(attrs["height"]) if "height" in attrs else 0
        self.fixed_xy = (0, 0)
        if pos is not None:
            l, t, r, b = numbers(pos, 4)
            self.fixed_xy = (l, t)
            self.fixed_w, self.fixed_h = r - l, b - t
        self.padding = numbers(attrs.get("padding"), 4)
        self.inset = numbers(attrs.get("inset"), 4)
        self.childpadding = int(attrs.get("childpadding", "0") or 0)
        self.float_pct = (0.0, 0.0, 0.0, 0.0)
        self.floating = False
        fl = attrs.get("float")
        if fl is not None:
            if "," in fl:
                parts = [float(p) for p in fl.split(",")] + [0.0] * 4
                self.float_pct = tuple(parts[:4])
                self.floating = True
            else:
                self.floating = fl == "true"
        self.rect = (0, 0, 0, 0)

    def walk(self):
        yield self
        for c in self.children:
            yield from c.walk()


class Skin:
    """One layout file at one DPI."""

    def __init__(self, path, dpi=96):
        with open(path, "rb") as f:
            raw = f.read()
        self.raw = raw
        self.text = scale_text(raw.decode("utf-8"), dpi)
        self.dpi = dpi
        root = ET.fromstring(self.text)
        self.window = root
        self.size = tuple(numbers(root.get("size"), 2))
        self.defaults = {}
        for el in root:
            if el.tag.lower() == "default" and el.get("name"):
                self.defaults[el.get("name")] = parse_attribute_list(el.get("value"))
        tops = [el for el in root if el.tag.lower() not in ("image", "font", "default", "multilanguage")]
        self.root = self._build(tops[0]) if tops else None
        self.by_name = {n.name: n for n in self.root.walk() if n.name} if self.root else {}

    def _build(self, el):
        attrs = dict(self.defaults.get(el.tag, []))
        attrs.update(el.attrib)
        return Node(el.tag, attrs, [self._build(c) for c in el])

    def s(self, value):
        return mul_div(value, self.dpi)

    def apply_page(self, page, back_enabled=True, bound=(), details_shown=False):
        """The skin's page rules for page, with the given host state."""
        n = self.by_name
        welcome = page == "welcome"
        if "title" in n:
            n["title"].fixed_h = self.s(76 if welcome else 64)
        if "description" in n:
            n["description"].visible = not welcome
        if "brandSidebar" in n:
            n["brandSidebar"].visible = True
        if "welcomeIntro" in n:
            n["welcomeIntro"].visible = welcome
        if "contentArea" in n:
            n["contentArea"].inset = [self.s(32), self.s(12), self.s(32), self.s(28)]
        if "contentTopSpace" in n:
            n["contentTopSpace"].fixed_h = self.s(68 if welcome else 36)
        for p in PAGES:
            if p + "Controls" in n:
                n[p + "Controls"].visible = page == p
        if "detailsToggle" in n:
            n["detailsToggle"].visible = page == "progress"
        if "details" in n:
            n["details"].visible = details_shown
        for o in BOUND_ONLY:
            if o in n:
                n[o].visible = o in bound
        if "nativePage" in n:
            n["nativePage"].visible = page == NATIVE
        if "back" in n:
            n["back"].visible = back_enabled
        self.layout()
        return self

    def layout(self):
        place(self.root, (0, 0, self.size[0], self.size[1]))

    def rect(self, name):
        """Rectangle of the named control in window coordinates."""
        return self.by_name[name].rect

    def center(self, name):
        l, t, r, b = self.rect(name)
        return ((l + r) // 2, (t + b) // 2)

    def shown(self, name):
        """Whether the control and all its ancestors are visible."""
        def find(node, chain):
            if node.name == name:
                return chain + [node]
            for c in node.children:
                got = find(c, chain + [node])
                if got:
                    return got
            return None
        chain = find(self.root, [])
        return bool(chain) and all(x.visible for x in chain)


def _tdiv(a, b):
    """Integer division truncating toward zero, 0 for a zero divisor."""
    if b == 0:
        return 0
    q = abs(a) // abs(b)
    return q if (a >= 0) == (b > 0) else -q


def _float_rect(child, W, H, ox, oy):
    l, t, r, b = child.float_pct
    x, y = child.fixed_xy
    return (ox + int(W * l) + x, oy + int(H * t) + y,
            ox + int(W * r) + child.fixed_w + x, oy + int(H * b) + child.fixed_h + y)


def place(node, rect):
    node.rect = rect
    if node.tag not in CONTAINERS:
        return
    l, t, r, b = rect
    il, it, ir, ib = node.inset
    inner = (l + il, t + it, r - ir, b - ib)
    kids = [c for c in node.children if c.visible]
    W, H = r - l, b - t
    for c in kids:
        if c.floating:
            place(c, _float_rect(c, W, H, l, t))
    flow = [c for c in kids if not c.floating]
    if node.tag in ("VerticalLayout", "VBox"):
        _linear(node, flow, inner, vertical=True)
    elif node.tag in ("HorizontalLayout", "HBox"):
        _linear(node, flow, inner, vertical=False)
    else:
        for c in flow:
            place(c, inner)


def _linear(node, flow, r, vertical):
    if not flow:
        return
    avail_main = (r[3] - r[1]) if vertical else (r[2] - r[0])
    avail_cross = (r[2] - r[0]) if vertical else (r[3] - r[1])
    cp = node.childpadding

    def main_size(c):
        return c.fixed_h if vertical else c.fixed_w

    def pads(c):
        pl, pt, pr, pb = c.padding
        return (pt, pb, pl, pr) if vertical else (pl, pr, pt, pb)

    fixed_total = 0
    stretch = 0
    for c in flow:
        a, z, _, _ = pads(c)
        if main_size(c) == 0:
            stretch += 1
        fixed_total += a + main_size(c) + z
    fixed_total += cp * (len(flow) - 1)
    share = max(0, _tdiv(avail_main - fixed_total, stretch)) if stretch else 0
    pos = r[1] if vertical else r[0]
    remaining = avail_main
    fixed_left = fixed_total
    k = j = 0
    align = node.attrs.get("childalign" if vertical else "childvalign", "")
    for c in flow:
        a, z, ca, cz = pads(c)
        k += 1
        remaining -= a
        fixed_left -= a + z
        if k > 1:
            fixed_left -= cp
        if main_size(c) == 0:
            j += 1
            size = share if j < stretch else max(0, remaining - z - fixed_left)
        else:
            size = main_size(c)
            fixed_left -= size
        cross_fixed = c.fixed_w if vertical else c.fixed_h
        cross = cross_fixed if cross_fixed >= 1 else avail_cross - ca - cz
        cross = max(0, min(cross, avail_cross - ca - cz))
        lo = r[0] if vertical else r[1]
        hi = r[2] if vertical else r[3]
        if align in ("center", "vcenter"):
            start = _tdiv(lo + hi, 2) - _tdiv(cross, 2)
        elif align in ("right", "bottom"):
            start = hi - cz - cross
        else:
            start = lo + ca
        if vertical:
            place(c, (start, pos + a, start + cross, pos + a + size))
        else:
            place(c, (pos + a, start, pos + a + size, start + cross))
        pos += a + size + z + cp
        remaining -= size + z + cp
