#!/usr/bin/env python3
"""Checks a skin folder against what the plug-in and the toolkit need from it.

    check_layouts.py [skin folder]      (default: examples/skin)

Each layout file must load (UTF-8, first character "<", double-quoted attributes), hold
the page model's control names with the kinds the skin drives, name only images that
exist, and lay out inside the window at 96 and 144 DPI on every page. The translated
files must have the same containers and names as the English one, with their own texts.
"""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import skinlayout as S  # noqa: E402

LANGUAGES = ("1033", "2052", "1041", "1028", "1025")
KINDS = {
    "title": ("Label",), "description": ("Label",), "version": ("Label",),
    "status": ("Label",), "space": ("Label",), "details": ("Text",),
    "progress": ("Progress",), "path": ("Edit",),
    "next": ("Button",), "back": ("Button",), "close": ("Button",), "minimize": ("Button",),
    "browse": ("Button",), "detailsToggle": ("Button",),
}
KINDS.update({o: ("Option", "CheckBox") for o in S.OPTIONS})
IMAGE_ATTRS = ("bkimage", "normalimage", "hotimage", "pushedimage", "focusedimage",
               "disabledimage", "foreimage", "hotforeimage", "selectedimage",
               "selectedhotimage", "fivestatusimage")
PAGE_BINDINGS = {"maintenance": ("choice1", "choice2"), "finish": ("run", "shortcut"),
                 "uninstall": ("deleteData",)}


def image_names(draw_string):
    """Images a draw string names: the bare name, or file='...' pairs."""
    if "=" not in draw_string:
        return [draw_string]
    return re.findall(r"\bfile='([^']*)'", draw_string)


def draw_string_problems(value):
    """Pairs the toolkit's parser would not read: double quotes, or pairs not split by a blank."""
    if "=" not in value:
        return []
    problems = []
    if '"' in value:
        problems.append("double quotes in a draw string")
    rest = re.sub(r"\w+='[^']*'", "", value)
    if rest.strip(" "):
        problems.append("text between draw-string pairs: %r" % rest)
    return problems


def structure(skin):
    return [(n.tag, n.name) for n in skin.root.walk()]


def texts(skin):
    return [(n.name or n.tag, n.attrs.get("text", "")) for n in skin.root.walk()]


def check_file(folder, lang, errors):
    path = os.path.join(folder, "layout-%s.xml" % lang)
    where = os.path.basename(path)
    if not os.path.isfile(path):
        errors.append("%s: missing" % where)
        return None
    raw = open(path, "rb").read()
    try:
        raw.decode("utf-8", errors="strict")
    except UnicodeDecodeError as e:
        errors.append("%s: not UTF-8 (%s)" % (where, e))
        return None
    if not raw.startswith(b"<"):
        errors.append("%s: the first character must be '<' (no byte-order mark, no blank)" % where)
    text = raw.decode("utf-8", errors="replace")
    for tag in re.finditer(r"<([A-Za-z]\w*)((?:\s+\w+\s*=\s*(?:\"[^\"]*\"|'[^']*'))*)\s*/?>", text):
        for name, value in re.findall(r"(\w+)\s*=\s*(\"[^\"]*\"|'[^']*')", tag.group(2)):
            if value.startswith("'"):
                errors.append("%s: %s %s is in single quotes (the parser needs double quotes)"
                              % (where, tag.group(1), name))
    skin = S.Skin(path)
    if skin.window.tag != "Window":
        errors.append("%s: the root element is %s, not Window" % (where, skin.window.tag))
    if skin.size != (720, 480):
        errors.append("%s: window size %s, expected 720,480" % (where, skin.size))
    names = {}
    for n in skin.root.walk():
        if n.name:
            if n.name in names:
                errors.append("%s: the name %s is used twice" % (where, n.name))
            names[n.name] = n
    for name in S.PAGE_MODEL:
        if name not in names:
            errors.append("%s: no control named %s" % (where, name))
    for name, kinds in KINDS.items():
        if name in names and names[name].tag not in kinds:
            errors.append("%s: %s is a %s, expected %s" % (where, name, names[name].tag, "/".join(kinds)))
    brands = [n for n in skin.root.walk() if n.tag == "BrandImage"]
    if len(brands) != 1:
        errors.append("%s: %d BrandImage elements, expected one" % (where, len(brands)))
    for b in brands:
        if not os.path.isfile(os.path.join(folder, b.attrs.get("source", ""))):
            errors.append("%s: BrandImage source %r not in the skin folder" % (where, b.attrs.get("source")))
    used = set()
    for n in skin.root.walk():
        for attr in IMAGE_ATTRS:
            if attr in n.attrs:
                for problem in draw_string_problems(n.attrs[attr]):
                    errors.append("%s: %s %s: %s" % (where, n.name or n.tag, attr, problem))
                used.update(image_names(n.attrs[attr]))
    for el in skin.window:
        if el.tag == "Image":
            used.add(el.get("name"))
    for image in sorted(used):
        if not os.path.isfile(os.path.join(folder, image)):
            errors.append("%s: image %s not in the skin folder" % (where, image))
    # Attribute lists are read pair by pair, one blank between pairs, values in double quotes.
    for el in skin.window:
        if el.tag == "Default" and not re.fullmatch(r'\w+="[^"]*"( \w+="[^"]*")*', el.get("value", "")):
            errors.append("%s: the Default list for %s is not name=\"value\" pairs split by one blank"
                          % (where, el.get("name")))
    fonts = {el.get("id") for el in skin.window if el.tag == "Font"}
    for n in skin.root.walk():
        if "font" in n.attrs and n.attrs["font"] not in fonts:
            errors.append("%s: %s uses font %s, which no Font element defines" % (where, n.name or n.tag, n.attrs["font"]))
    # Multi-line texts measure themselves unless they have both sizes, which would move
    # everything below them: keep them fixed.
    for n in skin.root.walk():
        multi = n.tag == "Text" or n.attrs.get("multiline") == "true"
        if multi and not (n.fixed_w and n.fixed_h):
            errors.append("%s: multi-line %s needs both width and height" % (where, n.name or n.tag))
    return skin


def check_geometry(folder, lang, errors):
    path = os.path.join(folder, "layout-%s.xml" % lang)
    for dpi in (96, 144):
        for page in ("welcome",) + S.PAGES:
            skin = S.Skin(path, dpi)
            width, height = skin.size
            if (width, height) != (S.mul_div(720, dpi), S.mul_div(480, dpi)):
                errors.append("layout-%s at %d DPI: window %dx%d" % (lang, dpi, width, height))
            skin.apply_page(page, back_enabled=page in ("directory", "maintenance"),
                            bound=PAGE_BINDINGS.get(page, ()), details_shown=page == "progress")
            shown = [n for n in S.PAGE_MODEL if skin.shown(n)]
            for name in shown:
                l, t, r, b = skin.rect(name)
                if name in ("details", "progress", "path", "next", "browse") + S.OPTIONS and (r <= l or b <= t):
                    errors.append("layout-%s %s %d DPI: %s is empty" % (lang, page, dpi, name))
                if l < 0 or t < 0 or r > width or b > height:
                    errors.append("layout-%s %s %d DPI: %s %s leaves the window" % (lang, page, dpi, name, (l, t, r, b)))
            clickable = [n for n in ("next", "back", "close", "minimize", "browse", "path", "detailsToggle") + S.OPTIONS
                         if n in shown]
            for i, a in enumerate(clickable):
                for b_ in clickable[i + 1:]:
                    ra, rb = skin.rect(a), skin.rect(b_)
                    if ra[0] < rb[2] and rb[0] < ra[2] and ra[1] < rb[3] and rb[1] < ra[3]:
                        errors.append("layout-%s %s %d DPI: %s overlaps %s" % (lang, page, dpi, a, b_))


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    folder = argv[1] if len(argv) > 1 else os.path.join(here, "..", "..", "examples", "skin")
    errors = []
    skins = {lang: check_file(folder, lang, errors) for lang in LANGUAGES}
    english = skins.get("1033")
    for lang, skin in skins.items():
        if skin is None:
            continue
        check_geometry(folder, lang, errors)
        if english is None or lang == "1033":
            continue
        if structure(skin) != structure(english):
            errors.append("layout-%s: containers and names differ from layout-1033" % lang)
            continue
        for (who, text), (_, english_text) in zip(texts(skin), texts(english)):
            if english_text and text == english_text and who not in ("version",):
                errors.append("layout-%s: %s keeps the English text %r" % (lang, who, text))
        if skin.window.find("Font").get("name") == english.window.find("Font").get("name"):
            errors.append("layout-%s: uses the English face; pick one with the script's glyphs" % lang)
    # A dark variant is the same layout in other colours and images.
    for lang, skin in list(skins.items()):
        if skin is None or not os.path.exists(os.path.join(folder, "layout-%s-dark.xml" % lang)):
            continue
        dark = check_file(folder, lang + "-dark", errors)
        if dark is not None and (structure(dark) != structure(skin) or texts(dark) != texts(skin)):
            errors.append("layout-%s-dark: controls or texts differ from layout-%s" % (lang, lang))
    for e in errors:
        print("FAIL", e)
    print("check_layouts: %s, %d problem(s)" % (os.path.normpath(folder), len(errors)))
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
