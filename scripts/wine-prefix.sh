#!/usr/bin/env bash
# Creates and initialises a 32-bit Wine prefix once: wine-prefix.sh DIR [DPI]
set -euo pipefail

dir="${1:?usage: wine-prefix.sh DIR [DPI]}"
dpi="${2:-96}"
[[ "$dpi" =~ ^[0-9]+$ ]] || { echo "wine-prefix: DPI must be a number" >&2; exit 1; }
mkdir -p "$dir"
dir="$(cd "$dir" && pwd)"
stamp="$dir/.skinui-prefix-ready"
# Bump the version when the settings below change: existing prefixes then take them.
want="settings-5 dpi-$dpi"
if [[ -f "$stamp" && "$(cat "$stamp")" == "$want" ]]; then
  exit 0
fi

export WINEPREFIX="$dir" WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
echo "wine-prefix: initialising $dir (DPI $dpi)"
if [[ ! -f "$dir/system.reg" ]]; then
  wineboot -i >/dev/null 2>&1
fi

# A new prefix has no fonts: without these, Tahoma, MS Shell Dlg and Marlett fall back.
mkdir -p "$dir/drive_c/windows/Fonts"
cp /usr/share/wine/fonts/* "$dir/drive_c/windows/Fonts/"

reg="$dir/skinui-settings.reg"
{
  echo 'REGEDIT4'
  echo
  # Without a window manager, hiding a managed top-level window costs 2 s.
  echo '[HKEY_CURRENT_USER\Software\Wine\X11 Driver]'
  echo '"Managed"="N"'
  echo
  # A crashing test prints a backtrace and ends instead of waiting on a crash dialog.
  echo '[HKEY_CURRENT_USER\Software\Wine\WineDbg]'
  echo '"ShowCrashDialog"=dword:00000000'
  echo
  echo '[HKEY_CURRENT_USER\Control Panel\Desktop]'
  printf '"LogPixels"=dword:%08x\n' "$dpi"
  echo
  # Windows has had Segoe UI since Vista; Wine has none and draws it in Liberation Sans anyway.
  # Named as a substitute, layouts that use it check as they do on Windows; nothing looks different.
  echo '[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes]'
  echo '"Segoe UI"="Liberation Sans"'
  if fc-list 2>/dev/null | grep -q 'Droid Sans Fallback' ||
     [[ -f /usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf ]]; then
    for face in "Microsoft YaHei" "SimSun" "MS Gothic" "Meiryo" "Microsoft JhengHei" "PMingLiU" "MS UI Gothic"; do
      echo "\"$face\"=\"Droid Sans Fallback\""
    done
  fi
  # The font Uniscribe falls back to for Arabic, Hebrew, Cyrillic and the other alphabets has
  # those scripts on Windows; here DejaVu Sans stands in for it.
  if [[ -f /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf ]]; then
    echo '"Microsoft Sans Serif"="DejaVu Sans"'
  fi
} > "$reg"
wine regedit /S "Z:${reg//\//\\}" >/dev/null 2>&1
wineserver -w
# Wine links the user's Desktop, Documents and the like to the real home folder: the installers
# under test would put their shortcuts there, shared by every prefix and every run on the machine.
# Each prefix keeps its own folders instead.
for link in "$dir"/drive_c/users/*/*; do
  if [[ -L "$link" ]]; then
    rm "$link"
    mkdir -p "$link"
  fi
done
echo "$want" > "$stamp"
