#!/bin/sh
# Installs the Debian packages the project needs to build and test, when
# missing, and the packages named as arguments (what a single script, such as
# the benchmark's, needs beyond them).
#   scripts/deps.sh [PACKAGE...]
set -eu
cd "$(dirname "$0")/.."

PACKAGES="cmake make g++ googletest libbenchmark-dev libpng-dev pkg-config
libjpeg62-turbo-dev libtiff-dev libexif-dev zip
g++-mingw-w64-i686-posix binutils-mingw-w64-i686
g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
wine64 xvfb xauth x11-apps imagemagick icoutils python3 python3-pefile fp-utils-3.2.2
clang clang-format libclang-rt-14-dev
file dpkg-dev help2man lintian man-db
gimp libgimp2.0-dev python3-numpy mmdebstrap"

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO=sudo

# Installs those of the given packages that are missing; packages of the i386
# architecture bring that architecture in first.
install_missing() {
    missing=""
    for package in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
            missing="$missing $package"
        fi
    done
    [ -n "$missing" ] || return 0
    echo "installing:$missing"
    case "$missing" in
    *:i386*) dpkg --print-foreign-architectures | grep -qx i386 || $SUDO dpkg --add-architecture i386 ;;
    esac
    $SUDO apt-get update -q
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends $missing
}

install_missing $PACKAGES "$@"

# 32-bit Wine where this machine runs 32-bit code (the probe needs the
# assembler installed above); elsewhere the emulated machine that runs the
# 32-bit Windows tests, and the user-mode emulator and 32-bit libraries that
# build the portable core as 32-bit Linux code
if scripts/runs-32bit-code; then
    install_missing wine32:i386
else
    install_missing qemu-system-x86 mmdebstrap qemu-user g++-multilib \
        libpng-dev:i386 zlib1g-dev:i386 libjpeg-dev:i386 libtiff-dev:i386 libexif-dev:i386
fi
