#!/usr/bin/env bash
# Runs a command in a Wine session for BUILD_DIR: a private Xvfb display, a persistent
# wineserver and the resident wine_keeper, all stopped afterwards.
# Usage: wine-session.sh BUILD_DIR COMMAND [ARGS...]; exits with the command's code.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
build="$(cd "${1:?usage: wine-session.sh BUILD_DIR COMMAND...}" && pwd)"
shift

if [[ "${SKINUI_IN_XVFB:-}" != 1 ]]; then
  export SKINUI_IN_XVFB=1
  exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$here/wine-session.sh" "$build" "$@"
fi

source "$here/wine-env.sh" "$build"
keeper_pid=""
ready="$build/.wine_keeper_ready"
cleanup() {
  if [[ -n "$keeper_pid" ]]; then
    kill "$keeper_pid" 2>/dev/null || true
    wait "$keeper_pid" 2>/dev/null || true
  fi
  wineserver -k 2>/dev/null || true
}
trap cleanup EXIT

wineserver -p
if [[ -f "$build/wine_keeper.exe" ]]; then
  rm -f "$ready"
  wine "$build/wine_keeper.exe" "Z:${ready//\//\\}" </dev/null >/dev/null 2>&1 &
  keeper_pid=$!
  for _ in $(seq 1 300); do
    [[ -f "$ready" ]] && break
    sleep 0.1
  done
fi

set +e
"$@"
rc=$?
set -e
exit $rc
