#!/bin/sh
# What running the 32-bit build needs: 32-bit Wine where this machine runs
# 32-bit code; elsewhere the emulator and the 32-bit libraries that build the
# portable core as 32-bit Linux code. Both come from the i386 architecture.
set -eu
cd "$(dirname "$0")/.."

if scripts/runs-32bit-code; then
    PACKAGES32="wine32:i386"
else
    PACKAGES32="qemu-user g++-multilib libpng-dev:i386 zlib1g-dev:i386 libjpeg-dev:i386 libtiff-dev:i386"
fi

missing=""
for package in $PACKAGES32; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $package"
    fi
done
[ -n "$missing" ] || exit 0

echo "installing:$missing"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO=sudo
if ! dpkg --print-foreign-architectures | grep -qx i386; then
    $SUDO dpkg --add-architecture i386
fi
$SUDO apt-get update -q
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends $missing
