#!/bin/sh
# The test command: installs what is missing, builds everything and runs all tests.
set -eu
cd "$(dirname "$0")/.."
started=$(date +%s)
scripts/deps.sh
echo "== packages checked in $(($(date +%s) - started)) s"
scripts/build.sh
xvfb-run -a -s "-screen 0 1280x1024x24" scripts/run-tests.sh
