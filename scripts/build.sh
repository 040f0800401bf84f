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
# Test discovery runs the test executables through Wine while building (it only lists
# test names, so it needs the Wine environment but no display).
cmake --build "$build" -j"$(nproc)" "$@"
