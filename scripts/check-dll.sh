#!/usr/bin/env bash
# Checks the plug-in DLL: exactly the five undecorated exports, and imports of system DLLs only.
set -euo pipefail
dll="${1:?usage: check-dll.sh VantrelUI.dll}"
objdump="${OBJDUMP:-i686-w64-mingw32-objdump}"
dump="$("$objdump" -p "$dll")"

exports="$(awk '/^\[Ordinal\/Name Pointer\] Table/{t=1; next} t && /^\t\[ *[0-9]+\]/{print $NF; next} t{t=0}' <<<"$dump" | sort | tr '\n' ' ')"
expected="Attach Bind Detach ShowPage Suspend "
status=0
if [[ "$exports" != "$expected" ]]; then
  echo "exports: got '$exports', expected '$expected'"
  status=1
fi

imports="$(awk '/DLL Name:/{print $3}' <<<"$dump" | tr '[:upper:]' '[:lower:]' | sort -u)"
while read -r name; do
  [[ -z "$name" ]] && continue
  case "$name" in
    libgcc*|libstdc++*|libwinpthread*|*mingw*) echo "import of a runtime DLL: $name"; status=1 ;;
    kernel32.dll|user32.dll|gdi32.dll|comctl32.dll|msvcrt.dll|advapi32.dll|shell32.dll|ole32.dll|oleaut32.dll|\
    shlwapi.dll|imm32.dll|uxtheme.dll|comdlg32.dll|version.dll|api-ms-win-*) ;;
    *) echo "import of a non-system DLL: $name"; status=1 ;;
  esac
done <<<"$imports"
if [[ $status -eq 0 ]]; then
  echo "ok: exports $exports; imports $(tr '\n' ' ' <<<"$imports")"
fi
exit $status
