#!/usr/bin/env bash
# The demo: builds the plug-in and the demo installer, then runs the installer under Wine in
# a virtual display through every page as a person would, at 96 and at 144 DPI.
#
#   scripts/demo.sh            (output in out/demo/)
#
# Leaves in out/demo/: VantrelDemoSetup.exe, screens-96/ and screens-144/ (one picture per
# page, installer and uninstaller), installed-96/ and installed-144/ (what was installed), and
# the release zip (plug-in, include, previewer, docs) in the NSIS folder layout.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="$root/out/demo"
cd "$root"

bash scripts/setup.sh

# The build lives in build/ of this checkout (scripts/build.sh configures it).
build="$root/build"
bash scripts/build.sh --target VantrelUI demo_skin_zip release
dll="$build/VantrelUI.dll"

mkdir -p "$out"
rm -f "$out"/VantrelUI-*.zip
cp "$build"/VantrelUI-*.zip "$out/"
zip="$(ls "$out"/VantrelUI-*.zip)"
makensis -V2 -DVANTRELUI_PLUGIN_DIR="$build" -DOUTFILE="$out/VantrelDemoSetup.exe" "$root/examples/demo.nsi"

status=0
for dpi in 96 144; do
  echo "demo: touring the installer at $dpi DPI"
  python3 "$root/tests/e2e/e2e.py" --scenario tour --dpi "$dpi" --dll "$dll" \
    --work "$build/demo" --pages "$out" --prefix-script "$root/scripts/wine-prefix.sh" || status=1
done

echo
echo "demo: the installer:       $out/VantrelDemoSetup.exe"
echo "demo: the release zip:     $zip"
for dpi in 96 144; do
  echo "demo: pages at $dpi DPI:    $out/screens-$dpi/"
  echo "demo: installed at $dpi DPI: $out/installed-$dpi/"
done
if [[ $status -ne 0 ]]; then
  echo "demo: some checks failed on the way (see the log above)" >&2
fi
exit $status
