#!/bin/sh
# glissade.exe under Wine finds the files a wildcard names itself, as cmd.exe
# hands "*.png" over unexpanded, and reads and writes files whose names hold
# characters of no ANSI code page; a redirected message keeps them (UTF-8).
# usage: names.sh WINE GLISSADE_EXE NATIVE_GLISSADE SAMPLE WORKDIR
set -eu
. "$(dirname "$(realpath "$0")")/fixtures.sh"
make_fixtures
mkdir -p in in/folder.png
cp image.png in/a.png
cp image.png in/b.png
cp image.png "in/日本-ß.png"
cp image.png in/notes.txt

status=0
# name, expected exit code, the files expected in the folder "out" (sorted, one line), arguments...
run() {
    name="$1"; code="$2"; expected="$3"; shift 3
    rm -rf out && mkdir out
    set +e
    win "$@" >"$name.out" 2>"$name.err"
    got=$?
    set -e
    made=$( (ls -A out 2>/dev/null || true) | sort | tr '\n' ' ')
    if [ "$got" != "$code" ] || [ "$made" != "$expected" ]; then
        echo "FAIL $name: exit code $got (wanted $code), made \"$made\" (wanted \"$expected\")"
        cat "$name.err"; status=1; return
    fi
    echo "ok $name"
}

# folders and other names are passed over; matches come in name order
run star 0 "a.png b.png 日本-ß.png " 'in\*.png' --out-dir out
run question-mark 0 "a.png b.png " 'in\?.png' --out-dir out
run pattern-and-name 0 "a.png b.png image.png " 'in\?.png' image.png --out-dir out
run no-match 1 "" 'in\z*.png' --out-dir out
# an option's value is a name as given, never a pattern
run option-value-as-given 1 "" 'in\a.png' --out-dir out --mask 'in\*.png'
run unicode-name 0 "smooth-é.png " 'in\日本-ß.png' 'out\smooth-é.png'

grep -q "^glissade: cannot open in.z\*.png" no-match.err || { echo "FAIL no-match: no message"; status=1; }
grep -q "^glissade: cannot open in.\*.png" option-value-as-given.err ||
    { echo "FAIL option-value-as-given: the mask's name was expanded"; cat option-value-as-given.err; status=1; }

# the file read under its Unicode name is the image, smoothed as the Linux tool does
mkdir -p out && win 'in\日本-ß.png' 'out\smooth-é.png' && "$native" "in/日本-ß.png" linux.png
pixels "out/smooth-é.png" win.raw; pixels linux.png linux.raw
cmp -s win.raw linux.raw && echo "ok unicode-pixels" || { echo "FAIL unicode-pixels: the pixels differ"; status=1; }

# a message about a Unicode name, redirected, is that name in UTF-8
set +e
win "fehlt-ü-日本.png" out.png 2>missing.err
set -e
grep -q "cannot open fehlt-ü-日本.png" missing.err && echo "ok unicode-message" ||
    { echo "FAIL unicode-message:"; od -c missing.err | head; status=1; }
exit $status
