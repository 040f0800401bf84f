#!/usr/bin/env bash
# Runs a Windows test program in a Wine prefix of another DPI, inside a running test session:
#   run-at-dpi.sh BUILD_DIR DPI PROGRAM [ARGS...]
# Wine reads the DPI once per prefix, so each DPI has its own prefix (BUILD_DIR/wineprefix-DPI),
# with its own persistent server and keeper while the program runs.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
build="$(cd "${1:?usage: run-at-dpi.sh BUILD_DIR DPI PROGRAM...}" && pwd)"
dpi="${2:?usage: run-at-dpi.sh BUILD_DIR DPI PROGRAM...}"
shift 2
export WINEPREFIX="$build/wineprefix-$dpi"
bash "$here/wine-prefix.sh" "$WINEPREFIX" "$dpi" >/dev/null
exec bash "$here/wine-session.sh" "$build" wine "$@"
