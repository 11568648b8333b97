#!/bin/sh
# glissade.exe under Wine: a broken input, an input that is no image and a
# write that cannot be done each get a message naming the file and exit code
# 1 (a wrong command line 2), and leave no output and no temporary file
# behind; an older output of that name keeps its content.
# usage: failures_leave_no_file.sh WINE GLISSADE_EXE NATIVE_GLISSADE SAMPLE WORKDIR
set -eu
. "$(dirname "$(realpath "$0")")/fixtures.sh"
make_fixtures
head -c 20000 image.png >truncated.png
echo "no picture here" >not-an-image.png
echo "a file where a folder should be" >a-file
mkdir -p taken.png/inside logs
convert mask.png -resize 120x90! mask-small.png

status=0
# name, expected exit code, message pattern, the output's folder, arguments...
fails() {
    name="$1"; code="$2"; pattern="$3"; folder="$4"; shift 4
    mkdir -p "$folder"
    before=$(ls -A "$folder" | sort)
    set +e
    win "$@" >"logs/$name.out" 2>"logs/$name.err"
    got=$?
    set -e
    after=$(ls -A "$folder" | sort)
    if [ "$got" != "$code" ]; then
        echo "FAIL $name: exit code $got, not $code"; cat "logs/$name.err"; status=1
    elif ! grep -q -- "$pattern" "logs/$name.err"; then
        echo "FAIL $name: no message matching \"$pattern\""; cat "logs/$name.err"; status=1
    elif [ "$before" != "$after" ]; then
        echo "FAIL $name: files were left in $folder:"; echo "$after"; status=1
    else
        echo "ok $name"
    fi
}

fails truncated-png 1 "^glissade: truncated.png: .*broken or truncated" out truncated.png 'out\a.png'
fails not-an-image 1 "^glissade: not-an-image.png: not an image" out not-an-image.png 'out\b.png'
fails missing-input 1 "^glissade: cannot open missing.png: " out missing.png 'out\c.png'
fails missing-folder 1 "^glissade: no-such-folder.x.png: cannot write: " . image.png 'no-such-folder\x.png'
fails file-for-a-folder 1 "cannot write: " . image.png 'a-file\x.png'
# the encoded file is complete before the output's name turns out to be taken
fails name-taken-by-a-folder 1 "^glissade: taken.png: cannot put the finished file in place" . image.png taken.png
fails output-type-unknown 1 "must end in .png, .jpg" out image.png 'out\d.gif'
fails mask-of-another-size 1 "^glissade: mask-small.png: the mask is" out image.png 'out\e.png' --mask mask-small.png
fails bad-radius 2 "^glissade: --radius must be a whole number" out image.png 'out\f.png' --radius 300

# an output that names the input (here by another spelling) is refused before anything is written
cp image.png same.png
fails output-is-the-input 1 "^glissade: .*SAME.png: it is one of the inputs" . same.png '.\SAME.png'
cmp -s image.png same.png || { echo "FAIL output-is-the-input: the input changed"; status=1; }

# an older file of the output's name keeps its content when the input fails
cp image.bmp kept.png
fails older-output-kept 1 "truncated.png" . truncated.png kept.png
cmp -s image.bmp kept.png || { echo "FAIL older-output-kept: the older output changed"; status=1; }

# in a batch the good files are written, the bad one is reported, and the run fails
mkdir -p batch
set +e
win image.png truncated.png image.tif --out-dir batch >logs/batch.out 2>logs/batch.err
got=$?
set -e
if [ "$got" = 1 ] && [ "$(ls -A batch | sort | tr '\n' ' ')" = "image.png image.tif " ] &&
    grep -q "1 of 3 files failed" logs/batch.err; then
    echo "ok batch"
else
    echo "FAIL batch: exit code $got, files: $(ls -A batch)"; cat logs/batch.err; status=1
fi
exit $status
