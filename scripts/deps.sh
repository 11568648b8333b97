#!/bin/sh
# Installs the Debian packages the project needs to build and test, when
# missing, and the packages named as arguments (what a single script, such as
# the benchmark's, needs beyond them). With --demo, only what the main job
# needs: the 64-bit plug-in and the test host, run under Wine; with
# --demo-build, only what builds them (the rest can install meanwhile).
#   scripts/deps.sh [--demo | --demo-build] [PACKAGE...]
set -eu
cd "$(dirname "$0")/.."

# the main job (scripts/demo.sh): to build, the 64-bit cross-compiler, the
# help compiler the plug-in carries its help file from and googletest (the
# tree's configuration adds it); to run, 64-bit Wine, a virtual display and
# ImageMagick
DEMO_BUILD_PACKAGES="cmake make googletest
g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 fp-utils-3.2.2"
DEMO_PACKAGES="$DEMO_BUILD_PACKAGES wine64 xvfb xauth imagemagick"

# everything else the trees and their tests need
TEST_PACKAGES="g++ libbenchmark-dev libpng-dev pkg-config
libjpeg62-turbo-dev libtiff-dev libexif-dev zip
g++-mingw-w64-i686-posix binutils-mingw-w64-i686
x11-apps icoutils python3 python3-pefile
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

case "${1:-}" in
--demo) shift; install_missing $DEMO_PACKAGES "$@"; exit 0 ;;
--demo-build) shift; install_missing $DEMO_BUILD_PACKAGES "$@"; exit 0 ;;
esac

install_missing $DEMO_PACKAGES $TEST_PACKAGES "$@"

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
