#!/bin/sh
# The C++ sources, tests included, are as clang-format leaves them (the style is in
# .clang-format at the top of the tree): fails naming every file it would change.
#   check_format.sh SOURCE_ROOT
set -u
cd "$1" || exit 1
status=0
files=$(find engine plugin skin installer tools bench gimp tests -name '*.cpp' -o -name '*.h' | sort)
[ -n "$files" ] || { echo "no sources found under $1"; exit 1; }
for file in $files; do
    if ! clang-format --style=file --dry-run --Werror "$file" >/dev/null 2>&1; then
        echo "$file: not formatted; run clang-format -i $file"
        status=1
    fi
done
exit $status
