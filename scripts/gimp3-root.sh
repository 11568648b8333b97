#!/bin/sh
# Makes the Debian 13 root in which the GIMP 3 plug-in is built and tested
# (GIMP 3 has no package for this machine's Debian 12): build/gimp3-root,
# kept between runs while its package list stays the same.
#   scripts/gimp3-root.sh          makes the root when missing or stale
#   scripts/gimp3-root.sh --check  exits 0 when the root is ready, else 1
set -eu
cd "$(dirname "$0")/.."
root="$PWD/build/gimp3-root"
# the editor and its headers, a compiler and CMake for the plug-in, what CPack
# needs to pack it for Debian, and an X
# server with a screen grabber for the dialog's picture
packages="gimp,libgimp-3.0-dev,g++,pkg-config,cmake,make,file,dpkg-dev,xvfb,xauth,x11-apps,procps"

if [ "$(cat "$root.packages" 2>/dev/null)" = "$packages" ] && [ -x "$root/usr/bin/gimp-console-3.0" ]; then
    exit 0
fi
[ "${1:-}" != --check ] || exit 1

started=$(date +%s)
rm -rf "$root" "$root.packages"
mkdir -p "$(dirname "$root")"
mmdebstrap -q --variant=minbase --aptopt='APT::Install-Recommends "false"' --include="$packages" trixie "$root"
echo "$packages" >"$root.packages"
echo "== GIMP 3 root made in $(($(date +%s) - started)) s"
