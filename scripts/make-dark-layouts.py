#!/usr/bin/env python3
"""Writes the demo skin's dark layouts from its light ones (python3 standard library only).

    scripts/make-dark-layouts.py [skin folder]   (default: examples/skin)

For every layout-<id>.xml it writes layout-<id>-dark.xml, which the plug-in takes while the
system's apps theme is dark: the same controls and texts, dark surfaces, light ink and the
"dark_" images that scripts/make-skin-images.py draws. Run it after changing a light layout;
the files are committed.
"""
import os
import re
import sys

# Light colour -> dark colour, by what the colour is used for.
INK = {"#FF1F2430": "#FFE7EAF0", "#FF5B6475": "#FFA9B1C0", "#FF8A93A5": "#FF7D8698",
       "#FFB4BAC6": "#FF5D6473", "#FF3A63D8": "#FF7FA0FF", "#FF2C4EB5": "#FF9DB6FF",
       "#FFE4E9F6": "#FF2A3A66", "#FFE9ECF2": "#FF2E3440",
       # The license text, a hot row and a selected log line.
       "#FF3B4352": "#FFC9CFDA", "#FFF1F4FB": "#FF2C333E", "#FFDCE3F5": "#FF2E3646"}
SURFACE = "#FF1B1F27"
# Images drawn in the dark palette too.
THEMED = r"(btn_secondary_|edit_|check_|progress_track|details_bg|sys_close_|sys_min_|busy\.gif|panel_bg|scroll_thumb_|radio_|expander_)"


def darken(text, folder):
    # White is a surface as a background and stays white as text on the accent and the sidebar.
    text = re.sub(r'\b(bkcolor|nativebkcolor)="#FFFFFFFF"', r'\1="%s"' % SURFACE, text)
    for light, dark in INK.items():
        text = text.replace(light, dark)
    # A themed image without a dark_ file looks the same in both palettes: the light one serves.
    def dark_image(match):
        name = re.match(r"[^'\"]*", text[match.start():]).group(0)
        return "dark_" + match.group(1) if os.path.exists(os.path.join(folder, "dark_" + name)) else match.group(1)
    text = re.sub(r"(?<=['\"])" + THEMED, dark_image, text)
    return text.replace("<!-- Vantrel demo skin,", "<!-- Vantrel demo skin, dark variant (made by scripts/make-dark-layouts.py),", 1)


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    folder = argv[1] if len(argv) > 1 else os.path.join(here, "..", "examples", "skin")
    written = 0
    for name in sorted(os.listdir(folder)):
        match = re.fullmatch(r"layout-(\d+)\.xml", name)
        if not match:
            continue
        with open(os.path.join(folder, name), encoding="utf-8") as f:
            text = f.read()
        with open(os.path.join(folder, "layout-%s-dark.xml" % match.group(1)), "w", encoding="utf-8") as f:
            f.write(darken(text, folder))
        written += 1
    print("make-dark-layouts: %d layouts in %s" % (written, os.path.normpath(folder)))


if __name__ == "__main__":
    main(sys.argv)
