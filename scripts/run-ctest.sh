#!/usr/bin/env bash
# Runs ctest for BUILD_DIR under Wine and Xvfb: run-ctest.sh BUILD_DIR [ctest args]
# Defaults are --output-on-failure -j$(nproc); later arguments override them.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
build="${1:?usage: run-ctest.sh BUILD_DIR [ctest args]}"
shift
exec bash "$here/wine-session.sh" "$build" \
  ctest --test-dir "$(cd "$build" && pwd)" --output-on-failure -j"$(nproc)" "$@"
