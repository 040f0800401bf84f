#!/usr/bin/env bash
# What the skin adds to an installer: the same Modern UI installer (welcome, directory,
# install, finish; an uninstaller with confirm and install pages) built without and with the
# demo skin (the build's skin.zip, and the skin folder for comparison), with NSIS's default
# compressor and with lzma, and the zip again with an uninstaller that uses the skin the installer
# kept (VANTRELUI_INSTALLED_SKIN). Prints the DLL's size and each growth against its goal (at most
# 300 KB for installer and uninstaller together).
#   bench/installer-size.sh [BUILD_DIR]   (default: build/ of this checkout)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
dll="$build/VantrelUI.dll"
[[ -f "$dll" ]] || { echo "installer-size: build VantrelUI first ($dll)" >&2; exit 1; }
[[ -f "$build/skin.zip" ]] || { echo "installer-size: build demo_skin_zip first ($build/skin.zip)" >&2; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp -r "$root/examples/skin" "$work/skin"
cp "$build/skin.zip" "$work/skin.zip"

source "$root/bench/mui-probe.sh"

size_of() { # $1 = 0, skin or skin.zip, $2 = compressor line, [$3 = another line]
  mui_probe_script "$1" "$build" "$root" "$2" ${3:+"$3"} > "$work/probe.nsi"
  (cd "$work" && makensis -V1 probe.nsi >/dev/null) || { echo "installer-size: makensis failed" >&2; exit 1; }
  stat -c %s "$work/out.exe"
}

dll_size=$(stat -c %s "$dll")
printf '%-52s %8d bytes  x%.3f (goal <= x1.00 of 400 KB: %s)\n' "VantrelUI.dll" "$dll_size" \
  "$(echo "$dll_size / 409600" | bc -l)" "$( ((dll_size <= 409600)) && echo met || echo 'NOT met')"
# The last of each: the uninstaller uses the skin the installer kept (VANTRELUI_INSTALLED_SKIN).
for compressor in "SetCompressor zlib" "SetCompressor /SOLID lzma"; do
  plain=$(size_of 0 "$compressor")
  for variant in skin.zip skin "skin.zip kept"; do
    skin="${variant%% *}"
    kept=""
    [[ "$variant" == *kept ]] && kept="!define VANTRELUI_INSTALLED_SKIN"
    skinned=$(size_of "$skin" "$compressor" "$kept")
    growth=$((skinned - plain))
    printf '%-52s %8d -> %8d bytes, +%d  x%.3f (goal <= x1.00 of 300 KB: %s)\n' \
      "installer growth, ${compressor#SetCompressor }, $( [[ $skin == skin.zip ]] && echo zip || echo folder)${kept:+, installed skin}" \
      "$plain" "$skinned" "$growth" \
      "$(echo "$growth / 307200" | bc -l)" "$( ((growth <= 307200)) && echo met || echo 'NOT met')"
  done
done
