#!/usr/bin/env bash
# Runs ctest for BUILD_DIR under Wine and Xvfb: run-ctest.sh BUILD_DIR [ctest args]
# Defaults are --output-on-failure -j$(nproc) --repeat until-pass:2; later arguments override them.
# One retry: under heavy parallel load Wine's own process exit now and then dies with SIGSEGV
# after a test has passed (seen about once in a few hundred test processes); a test that
# really fails, fails twice.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
build="${1:?usage: run-ctest.sh BUILD_DIR [ctest args]}"
shift
exec bash "$here/wine-session.sh" "$build" \
  ctest --test-dir "$(cd "$build" && pwd)" --output-on-failure -j"$(nproc)" --repeat until-pass:2 "$@"
