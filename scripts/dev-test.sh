#!/usr/bin/env bash
# Dev loop in this checkout: prefix, configure and build build/, run ctest under Wine/Xvfb.
# Usage: dev-test.sh [ctest args]   (e.g. dev-test.sh -R Xml)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/build.sh"
exec bash "$root/scripts/run-ctest.sh" "$root/build" "$@"
