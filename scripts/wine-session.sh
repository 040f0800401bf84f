#!/usr/bin/env bash
# Runs a command in a Wine session for BUILD_DIR: a private Xvfb display, a persistent
# wineserver and the resident wine_keeper, all stopped afterwards.
# Usage: wine-session.sh BUILD_DIR COMMAND [ARGS...]; exits with the command's code.
# SKINUI_SCREEN sets the display's size (default 1280x1024x24).
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
build="$(cd "${1:?usage: wine-session.sh BUILD_DIR COMMAND...}" && pwd)"
shift

if [[ "${SKINUI_IN_XVFB:-}" != 1 ]]; then
  export SKINUI_IN_XVFB=1
  # One session per build folder (they share its Wine prefix); others wait their turn.
  exec 9>"$build/.wine-session.lock"
  flock -w 1800 9 || { echo "wine-session: $build is busy" >&2; exit 1; }
  export SKINUI_SESSION_MARK="$(mktemp)"
  trap 'rm -f "$SKINUI_SESSION_MARK"' EXIT
  # xvfb-run -a can lose the race for a display number to a parallel run: retry then.
  for attempt in 1 2 3 4 5; do
    rm -f "$SKINUI_SESSION_MARK"
    set +e
    xvfb-run -a -s "-screen 0 ${SKINUI_SCREEN:-1280x1024x24}" bash "$here/wine-session.sh" "$build" "$@"
    rc=$?
    set -e
    if [[ -f "$SKINUI_SESSION_MARK" ]]; then
      exit $rc
    fi
    echo "wine-session: Xvfb did not start (attempt $attempt)" >&2
    sleep "$((RANDOM % 3 + 1))"
  done
  exit 1
fi
touch "$SKINUI_SESSION_MARK"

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

# Without the keeper, the desktop process that the first GUI test starts would inherit
# ctest's output pipe and, with a persistent server, never exit: ctest would wait forever.
[[ -f "$build/wine_keeper.exe" ]] || { echo "wine-session: build wine_keeper first" >&2; exit 1; }
wineserver -p 9>&-
rm -f "$ready"
wine "$build/wine_keeper.exe" "Z:${ready//\//\\}" </dev/null >/dev/null 2>&1 9>&- &
keeper_pid=$!
for _ in $(seq 1 600); do
  [[ -f "$ready" ]] && break
  sleep 0.1
done
[[ -f "$ready" ]] || { echo "wine-session: wine_keeper did not start" >&2; exit 1; }

set +e
"$@"
rc=$?
set -e
exit $rc
