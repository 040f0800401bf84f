# Sourced: the Wine environment for builds and test runs.
# Optional first argument: the build folder (default: build/ of this checkout).
_skinui_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
_skinui_build="${1:-${SKINUI_BUILD_DIR:-$_skinui_root/build}}"
export WINEARCH=win32
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINEPREFIX="${WINEPREFIX:-$_skinui_build/wineprefix-96}"
unset _skinui_root _skinui_build
