#!/bin/sh
# Builds the GIMP 3 plug-in in the Debian 13 root (scripts/gimp3-root.sh):
# the engine's and the plug-in's sources are copied into the root, and CMake
# there builds the plug-in and the engine only, with the gimp/ folder as the
# top of its tree. The plug-in ends in build/gimp3-root/glissade/build/plug-ins/glissade/.
#   scripts/gimp3-build.sh [--package]   --package: also the Debian package,
#                                        copied to build/gimp3-package/
set -eu
cd "$(dirname "$0")/.."
scripts/gimp3-root.sh
root="$PWD/build/gimp3-root"
started=$(date +%s)
mkdir -p "$root/glissade/source"
# only what the plug-in's tree reads; the build folder stays for the next run
rm -rf "$root/glissade/source"/*
tar -cf - engine gimp resources/ProductVersion.h cmake/deb docs/gimp.md | tar -C "$root/glissade/source" -xf -
in_root() { chroot "$root" env -i HOME=/root PATH=/usr/bin:/bin LANG=C.UTF-8 "$@"; }
in_root cmake -S /glissade/source/gimp -B /glissade/build -DCMAKE_BUILD_TYPE=Release -DGLISSADE_WERROR=ON \
    >build/gimp3.configure.log 2>&1 || { cat build/gimp3.configure.log; exit 1; }
in_root cmake --build /glissade/build -j "${JOBS:-$(nproc)}" --target glissade_gimp
if [ "${1:-}" = --package ]; then
    in_root sh -c 'cd /glissade/build && cpack -G DEB >/dev/null'
    mkdir -p build/gimp3-package
    cp "$root"/glissade/build/package/*.deb build/gimp3-package/
fi
echo "== GIMP 3 plug-in built in $(($(date +%s) - started)) s"
