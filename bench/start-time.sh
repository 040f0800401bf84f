#!/usr/bin/env bash
# How long the skin makes an installer take to start, as a person sees it: the same small Modern
# UI installer built without the skin, with the demo skin folder and with the demo skin packed
# into one zip (the build's skin.zip), launched in turn under Wine at 96 and 144 DPI, each timed
# from launch to the first screen capture that shows its first page as it settles
# (bench/screenwatch.c polls the screen every few milliseconds). Prints the medians, the ratios
# skinned / plain against their goal (at most x1.05), and whether a blank window stood where the
# skin's page will be before the skin's first frame.
#   bench/start-time.sh [BUILD_DIR] [RUNS] [KEEP_DIR]
# (default: build/ of this checkout, 5 runs of each; KEEP_DIR keeps every frame seen, as PPM.)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

median() { sort -n | awk '{ v[NR] = $1 } END { if (NR == 0) print -1; else if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
field() { sed -n "s/.*\<$1=\([^ ]*\).*/\1/p" <<<"$2"; }

if [[ "${1:-}" == --measure ]]; then
  # Inside the Wine session of one DPI: --measure DPI WORK RUNS [KEEP_DIR]
  dpi="$2" work="$3" runs="$4" keep="${5:-}"
  watch() { # $1 = variant, $2 = label of the run
    local args=()
    [[ -n "$keep" ]] && args=(--keep "$keep/$dpi-$1-$2")
    "$work/screenwatch" "${args[@]}" -- wine "$work/$1.exe" || true
    # The killed installer's window and Wine's clean-up leave the screen before the next launch.
    sleep 0.5
  }
  # One unmeasured launch of each first: the files and Wine's own start are warm for both alike.
  variants="plain folder zip"
  for variant in $variants; do watch "$variant" warm >/dev/null; done
  declare -A times unpainted
  for variant in $variants; do
    times[$variant]=""
    unpainted[$variant]=0
  done
  polls=""
  for run in $(seq 1 "$runs"); do
    for variant in $variants; do
      line="$(watch "$variant" "$run")"
      echo "  $dpi DPI $variant #$run: $line"
      ms="$(field page_ms "$line")"
      [[ -n "$ms" && "$ms" != -1* ]] && times[$variant]+="$ms"$'\n'
      polls+="$(field poll_ms "$line")"$'\n'
      if [[ "$(field unpainted "$line")" =~ ^[1-9] ]]; then
        unpainted[$variant]=$((unpainted[$variant] + 1))
      fi
    done
  done
  plain="$(printf '%s' "${times[plain]}" | median)"
  for variant in folder zip; do
    skinned="$(printf '%s' "${times[$variant]}" | median)"
    ratio="$(awk -v a="$skinned" -v b="$plain" 'BEGIN { if (a < 0 || b <= 0) print "n/a"; else printf "%.3f", a / b }')"
    goal="$(awk -v r="$ratio" 'BEGIN { print (r != "n/a" && r <= 1.05) ? "met" : "NOT met" }')"
    printf '%-58s %7.1f ms -> %7.1f ms  x%s (goal <= x1.05: %s)\n' \
      "start to the first page at $dpi DPI, plain -> skin $variant" "$plain" "$skinned" "$ratio" "$goal"
  done
  printf '%-58s folder %d, zip %d of %d runs, plain %d of %d (goal: none for the skin; a capture every %s ms)\n' \
    "unpainted frame before the page at $dpi DPI" "${unpainted[folder]}" "${unpainted[zip]}" "$runs" \
    "${unpainted[plain]}" "$runs" "$(printf '%s' "$polls" | median)"
  exit 0
fi

build="$(cd "${1:-$root/build}" && pwd)"
runs="${2:-5}"
keep="${3:-}"
[[ -z "$keep" ]] || { mkdir -p "$keep" && keep="$(cd "$keep" && pwd)"; }
for needed in VantrelUI.dll wine_keeper.exe skin.zip; do
  [[ -f "$build/$needed" ]] || { echo "start-time: build $needed first ($build)" >&2; exit 1; }
done
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp -r "$root/examples/skin" "$work/skin"
cp "$build/skin.zip" "$work/skin.zip"
gcc -O2 -Wall -o "$work/screenwatch" "$root/bench/screenwatch.c" -lX11 -lXext ||
  { echo "start-time: building the screen watcher needs gcc, libx11-dev and libxext-dev" >&2; exit 1; }

source "$root/bench/mui-probe.sh"
for variant in plain folder zip; do
  skin=0
  [[ "$variant" == folder ]] && skin=skin
  [[ "$variant" == zip ]] && skin=skin.zip
  mui_probe_script "$skin" "$build" "$root" "ManifestDPIAware true" > "$work/probe.nsi"
  (cd "$work" && makensis -V1 probe.nsi >/dev/null && mv out.exe "$variant.exe") ||
    { echo "start-time: makensis failed" >&2; exit 1; }
done

# Wine reads the DPI once per prefix: one prefix (and session) per DPI. The screen holds the
# skin at 144 DPI where the wizard it grows from stands.
for dpi in 96 144; do
  export WINEPREFIX="$build/wineprefix-$dpi"
  bash "$root/scripts/wine-prefix.sh" "$WINEPREFIX" "$dpi" >/dev/null
  SKINUI_SCREEN=1920x1200x24 bash "$root/scripts/wine-session.sh" "$build" \
    bash "$root/bench/start-time.sh" --measure "$dpi" "$work" "$runs" "$keep"
done
