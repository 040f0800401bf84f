#!/usr/bin/env bash
# The full test command: install tools, prepare Wine, build, run every test.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/setup.sh"
exec bash "$root/scripts/dev-test.sh"
