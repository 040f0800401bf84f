#!/usr/bin/env bash
# Prepares the Wine prefix, configures and builds build/ of this checkout.
# Arguments go to cmake --build (e.g. --target skinui_bench).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build"
mkdir -p "$build"
source "$root/scripts/wine-env.sh" "$build"
bash "$root/scripts/wine-prefix.sh" "$WINEPREFIX" 96

if [[ ! -f "$build/CMakeCache.txt" ]]; then
  generator=()
  if command -v ninja >/dev/null; then generator=(-G Ninja); fi
  cmake -S "$root" -B "$build" "${generator[@]}" \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-i686-mingw.cmake"
fi

# Test discovery runs each test executable through Wine while building (it only lists
# test names: no display needed). Wine's helper processes would inherit the discovery's
# output pipe and hold it open about 2 s each time; started once here, detached from
# every pipe, they make a discovery cost 0.1 s. The prefix is shared with test sessions.
exec 9>"$build/.wine-session.lock"
flock -w 1800 9 || { echo "build: $build is busy" >&2; exit 1; }
trap 'wineserver -k 2>/dev/null || true' EXIT
wineserver -p </dev/null >/dev/null 2>&1 9>&-
wine cmd /c exit </dev/null >/dev/null 2>&1 9>&- || true
cmake --build "$build" -j"$(nproc)" "$@"
