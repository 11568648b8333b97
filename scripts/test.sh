#!/bin/sh
# The test command: installs what is missing, builds everything and runs all tests.
set -eu
cd "$(dirname "$0")/.."
started=$(date +%s)
# a checkout the emulated machine cannot stage is refused now, not after the builds
scripts/runs-32bit-code 2>/dev/null || scripts/test-win32-in-guest.sh --check
scripts/deps.sh
echo "== packages checked in $(($(date +%s) - started)) s"
mkdir -p build
# Where this machine runs no 32-bit code, the win32 tests run in an emulated
# machine: its kernel and root need no build, so they are made meanwhile.
preparing=""
if ! scripts/runs-32bit-code; then
    scripts/test-win32-in-guest.sh --prepare >build/guest32-prepare.log 2>&1 &
    preparing=$!
fi
# GIMP 3 has no package for Debian 12: its plug-in is built and tested in a
# Debian 13 root, made meanwhile too
scripts/gimp3-root.sh >build/gimp3-root.log 2>&1 &
gimp3_root=$!
scripts/build.sh
gimp3_ready=yes
wait "$gimp3_root" || gimp3_ready=no
cat build/gimp3-root.log
[ $gimp3_ready = yes ] || { echo "the Debian 13 root for GIMP 3 could not be made"; exit 1; }
scripts/gimp3-build.sh
if [ -n "$preparing" ]; then
    guest_ready=yes
    wait "$preparing" || guest_ready=no
    cat build/guest32-prepare.log
    [ $guest_ready = yes ] || { echo "the emulated machine for the win32 tests could not be made"; exit 1; }
fi
xvfb-run -a -s "-screen 0 1280x1024x24" scripts/run-tests.sh
