#!/usr/bin/env python3
"""Packs a skin folder into one zip archive, its entries stored (not compressed).

    scripts/pack-skin.py <skin folder> <output.zip>

An installer compresses what it carries anyway, and compresses stored files better than
deflated ones; stored entries also need no inflating when the skin starts. The archive is
reproducible: files in name order, one fixed time stamp, no owner or extra fields.
"""
import os
import sys
import zipfile


def main(argv):
    if len(argv) != 3:
        sys.stderr.write(__doc__)
        return 2
    folder, output = argv[1], argv[2]
    names = []
    for base, dirs, files in os.walk(folder):
        dirs.sort()
        for name in files:
            names.append(os.path.relpath(os.path.join(base, name), folder).replace(os.sep, "/"))
    names.sort()
    partial = output + ".part"
    with zipfile.ZipFile(partial, "w", zipfile.ZIP_STORED) as archive:
        for name in names:
            info = zipfile.ZipInfo(name, (2000, 1, 1, 0, 0, 0))
            info.external_attr = 0o644 << 16
            info.create_system = 0
            with open(os.path.join(folder, name), "rb") as f:
                archive.writestr(info, f.read())
    os.replace(partial, output)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
