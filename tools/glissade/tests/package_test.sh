#!/bin/sh
# The Debian package unpacked into a throwaway folder and used from there as
# an installed copy is: the version, a smoothing (the same bytes as the tool
# of the tree it was made from), the manual page with every option of --help;
# and lintian finds no error in it.
#   package_test.sh PACKAGE_FOLDER VERSION BUILT_TOOL
set -eu
package="$1/glissade_$2_$(dpkg --print-architecture).deb"
version="$2"
built="$3"
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
fail() { echo "FAILED: $*"; exit 1; }

dpkg-deb -x "$package" "$folder/root"
tool="$folder/root/usr/bin/glissade"
page="$folder/root/usr/share/man/man1/glissade.1.gz"
for file in copyright changelog.gz README.md; do
    [ -f "$folder/root/usr/share/doc/glissade/$file" ] || fail "no $file in usr/share/doc/glissade"
done

[ "$("$tool" --version)" = "glissade $version" ] || fail "--version says $("$tool" --version)"

# a 64 x 48 image of noise, smoothed by the packed tool and by the built one
{ printf 'P6\n64 48\n255\n'; head -c 9216 /dev/urandom; } >"$folder/noise.ppm"
"$tool" "$folder/noise.ppm" "$folder/packed.png" --radius 30
"$built" "$folder/noise.ppm" "$folder/built.png" --radius 30
cmp "$folder/packed.png" "$folder/built.png" || fail "the packed tool smooths otherwise than the built one"

MANWIDTH=100 man -l "$page" >"$folder/page.txt" 2>"$folder/man-errors.txt"
[ ! -s "$folder/man-errors.txt" ] || fail "man: $(cat "$folder/man-errors.txt")"
grep -q "glissade - smooth image files" "$folder/page.txt" || fail "the page has no name line"
for option in $("$tool" --help | grep -o -- '--[a-z-]*' | sort -u); do
    grep -q -- "$option" "$folder/page.txt" || fail "the page does not list $option"
done

lintian --fail-on error "$package"
echo "package $package: unpacked, ran and read"
