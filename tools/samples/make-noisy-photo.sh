#!/bin/sh
# Makes samples/noisy-coffee.png again (tools/samples/make_noisy_photo.py says
# how): installs the package that carries the source photo, then runs it.
set -eu
cd "$(dirname "$0")/../.."
scripts/deps.sh --demo python3-skimage
/usr/bin/python3 tools/samples/make_noisy_photo.py samples/noisy-coffee.png
