#!/usr/bin/env bash
# Builds skinui_bench and runs it under Wine/Xvfb; arguments go to the benchmark.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/build.sh" --target skinui_bench wine_keeper
exec bash "$root/scripts/wine-session.sh" "$root/build" wine "$root/build/skinui_bench.exe" "$@"
