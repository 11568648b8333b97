#!/bin/sh
# A small initramfs for the guest: busybox and the kernel package's virtio,
# ext4 and 9p modules (the guest root has no /lib/modules). It mounts the root
# disk and hands over to the program named by ci.init= on the kernel's line.
#   mkinitrd.sh KERNEL_PACKAGE_FOLDER BUSYBOX OUTPUT
set -eu
kernel=$(realpath "$1"); busybox=$(realpath "$2"); output=$(realpath -m "$3")
version=$(ls "$kernel/lib/modules")
modules="$kernel/lib/modules/$version"
[ -f "$modules/modules.dep" ] || "$busybox" depmod -b "$kernel" "$version"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/bin" "$work/proc" "$work/sys" "$work/dev" "$work/newroot" "$work/lib/modules/$version"
cp "$busybox" "$work/bin/busybox"
cp "$modules/modules.dep" "$modules/modules.builtin" "$modules/modules.order" "$work/lib/modules/$version/" 2>/dev/null || true
needed="virtio_pci virtio_blk crc32c_generic ext4 9pnet_virtio 9p"
for module in $needed; do
    line=$(grep -E "/$module\.ko[^:]*:" "$modules/modules.dep" || true)
    [ -n "$line" ] || continue  # built into the kernel
    for file in ${line%%:*} ${line#*:}; do
        mkdir -p "$work/lib/modules/$version/$(dirname "$file")"
        cp "$modules/$file" "$work/lib/modules/$version/$file"
    done
done
cat >"$work/init" <<'INIT'
#!/bin/busybox sh
/bin/busybox --install -s /bin
mount -t proc proc /proc; mount -t sysfs sysfs /sys; mount -t devtmpfs devtmpfs /dev
for module in virtio_pci virtio_blk crc32c_generic ext4 9pnet_virtio 9p; do
    modprobe $module 2>/dev/null
done
root=/dev/vda; init=/sbin/init
for word in $(cat /proc/cmdline); do
    case $word in root=*) root=${word#root=} ;; ci.init=*) init=${word#ci.init=} ;; esac
done
i=0; while [ ! -e $root ] && [ $i -lt 100 ]; do sleep 0.1; i=$((i + 1)); done
mount -t ext4 -o rw $root /newroot || { echo "initramfs: cannot mount $root"; echo o >/proc/sysrq-trigger; }
mount --move /dev /newroot/dev; umount /proc /sys
exec switch_root /newroot $init
INIT
chmod +x "$work/init"
(cd "$work" && find . | "$busybox" cpio -o -H newc 2>/dev/null) | gzip -1 >"$output"
