#!/bin/sh
# The compiled help carries a table of contents and an index, and both lead
# only to places that exist on the help page; every section of the page is
# in the contents.
# usage: help_contents.sh HELP_SOURCE COMPILED.chm
set -eu
source="$1"; chm="$2"
status=0
fail() { echo "FAIL: $*"; status=1; }

# the CHM's directory names its files in plain text
for file in /Glissade.hhc /Glissade.hhk; do
    grep -aq "$file" "$chm" || fail "the compiled help holds no $file"
done

anchors="$(grep -o '<a name="[^"]*"' "$source/index.html" | sed 's/<a name="//; s/"$//' | sort -u)"
[ -n "$anchors" ] || fail "the help page has no anchors"
for list in Glissade.hhc Glissade.hhk; do
    targets="$(grep -o 'value="index.html#[^"]*"' "$source/$list" | sed 's/value="index.html#//; s/"$//' | sort -u)"
    [ -n "$targets" ] || fail "$list lists nothing"
    for target in $targets; do
        echo "$anchors" | grep -qx "$target" || fail "$list leads to #$target, which the page lacks"
    done
done
contents="$(grep -o 'value="index.html#[^"]*"' "$source/Glissade.hhc" | sed 's/value="index.html#//; s/"$//')"
for section in $(grep -o '<h2><a name="[^"]*"' "$source/index.html" | sed 's/<h2><a name="//; s/"$//'); do
    echo "$contents" | grep -qx "$section" || fail "the contents miss the section #$section"
done
[ $status -eq 0 ] && echo "ok help contents and index"
exit $status
