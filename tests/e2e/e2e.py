#!/usr/bin/env python3
"""End-to-end scenarios: a real installer, run under Wine in a virtual display, driven
by mouse and keyboard like a person would, judged by what is on screen and on disk.

    e2e.py --scenario NAME --dll path/to/VantrelUI.dll --work DIR [--dpi 96|144]
    e2e.py --list

Each run builds the demo installer with makensis (cached per variant), starts its own
Xvfb and uses one Wine prefix per DPI below DIR, and leaves a screenshot of every step
in DIR/<scenario>/. Clicks go to the skin controls' rectangles computed from the layout
(skinlayout.py). Exit status 0 means every check passed.
"""
import argparse
import glob
import os
import shutil
import signal
import struct
import subprocess
import sys
import time
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, HERE)
import skinlayout as S  # noqa: E402

SKIN_DIR = os.path.join(REPO, "examples", "skin")
BROKEN_SKIN_DIR = os.path.join(HERE, "fixtures", "broken-skin")
ATTACH_FAILED = "Unable to load installer layout.xml"
ACCENT = (0x3A, 0x63, 0xD8)
ACCENT_MUTED = (0xB9, 0xC6, 0xEE)
# What the installer's window titles hold: "Vantrel Demo Setup" (or its translation) and its
# uninstaller; "Vantrel Plain Setup" and its uninstaller for fixtures/plain.nsi.
WINDOW_TITLE = "Vantrel Demo"
PLAIN_TITLE = "Vantrel Plain"
LANGUAGES = ("1033", "2052", "1041", "1028", "1031")
# The skin keeps the wizard's top-left corner; at 144 DPI a 1080 x 720 skin grown from the
# centred wizard must still fit on the screen.
SCREEN = (1920, 1200)


class Failure(Exception):
    pass


def log(msg):
    print("[e2e %s] %s" % (time.strftime("%H:%M:%S"), msg), flush=True)


# ---- screenshots --------------------------------------------------------------

class Shot:
    """An RGB screenshot of the whole virtual screen."""

    def __init__(self, width, height, data):
        self.w, self.h, self.data = width, height, data

    @staticmethod
    def from_ppm(raw):
        # P6 <w> <h> <max> then bytes; header fields are separated by white space.
        fields, pos = [], 2
        while len(fields) < 3:
            while raw[pos:pos + 1].isspace():
                pos += 1
            if raw[pos:pos + 1] == b"#":
                pos = raw.index(b"\n", pos) + 1
                continue
            end = pos
            while not raw[end:end + 1].isspace():
                end += 1
            fields.append(int(raw[pos:end]))
            pos = end
        pos += 1
        w, h, maxval = fields
        if maxval != 255:
            raise Failure("screenshot with %d levels per channel" % maxval)
        return Shot(w, h, raw[pos:pos + w * h * 3])

    def pixel(self, x, y):
        if not (0 <= x < self.w and 0 <= y < self.h):
            return (0, 0, 0)
        i = (y * self.w + x) * 3
        return tuple(self.data[i:i + 3])

    def region(self, rect):
        l, t, r, b = rect
        rows = []
        for y in range(max(0, t), min(self.h, b)):
            i = (y * self.w + max(0, l)) * 3
            rows.append(self.data[i:i + (min(self.w, r) - max(0, l)) * 3])
        return b"".join(rows)

    def count(self, rect, predicate):
        l, t, r, b = rect
        n = 0
        for y in range(max(0, t), min(self.h, b)):
            for x in range(max(0, l), min(self.w, r)):
                if predicate(self.pixel(x, y)):
                    n += 1
        return n

    def save_png(self, path, rect=None):
        l, t, r, b = rect or (0, 0, self.w, self.h)
        l, t, r, b = max(0, l), max(0, t), min(self.w, r), min(self.h, b)
        width, height = r - l, b - t
        raw = b"".join(b"\x00" + self.data[(y * self.w + l) * 3:(y * self.w + r) * 3] for y in range(t, b))

        def chunk(tag, body):
            return struct.pack(">I", len(body)) + tag + body + struct.pack(">I", zlib.crc32(tag + body) & 0xFFFFFFFF)
        with open(path, "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
                    + chunk(b"IDAT", zlib.compress(raw, 6)) + chunk(b"IEND", b""))


def near(colour, target, tolerance=40):
    return all(abs(a - b) <= tolerance for a, b in zip(colour, target))


def is_accent(colour):
    return near(colour, ACCENT, 45)


def is_white(colour):
    return all(c >= 248 for c in colour)


NATIVE_FACE = (245, 245, 245)
PAGE_TEXTS = {
    "directory": ("path", "space"),
    "maintenance": ("choice1", "choice2"),
    "progress": ("status",),
    "finish": ("run", "shortcut"),
    "uninstall": ("deleteData",),
}


def is_ink(colour):
    return max(colour) < 140


def is_sidebar_blue(colour):
    r, g, b = colour
    return b > 170 and b - r > 90


# ---- reading the screen ---------------------------------------------------------

def ocr_words(shot, rect, scale=3, negate=False):
    """The words tesseract reads in rect of the shot, scaled up first (and negated for light text
    on a dark ground): [(text, (l, t, r, b))], the boxes in screen pixels."""
    l, t, r, b = rect
    tmp = os.path.join("/tmp", "vantrel-e2e-ocr-%d.png" % os.getpid())
    shot.save_png(tmp, rect)
    res = subprocess.run(["convert", tmp, "-resize", "%d%%" % (scale * 100)] + (["-negate"] if negate else []) + [tmp],
                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    if res.returncode != 0:
        return []
    out = subprocess.run(["tesseract", tmp, "stdout", "--psm", "11", "tsv"], stdout=subprocess.PIPE,
                         stderr=subprocess.DEVNULL).stdout.decode(errors="replace")
    os.remove(tmp)
    words = []
    for line in out.splitlines()[1:]:
        cols = line.split("\t")
        if len(cols) < 12 or not cols[11].strip():
            continue
        x, y, w, h = (int(c) for c in cols[6:10])
        words.append((cols[11].strip(), (l + x // scale, t + y // scale, l + (x + w) // scale, t + (y + h) // scale)))
    return words


def screen_text(shot, rect, negate=False):
    """Lower-case text read in rect, words joined by blanks."""
    return " ".join(w for w, _ in ocr_words(shot, rect, negate=negate)).lower()


def expect_texts(checks, shot, rect, texts, label):
    """Each of texts (lower-case words) is read on screen in rect."""
    seen = screen_text(shot, rect)
    for text in texts:
        checks.expect(all(word in seen for word in text.split()), "%s: '%s' is on screen" % (label, text))
    return seen


def find_word(shot, rect, word):
    """The box of the first word read in rect that starts with word (lower-case), or None."""
    for text, box in ocr_words(shot, rect):
        if text.lower().startswith(word):
            return box
    return None


# ---- the session: display, Wine prefix, installer process ---------------------

class Session:
    def __init__(self, work, dpi, prefix_script):
        self.work = work
        self.dpi = dpi
        self.xvfb = None
        self.display = None
        self.prefix = os.path.join(work, "prefix-%d" % dpi)
        self.prefix_script = prefix_script
        self.procs = []
        self.pages_dir = None   # when set, page screenshots are also kept cropped to the window
        self.title = WINDOW_TITLE  # what the installer's window title holds (a scenario of another installer sets its own)

    def __enter__(self):
        os.makedirs(self.work, exist_ok=True)
        r, w = os.pipe()
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(w), "-screen", "0", "%dx%dx24" % SCREEN, "-nolisten", "tcp"],
            pass_fds=(w,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(w)
        number = b""
        deadline = time.time() + 15
        while not number.endswith(b"\n") and time.time() < deadline:
            chunk = os.read(r, 16)
            if not chunk:
                break
            number += chunk
        os.close(r)
        if not number.strip():
            raise Failure("Xvfb did not start")
        self.display = ":" + number.decode().strip()
        subprocess.run(["bash", self.prefix_script, self.prefix, str(self.dpi)], check=True,
                       env=self.env(), stdout=subprocess.DEVNULL)
        self.link_cjk_fonts()
        log("display %s, prefix %s" % (self.display, self.prefix))
        return self

    def __exit__(self, *exc):
        for p in self.procs:
            if p.poll() is None:
                p.kill()
        # Ends this prefix's Wine server and its processes; other prefixes are untouched.
        subprocess.run(["wineserver", "-k"], env=self.env(), stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)
        if self.xvfb and self.xvfb.poll() is None:
            self.xvfb.send_signal(signal.SIGTERM)
            try:
                self.xvfb.wait(5)
            except subprocess.TimeoutExpired:
                self.xvfb.kill()

    def link_cjk_fonts(self):
        """The prefix maps the Chinese and Japanese faces to Droid Sans Fallback, which has no
        Latin letters or digits; Wine's font linking lends it Liberation Sans for those, as
        the real faces have them on Windows. Done once per prefix."""
        stamp = os.path.join(self.prefix, ".vantrel-e2e-fontlink")
        if os.path.exists(stamp):
            return
        entry = "LiberationSans-Regular.ttf,Liberation Sans".encode() + b"\0\0"
        reg = os.path.join(self.prefix, "vantrel-e2e-fontlink.reg")
        with open(reg, "w") as f:
            f.write("REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT\\CurrentVersion"
                    "\\FontLink\\SystemLink]\n\"Droid Sans Fallback\"=hex(7):%s\n"
                    % ",".join("%02x" % b for b in entry))
        env = self.env()
        env.pop("DISPLAY", None)
        subprocess.run(["wine", "regedit", "/S", "Z:" + reg.replace("/", "\\")], env=env,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        subprocess.run(["wineserver", "-w"], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        open(stamp, "w").close()

    def env(self):
        e = dict(os.environ)
        # Wine starts winemenubuilder for every shortcut made; it reads the .lnk while the
        # installer goes on, and under load still holds it when the uninstaller deletes it.
        e.update(WINEPREFIX=self.prefix, WINEARCH="win32", WINEDEBUG="-all",
                 WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d")
        if self.display:
            e["DISPLAY"] = self.display
        return e

    def unix_path(self, windows_path):
        drive, rest = windows_path[0].lower(), windows_path[3:]
        return os.path.join(self.prefix, "drive_" + drive, *rest.split("\\"))

    def user_dir(self, *parts):
        found = glob.glob(os.path.join(self.prefix, "drive_c", "users", "*", *parts))
        found = [f for f in found if "/Public/" not in f]
        return found[0] if found else None

    def start(self, exe, *args):
        log("start %s %s" % (os.path.basename(exe), " ".join(args)))
        p = subprocess.Popen(["wine", exe] + list(args), env=self.env(),
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.procs.append(p)
        return p

    def xdo(self, *args):
        out = subprocess.run(["xdotool"] + [str(a) for a in args], env=self.env(),
                             stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, timeout=30)
        return out.stdout.decode(errors="replace")

    def windows(self, title=None):
        """Visible top-level windows whose title holds title (the session's installer title by
        default): [(id, x, y, w, h)]."""
        if title is None:
            title = self.title
        found = []
        for wid in self.xdo("search", "--onlyvisible", "--name", title).split():
            geo = {}
            for line in self.xdo("getwindowgeometry", "--shell", wid).splitlines():
                if "=" in line:
                    k, v = line.split("=", 1)
                    geo[k] = int(v) if v.lstrip("-").isdigit() else v
            if geo.get("WIDTH", 0) > 1 and geo.get("HEIGHT", 0) > 1:
                found.append((wid, geo["X"], geo["Y"], geo["WIDTH"], geo["HEIGHT"]))
        return found

    def main_window(self, timeout=20, size=None):
        """The installer's window (the largest one with its title), optionally of a size."""
        deadline = time.time() + timeout
        last = None
        while time.time() < deadline:
            wins = sorted(self.windows(), key=lambda w: w[3] * w[4], reverse=True)
            if wins:
                last = wins[0]
                if size is None or (last[3], last[4]) == tuple(size):
                    return last
            time.sleep(0.25)
        if size is not None and last is not None:
            raise Failure("installer window is %dx%d, expected %dx%d" % (last[3], last[4], size[0], size[1]))
        raise Failure("no installer window within %d s" % timeout)

    def crash_dialogs(self):
        return [w for title in ("Program Error", "Wine Debugger") for w in self.windows(title)]

    def click(self, x, y):
        self.xdo("mousemove", x, y, "sleep", "0.15", "click", "1")

    def key(self, *keys):
        for k in keys:
            self.xdo("key", k)
            time.sleep(0.12)

    def type(self, text):
        self.xdo("type", "--delay", "40", text)

    def park_mouse(self):
        """Moves the pointer off the controls so screenshots show resting states."""
        self.xdo("mousemove", 5, SCREEN[1] - 5)

    def shot(self, folder, name, window=None):
        """Screenshot of the whole screen; with window, a page worth keeping for the tour."""
        raw = subprocess.run(["import", "-window", "root", "-depth", "8", "ppm:-"], env=self.env(),
                             stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, timeout=30).stdout
        shot = Shot.from_ppm(raw)
        os.makedirs(folder, exist_ok=True)
        shot.save_png(os.path.join(folder, name + ".png"))
        if self.pages_dir and window:
            os.makedirs(self.pages_dir, exist_ok=True)
            shot.save_png(os.path.join(self.pages_dir, name + ".png"),
                          (window[1], window[2], window[1] + window[3], window[2] + window[4]))
        return shot


def wait_exit(proc, timeout=30):
    try:
        return proc.wait(timeout)
    except subprocess.TimeoutExpired:
        raise Failure("the installer did not end within %d s" % timeout)


def wait_for(predicate, timeout, what):
    deadline = time.time() + timeout
    while time.time() < deadline:
        if predicate():
            return
        time.sleep(0.2)
    raise Failure("timed out waiting for " + what)


# ---- building the installer ---------------------------------------------------

DEMO_SCRIPT = os.path.join(REPO, "examples", "demo.nsi")


# The skin the demo installer wears: the skin folder, or (--skin) the zip the build packs of it.
DEMO_SKIN = [SKIN_DIR]


def build_installer(work, dll, skin_dir=None, defines=(), script=DEMO_SCRIPT):
    """Builds script with makensis (warnings are errors) unless the build is up to date."""
    if skin_dir is None:
        skin_dir = DEMO_SKIN[0]
    tag = "-".join([os.path.splitext(os.path.basename(script))[0], os.path.basename(os.path.normpath(skin_dir))]
                   + [d.lower() for d in defines])
    out = os.path.join(work, "installers", "%s.exe" % tag)
    os.makedirs(os.path.dirname(out), exist_ok=True)
    # This file too: it holds how the installers are built.
    inputs = [dll, script, os.path.join(REPO, "nsis", "VantrelUI.nsh"), os.path.abspath(__file__)]
    inputs += [skin_dir] if os.path.isfile(skin_dir) else glob.glob(os.path.join(skin_dir, "*"))
    if os.path.exists(out) and all(os.path.getmtime(out) >= os.path.getmtime(i) for i in inputs):
        return out
    cmd = ["makensis", "-V2", "-WX", "-DVANTRELUI_PLUGIN_DIR=" + os.path.dirname(os.path.abspath(dll)),
           "-DOUTFILE=" + out, "-DVANTRELUI_SKIN=" + os.path.abspath(skin_dir), "-DVANTRELUI_E2E"]
    cmd += ["-D" + d for d in defines]
    cmd.append(script)
    res = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    if res.returncode != 0:
        raise Failure("makensis failed:\n" + res.stdout.decode(errors="replace"))
    log("built %s" % out)
    return out


# ---- what a user checks -----------------------------------------------------

class Checks:
    def __init__(self):
        self.failed = []

    def expect(self, ok, what):
        log(("ok   " if ok else "FAIL ") + what)
        if not ok:
            self.failed.append(what)
        return ok


def read_ini_text(path):
    """An INI file as text: UTF-16 when it starts with a byte-order mark (a file the script made
    Unicode), else the ANSI text the system's profile functions write to a new file."""
    if not os.path.exists(path):
        return ""
    data = open(path, "rb").read()
    if data[:2] in (b"\xff\xfe", b"\xfe\xff"):
        return data.decode("utf-16", errors="replace")
    return data.decode("latin-1", errors="replace")


def skin_for(dpi, lang="1033"):
    # The layout of the language when the skin has one, else of its primary language, else English.
    own = os.path.join(SKIN_DIR, "layout-%s.xml" % lang)
    primary = os.path.join(SKIN_DIR, "layout-%d.xml" % (1024 + (int(lang) & 0x3FF)))
    chosen = lang if os.path.exists(own) else ("%d" % (1024 + (int(lang) & 0x3FF)) if os.path.exists(primary) else "1033")
    return S.Skin(os.path.join(SKIN_DIR, "layout-%s.xml" % chosen), dpi)


class MirroredSkin:
    """A layout as a right-to-left language shows it: every rectangle mirrored in the window."""

    def __init__(self, skin):
        self._skin = skin

    def __getattr__(self, name):
        return getattr(self._skin, name)

    def rect(self, name):
        l, t, r, b = self._skin.rect(name)
        width = self._skin.size[0]
        return (width - r, t, width - l, b)


def to_screen(win, point):
    return (win[1] + point[0], win[2] + point[1])


def check_skin_look(checks, shot, win, skin, page, label, titled=True):
    """The skin is what is seen: its size, its sidebar, its white surface, its accent button.
    A page of the wizard's own that sets no header (the plain wizard has none) is not titled."""
    wx, wy = win[1], win[2]
    checks.expect((win[3], win[4]) == skin.size,
                  "%s: window is the layout's size %dx%d (got %dx%d)" % (label, skin.size[0], skin.size[1], win[3], win[4]))
    side = skin.rect("brandSidebar")
    probe = (wx + (side[0] + side[2]) // 2, wy + side[1] + (side[3] - side[1]) * 2 // 3)
    checks.expect(is_sidebar_blue(shot.pixel(*probe)), "%s: the skin's sidebar is on screen %s" % (label, shot.pixel(*probe)))
    nxt = skin.rect("next")
    # Enabled it is the accent colour, disabled (while installing) the muted accent.
    accent = shot.count((wx + nxt[0] + 6, wy + nxt[1] + 6, wx + nxt[0] + 14, wy + nxt[3] - 6),
                        lambda c: near(c, ACCENT, 50) or near(c, ACCENT_MUTED, 20))
    checks.expect(accent > 0, "%s: the accent 'next' button is drawn" % label)
    # Between the footer's buttons the skin shows its white surface, where the wizard
    # would show its own grey dialog face and buttons.
    gap = (wx + nxt[0] - 10, wy + nxt[1] + 6, wx + nxt[0] - 2, wy + nxt[3] - 6)
    total = (gap[2] - gap[0]) * (gap[3] - gap[1])
    checks.expect(shot.count(gap, is_white) == total, "%s: no native control shows in the footer" % label)
    # Wine paints the wizard's dialogs in this grey; the skin never uses it.
    face = shot.count((wx, wy, wx + win[3], wy + win[4]), lambda c: c == NATIVE_FACE)
    checks.expect(face < 300, "%s: none of the wizard's own dialog surface shows (%d pixels)" % (label, face))
    # Texts the skin gets from the installer are drawn where the layout puts them.
    for name in PAGE_TEXTS.get(page, ()) + (("title",) if titled else ()):
        if not skin.shown(name):
            continue
        l, t, r, b = skin.rect(name)
        if name in S.OPTIONS:
            l = check_box_rect(skin, name)[2] + 4
        ink = shot.count((wx + l, wy + t, wx + r, wy + b), is_ink)
        checks.expect(ink >= 15, "%s: '%s' shows its text (%d dark pixels)" % (label, name, ink))
    l, t, r, b = skin.rect("version")
    light = shot.count((wx + l, wy + t, wx + r, wy + b), lambda c: c[0] > 150)
    checks.expect(light >= 10, "%s: 'version' shows the version text" % label)


def check_own_look(checks, shot, win, label, skinned=None):
    """The wizard's own look in win. Without a skin it keeps its own size; given the window as the
    skin had it (skinned), a suspended page keeps that size and place: the window never jumps."""
    w, h = win[3], win[4]
    if skinned is None:
        checks.expect((w, h) not in ((720, 480), (1080, 720)),
                      "%s: the wizard keeps its own size (%dx%d)" % (label, w, h))
    else:
        checks.expect(tuple(win[1:]) == tuple(skinned[1:]),
                      "%s: the window keeps the skin's size and place (%s, got %s)" % (label, skinned[1:], win[1:]))
    blue = shot.count((win[1], win[2], win[1] + w, win[2] + h), lambda c: near(c, ACCENT, 12))
    checks.expect(blue < 50, "%s: no skin accent pixels in the window (%d)" % (label, blue))


def check_no_crash(checks, session, label):
    crashes = session.crash_dialogs()
    checks.expect(not crashes, "%s: no crash dialog" % label)


def fresh_dir(session, windows_path):
    unix = session.unix_path(windows_path)
    if os.path.exists(unix):
        shutil.rmtree(unix)
    return unix


def clear_user_state(session):
    for parts in (("Desktop", "Vantrel Demo.lnk"), ("AppData", "Roaming", "Vantrel Demo"),
                  START_MENU + ("Vantrel Demo",), START_MENU + ("Vantrel Journey",)):
        p = session.user_dir(*parts)
        if p and os.path.isdir(p):
            shutil.rmtree(p)
        elif p:
            os.remove(p)


SETTLE = 0.9  # seconds for a page change and a mirroring tick or two


def click_control(session, win, skin, name, dx=None):
    l, t, r, b = skin.rect(name)
    x = (l + r) // 2 if dx is None else l + dx
    session.click(*to_screen(win, (x, (t + b) // 2)))


def check_box_rect(skin, name):
    """Where the option draws its box: the dest of its draw string, authored at 96 DPI."""
    node = skin.by_name[name]
    dest = [skin.s(v) for v in S.numbers(node.attrs.get("normalimage", "").partition("dest='")[2].partition("'")[0], 4)]
    l, t = node.rect[0], node.rect[1]
    return (l + dest[0], t + dest[1], l + dest[2], t + dest[3])


def option_checked(shot, win, skin, name):
    """Whether the option's box shows the accent fill behind the check mark."""
    l, t, r, b = check_box_rect(skin, name)
    inner = (win[1] + l + 4, win[2] + t + 4, win[1] + r - 4, win[2] + b - 4)
    return shot.count(inner, is_accent) >= (inner[2] - inner[0]) * (inner[3] - inner[1]) // 3


def type_path(session, win, skin, target):
    """Clicks into the skin's path field, selects what it holds and types target."""
    click_control(session, win, skin, "path")
    time.sleep(0.4)
    select_all_and_type(session, target)


def select_all_and_type(session, text):
    # Ctrl+A, then End and Shift+Home as well: the field holds one line either way.
    session.key("ctrl+a", "End", "shift+Home")
    session.type(text)
    time.sleep(0.3)


def accent_framed(shot, win, rect):
    """Whether rect (window coordinates) shows an accent frame down its left and right sides, as the
    skin's focused pictures draw it. Found at any DPI: each row of the middle half only needs an
    accent pixel within a band at either side, wide enough for the scaled picture's soft edge and
    for where its scaled rectangle rounds to (a pixel either way)."""
    l, t, r, b = rect
    band = max(4, (r - l) // 6)
    rows = range(t + (b - t) // 4, b - (b - t) // 4)

    def framed_rows(x0, x1):
        return sum(1 for y in rows if any(is_accent(shot.pixel(win[1] + x, win[2] + y)) for x in range(x0, x1)))
    need = len(rows) * 9 // 10
    return framed_rows(l - 2, l + band) >= need and framed_rows(r - band, r + 2) >= need


def option_focused(shot, win, skin, name):
    """The unchecked box shows the accent frame: the option has the keyboard focus (the pointer is
    parked, so it is not the hot frame)."""
    return accent_framed(shot, win, check_box_rect(skin, name)) and not option_checked(shot, win, skin, name)


def next_focused(shot, win, skin):
    """The accent 'next' button shows its light inner ring."""
    l, t, r, b = skin.rect("next")
    cy = win[2] + (t + b) // 2
    return any(min(shot.pixel(win[1] + x, cy)) > 190 for x in range(l + 2, l + 6))


def click_option(session, out, win, skin, option, shot_name):
    """Clicks an option's box; answers the screenshot of the page after it, the pointer parked."""
    click_control(session, win, skin, option, dx=skin.s(10))
    session.park_mouse()
    time.sleep(SETTLE)
    return session.shot(out, shot_name, win)


def tab_until(session, out, name, predicate, limit=14):
    """Presses Tab until predicate(screenshot) holds; answers whether it did."""
    for i in range(limit):
        session.key("Tab")
        time.sleep(0.25)
        if predicate(session.shot(out, "%s-tab%02d" % (name, i))):
            return True
    return False


def tab_select_and_next(session, checks, out, win, skin, option, shots, says):
    """Tabs to an option, selects it with Space, Tabs on to 'next' and presses Return.
    shots names the three screenshots (tabbing to it, after Space, tabbing to 'next'), says the three checks."""
    reached = tab_until(session, out, shots[0], lambda sh: option_focused(sh, win, skin, option))
    checks.expect(reached, says[0])
    session.key("space")
    time.sleep(SETTLE)
    shot = session.shot(out, shots[1], win)
    checks.expect(option_checked(shot, win, skin, option), says[1])
    reached = tab_until(session, out, shots[2], lambda sh: next_focused(sh, win, skin))
    checks.expect(reached, says[2])
    session.key("Return")


# ---- scenarios ----------------------------------------------------------------

def journey(session, args, checks, out, keyboard=False):
    """Welcome, a typed path, options, install, finish; then the uninstaller with deleteData."""
    dpi = session.dpi
    exe = build_installer(args.work, args.dll)
    target = "C:\\VantrelE2E\\Journey %d%s" % (dpi, " keys" if keyboard else "")
    inst = fresh_dir(session, target)
    clear_user_state(session)
    skin = skin_for(dpi)
    proc = session.start(exe, "/LANG=1033")
    win = session.main_window(size=skin.size, timeout=15)
    time.sleep(SETTLE)

    skin.apply_page("welcome", back_enabled=False)
    # A keyboard user presses Enter at once: the new window has the keyboard and the
    # skin's "next" the focus, so Enter goes on (it must not press another button).
    session.park_mouse()
    time.sleep(0.3)
    shot = session.shot(out, "01-welcome", win)
    check_skin_look(checks, shot, win, skin, "welcome", "welcome")
    if keyboard:
        checks.expect(next_focused(shot, win, skin), "welcome: 'next' has the keyboard focus")
        session.key("Return")
    else:
        # The top band of the skin moves the window, as a caption would.
        x, y = to_screen(win, (skin.s(400), skin.s(20)))
        session.xdo("mousemove", x, y, "sleep", "0.2", "mousedown", "1", "sleep", "0.3",
                    "mousemove", x + 30, y + 20, "sleep", "0.3", "mousemove", x + 60, y + 40,
                    "sleep", "0.3", "mouseup", "1")
        time.sleep(0.6)
        moved = session.main_window(size=skin.size)
        checks.expect((moved[1] - win[1], moved[2] - win[2]) == (60, 40),
                      "welcome: dragging the top band moves the window by (60, 40) (got %d, %d)"
                      % (moved[1] - win[1], moved[2] - win[2]))
        win = moved
        click_control(session, win, skin, "next")
    time.sleep(SETTLE)
    if not checks.expect(proc.poll() is None and session.main_window()[3:] == tuple(skin.size),
                         "welcome: the installer went on in its window"):
        raise Failure("the installer left the welcome page in another state (see 01-welcome.png)")

    demo_license(session, checks, out, win, skin, keyboard)
    components = demo_components(session, checks, out, win, skin, keyboard)

    skin.apply_page("directory")
    session.park_mouse()
    shot = session.shot(out, "02-directory", win)
    check_skin_look(checks, shot, win, skin, "directory", "directory")
    if keyboard:
        path = skin.rect("path")
        focused = False
        for _ in range(10):
            session.key("Tab")
            time.sleep(0.2)
            s2 = session.shot(out, "02-directory-tab")
            edge = s2.count((win[1] + path[0] + 12, win[2] + path[3] - 2, win[1] + path[2] - 12, win[2] + path[3]),
                            is_accent)
            if edge > (path[2] - path[0]) // 2:
                focused = True
                break
        checks.expect(focused, "directory: Tab reaches the path field (its focused frame shows)")
    else:
        # The skin's browse button opens the page's own folder dialog; Escape cancels it.
        before = len(session.windows(""))
        click_control(session, win, skin, "browse")
        time.sleep(1.5)
        session.shot(out, "02-directory-browse")
        opened = len(session.windows("")) > before
        checks.expect(opened, "directory: 'browse' opens the folder dialog")
        if opened:
            session.key("Escape")
            time.sleep(SETTLE)
        checks.expect(len(session.windows("")) == before and proc.poll() is None,
                      "directory: the folder dialog closes and the installer goes on")
        click_control(session, win, skin, "path")
    time.sleep(0.4)
    select_all_and_type(session, target)
    session.shot(out, "03-directory-typed", win)
    if keyboard:
        session.key("Return")
    else:
        click_control(session, win, skin, "next")
    time.sleep(SETTLE)

    menu_folder = demo_start_menu(session, checks, out, win, skin, keyboard)

    skin.apply_page("maintenance", bound=("choice1", "choice2"))
    session.park_mouse()
    shot = session.shot(out, "04-options", win)
    check_skin_look(checks, shot, win, skin, "maintenance", "options")
    checks.expect(option_checked(shot, win, skin, "choice1") and not option_checked(shot, win, skin, "choice2"),
                  "options: the skin mirrors the page's check boxes (example data on, log off)")
    if keyboard:
        # Escape is the close button: the wizard asks whether to quit; "No" stays.
        session.key("Escape")
        time.sleep(SETTLE)
        session.shot(out, "05-escape-asks")
        asked = len(session.windows()) >= 2
        checks.expect(asked, "options: Escape asks whether to quit")
        if asked:
            session.key("n")
            time.sleep(SETTLE)
        checks.expect(len(session.windows()) == 1 and proc.poll() is None,
                      "options: answering No keeps the installer running")
        tab_select_and_next(session, checks, out, win, skin, "choice2",
                            ("05-options", "05-options-space", "05-options-next"),
                            ("options: Tab reaches the second option", "options: Space selects the focused option",
                             "options: Tab reaches 'next' (its focus ring shows)"))
    else:
        click_control(session, win, skin, "choice1", dx=skin.s(10))
        click_control(session, win, skin, "choice2", dx=skin.s(10))
        session.park_mouse()
        time.sleep(SETTLE)
        shot = session.shot(out, "05-options-toggled", win)
        checks.expect(not option_checked(shot, win, skin, "choice1") and option_checked(shot, win, skin, "choice2"),
                      "options: clicks toggle the skin's check boxes")
        click_control(session, win, skin, "next")
    time.sleep(SETTLE)

    # The profile page has no skin macro: the wizard's own page in the skin's frame, its header
    # as the skin's title. Its field and check box take effect.
    session.park_mouse()
    time.sleep(0.3)
    moved = session.main_window()
    checks.expect(moved[1:] == win[1:], "profile: the window stays where it was (%s, got %s)" % (win[1:], moved[1:]))
    shot = session.shot(out, "05-profile", win)
    skin.apply_page(S.NATIVE)
    check_skin_look(checks, shot, win, skin, S.NATIVE, "profile")
    expect_texts(checks, shot, (win[1], win[2], win[1] + win[3], win[2] + win[4]),
                 ("your profile", "your name", "when windows starts"), "profile")
    frame = skin.rect("nativePage")
    if keyboard:
        # The page has the keys: its field first; Tab reaches its check box, Space checks it.
        select_all_and_type(session, "Keyboard Kim")
        session.key("Tab", "space")
    else:
        box = find_word(shot, (win[1] + frame[0], win[2] + frame[1], win[1] + frame[2], win[2] + frame[3]), "start")
        checks.expect(box is not None, "profile: the check box's text is found to click it")
        session.click(win[1] + frame[0] + skin.s(40), win[2] + frame[1] + skin.s(28))
        time.sleep(0.3)
        select_all_and_type(session, "Mouse Mo")
        if box:
            session.click(box[0] - skin.s(6), (box[1] + box[3]) // 2)
    time.sleep(0.4)
    session.shot(out, "05-profile-filled", win)
    if keyboard:
        session.key("Return")
    else:
        click_control(session, win, skin, "next")
    time.sleep(0.5)

    skin.apply_page("progress", back_enabled=False, details_shown=not keyboard)
    if not keyboard:
        click_control(session, win, skin, "detailsToggle")
        session.park_mouse()
    time.sleep(0.4)
    shot = session.shot(out, "06-installing", win)
    check_skin_look(checks, shot, win, skin, "progress", "installing")
    bar = skin.rect("progress")
    filled = shot.count((win[1] + bar[0], win[2] + bar[1], win[1] + bar[2], win[2] + bar[3]), is_accent)
    checks.expect(filled > 0, "installing: the progress bar shows progress")
    if not keyboard:
        details = skin.rect("details")
        ink = shot.count((win[1] + details[0] + 10, win[2] + details[1] + 8, win[1] + details[2] - 10,
                          win[2] + details[3] - 8), lambda c: max(c) < 160)
        checks.expect(ink > 20, "installing: 'details' shows the log lines")
    wait_for(lambda: os.path.exists(os.path.join(inst, "vantrelui-attach.txt")), 30, "the installation to finish")
    time.sleep(1.5)

    skin.apply_page("finish", back_enabled=False, bound=("run", "shortcut"))
    session.park_mouse()
    shot = session.shot(out, "07-finish", win)
    check_skin_look(checks, shot, win, skin, "finish", "finish")
    if keyboard:
        session.key("Return")
    else:
        click_control(session, win, skin, "shortcut", dx=skin.s(10))
        session.park_mouse()
        time.sleep(SETTLE)
        shot = session.shot(out, "08-finish-shortcut", win)
        checks.expect(option_checked(shot, win, skin, "shortcut") and not option_checked(shot, win, skin, "run"),
                      "finish: the shortcut option is selected, run is not")
        click_control(session, win, skin, "next")
    rc = wait_exit(proc)
    check_no_crash(checks, session, "installer")
    checks.expect(rc == 0, "installer: exit code 0 (got %s)" % rc)

    attach = open(os.path.join(inst, "vantrelui-attach.txt"), encoding="utf-8", errors="replace").read()
    checks.expect(attach == "ok", "installer: Attach answered ok (got %r)" % attach)
    for name in ("readme.txt", "VantrelDemo.cmd", "uninstall.exe"):
        checks.expect(os.path.isfile(os.path.join(inst, name)), "installed %s in the typed folder" % name)
    examples = os.path.isfile(os.path.join(inst, "data", "example.vtdemo"))
    logfile = os.path.isfile(os.path.join(inst, "install-log.txt"))
    shortcut = session.user_dir("Desktop", "Vantrel Demo.lnk")
    if keyboard:
        checks.expect(examples and logfile, "options chosen with the keyboard took effect (example data, a log)")
    else:
        checks.expect(not examples and logfile, "options chosen on the skin took effect (no example data, a log)")
        checks.expect(bool(shortcut), "finish: the desktop shortcut was created")
    for section, wanted in components.items():
        there = os.path.isfile(os.path.join(inst, *section.split("/")))
        checks.expect(there == wanted, "components: %s is %s, as chosen" % (section, "installed" if wanted else "left out"))
    menu_link = session.user_dir(*(START_MENU + (menu_folder, "Vantrel Demo.lnk")))
    checks.expect(bool(menu_link), "start menu: the shortcut is in the folder chosen on its page (%s)" % menu_folder)

    if session.pages_dir:
        keep_installed(session, target, os.path.dirname(session.pages_dir))
    # The uninstaller, run in place so that it does not copy itself away.
    data_dir = session.user_dir("AppData", "Roaming", "Vantrel Demo")
    checks.expect(bool(data_dir), "the installation wrote its settings")
    settings = read_ini_text(os.path.join(data_dir, "settings.ini")) if data_dir else ""
    name = "Keyboard Kim" if keyboard else "Mouse Mo"
    checks.expect("name=" + name in settings and "startup=1" in settings,
                  "profile: the typed name and the checked box reached the installation (%r)" % settings[-80:])
    uproc = session.start(os.path.join(inst, "uninstall.exe"), "_?=" + target)
    uwin = session.main_window(size=skin.size)
    time.sleep(SETTLE)
    skin.apply_page("uninstall", back_enabled=False, bound=("deleteData",))
    session.park_mouse()
    shot = session.shot(out, "09-uninstall", uwin)
    check_skin_look(checks, shot, uwin, skin, "uninstall", "uninstall")
    if keyboard:
        session.park_mouse()
        time.sleep(0.3)
        tab_select_and_next(session, checks, out, uwin, skin, "deleteData",
                            ("10-uninstall", "10-uninstall-deletedata", "10-uninstall-next"),
                            ("uninstall: Tab reaches 'deleteData'", "uninstall: Space selects 'deleteData'",
                             "uninstall: Tab reaches 'next'"))
    else:
        shot = click_option(session, out, uwin, skin, "deleteData", "10-uninstall-deletedata")
        checks.expect(option_checked(shot, uwin, skin, "deleteData"), "uninstall: 'deleteData' is selected")
        click_control(session, uwin, skin, "next")
    time.sleep(1.2)
    session.shot(out, "11-uninstalling", uwin)
    wait_for(lambda: not os.path.exists(os.path.join(inst, "readme.txt")), 30, "the uninstallation")
    time.sleep(1.5)
    session.park_mouse()
    shot = session.shot(out, "12-uninstall-finish", uwin)
    skin.apply_page("finish", back_enabled=False)
    check_skin_look(checks, shot, uwin, skin, "finish", "uninstall finish")
    if keyboard:
        session.key("Return")
    else:
        click_control(session, uwin, skin, "next")
    rc = wait_exit(uproc)
    check_no_crash(checks, session, "uninstaller")
    checks.expect(rc == 0, "uninstaller: exit code 0 (got %s)" % rc)
    checks.expect(not os.path.exists(os.path.join(inst, "readme.txt")), "uninstaller removed the files")
    checks.expect(not session.user_dir("AppData", "Roaming", "Vantrel Demo"),
                  "uninstaller removed the settings ('deleteData')")
    checks.expect(not session.user_dir("Desktop", "Vantrel Demo.lnk"), "uninstaller removed the shortcut")
    checks.expect(not session.user_dir(*(START_MENU + (menu_folder,))), "uninstaller removed the start menu folder")


# The demo's sections as their files show them.
MANUAL, THEMES = "docs/manual.txt", "themes/themes.vtdemo"
START_MENU = ("AppData", "Roaming", "Microsoft", "Windows", "Start Menu", "Programs")


def page_rect(win, skin, name):
    """A control's rectangle on the screen."""
    l, t, r, b = skin.rect(name)
    return (win[1] + l, win[2] + t, win[1] + r, win[2] + b)


def next_enabled(shot, win, skin):
    """'next' shows the accent of an enabled button, not the muted one of a disabled button."""
    l, t, r, b = skin.rect("next")
    face = (win[1] + l + 6, win[2] + t + 6, win[1] + l + 14, win[2] + b - 6)
    return shot.count(face, lambda c: near(c, ACCENT, 20)) > shot.count(face, lambda c: near(c, ACCENT_MUTED, 20))


def demo_license(session, checks, out, win, skin, keyboard):
    """The demo's license: read to its last line, "next" held back until its box is ticked."""
    skin.apply_page("license", bound=("accept",))
    session.park_mouse()
    time.sleep(0.3)
    shot = session.shot(out, "01a-license", win)
    check_skin_look(checks, shot, win, skin, "license", "license")
    view = page_rect(win, skin, "licenseView")
    expect_texts(checks, shot, view, ("license agreement",), "license")
    checks.expect(not next_enabled(shot, win, skin), "license: 'next' waits for the accept box")
    if keyboard:
        session.key("End")
    else:
        x, y = ((view[0] + view[2]) // 2, (view[1] + view[3]) // 2)
        session.xdo("mousemove", x, y, "sleep", "0.2", *(["click", "5"] * 12))
        session.park_mouse()
    time.sleep(0.5)
    shot = session.shot(out, "01b-license-end", win)
    expect_texts(checks, shot, view, ("accept these terms",), "license read to its last line")
    if keyboard:
        tab_select_and_next(session, checks, out, win, skin, "accept",
                            ("01c-license", "01c-license-accepted", "01c-license-next"),
                            ("license: Tab reaches 'accept'", "license: Space ticks 'accept'",
                             "license: Tab reaches 'next'"))
    else:
        shot = click_option(session, out, win, skin, "accept", "01c-license-accepted")
        checks.expect(option_checked(shot, win, skin, "accept") and next_enabled(shot, win, skin),
                      "license: ticking 'accept' enables 'next'")
        click_control(session, win, skin, "next")
    time.sleep(SETTLE)


def row_box(skin, shot, rect, word):
    """The check box of the list row whose name holds a word starting with word, found by its
    text: the box stands in the row's text padding, left of the name's first word (None when the
    word is not read)."""
    words = ocr_words(shot, rect)
    found = [box for text, box in words if text.lower().startswith(word)]
    if not found:
        return None
    cy = (found[0][1] + found[0][3]) // 2
    left = min(box[0] for _, box in words if box[1] <= cy <= box[3])
    return (left - skin.s(26), cy - skin.s(6), left - skin.s(14), cy + skin.s(6))


def row_ticked(shot, box):
    """The middle of the row's box shows the accent fill of a ticked (or partly ticked) box."""
    return box is not None and shot.count(box, is_accent) >= (box[2] - box[0]) * (box[3] - box[1]) // 3


def demo_components(session, checks, out, win, skin, keyboard):
    """The demo's components: the install type Full ticks the program (read-only) and the manual;
    ticking the themes by hand makes it a custom choice, the installer's own logic. With the mouse
    the manual is unticked as well. Answers the files each section leaves, installed or not."""
    skin.apply_page("components")
    session.park_mouse()
    time.sleep(0.3)
    shot = session.shot(out, "01d-components", win)
    check_skin_look(checks, shot, win, skin, "components", "components")
    rows = page_rect(win, skin, "componentList")
    types = page_rect(win, skin, "installType")
    expect_texts(checks, shot, rows, ("vantrel demo", "extras", "manual", "extra themes"), "components")
    expect_texts(checks, shot, types, ("full", "minimal"), "install types")
    program, manual, themes = (row_box(skin, shot, rows, word) for word in ("vantrel", "manual", "themes"))
    if None in (program, manual, themes):
        raise Failure("components: the rows 'Vantrel Demo', 'Manual' and 'Extra themes' are not all read "
                      "(see 01d-components.png)")
    checks.expect(row_ticked(shot, manual) and not row_ticked(shot, themes),
                  "components: Full ticks the manual, not the themes")
    checks.expect(abs(manual[0] - themes[0]) <= skin.s(3) and min(manual[0], themes[0]) > program[0] + skin.s(10),
                  "components: the manual and the themes stand indented in their group")
    if keyboard:
        # From "next", Tab goes round to the list's first row; the themes are the fourth.
        session.key("Tab")
        time.sleep(0.3)
        session.key("Down", "Down", "Down", "space")
    else:
        session.click((themes[0] + themes[2]) // 2, (themes[1] + themes[3]) // 2)
    time.sleep(SETTLE)
    if not keyboard:
        session.park_mouse()
    shot = session.shot(out, "01e-components-themes", win)
    checks.expect(row_ticked(shot, themes), "components: the themes are ticked")
    expect_texts(checks, shot, page_rect(win, skin, "componentDescription"), ("colour themes",),
                 "components: the themes' description")
    expect_texts(checks, shot, types, ("custom",), "install types: a choice by hand is Custom")
    if not keyboard:
        session.click((manual[0] + manual[2]) // 2, (manual[1] + manual[3]) // 2)
        session.park_mouse()
        time.sleep(SETTLE)
        shot = session.shot(out, "01f-components-manual", win)
        checks.expect(not row_ticked(shot, manual) and row_ticked(shot, themes),
                      "components: a click unticks the manual, the themes stay")
        click_control(session, win, skin, "next")
    else:
        checks.expect(tab_until(session, out, "01f-components-next", lambda sh: next_focused(sh, win, skin)),
                      "components: Tab reaches 'next'")
        session.key("Return")
    time.sleep(SETTLE)
    return {MANUAL: keyboard, THEMES: True}


def demo_start_menu(session, checks, out, win, skin, keyboard):
    """The start menu page: its default folder, or a folder typed with the mouse run. Answers the
    folder chosen."""
    skin.apply_page("startmenu", bound=("noShortcuts",))
    session.park_mouse()
    time.sleep(0.3)
    shot = session.shot(out, "03a-startmenu", win)
    check_skin_look(checks, shot, win, skin, "startmenu", "start menu")
    seen = screen_text(shot, page_rect(win, skin, "startMenuFolder"))
    checks.expect(seen == "vantrel demo", "start menu: the default folder shows (read %r)" % seen)
    folder = "Vantrel Demo"
    if keyboard:
        session.key("Return")
    else:
        folder = "Vantrel Journey"
        click_control(session, win, skin, "startMenuFolder")
        time.sleep(0.3)
        select_all_and_type(session, folder)
        session.shot(out, "03b-startmenu-typed", win)
        click_control(session, win, skin, "next")
    time.sleep(SETTLE)
    return folder


def scenario_journey(session, args, checks, out):
    journey(session, args, checks, out)


def scenario_keyboard(session, args, checks, out):
    journey(session, args, checks, out, keyboard=True)


# Words of the end of Modern UI's welcome text and of the layout's list after it.
LONG_WELCOME = {"1036": ("click next to continue", "small example app"),
                "2055": ("klicken sie auf weiter", "beispiel-app")}


def scenario_languages(session, args, checks, out):
    """Each language shows its layout; German has its own now, Swiss German (2055) gets it as its
    primary language's, French (1036), which the skin lacks, the English one, and Arabic (1025)
    its own, mirrored."""
    exe = build_installer(args.work, args.dll)
    taglines = {}
    runs = [(lang, exe, WINDOW_TITLE) for lang in LANGUAGES]
    # The demo takes only its own languages; the Modern UI installer passes any id to the skin.
    mui = build_installer(args.work, args.dll, script=MUI_SCRIPT)
    runs += [("2055", mui, MUI_TITLE), ("1036", mui, MUI_TITLE), ("1025", mui, MUI_TITLE)]
    for lang, installer, title in runs:
        session.title = title
        skin = skin_for(session.dpi, lang)
        if lang == "1025":
            skin = MirroredSkin(skin)
        skin.apply_page("welcome", back_enabled=False)
        proc = session.start(installer, "/LANG=" + lang)
        win = session.main_window(size=skin.size)
        time.sleep(SETTLE)
        session.park_mouse()
        time.sleep(0.5)
        shot = session.shot(out, "welcome-%s" % lang, win)
        check_skin_look(checks, shot, win, skin, "welcome", "language %s" % lang)
        tag = skin.rect("tagline")
        taglines[lang] = shot.region((win[1] + tag[0], win[2] + tag[1], win[1] + tag[2], win[2] + tag[3]))
        if lang in LONG_WELCOME:
            # Modern UI's own welcome text is long: it stays readable to its last paragraph, and the
            # list below it, drawn after it, is read too (not drawn over).
            expect_texts(checks, shot, page_rect(win, skin, "welcomeIntro"), LONG_WELCOME[lang],
                         "language %s, the long welcome text" % lang)
        if lang == "1031":
            # The wizard's own German texts in the German layout: its cancel button's among them.
            # Each button's face is read alone, inside its frame (a frame's lines hide the word
            # from the reader), white on the accent negated.
            side = skin.rect("brandSidebar")
            expect_texts(checks, shot, (win[1] + side[2], win[2], win[1] + win[3], win[2] + win[4]),
                         ("willkommen",), "language 1031")
            for name, word, light in (("cancel", "abbrechen", False), ("next", "weiter", True)):
                r = skin.rect(name)
                inset = skin.s(8)
                face = (win[1] + r[0] + inset, win[2] + r[1] + inset, win[1] + r[2] - inset, win[2] + r[3] - inset)
                seen = screen_text(shot, face, negate=light)
                checks.expect(word in seen, "language 1031: '%s' reads '%s' (read %r)" % (name, word, seen))
        # Leave through the skin's close button and confirm.
        click_control(session, win, skin, "close")
        time.sleep(SETTLE)
        session.shot(out, "close-%s" % lang)
        session.key("Return")
        rc = wait_exit(proc)
        check_no_crash(checks, session, "language %s" % lang)
        checks.expect(rc in (0, 1, 2), "language %s: the installer ends after cancelling (exit %s)" % (lang, rc))
    checks.expect(taglines["1036"] == taglines["1033"], "1036 (no layout of its own) shows the English layout")
    checks.expect(taglines["2055"] == taglines["1031"], "2055 shows the layout of its primary language, 1031")
    for lang in ("2052", "1041", "1028", "1031", "1025"):
        checks.expect(taglines[lang] != taglines["1033"], "%s shows its own texts" % lang)


def native_journey(session, exe, target, out, checks):
    """The installation driven through the wizard's own pages with the keyboard."""
    inst = fresh_dir(session, target)
    proc = session.start(exe, "/LANG=1033")
    session.main_window()
    time.sleep(SETTLE + 0.5)
    win = session.main_window()
    # Without a window manager the window gets the keyboard only when clicked.
    session.click(win[1] + win[3] // 2, win[2] + win[4] // 3)
    session.park_mouse()
    shot = session.shot(out, "01-welcome", win)
    check_own_look(checks, shot, win, "welcome")
    session.key("Return")
    time.sleep(SETTLE)
    # The license's check box by its accelerator ("I &accept"), then next; the components as they are.
    session.key("alt+a")
    time.sleep(0.3)
    session.shot(out, "02a-license-accepted", win)
    session.key("Return")
    time.sleep(SETTLE)
    session.shot(out, "02b-components", win)
    session.key("Return")
    time.sleep(SETTLE)
    select_all_and_type(session, target)
    win = session.main_window()
    shot = session.shot(out, "02-directory", win)
    check_own_look(checks, shot, win, "directory")
    session.key("Return")
    time.sleep(SETTLE)
    session.shot(out, "02c-startmenu", win)
    session.key("Return")
    time.sleep(SETTLE)
    session.shot(out, "03-options", win)
    session.key("Return")
    time.sleep(SETTLE)
    # The profile page, the wizard's own in any case.
    session.shot(out, "04-profile", win)
    session.key("Return")
    time.sleep(0.6)
    session.shot(out, "05-installing", win)
    wait_for(lambda: os.path.exists(os.path.join(inst, "vantrelui-attach.txt")), 30, "the installation to finish")
    time.sleep(1.5)
    win = session.main_window()
    shot = session.shot(out, "06-finish", win)
    check_own_look(checks, shot, win, "finish")
    session.key("Return")
    rc = wait_exit(proc)
    check_no_crash(checks, session, "installer")
    checks.expect(rc == 0, "installer: exit code 0 (got %s)" % rc)
    for name in ("readme.txt", "VantrelDemo.cmd", "uninstall.exe"):
        checks.expect(os.path.isfile(os.path.join(inst, name)), "installed %s" % name)
    return open(os.path.join(inst, "vantrelui-attach.txt"), encoding="utf-8", errors="replace").read()


def scenario_broken_skin(session, args, checks, out):
    """A skin the plug-in refuses: the installation completes in the wizard's own look."""
    exe = build_installer(args.work, args.dll, skin_dir=BROKEN_SKIN_DIR)
    attach = native_journey(session, exe, "C:\\VantrelE2E\\Broken skin", out, checks)
    checks.expect(attach == ATTACH_FAILED, "Attach answered %r (got %r)" % (ATTACH_FAILED, attach))
    # The plug-in's log (copied from $PLUGINSDIR by the test build) names the missing control.
    log_path = os.path.join(session.unix_path("C:\\VantrelE2E\\Broken skin"), "vantrelui-attach.log")
    reason = open(log_path, encoding="utf-16", errors="replace").read() if os.path.isfile(log_path) else ""
    checks.expect('no control named "details"' in reason, "the log names the missing control (got %r)" % reason)


def set_apps_theme(session, dark):
    """The apps theme as the system's settings store it, for the next process."""
    subprocess.run(["wine", "reg", "add", r"HKCU\Software\Microsoft\Windows\CurrentVersion\Themes\Personalize",
                    "/v", "AppsUseLightTheme", "/t", "REG_DWORD", "/d", "0" if dark else "1", "/f"],
                   env=session.env(), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    subprocess.run(["wineserver", "-w"], env=session.env(), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def scenario_rtl(session, args, checks, out):
    """The demo in Arabic: the skin mirrored (sidebar right, buttons left), welcome and license; then the
    English welcome page with the system's apps theme dark."""
    exe = build_installer(args.work, args.dll)
    skin = MirroredSkin(skin_for(session.dpi, "1025"))
    skin.apply_page("welcome", back_enabled=False)
    proc = session.start(exe, "/LANG=1025")
    win = session.main_window(size=skin.size)
    time.sleep(SETTLE)
    session.park_mouse()
    time.sleep(0.5)
    shot = session.shot(out, "01-welcome-1025", win)
    check_skin_look(checks, shot, win, skin, "welcome", "Arabic welcome")
    side = skin.rect("brandSidebar")
    checks.expect(side[0] > win[3] // 2, "Arabic: the sidebar is on the right (%s)" % (side,))
    click_control(session, win, skin, "next")
    time.sleep(SETTLE)
    session.park_mouse()
    skin.apply_page("license", bound=("accept",))
    shot = session.shot(out, "02-license-1025", win)
    check_skin_look(checks, shot, win, skin, "license", "Arabic license")
    # The license's scroll bar stands at the view's left, beside the mirrored text.
    l, t, r, b = skin.rect("licenseView")
    thumb = shot.count((win[1] + l, win[2] + t, win[1] + l + skin.s(12), win[2] + b), lambda c: near(c, (0xC4, 0xCB, 0xD8), 30))
    checks.expect(thumb > 0, "Arabic license: its scroll bar is at the view's left (%d thumb pixels)" % thumb)
    click_control(session, win, skin, "close")
    time.sleep(SETTLE)
    session.key("Return")
    rc = wait_exit(proc)
    check_no_crash(checks, session, "Arabic installer")
    checks.expect(rc in (0, 1), "Arabic: the installer ends after cancelling (exit %s)" % rc)

    set_apps_theme(session, True)
    try:
        dark = skin_for(session.dpi, "1033")
        dark.apply_page("welcome", back_enabled=False)
        proc = session.start(exe, "/LANG=1033")
        win = session.main_window(size=dark.size)
        time.sleep(SETTLE)
        session.park_mouse()
        time.sleep(0.5)
        shot = session.shot(out, "03-welcome-dark", win)
        main = dark.rect("footer")
        probe = (win[1] + main[0] + 8, win[2] + main[1] + 4)
        r, g, b = shot.pixel(*probe)
        checks.expect(r + g + b < 200, "dark: the skin's surface is dark (%s)" % ((r, g, b),))
        click_control(session, win, dark, "close")
        time.sleep(SETTLE)
        session.key("Return")
        rc = wait_exit(proc)
        check_no_crash(checks, session, "dark installer")
    finally:
        set_apps_theme(session, False)


def scenario_tour(session, args, checks, out):
    """The demo: every page as a person goes through them, kept in args.pages (by default
    <work>/tour)."""
    if not args.pages:
        args.pages = os.path.join(args.work, "tour")
    session.pages_dir = os.path.join(args.pages, "screens-%d" % session.dpi)
    if os.path.isdir(session.pages_dir):
        shutil.rmtree(session.pages_dir)
    try:
        journey(session, args, checks, out)
    except Failure as e:
        # The skin did not come up: show the installer as it is, in its own look.
        log("the skin did not attach (%s); touring the wizard's own look" % e)
        for p in session.procs:
            if p.poll() is None:
                p.kill()
        subprocess.run(["wineserver", "-k"], env=session.env(), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(1)
        checks.failed = []
        exe = build_installer(args.work, args.dll)
        target = "C:\\VantrelE2E\\Journey %d" % session.dpi
        attach = native_journey(session, exe, target, out, checks)
        log("Attach answered %r" % attach)
        keep_installed(session, target, args.pages)


def keep_installed(session, target, pages):
    if not pages:
        return
    dest = os.path.join(pages, "installed-%d" % session.dpi)
    if os.path.isdir(dest):
        shutil.rmtree(dest)
    shutil.copytree(session.unix_path(target), dest)


def scenario_suspend(session, args, checks, out):
    """One page suspended: it shows the wizard's own look; the next page is skinned again."""
    exe = build_installer(args.work, args.dll, defines=("VANTRELUI_E2E_SUSPEND",))
    target = "C:\\VantrelE2E\\Suspend"
    inst = fresh_dir(session, target)
    skin = skin_for(session.dpi)
    proc = session.start(exe, "/LANG=1033")
    win = session.main_window(size=skin.size)
    time.sleep(SETTLE)
    skin.apply_page("welcome", back_enabled=False)
    click_control(session, win, skin, "next")
    time.sleep(SETTLE)
    skin.apply_page("license", bound=("accept",))
    click_control(session, win, skin, "accept", dx=skin.s(10))
    time.sleep(0.4)
    click_control(session, win, skin, "next")
    time.sleep(SETTLE)
    skin.apply_page("components")
    click_control(session, win, skin, "next")
    time.sleep(SETTLE)
    skin.apply_page("directory")
    type_path(session, win, skin, target)
    click_control(session, win, skin, "next")
    time.sleep(SETTLE)
    skin.apply_page("startmenu", bound=("noShortcuts",))
    click_control(session, win, skin, "next")
    time.sleep(SETTLE + 0.5)
    own = session.main_window()
    shot = session.shot(out, "01-options-suspended")
    check_own_look(checks, shot, own, "suspended options page", skinned=win)
    # The wizard's own next button has the focus on its own page.
    session.click(own[1] + own[3] // 2, own[2] + own[4] // 2)
    session.key("Return")
    time.sleep(SETTLE)
    # The profile page, which announces nothing, follows while suspended: still the wizard's own
    # look, the window where it was; its Install button leads to the skinned progress page.
    own = session.main_window()
    shot = session.shot(out, "02-profile-own-look")
    check_own_look(checks, shot, own, "profile page after the suspended one", skinned=win)
    expect_texts(checks, shot, (own[1], own[2], own[1] + own[3], own[2] + own[4]), ("your profile",), "profile page")
    session.key("Return")
    time.sleep(SETTLE)
    win = session.main_window(size=skin.size, timeout=10)
    skin.apply_page("progress", back_enabled=False)
    shot = session.shot(out, "03-installing-skinned")
    check_skin_look(checks, shot, win, skin, "progress", "page after the suspended one")
    wait_for(lambda: os.path.exists(os.path.join(inst, "vantrelui-attach.txt")), 30, "the installation to finish")
    time.sleep(1.5)
    skin.apply_page("finish", back_enabled=False, bound=("run", "shortcut"))
    session.shot(out, "04-finish")
    click_control(session, win, skin, "next")
    rc = wait_exit(proc)
    check_no_crash(checks, session, "installer")
    checks.expect(rc == 0, "installer: exit code 0 (got %s)" % rc)
    checks.expect(os.path.isfile(os.path.join(inst, "readme.txt")), "installed readme.txt")


def scenario_plain(session, args, checks, out):
    """The page macros without Modern UI: directory, the component tree in the frame, install
    files; then the uninstaller's confirmation and install files pages."""
    exe = build_installer(args.work, args.dll, script=os.path.join(HERE, "fixtures", "plain.nsi"))
    # Only this installer's windows ("Vantrel Plain Setup" and its uninstaller), none of the demo's.
    session.title = PLAIN_TITLE
    target = "C:\\VantrelE2E\\Plain"
    inst = fresh_dir(session, target)
    skin = skin_for(session.dpi)
    proc = session.start(exe)
    win = session.main_window(size=skin.size)
    time.sleep(SETTLE)
    skin.apply_page("directory", back_enabled=False)
    shot = session.shot(out, "01-directory", win)
    check_skin_look(checks, shot, win, skin, "directory", "directory")
    type_path(session, win, skin, target)
    click_control(session, win, skin, "next")
    time.sleep(SETTLE + 0.5)
    # VantrelUI_ComponentsPage announces nothing: the component tree is the wizard's own page,
    # shown in the skin's frame, the window where it was.
    session.park_mouse()
    time.sleep(0.3)
    own = session.main_window()
    checks.expect(own[1:] == win[1:], "components: the window stays where it was (%s, got %s)" % (win[1:], own[1:]))
    shot = session.shot(out, "02-components-in-frame", own)
    skin.apply_page(S.NATIVE, back_enabled=True)
    check_skin_look(checks, shot, own, skin, S.NATIVE, "components", titled=False)
    frame = skin.rect("nativePage")
    expect_texts(checks, shot, (win[1] + frame[0], win[2] + frame[1], win[1] + frame[2], win[2] + frame[3]),
                 ("components",), "components")
    # The page has the keys: Enter is next.
    session.key("Return")
    time.sleep(SETTLE)
    win = session.main_window(size=skin.size, timeout=10)
    wait_for(lambda: os.path.exists(os.path.join(inst, "uninstall.exe")), 30, "the installation")
    time.sleep(1.0)
    skin.apply_page("progress", back_enabled=False)
    shot = session.shot(out, "03-installed", win)
    check_skin_look(checks, shot, win, skin, "progress", "install files")
    click_control(session, win, skin, "next")
    rc = wait_exit(proc)
    check_no_crash(checks, session, "installer")
    checks.expect(rc == 0, "installer: exit code 0 (got %s)" % rc)
    checks.expect(os.path.isfile(os.path.join(inst, "readme.txt")), "installed readme.txt in the typed folder")

    uproc = session.start(os.path.join(inst, "uninstall.exe"), "_?=" + target)
    uwin = session.main_window(size=skin.size)
    time.sleep(SETTLE)
    skin.apply_page("uninstall", back_enabled=False)
    shot = session.shot(out, "04-uninstall-confirm", uwin)
    check_skin_look(checks, shot, uwin, skin, "uninstall", "uninstall confirmation")
    click_control(session, uwin, skin, "next")
    wait_for(lambda: not os.path.exists(os.path.join(inst, "readme.txt")), 30, "the uninstallation")
    time.sleep(1.0)
    session.shot(out, "05-uninstalled", uwin)
    click_control(session, uwin, skin, "next")
    rc = wait_exit(uproc)
    check_no_crash(checks, session, "uninstaller")
    checks.expect(rc == 0, "uninstaller: exit code 0 (got %s)" % rc)


MUI_SCRIPT = os.path.join(HERE, "fixtures", "mui-pages.nsi")
MUI_TITLE = "Vantrel MUI"


def mui_journey(session, args, checks, out, keyboard=False, installed_skin=False):
    """A Modern UI installer with every standard page, license, components and start menu without
    a skin macro: each page is seen (its own words read on screen), in the window that never
    moves or changes size, the choices take effect; then its uninstaller. With installed_skin the
    uninstaller carries no plug-in or skin of its own and shows the ones the installer kept."""
    dpi = session.dpi
    defines = ("VANTRELUI_INSTALLED_SKIN",) if installed_skin else ()
    exe = build_installer(args.work, args.dll, defines=defines, script=MUI_SCRIPT)
    session.title = MUI_TITLE
    # /D= takes the rest of the command line unquoted: a folder without blanks.
    target = "C:\\VantrelE2E\\%sMui%d%s" % ("Kept\\" if installed_skin else "", dpi, "Keys" if keyboard else "")
    inst = fresh_dir(session, target)
    skin = skin_for(dpi)
    proc = session.start(exe, "/LANG=1033", "/D=" + target)
    first = session.main_window(size=skin.size, timeout=15)
    time.sleep(SETTLE)
    mode = "keys" if keyboard else "clicks"

    def page(name, texts, look=None, **state):
        """Screenshot of a page, its words, and the window where it was."""
        session.park_mouse()
        time.sleep(0.4)
        win = session.main_window()
        checks.expect(win[1:] == first[1:], "%s: the window stays at %s (got %s)" % (name, first[1:], win[1:]))
        shot = session.shot(out, "%s-%s" % (mode, name), win)
        if look:
            skin.apply_page(look, **state)
            check_skin_look(checks, shot, win, skin, look, name)
        rect = (win[1], win[2], win[1] + win[3], win[2] + win[4])
        expect_texts(checks, shot, rect, texts, name)
        return shot, win

    def next_page():
        if keyboard:
            session.key("Return")
        else:
            click_control(session, first, skin, "next")
        time.sleep(SETTLE)

    page("01-welcome", ("welcome to vantrel mui setup", "setup will guide you"), "welcome", back_enabled=False)
    next_page()
    page("02-license", ("license agreement", "quick brown fox", "i agree"))
    next_page()
    shot, win = page("03-components", ("choose components", "check the components", "extra samples"))
    if keyboard:
        # The page has the keys: the tree takes Down and Space, Enter is the wizard's next.
        session.key("Down", "space")
    else:
        box = find_word(shot, (win[1], win[2], win[1] + win[3], win[2] + win[4]), "extra")
        checks.expect(box is not None, "components: 'Extra samples' found to click its box")
        if box:
            session.click(box[0] - skin.s(9), (box[1] + box[3]) // 2)
    time.sleep(0.4)
    session.shot(out, "%s-03-components-chosen" % mode, win)
    next_page()
    page("04-directory", ("choose install location", "destination folder"), "directory")
    next_page()
    page("05-startmenu", ("choose start menu folder", "vantrel mui tools"))
    next_page()
    wait_for(lambda: os.path.exists(os.path.join(inst, "vantrelui-attach.txt")), 30, "the installation")
    time.sleep(1.5)
    page("06-installed", ("installation complete", "setup was completed successfully"))
    next_page()
    shot, win = page("07-finish", ("completing vantrel mui setup", "run vantrel mui", "show readme",
                                   "visit the vantrel website"), "finish", back_enabled=False,
                       bound=("run", "shortcut", "link"))
    # The skin mirrors the wizard's finish page: its text, check boxes and link.
    if keyboard:
        tab_select_and_next(session, checks, out, win, skin, "shortcut",
                            ("keys-08-tab", "keys-08-readme", "keys-08-next"),
                            ("finish: Tab reaches 'Show Readme'", "finish: Space checks it", "finish: Tab reaches 'next'"))
    else:
        click_control(session, win, skin, "shortcut", dx=skin.s(10))
        click_control(session, win, skin, "link", dx=skin.s(20))
        # The link opens the system's editor.
        wait_for(lambda: bool(session.windows("Notepad")), 15, "the link to be followed")
        session.shot(out, "clicks-08-finish-chosen", win)
        click_control(session, win, skin, "next")
    rc = wait_exit(proc)
    check_no_crash(checks, session, "installer")
    checks.expect(rc == 0, "installer: exit code 0 (got %s)" % rc)
    attach = open(os.path.join(inst, "vantrelui-attach.txt"), encoding="utf-8", errors="replace").read()
    checks.expect(attach == "ok", "installer: Attach answered ok (got %r)" % attach)
    checks.expect(not os.path.exists(os.path.join(inst, "extras.txt")), "components: the unchecked section was not installed")
    checks.expect(os.path.exists(os.path.join(inst, "readme.txt")), "components: the core files were installed")
    menu = session.user_dir("AppData", "Roaming", "Microsoft", "Windows", "Start Menu", "Programs", "Vantrel MUI Tools")
    checks.expect(bool(menu), "start menu: the folder shown on its page was created")
    checks.expect(os.path.exists(os.path.join(inst, "ran.txt")), "finish: 'run' (checked by default) ran")
    checks.expect(os.path.exists(os.path.join(inst, "readme-shown.txt")), "finish: the readme box checked on the skin ran")
    if menu:
        shutil.rmtree(menu)
    kept = os.path.join(inst, "VantrelUI")
    if installed_skin:
        checks.expect(os.path.isfile(os.path.join(kept, "VantrelUI.dll")), "installer: the plug-in is kept for the uninstaller")
        kept_skin = (os.path.join(kept, "skin.zip") if os.path.isfile(DEMO_SKIN[0])
                     else os.path.join(kept, "skin", "layout-1033.xml"))
        checks.expect(os.path.isfile(kept_skin), "installer: the skin is kept for the uninstaller")
        # Without its own plug-in and skin the uninstaller is smaller than the plug-in alone.
        size = os.path.getsize(os.path.join(inst, "uninstall.exe"))
        checks.expect(size < os.path.getsize(args.dll) // 2,
                      "uninstaller: carries no plug-in or skin (%d bytes)" % size)
    else:
        checks.expect(not os.path.exists(kept), "installer: keeps no skin in the installed folder")

    uproc = session.start(os.path.join(inst, "uninstall.exe"), "_?=" + target)
    first = session.main_window(size=skin.size)
    time.sleep(SETTLE)
    shot, win = page("09-uninstall-confirm", ("uninstall vantrel mui", "uninstalling from"), "uninstall",
                     back_enabled=False)
    # The folder it removes, as the wizard's page names it.
    l, t, r, b = skin.rect("folder")
    seen = screen_text(shot, (win[1] + l, win[2] + t, win[1] + r, win[2] + b))
    checks.expect("vantrel" in seen and "mui%d" % dpi in seen.replace(" ", ""),
                  "uninstall confirm: the folder it removes is shown (read %r)" % seen)
    if keyboard:
        session.key("Return")
    else:
        click_control(session, first, skin, "next")
    wait_for(lambda: not os.path.exists(os.path.join(inst, "readme.txt")), 30, "the uninstallation")
    time.sleep(1.5)
    page("10-uninstalled", ("uninstallation complete", "uninstall was completed successfully"))
    next_page()
    page("11-uninstall-finish", ("completing vantrel mui uninstall",), "finish", back_enabled=False)
    next_page()
    rc = wait_exit(uproc)
    check_no_crash(checks, session, "uninstaller")
    checks.expect(rc == 0, "uninstaller: exit code 0 (got %s)" % rc)
    checks.expect(not os.path.exists(os.path.join(inst, "readme.txt")), "uninstaller removed the files")
    if installed_skin:
        checks.expect(not os.path.exists(kept), "uninstaller removed the kept plug-in and skin")


def scenario_mui(session, args, checks, out):
    mui_journey(session, args, checks, out)


def scenario_mui_installed_skin(session, args, checks, out):
    mui_journey(session, args, checks, out, installed_skin=True)


def scenario_mui_keyboard(session, args, checks, out):
    mui_journey(session, args, checks, out, keyboard=True)


# ---- the license, components and start menu pages in the skin ---------------

PAGES_SCRIPT = os.path.join(HERE, "fixtures", "standard-pages.nsi")
PAGES_TITLE = "Vantrel Pages"
ROW = 30        # height of a component row at 96 DPI (the demo's componentRow)
EXPANDER = 22   # width of its expander, the indent of a level
CHOICE_ROW = 28  # height of an install type row
FOLDER_ROW = 26  # height of a start menu folder row


def list_row(skin, name, index, height):
    """Rectangle of row index of a list the plug-in fills (window coordinates)."""
    node = skin.by_name[name]
    l, t, r, b = node.rect
    inset = node.inset
    top = t + inset[1] + index * skin.s(height)
    return (l + inset[0], top, r - inset[2], top + skin.s(height))


def component_box(skin, index, depth):
    """Where component row index draws its check box (window coordinates)."""
    l, t, r, b = list_row(skin, "componentList", index, ROW)
    x = l + (depth + 1) * skin.s(EXPANDER)
    return (x, t + skin.s(5), x + skin.s(20), t + skin.s(25))


def box_ticked(shot, win, box, read_only=False):
    """The box shows the accent fill (ticked or partly ticked); a read-only one the muted accent."""
    l, t, r, b = box
    inner = (win[1] + l + 4, win[2] + t + 4, win[1] + r - 4, win[2] + b - 4)
    fill = (lambda c: near(c, ACCENT_MUTED, 20)) if read_only else is_accent
    return shot.count(inner, fill) >= (inner[2] - inner[0]) * (inner[3] - inner[1]) // 3


def click_rect(session, win, rect, dx=None):
    l, t, r, b = rect
    session.click(*to_screen(win, ((l + r) // 2 if dx is None else l + dx, (t + b) // 2)))


def pages_journey(session, args, checks, out, keyboard=False):
    """The license read to its last line and accepted, components toggled with the installer's own
    logic (one unticks another; read-only stays; install types), the start menu folder picked and
    typed (or "do not create shortcuts"), the whole log of 500 lines followed to its end; the
    installed result matches the choices. With keyboard, keys only and radio buttons."""
    dpi = session.dpi
    defines = ("E2E_LICENSE_RADIO",) if keyboard else ()
    exe = build_installer(args.work, args.dll, defines=defines, script=PAGES_SCRIPT)
    session.title = PAGES_TITLE
    target = "C:\\VantrelE2E\\Pages%d%s" % (dpi, "Keys" if keyboard else "")
    inst = fresh_dir(session, target)
    skin = skin_for(dpi)
    proc = session.start(exe, "/D=" + target)
    win = session.main_window(size=skin.size, timeout=15)
    time.sleep(SETTLE)
    mode = "keys" if keyboard else "clicks"
    rect_of = lambda name: page_rect(win, skin, name)

    def shot(name, page=None, **state):
        session.park_mouse()
        time.sleep(0.4)
        if page:
            skin.apply_page(page, **state)
        return session.shot(out, "%s-%s" % (mode, name), win)

    # License: read to the end, then accepted; "next" stays the wizard's until then.
    bound = ("accept", "decline") if keyboard else ("accept",)
    s1 = shot("01-license", "license", back_enabled=False, bound=bound)
    check_skin_look(checks, s1, win, skin, "license", "license")
    expect_texts(checks, s1, rect_of("licenseView"), ("vantrel pages license", "clause number"), "license")
    if keyboard:
        session.key("Next", "Next", "End")
    else:
        l, t, r, b = skin.rect("licenseView")
        x, y = to_screen(win, ((l + r) // 2, (t + b) // 2))
        session.xdo("mousemove", x, y, "sleep", "0.2", *(["click", "5"] * 40))
    time.sleep(0.6)
    s2 = shot("02-license-end")
    expect_texts(checks, s2, rect_of("licenseView"), ("final clause closes the license",), "license read to its end")
    if keyboard:
        # Radio buttons: Tab reaches "accept", Space picks it (and unpicks "decline").
        checks.expect(tab_until(session, out, "accept", lambda sh: option_focused(sh, win, skin, "accept")),
                      "license: Tab reaches 'accept'")
        session.key("space")
    else:
        click_control(session, win, skin, "accept", dx=skin.s(10))
    time.sleep(SETTLE)
    s3 = shot("03-license-accepted")
    checks.expect(option_checked(s3, win, skin, "accept"), "license: 'accept' is ticked in the skin")
    if keyboard:
        checks.expect(not option_checked(s3, win, skin, "decline"), "license: 'decline' is unticked")
        checks.expect(tab_until(session, out, "next", lambda sh: next_focused(sh, win, skin)), "license: Tab reaches 'next'")
        session.key("Return")
    else:
        click_control(session, win, skin, "next")
    time.sleep(SETTLE)

    # Components: Core (read-only), Extras (group: Documentation, Samples), install types.
    s4 = shot("04-components", "components")
    check_skin_look(checks, s4, win, skin, "components", "components")
    expect_texts(checks, s4, rect_of("componentList"), ("core files", "extras", "documentation", "samples"), "components")
    expect_texts(checks, s4, rect_of("installType"), ("full", "minimal"), "install types")
    docs, samples = component_box(skin, 2, 1), component_box(skin, 3, 1)
    checks.expect(box_ticked(s4, win, component_box(skin, 0, 0), read_only=True) and box_ticked(s4, win, docs)
                  and not box_ticked(s4, win, samples), "components: Full shows core and documentation ticked")
    if keyboard:
        # Tab into the list, Down to Samples, Space: the installer's own rule unticks Documentation.
        # From "next", Tab goes round to the first row of the list.
        session.key("Tab")
        time.sleep(0.3)
        session.key("Down", "Down", "Down", "space")
    else:
        click_rect(session, win, samples)
    time.sleep(SETTLE)
    s5 = shot("05-components-samples")
    checks.expect(box_ticked(s5, win, samples) and not box_ticked(s5, win, docs),
                  "components: ticking Samples unticks Documentation (the installer's .onSelChange)")
    expect_texts(checks, s5, rect_of("componentDescription"), ("example projects",), "components: Samples' description")
    # The read-only section stays ticked.
    if keyboard:
        session.key("Up", "Up", "Up", "space")
    else:
        click_rect(session, win, component_box(skin, 0, 0))
    time.sleep(SETTLE)
    s6 = shot("06-components-readonly")
    checks.expect(box_ticked(s6, win, component_box(skin, 0, 0), read_only=True),
                  "components: the read-only section stays ticked")
    if not keyboard:
        # An install type sets the sections; the choice made by hand before became "Custom".
        expect_texts(checks, s6, rect_of("installType"), ("custom",), "install types: a hand-made choice is Custom")
        click_rect(session, win, list_row(skin, "installType", 1, CHOICE_ROW), dx=skin.s(10))
        time.sleep(SETTLE)
        s7 = shot("07-components-minimal")
        checks.expect(not box_ticked(s7, win, docs) and not box_ticked(s7, win, samples),
                      "install types: Minimal unticks the extras")
        click_rect(session, win, samples)
        time.sleep(SETTLE)
        click_control(session, win, skin, "next")
    else:
        checks.expect(tab_until(session, out, "next", lambda sh: next_focused(sh, win, skin)),
                      "components: Tab reaches 'next'")
        session.key("Return")
    time.sleep(SETTLE)

    # Directory: as it is.
    shot("08-directory", "directory")
    if keyboard:
        session.key("Return")
    else:
        click_control(session, win, skin, "next")
    time.sleep(SETTLE)

    # Start menu: a folder picked from the list, then a name typed; or "do not create shortcuts".
    s9 = shot("09-startmenu", "startmenu", bound=("noShortcuts",))
    check_skin_look(checks, s9, win, skin, "startmenu", "start menu")
    seen = screen_text(s9, rect_of("startMenuFolder"))
    checks.expect("vantrel" in seen and "pages" in seen, "start menu: the default folder shows (read %r)" % seen)
    if keyboard:
        checks.expect(tab_until(session, out, "noShortcuts", lambda sh: option_focused(sh, win, skin, "noShortcuts")),
                      "start menu: Tab reaches 'do not create shortcuts'")
        session.key("space")
        time.sleep(SETTLE)
        s10 = shot("10-startmenu-none")
        checks.expect(option_checked(s10, win, skin, "noShortcuts"), "start menu: 'do not create shortcuts' is ticked")
        checks.expect(tab_until(session, out, "next", lambda sh: next_focused(sh, win, skin)), "start menu: Tab reaches 'next'")
        session.key("Return")
    else:
        click_rect(session, win, list_row(skin, "startMenuList", 0, FOLDER_ROW))
        time.sleep(SETTLE)
        s10 = shot("10-startmenu-picked")
        seen = screen_text(s10, rect_of("startMenuFolder"))
        # The page puts the picked folder (Wine's first is "Administrative Tools") before the name.
        checks.expect(seen.endswith("vantrel pages") and len(seen.split()) > 2,
                      "start menu: a click on the first folder puts it in the folder field (read %r)" % seen)
        click_control(session, win, skin, "startMenuFolder")
        time.sleep(0.3)
        select_all_and_type(session, "E2E Apps")
        time.sleep(SETTLE)
        shot("11-startmenu-typed")
        click_control(session, win, skin, "next")
    time.sleep(SETTLE)

    # The whole log: shown, followed to its newest line; every line is kept.
    def toggle_focused(sh):
        return accent_framed(sh, win, skin.rect("detailsToggle"))

    def details_shown():
        l, t, r, b = skin.rect("details")
        sh = session.shot(out, "%s-details-check" % mode)
        # The log's panel colour fills most of its inside (its lines are thin).
        panel = (win[1] + l + 20, win[2] + t + 20, win[1] + r - 20, win[2] + b - 20)
        area = (panel[2] - panel[0]) * (panel[3] - panel[1])
        return sh.count(panel, lambda c: near(c, (0xF7, 0xF8, 0xFB), 2)) > area // 2
    skin.apply_page("progress", details_shown=True)
    wait_for(lambda: screen_text(session.shot(out, "%s-installing" % mode), rect_of("title")).startswith("install"),
             20, "the installing page")
    if not keyboard:
        # A person clicks again when the first click came before the page was there.
        for _ in range(3):
            click_control(session, win, skin, "detailsToggle")
            session.park_mouse()
            time.sleep(SETTLE)
            if details_shown():
                break
        checks.expect(details_shown(), "progress: 'Details' shows the log")
    else:
        checks.expect(tab_until(session, out, "detailsToggle", toggle_focused), "progress: Tab reaches 'Details'")
        session.key("space")
    wait_for(lambda: os.path.exists(os.path.join(inst, "vantrelui-attach.txt")), 60, "the installation")
    time.sleep(1.5)
    s12 = shot("12-log", "progress", details_shown=True)
    seen = screen_text(s12, rect_of("details"))
    checks.expect("500 of 500" in seen, "log: the newest line ('part 500 of 500') shows at the end (read %r)" % seen[-120:])
    if keyboard:
        session.key("Home")
        time.sleep(0.5)
        s13 = shot("13-log-top")
        seen = screen_text(s13, rect_of("details"))
        checks.expect("part 1 of 500" in seen, "log: Home shows its first line: all 500 lines are kept (read %r)" % seen[:120])
        session.key("End")
    if keyboard:
        checks.expect(tab_until(session, out, "next", lambda sh: next_focused(sh, win, skin) and not toggle_focused(sh)),
                      "progress: Tab reaches 'next'")
        session.key("Return")
    else:
        click_control(session, win, skin, "next")
    time.sleep(SETTLE)
    shot("14-finish")
    if keyboard:
        session.key("Return")
    else:
        click_control(session, win, skin, "next")
    rc = wait_exit(proc)
    check_no_crash(checks, session, "installer")
    checks.expect(rc == 0, "installer: exit code 0 (got %s)" % rc)
    attach = open(os.path.join(inst, "vantrelui-attach.txt"), encoding="utf-8", errors="replace").read()
    checks.expect(attach == "ok", "installer: Attach answered ok (got %r)" % attach)
    checks.expect(os.path.exists(os.path.join(inst, "core.txt")), "result: the read-only core was installed")
    checks.expect(os.path.exists(os.path.join(inst, "samples.txt")), "result: Samples (ticked) was installed")
    checks.expect(not os.path.exists(os.path.join(inst, "docs.txt")), "result: Documentation (unticked by the rule) was not")
    menu = os.path.join(inst, "startmenu.txt")
    if keyboard:
        checks.expect(not os.path.exists(menu), "result: no start menu folder ('do not create shortcuts')")
    else:
        got = open(menu, encoding="utf-8", errors="replace").read() if os.path.exists(menu) else None
        checks.expect(got == "E2E Apps", "result: the typed start menu folder (got %r)" % got)


def license_without_accept(session, args, checks, out):
    """A license page without a check box or radio buttons: "next" carries the wizard's "I Agree"
    and is enabled at once; a click on it goes on to the components."""
    exe = build_installer(args.work, args.dll, defines=("E2E_LICENSE_PLAIN",), script=PAGES_SCRIPT)
    session.title = PAGES_TITLE
    skin = skin_for(session.dpi)
    proc = session.start(exe, "/D=C:\\VantrelE2E\\PagesPlain%d" % session.dpi)
    win = session.main_window(size=skin.size, timeout=15)
    time.sleep(SETTLE)
    skin.apply_page("license", back_enabled=False, bound=())
    session.park_mouse()
    time.sleep(0.4)
    s1 = session.shot(out, "plain-01-license", win)
    checks.expect(next_enabled(s1, win, skin), "license without accept: 'next' is enabled at once")
    # Inside the button's frame: with its edge in the rectangle tesseract reads nothing.
    l, t, r, b = page_rect(win, skin, "next")
    inset = skin.s(4)
    seen = screen_text(s1, (l + inset, t + inset, r - inset, b - inset))
    checks.expect("agree" in seen, "license without accept: 'next' carries the wizard's 'I Agree' (read %r)" % seen)
    click_control(session, win, skin, "next")
    time.sleep(SETTLE)
    skin.apply_page("components")
    s2 = session.shot(out, "plain-02-components", win)
    check_skin_look(checks, s2, win, skin, "components", "license without accept: then components")
    expect_texts(checks, s2, page_rect(win, skin, "title"), ("components",), "license without accept: then components")
    proc.kill()
    wait_exit(proc)


def scenario_pages(session, args, checks, out):
    pages_journey(session, args, checks, out)
    license_without_accept(session, args, checks, out)


def scenario_pages_keyboard(session, args, checks, out):
    pages_journey(session, args, checks, out, keyboard=True)


SCENARIOS = {
    "journey": scenario_journey,
    "keyboard": scenario_keyboard,
    "languages": scenario_languages,
    "broken-skin": scenario_broken_skin,
    "suspend": scenario_suspend,
    "tour": scenario_tour,
    "plain": scenario_plain,
    "rtl": scenario_rtl,
    "mui": scenario_mui,
    "mui-keyboard": scenario_mui_keyboard,
    "mui-installed-skin": scenario_mui_installed_skin,
    "pages": scenario_pages,
    "pages-keyboard": scenario_pages_keyboard,
}


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--scenario", choices=sorted(SCENARIOS))
    ap.add_argument("--dll", help="the built VantrelUI.dll")
    ap.add_argument("--work", help="folder for installers, prefixes and screenshots")
    ap.add_argument("--dpi", type=int, default=96)
    ap.add_argument("--prefix-script", default=os.path.join(REPO, "scripts", "wine-prefix.sh"))
    ap.add_argument("--pages", help="tour: folder for the page screenshots and installed files (default: <work>/tour)")
    ap.add_argument("--list", action="store_true")
    ap.add_argument("--build-only", action="store_true", help="only build every installer variant")
    ap.add_argument("--skin", help="the skin folder or zip the demo installer wears (default: examples/skin)")
    args = ap.parse_args(argv[1:])
    if args.skin:
        DEMO_SKIN[0] = os.path.abspath(args.skin)
    if args.list:
        print("\n".join(sorted(SCENARIOS)))
        return 0
    if args.build_only and args.dll and args.work:
        try:
            work, dll = os.path.abspath(args.work), os.path.abspath(args.dll)
            variants = [(SKIN_DIR, ()), (BROKEN_SKIN_DIR, ()), (SKIN_DIR, ("VANTRELUI_E2E_SUSPEND",))]
            if DEMO_SKIN[0] != SKIN_DIR:
                variants.append((DEMO_SKIN[0], ()))
            for skin_dir, defines in variants:
                build_installer(work, dll, skin_dir, defines)
            # The script include's page macros without and with Modern UI.
            for fixture in ("plain.nsi", "mui-pages.nsi"):
                build_installer(work, dll, script=os.path.join(HERE, "fixtures", fixture))
            build_installer(work, dll, defines=("VANTRELUI_INSTALLED_SKIN",), script=MUI_SCRIPT)
            for defines in ((), ("E2E_LICENSE_RADIO",), ("E2E_LICENSE_PLAIN",)):
                build_installer(work, dll, defines=defines, script=PAGES_SCRIPT)
        except Failure as e:
            print("e2e: %s" % e)
            return 1
        return 0
    if not (args.scenario and args.dll and args.work):
        ap.error("--scenario, --dll and --work are needed")
    args.work = os.path.abspath(args.work)
    args.dll = os.path.abspath(args.dll)
    if not os.path.isfile(args.dll):
        ap.error("no DLL at " + args.dll)
    for tool in ("makensis", "wine", "wineserver", "Xvfb", "xdotool", "import", "tesseract"):
        if not shutil.which(tool):
            print("e2e: %s is missing (scripts/setup.sh installs it)" % tool)
            return 1
    out = os.path.join(args.work, "shots", "%s-%d" % (args.scenario, args.dpi))
    if os.path.isdir(out):
        shutil.rmtree(out)
    checks = Checks()
    try:
        with Session(args.work, args.dpi, args.prefix_script) as session:
            SCENARIOS[args.scenario](session, args, checks, out)
    except Failure as e:
        checks.expect(False, str(e))
    log("screenshots in %s" % out)
    if checks.failed:
        log("%d check(s) failed" % len(checks.failed))
        return 1
    log("all checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
