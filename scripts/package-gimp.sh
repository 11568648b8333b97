#!/bin/sh
# Makes the GIMP plug-in's Debian packages, gimp-plugin-glissade, one for each
# GIMP, and checks them with lintian: the GIMP 2.10 one in a tree of its own
# (build/gimp2), the GIMP 3 one in the Debian 13 root (scripts/gimp3-build.sh).
# Both end in build/gimp-packages/<GIMP>/.
set -eu
cd "$(dirname "$0")/.."
JOBS="${JOBS:-$(nproc)}"
rm -rf build/gimp-packages; mkdir -p build/gimp-packages/2.10 build/gimp-packages/3

cmake -S gimp -B build/gimp2 -DCMAKE_BUILD_TYPE=Release -DGLISSADE_WERROR=ON -DGLISSADE_GIMP_API=2 >build/gimp2.configure.log 2>&1 ||
    { cat build/gimp2.configure.log; exit 1; }
cmake --build build/gimp2 -j "$JOBS" --target glissade_gimp
(cd build/gimp2 && cpack -G DEB >/dev/null)
cp build/gimp2/package/*.deb build/gimp-packages/2.10/

scripts/gimp3-build.sh --package
cp build/gimp3-package/*.deb build/gimp-packages/3/

status=0
for package in build/gimp-packages/*/*.deb; do
    echo "== $package"
    dpkg-deb --info "$package" | sed -n 's/^ \(Package\|Version\|Depends\):/  \1:/p'
    dpkg-deb --contents "$package" | awk '{ print "  " $6 }'
    # errors fail; warnings are shown
    lintian --tag-display-limit 0 "$package" || status=1
done
exit $status
