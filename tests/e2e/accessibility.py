#!/usr/bin/env python3
"""End-to-end: the demo installer as a screen reader meets it, from another process.

    accessibility.py --dll VantrelUI.dll --probe accessibility_probe.exe --work DIR [--dpi 96]

A probe process (tools/accessibility_probe.cpp) reads the skin window's accessibility tree
through AccessibleObjectFromWindow, runs default actions and records the installer's focus,
alert and name change events while the installer runs from welcome to finish: every page
names all its elements, "next" has the focus, the default action of "next" moves the
wizard, Tab moves the focus events along, the end of the installation is announced, and no
focus event ever names one of the wizard's hidden controls. Exit status 0: every check passed.
"""
import argparse
import os
import shutil
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import e2e as E  # noqa: E402

ROLE_ALERT, ROLE_GRAPHIC, ROLE_STATIC, ROLE_TEXT, ROLE_BUTTON, ROLE_CHECK = 0x08, 0x28, 0x29, 0x2A, 0x2B, 0x2C
STATE_UNAVAILABLE, STATE_FOCUSED, STATE_INVISIBLE, STATE_OFFSCREEN = 0x1, 0x4, 0x8000, 0x10000


def windows_path(path):
    return "Z:" + os.path.abspath(path).replace("/", "\\")


class Probe:
    """The probe run under the session's Wine prefix and display."""

    def __init__(self, session, exe, out):
        self.session, self.exe, self.out = session, exe, out
        self.events_file = os.path.join(out, "events.txt")
        self.stop_file = os.path.join(out, "watch.stop")
        self.watcher = None
        self.count = 0

    def run(self, *args):
        return subprocess.run(["wine", self.exe] + list(args), env=self.session.env(), stdout=subprocess.PIPE,
                              stderr=subprocess.DEVNULL, timeout=60)

    def tree(self, label):
        """The skin's elements: dicts of depth, role, name, value, state and screen rectangle."""
        self.count += 1
        path = os.path.join(self.out, "%02d-%s.tree.txt" % (self.count, label))
        if self.run("tree", windows_path(path)).returncode != 0 or not os.path.exists(path):
            raise E.Failure("%s: the probe got no accessibility tree from the skin window" % label)
        elements = []
        for line in open(path, encoding="utf-8").read().splitlines():
            f = line.split("\t")
            x, y, w, h = (int(v) for v in f[5:9])
            elements.append(dict(depth=int(f[0]), role=int(f[1]), name=f[2], value=f[3], state=int(f[4]),
                                 rect=(x, y, x + w, y + h)))
        return elements

    def act(self, name):
        return self.run("act", name).returncode == 0

    def start_watch(self):
        if os.path.exists(self.stop_file):
            os.remove(self.stop_file)
        self.watcher = subprocess.Popen(["wine", self.exe, "watch", windows_path(self.events_file),
                                         windows_path(self.stop_file)], env=self.session.env(),
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.session.procs.append(self.watcher)
        E.wait_for(lambda: os.path.exists(self.events_file) and "ready" in open(self.events_file).read(), 20,
                   "the probe's event hooks")

    def stop_watch(self):
        open(self.stop_file, "w").close()
        try:
            self.watcher.wait(10)
        except subprocess.TimeoutExpired:
            self.watcher.kill()

    def events(self):
        """(kind, where, role, name) of every event so far."""
        out = []
        for line in open(self.events_file, encoding="utf-8").read().splitlines():
            f = (line.split("\t") + ["", "", "", ""])[:4]
            if f[0] != "ready":
                out.append((f[0], f[1], int(f[2]) if f[2].lstrip("-").isdigit() else -1, f[3]))
        return out


def check_page(checks, probe, win, label, expect):
    """Every element of a page has a name and lies in the window; expect: (role, name) that must be there.
    Answers the elements."""
    elements = probe.tree(label)
    checks.expect(len(elements) >= 6, "%s: the tree has the page's elements (%d)" % (label, len(elements)))
    unnamed = [e for e in elements if not e["name"]]
    checks.expect(not unnamed, "%s: every element has a name (unnamed: %s)" % (label, unnamed))
    left, top, right, bottom = win[1], win[2], win[1] + win[3], win[2] + win[4]
    outside = [e["name"] for e in elements if not (e["state"] & (STATE_INVISIBLE | STATE_OFFSCREEN)) and not
               (left <= e["rect"][0] <= e["rect"][2] <= right and top <= e["rect"][1] <= e["rect"][3] <= bottom)]
    checks.expect(not outside, "%s: every element's location lies in the window (outside: %s)" % (label, outside))
    for role, name in expect:
        checks.expect(any(e["role"] == role and e["name"] == name for e in elements),
                      "%s: %s element '%s' is there" % (label, hex(role), name))
    return elements


def focused_button(elements):
    found = [e for e in elements if e["state"] & STATE_FOCUSED]
    return found[0] if len(found) == 1 and found[0]["role"] == ROLE_BUTTON else None


def press(checks, probe, label, button, which):
    """The default action of a button, as a screen reader user invokes it; which says what button."""
    if not checks.expect(button is not None, "%s: %s" % (label, which)):
        raise E.Failure("%s: no button to go on with" % label)
    checks.expect(probe.act(button["name"]), "%s: the default action of '%s' is done" % (label, button["name"]))
    time.sleep(E.SETTLE)


def press_focused(checks, probe, label, elements):
    press(checks, probe, label, focused_button(elements), "one element has the focus, the wizard's next button")


def next_button(elements):
    found = [e for e in elements if e["role"] == ROLE_BUTTON and e["name"].startswith("Next")]
    return found[0] if found else None


def next_available(elements):
    button = next_button(elements)
    return button is not None and not button["state"] & STATE_UNAVAILABLE


def go_next(checks, probe, label, elements):
    press(checks, probe, label, next_button(elements), "the skin's 'next' is read")


def scenario(session, args, checks, out):
    exe = E.build_installer(args.work, args.dll)
    target = "C:\\VantrelE2E\\ScreenReader"
    inst = E.fresh_dir(session, target)
    E.clear_user_state(session)
    skin = E.skin_for(session.dpi)
    probe = Probe(session, args.probe, out)
    probe.start_watch()
    proc = session.start(exe, "/LANG=1033")
    win = session.main_window(size=skin.size, timeout=15)
    time.sleep(E.SETTLE)
    session.park_mouse()

    welcome = check_page(checks, probe, win, "welcome",
                         [(ROLE_GRAPHIC, "Vantrel"), (ROLE_BUTTON, "Minimize"), (ROLE_BUTTON, "Close")])
    press_focused(checks, probe, "welcome", welcome)
    checks.expect(proc.poll() is None, "welcome: the installer went on")

    # The license: its box read with the wizard's words; "next" is unavailable until the box's
    # default action ticks it.
    accept = "I accept the terms of the License Agreement"
    license = check_page(checks, probe, win, "license", [(ROLE_CHECK, accept)])
    checks.expect(not next_available(license), "license: 'next' is unavailable before the terms are accepted")
    checks.expect(probe.act(accept), "license: the default action of '%s' is done" % accept)
    time.sleep(E.SETTLE)
    accepted = probe.tree("license-accepted")
    checks.expect(next_available(accepted), "license: 'next' is available once the terms are accepted")
    go_next(checks, probe, "license", accepted)

    # The components: every section is read by its name, and so are the install types.
    components = probe.tree("components")
    names = set(e["name"] for e in components)
    for name in ("Vantrel Demo", "Extras", "Manual", "Extra themes", "Full", "Minimal"):
        checks.expect(name in names, "components: '%s' is read" % name)
    go_next(checks, probe, "components", components)

    directory = check_page(checks, probe, win, "directory", [(ROLE_TEXT, "Destination folder")])
    field = [e for e in directory if e["role"] == ROLE_TEXT]
    checks.expect(field and "Vantrel" in field[0]["value"],
                  "directory: the folder field's value is the installer's folder (%s)" % field)
    # Tab from "next" goes round to the folder field (its own window answers for it), then "browse".
    before = len(probe.events())
    session.key("Tab")
    time.sleep(0.5)
    session.key("Tab")
    time.sleep(0.5)
    # Across processes Wine delivers the system's own focus event for the skin window (the client,
    # role 10) after the toolkit's event for the control; in process, and on Windows, it comes first.
    focus = [e for e in probe.events()[before:] if e[0] == "focus" and e[1] == "skin" and e[2] != 10]
    names = [e[3] for e in focus]
    checks.expect("Destination folder" in names and names.index("Destination folder") < len(names) - 1
                  and focus[-1][2] == ROLE_BUTTON,
                  "directory: focus events follow Tab: the folder field, then a button (got %s)" % focus)
    session.key("shift+Tab")
    time.sleep(0.4)
    E.select_all_and_type(session, target)
    time.sleep(0.4)
    session.key("Tab", "Tab", "Tab", "Tab")  # browse, cancel, back, next
    time.sleep(0.4)
    press_focused(checks, probe, "directory", probe.tree("directory-typed"))

    # The start menu page: its folder field holds the installer's default folder.
    menu = check_page(checks, probe, win, "startmenu", [])
    field = [e for e in menu if e["role"] == ROLE_TEXT]
    checks.expect(field and field[0]["value"] == "Vantrel Demo",
                  "start menu: the folder field's value is the default folder (%s)" % field)
    go_next(checks, probe, "startmenu", menu)

    options = check_page(checks, probe, win, "options", [])
    # The profile page focuses its field as it comes up, while "next" of the options is pressed.
    profile_start = len(probe.events())
    press_focused(checks, probe, "options", options)

    # The profile page is the wizard's own, shown in the skin's frame: its field has the focus (a
    # visible control of the wizard, read through its own accessibility), "next" (the wizard's
    # "Install" here, the last page before the installation) still moves on.
    profile = probe.tree("profile")
    checks.expect(any(e["role"] == ROLE_BUTTON and e["name"] == "Install" for e in profile),
                  "profile: the skin's 'Install' is there")
    checks.expect(probe.act("Install"), "profile: the default action of 'Install' is done")
    time.sleep(E.SETTLE)
    profile_end = len(probe.events())

    def alerted():
        return any(e[0] == "alert" for e in probe.events())

    # Modern UI closes the progress page by itself when the installation succeeded: the finish
    # page's title announces the end.
    E.wait_for(alerted, 40, "the alert that ends the installation")
    time.sleep(E.SETTLE)
    alerts = [e for e in probe.events() if e[0] == "alert"]
    done = "Completing Vantrel Demo Setup"
    checks.expect(len(alerts) == 1 and alerts[0][2] == ROLE_ALERT and alerts[0][3] == done,
                  "progress: the end of the installation is announced once as '%s' (got %s)" % (done, alerts))
    status = [e[3] for e in probe.events() if e[0] == "name" and e[2] == ROLE_STATIC]
    checks.expect("Installing" in status and "Extract: readme.txt" in status and done in status,
                  "the title and status lines were told as they changed (%d)" % len(status))
    session.shot(out, "01-finish", win)
    finish = check_page(checks, probe, win, "finish", [(ROLE_ALERT, done)])
    press_focused(checks, probe, "finish", finish)
    rc = E.wait_exit(proc)
    probe.stop_watch()
    E.check_no_crash(checks, session, "installer")
    checks.expect(rc == 0, "installer: exit code 0 (got %s)" % rc)
    checks.expect(os.path.isfile(os.path.join(inst, "readme.txt")), "installed readme.txt in the typed folder")
    hidden = [e for i, e in enumerate(probe.events())
              if e[0] == "focus" and e[1] != "skin" and not profile_start <= i < profile_end]
    checks.expect(not hidden, "no focus event named one of the wizard's hidden controls (got %s)" % hidden[:5])


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--dll", required=True)
    ap.add_argument("--probe", required=True)
    ap.add_argument("--work", required=True)
    ap.add_argument("--dpi", type=int, default=96)
    ap.add_argument("--prefix-script", default=os.path.join(E.REPO, "scripts", "wine-prefix.sh"))
    args = ap.parse_args(argv[1:])
    args.work, args.dll, args.probe = (os.path.abspath(p) for p in (args.work, args.dll, args.probe))
    out = os.path.join(args.work, "shots", "screen-reader-%d" % args.dpi)
    if os.path.isdir(out):
        shutil.rmtree(out)
    os.makedirs(out)
    checks = E.Checks()
    try:
        with E.Session(args.work, args.dpi, args.prefix_script) as session:
            scenario(session, args, checks, out)
    except E.Failure as e:
        checks.expect(False, str(e))
    E.log("trees and events in %s" % out)
    if checks.failed:
        E.log("%d check(s) failed" % len(checks.failed))
        return 1
    E.log("all checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
