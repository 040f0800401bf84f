#!/usr/bin/env bash
# Installs the build and test tools on Debian 12 (run as root). A second run installs nothing.
set -euo pipefail

PACKAGES=(
  g++-mingw-w64-i686-posix wine wine32:i386 xvfb xauth xdotool x11-utils xcompmgr nsis
  imagemagick cmake ninja-build libstb-dev googletest fonts-droid-fallback fonts-dejavu-core zip python3 tesseract-ocr
  librapidxml-dev  # header-only; only the XML benchmark uses it, as its peer
  gcc libx11-dev libxext-dev  # the start-time benchmark's screen watcher, a host program
)

missing=()
arch_missing=0
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  arch_missing=1
fi
for pkg in "${PACKAGES[@]}"; do
  if [[ "$(dpkg-query -W -f='${db:Status-Abbrev}' "$pkg" 2>/dev/null || true)" != ii* ]]; then
    missing+=("$pkg")
  fi
done

if [[ $arch_missing -eq 0 && ${#missing[@]} -eq 0 ]]; then
  echo "setup: all packages present"
  exit 0
fi

if [[ $(id -u) -ne 0 ]]; then
  echo "setup: missing packages (${missing[*]}); run this script as root" >&2
  exit 1
fi

export DEBIAN_FRONTEND=noninteractive
if [[ $arch_missing -eq 1 ]]; then
  dpkg --add-architecture i386
fi
echo "setup: installing ${missing[*]}"
apt-get update -q
apt-get install -y -q "${missing[@]}"
