#!/bin/sh
# Installs the Debian packages the project needs to build and test, when missing.
set -eu

PACKAGES="cmake make g++ googletest libbenchmark-dev libpng-dev pkg-config
libjpeg62-turbo-dev libtiff-dev zip
g++-mingw-w64-i686-posix binutils-mingw-w64-i686
g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
wine64 xvfb xauth x11-apps imagemagick icoutils python3 python3-pefile fp-utils-3.2.2
clang libclang-rt-14-dev"

missing=""
for package in $PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $package"
    fi
done

if [ -n "$missing" ]; then
    echo "installing:$missing"
    SUDO=""
    [ "$(id -u)" -ne 0 ] && SUDO=sudo
    $SUDO apt-get update -q
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends $missing
fi

# 32-bit Wine, or the fallback for machines that run no 32-bit code
"$(dirname "$0")/deps-32bit.sh"
