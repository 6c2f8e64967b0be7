#!/usr/bin/env bash
# The laboratory day and the file-server probe with the kernel's own SMB
# client, the one a school's Linux PCs use: inside a QEMU guest (software
# emulation) booted with the distribution's kernel, which runs smbd and four
# kernel SMB mounts of its share (two with the kernel's default caching, two
# with cache=none). The guest sees this machine's files read-only (9p), so it
# runs the programs as built here; only its temporary directories are its own.
#
#   qemu_lab.sh BUILD_DIR            the day and the probe's table; status of the day
#   qemu_lab.sh BUILD_DIR roundtrips [ROUNDS] [FILES]
#                                    bench/fileserver_roundtrips.sh in the guest: its
#                                    local disk (tmpfs) beside a kernel SMB mount with
#                                    the default caching, one with cache=none, and
#                                    the share's own directory on the server
#
# The kernel package is fetched once with apt-get into BUILD_DIR/labtest.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-build}" && pwd)
cache=$build/labtest
mode=day
if [[ ${2:-} == roundtrips ]]; then
    # A second build's tools, timed beside (TARVO_ROUNDTRIP_OTHER_BIN), must
    # lie outside /tmp, which the guest mounts afresh.
    mode="roundtrips ${3:-5} ${4:-200} ${TARVO_ROUNDTRIP_OTHER_BIN:+$(cd "$TARVO_ROUNDTRIP_OTHER_BIN" && pwd)}"
fi

if [[ ${2:-} == guest-run ]]; then
    # Inside the guest, chrooted into this machine's files.
    results=$3
    read -r guest_mode guest_rounds guest_files guest_other <<<"${4:-day}"
    export HOME=/tmp PATH=/usr/sbin:/usr/bin:/sbin:/bin
    lab=$(mktemp -d /tmp/tarvo-lab.XXXXXX)
    modprobe -d "$cache/$(uname -r)" cifs
    if ! bash "$here/lab_servers.sh" start-kernel "$lab" >"$results/servers.txt" 2>&1; then
        echo "the servers did not start in the guest" >>"$results/servers.txt"
        echo 1 >"$results/status"
        exit 1
    fi
    pc() { awk -v name="$1" '$1 == name { print $3 }' "$lab/pcs"; }
    if [[ $guest_mode == roundtrips ]]; then
        status=0
        TARVO_LAB_DIR=$lab TARVO_ROUNDTRIP_PCS="kernel-smb=pc1 kernel-smb-cache=none=pc3 server=share" \
            TARVO_ROUNDTRIP_OTHER_BIN=$guest_other TARVO_ROUNDTRIP_TRACES=$results \
            bash "$here/../../bench/fileserver_roundtrips.sh" "$build" "$guest_rounds" "$guest_files" \
            >"$results/roundtrips.txt" 2>&1 || status=$?
        echo "$status" >"$results/status"
        bash "$here/lab_servers.sh" stop "$lab" >>"$results/servers.txt" 2>&1 || true
        exit 0
    fi
    "$build/bin/tarvo_fileserver_probe" \
        "kernel SMB, defaults=$(pc pc1),$(pc pc2)" \
        "kernel SMB, cache=none=$(pc pc3),$(pc pc4)" \
        "server and kernel SMB=$lab/share,$(pc pc1)" >"$results/probe.txt" 2>&1 || true
    status=0
    TARVO_LAB_DIR=$lab TARVO_DAY_REPORT=$results/day.txt TARVO_DAY_WAIT_SECONDS=180 \
        "$build/bin/tarvo_fileserver_tests" --gtest_filter="*EveryLessonAndAnswer*" \
        >"$results/day-test.txt" 2>&1 || status=$?
    echo "$status" >"$results/status"
    bash "$here/lab_servers.sh" stop "$lab" >>"$results/servers.txt" 2>&1 || true
    exit 0
fi

for tool in qemu-system-x86_64 busybox depmod dpkg-deb apt-get mount.cifs; do
    if ! command -v "$tool" >/dev/null 2>&1 && [[ ! -x /bin/$tool && ! -x /sbin/$tool ]]; then
        echo "qemu_lab: $tool is missing (scripts/install-deps.sh labtest installs it)" >&2
        exit 77
    fi
done

# The distribution's kernel, unpacked once.
mkdir -p "$cache"
package=$(apt-cache depends linux-image-amd64 2>/dev/null | awk '/Depends: linux-image-/ { print $2; exit }')
if [[ -z $package ]]; then
    echo "qemu_lab: apt-cache knows no linux-image-amd64 (apt-get update?)" >&2
    exit 1
fi
version=${package#linux-image-}
kernel_root=$cache/$version
if [[ ! -f $kernel_root/boot/vmlinuz-$version ]]; then
    (cd "$cache" && apt-get download "$package")
    rm -rf "$kernel_root"
    dpkg-deb -x "$cache/${package}_"*.deb "$kernel_root"
    depmod -b "$kernel_root" "$version"
    rm -f "$cache/${package}_"*.deb
fi

# A small initramfs: busybox, the modules for 9p on virtio, and an init that
# mounts this machine's files and runs the guest side of this script.
work=$(mktemp -d "${TMPDIR:-/tmp}/tarvo-qemu.XXXXXX")
trap 'rm -rf "$work"' EXIT
initramfs=$work/initramfs
mkdir -p "$initramfs"/{bin,sbin,modules,proc,sys,dev,host,lib/modules}
cp "$(command -v busybox)" "$initramfs/bin/busybox"
# The modules for 9p on virtio, in the order they load (their dependencies first).
load_order=$(for module in virtio_pci 9pnet_virtio 9p; do
    modprobe -d "$kernel_root" -S "$version" --show-depends "$module"
done | awk '$1 == "insmod" && !seen[$2]++ { print $2 }')
for file in $load_order; do
    cp "$file" "$initramfs/modules/"
done
module_names=$(for file in $load_order; do basename "$file" .ko; done | tr '\n' ' ')
# Outside /tmp, which the guest mounts afresh.
results=$(mktemp -d "$cache/results.XXXXXX")
trap 'rm -rf "$work" "$results"' EXIT
cat >"$initramfs/init" <<EOF
#!/bin/busybox sh
/bin/busybox --install -s /bin
ln -s /bin/modprobe /sbin/modprobe
mount -t proc proc /proc
mount -t sysfs sys /sys
mount -t devtmpfs dev /dev
for m in $module_names; do
    insmod /modules/\$m.ko || dmesg | tail -3
done
mount -t 9p -o trans=virtio,version=9p2000.L,ro,msize=262144 hostroot /host
mount -t 9p -o trans=virtio,version=9p2000.L,msize=262144 results /host$results
mount --bind /host$kernel_root/lib/modules /lib/modules
ip link set lo up
mount -t proc proc /host/proc
mount -t sysfs sys /host/sys
mount -t devtmpfs dev /host/dev
mkdir -p /host/dev/pts
mount -t devpts devpts /host/dev/pts
for d in tmp run var/tmp var/lib/samba var/cache/samba var/log/samba root; do
    mount -t tmpfs tmpfs /host/\$d 2>/dev/null
done
chroot /host /bin/bash $here/qemu_lab.sh $build guest-run $results "$mode"
sync
poweroff -f
EOF
chmod +x "$initramfs/init"
(cd "$initramfs" && find . | busybox cpio -o -H newc 2>/dev/null | gzip -1) >"$work/initrd.gz"

echo "qemu_lab: booting $version under software emulation; host: $(uptime)"
start=$(date +%s)
timeout 1500 qemu-system-x86_64 -accel tcg -m 3072 -smp 2 -nographic -no-reboot \
    -kernel "$kernel_root/boot/vmlinuz-$version" -initrd "$work/initrd.gz" \
    -append "console=ttyS0 quiet panic=-1" \
    -virtfs "local,path=/,mount_tag=hostroot,security_model=none,readonly=on,multidevs=remap" \
    -virtfs "local,path=$results,mount_tag=results,security_model=none" \
    </dev/null >"$work/console.txt" 2>&1 || true
echo "qemu_lab: the guest ran $(($(date +%s) - start)) s"

cat "$results/servers.txt" 2>/dev/null || true
if [[ $mode != day ]]; then
    echo "== Round trips: the guest's local disk beside its kernel SMB mounts"
    echo "host: $(uptime)"
    cat "$results/roundtrips.txt" 2>/dev/null || echo "(no table)"
    # Each count's strace -c table, for where the time goes.
    rm -rf "$cache/last-roundtrip-calls"
    mkdir -p "$cache/last-roundtrip-calls"
    cp "$results"/*.txt "$results"/*.requests-* "$cache/last-roundtrip-calls/" 2>/dev/null || true
    if [[ ! -f $results/status ]]; then
        echo "qemu_lab: the guest ended without a result; its console:" >&2
        tail -40 "$work/console.txt" >&2
        exit 1
    fi
    exit "$(cat "$results/status")"
fi
echo "== What the kernel SMB client gives (the probe)"
cat "$results/probe.txt" 2>/dev/null || echo "(no table)"
echo "== The laboratory day on kernel SMB mounts"
cat "$results/day.txt" 2>/dev/null || true
if [[ ! -f $results/status ]]; then
    echo "qemu_lab: the guest ended without a result; its console:" >&2
    tail -40 "$work/console.txt" >&2
    exit 1
fi
cp "$results/day-test.txt" "$cache/last-day-test.txt"
if [[ $(cat "$results/status") != 0 ]]; then
    echo "qemu_lab: the day failed; its whole output is in $cache/last-day-test.txt" >&2
    grep -a -A3 "Failure" "$results/day-test.txt" | head -60
    exit 1
fi
