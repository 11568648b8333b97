#!/bin/sh
# Runs the win32 tree's tests in a small emulated machine, for machines whose
# kernel runs no 32-bit programs (no Wine on such a kernel can run 32-bit
# Windows code: its loader uses the 32-bit system call gate while it starts).
# qemu's software emulation boots Debian's stock kernel, which runs them, with
# 32-bit Wine inside; everything comes from Debian's packages. The win32 tree
# is copied into the guest's disk at the checkout's own path (its CTest files
# name absolute paths); ctest's log, its JUnit file and its exit code come back
# on a shared folder, build/guest32/results. Fails when the tests fail or the
# guest gives no answer.
#   scripts/test-win32-in-guest.sh --check       only whether the checkout's path
#                                                can be staged in the guest
#   scripts/test-win32-in-guest.sh --prepare     only the kernel and the guest's
#                                                root, which need no build
#   scripts/test-win32-in-guest.sh [CTEST ARGUMENTS...]
set -eu
cd "$(dirname "$0")/.."
checkout="$PWD"

# The guest mounts its own file systems over these folders, which would hide
# a tree staged under them; the test command asks before it builds anything.
case "$checkout/" in
/proc/* | /sys/* | /dev/* | /results/*)
    echo "the win32 tests cannot run from a checkout under ${checkout%"${checkout#/*/}"}: the emulated" \
        "machine that runs them mounts its own files there; clone the project elsewhere (a folder" \
        "under your home or /tmp will do)" >&2
    exit 2
    ;;
esac
[ "${1:-}" != --check ] || exit 0

guest="$checkout/build/guest32"
here="$checkout/scripts/guest32"
mkdir -p "$guest"
started=$(date +%s)
lap() { echo "== guest: $* ($(($(date +%s) - started)) s)"; }

# The kernel and busybox are taken out of their packages, not installed.
if [ ! -f "$guest/vmlinuz" ] || [ ! -f "$guest/initrd.img" ]; then
    rm -rf "$guest/packages"; mkdir -p "$guest/packages"
    kernel_package() { apt-cache depends linux-image-amd64 2>/dev/null | awk '/Depends: linux-image-/ { print $2; exit }'; }
    kernel=$(kernel_package)
    # a machine whose packages were all present may never have read the archive's lists
    [ -n "$kernel" ] || { apt-get update -q >/dev/null; kernel=$(kernel_package); }
    (cd "$guest/packages" && apt-get download -q "$kernel" busybox-static >/dev/null)
    dpkg-deb -x "$guest/packages/$kernel"_*.deb "$guest/packages/kernel"
    dpkg-deb -x "$guest/packages"/busybox-static_*.deb "$guest/packages/busybox"
    cp "$guest/packages/kernel"/boot/vmlinuz-* "$guest/vmlinuz.new"
    sh "$here/mkinitrd.sh" "$guest/packages/kernel" "$guest/packages/busybox/bin/busybox" "$guest/initrd.img"
    mv "$guest/vmlinuz.new" "$guest/vmlinuz"
    rm -rf "$guest/packages"
    lap "kernel $kernel and initramfs"
fi

# The guest's root: 32-bit Wine and what the tests use beside it (ctest, the
# static checks' Python, ImageMagick, the native tool's libraries, binutils
# for the 32-bit probe). Kept between runs while the list stays the same.
packages="wine32:i386,wine64,xvfb,xauth,cmake,python3,python3-pefile,imagemagick,x11-apps,binutils,procps,\
libpng16-16,libjpeg62-turbo,libtiff6,libexif12,libstdc++6,zlib1g"
if [ "$(cat "$guest/root.packages" 2>/dev/null)" != "$packages" ]; then
    rm -rf "$guest/root" "$guest/root.packages"
    mmdebstrap -q --variant=minbase --architectures=amd64,i386 \
        --aptopt='APT::Install-Recommends "false"' --include="$packages" bookworm "$guest/root"
    echo "$packages" >"$guest/root.packages"
    lap "guest root"
fi

[ "${1:-}" != --prepare ] || exit 0

# What the tests need of the checkout, at its own path: the sources and
# scripts, the win32 tree without its objects, the native tool.
staged="$guest/root$checkout"
rm -rf "$staged"; mkdir -p "$staged"
tar -C "$checkout" --exclude=./.git --exclude=./build --exclude=./dist/win64 -cf - . | tar -C "$staged" -xf -
tar -C "$checkout" --exclude=CMakeFiles --exclude='*.obj' --exclude='*.o' --exclude='*.a' \
    -cf - build/win32 build/native/tools/glissade/glissade | tar -C "$staged" -xf -
echo "$checkout" >"$guest/root/guest-checkout"
echo "$*" >"$guest/root/guest-ctest-arguments"
install -m 755 "$here/init" "$here/guest-tests" "$guest/root/"

# room beside the files for the win32 prefixes (each some 600 MB): the tests'
# own and the small-screen tests' two
rm -f "$guest/disk.ext4"
mke2fs -q -F -t ext4 -d "$guest/root" "$guest/disk.ext4" "$(($(du -sm "$guest/root" | cut -f1) + 3000))M"
rm -rf "$staged"
lap "disk image"

# KVM on our machines cannot boot a stock kernel, so the emulation is qemu's
# own (TCG); with SMAP on, its emulation kills every Wine process in the guest.
rm -rf "$guest/results"; mkdir -p "$guest/results"
# qemu's option lists separate with commas: a comma in a path is written twice
qemu_path() { printf '%s' "$1" | sed 's/,/,,/g'; }
timeout 1800 qemu-system-x86_64 -accel tcg,thread=multi -cpu max,-smap -m 4096 -smp "$(nproc)" \
    -nographic -no-reboot -kernel "$guest/vmlinuz" -initrd "$guest/initrd.img" \
    -drive file="$(qemu_path "$guest/disk.ext4")",if=virtio,format=raw \
    -virtfs local,path="$(qemu_path "$guest/results")",mount_tag=results,security_model=none \
    -append "root=/dev/vda rw console=ttyS0 panic=-1 quiet ci.init=/init" >"$guest/serial.log" 2>&1 || true
rm -f "$guest/disk.ext4"
lap "guest run"

if [ ! -f "$guest/results/status" ]; then
    tail -n 40 "$guest/serial.log"
    echo "the emulated machine gave no result (its console: build/guest32/serial.log)"
    exit 1
fi
cat "$guest/results/log.txt"
exit "$(cat "$guest/results/status")"
