#!/usr/bin/env bash
# A laboratory's file server on this machine, for the tests: Samba's smbd on
# a private port with a private configuration, its share mounted through the
# FUSE SMB client (smbnetfs) as several "PCs" (case-blind and case-sensitive),
# and the same tree through sshfs to a private sshd. Everything lives under
# one directory and goes with it.
#
#   lab_servers.sh check              status 77 and the reason when something is missing
#   lab_servers.sh start DIR          starts the servers and mounts; writes DIR/pcs
#   lab_servers.sh start-kernel DIR   smbd and four kernel SMB mounts (in a guest)
#   lab_servers.sh stop DIR           unmounts, stops the servers, removes DIR
#
# DIR/pcs has one line per PC: its name, what it is, and the directory where
# it sees the share (two PCs of each kind). DIR/share is the server's own
# directory.
set -euo pipefail

missing_reason() {
    local tool
    for tool in /usr/sbin/smbd smbnetfs sshfs /usr/sbin/sshd ssh-keygen fusermount; do
        if ! command -v "$tool" >/dev/null 2>&1; then
            echo "$tool is not installed (scripts/install-deps.sh installs it)"
            return
        fi
    done
    if [[ ! -c /dev/fuse ]] || ! [[ -r /dev/fuse && -w /dev/fuse ]]; then
        echo "no usable /dev/fuse on this machine"
        return
    fi
    echo ""
}

free_port() {
    local port
    for _ in $(seq 1 50); do
        port=$((20000 + RANDOM % 30000))
        if ! (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
            echo "$port"
            return
        fi
    done
    echo 0
}

wait_for() { # wait_for SECONDS COMMAND...: true once the command succeeds
    local tries=$(($1 * 20))
    shift
    for _ in $(seq 1 "$tries"); do
        if "$@" >/dev/null 2>&1; then return 0; fi
        sleep 0.05
    done
    return 1
}

# How long a server may take to listen: several laboratories starting at
# once on a loaded machine each take seconds.
listen_seconds=30

# Starts a server command in a session of its own (a signal to its process
# group must not reach us) and waits until it listens on PORT, or ends (a
# port taken meanwhile); on a failure it is stopped again. start_listening NAME PORT PIDFILE LOG COMMAND...
start_listening() {
    local name=$1 port=$2 pidfile=$3 log=$4 pid
    shift 4
    setsid "$@" </dev/null >"$log" 2>&1 &
    pid=$!
    echo "$pid" >"$pidfile"
    local deadline=$((SECONDS + listen_seconds))
    while ((SECONDS < deadline)) && kill -0 "$pid" 2>/dev/null; do
        if (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then return 0; fi
        sleep 0.05
    done
    echo "lab_servers: $name did not listen on port $port within ${listen_seconds}s:" >&2
    cat "$log" >&2
    kill "$pid" 2>/dev/null || true
    wait_for 5 bash -c "! kill -0 $pid" || kill -9 "$pid" 2>/dev/null || true
    return 1
}

# Tries twice, each time on a new free port (another laboratory on this
# machine may have taken the one chosen before this server bound it).
# start_twice NAME START_FUNCTION DIR
start_twice() {
    local attempt
    for attempt in 1 2; do
        if "$2" "$3"; then return 0; fi
        [[ $attempt == 1 ]] && echo "lab_servers: starting $1 again" >&2
    done
    return 1
}

start_smbd_once() {
    local dir=$1 port
    port=$(free_port)
    mkdir -p "$dir"/samba/{private,lock,state,cache,pid,ncalrpc,log}
    # Two shares of one tree: as a school's Windows server (case-blind) and
    # as a Samba share set up case-sensitive.
    cat >"$dir/samba/smb.conf" <<EOF
[global]
  server role = standalone server
  interfaces = lo
  bind interfaces only = yes
  smb ports = $port
  disable netbios = yes
  server min protocol = SMB2
  private dir = $dir/samba/private
  lock directory = $dir/samba/lock
  state directory = $dir/samba/state
  cache directory = $dir/samba/cache
  pid directory = $dir/samba/pid
  ncalrpc dir = $dir/samba/ncalrpc
  log file = $dir/samba/log/smbd.%m
  map to guest = Bad User
  load printers = no
  printcap name = /dev/null
  disable spoolss = yes
[lab]
  path = $dir/share
  guest ok = yes
  guest only = yes
  read only = no
  force user = $(id -un)
  case sensitive = no
[labcs]
  path = $dir/share
  guest ok = yes
  guest only = yes
  read only = no
  force user = $(id -un)
  case sensitive = yes
EOF
    echo "$port" >"$dir/smbd.port"
    start_listening smbd "$port" "$dir/smbd.pid" "$dir/samba/log/smbd.out" \
        /usr/sbin/smbd --foreground --no-process-group -s "$dir/samba/smb.conf"
}

start_smbd() { start_twice smbd start_smbd_once "$1"; }

# One FUSE SMB client: its own configuration, so its own session with the server.
mount_smb() {
    local dir=$1 name=$2 share=$3 port home
    port=$(cat "$dir/smbd.port")
    home="$dir/clients/$name"
    mkdir -p "$home/.smb" "$dir/mnt/$name"
    chmod 700 "$home/.smb"
    cat >"$home/.smb/smb.conf" <<EOF
[global]
  client min protocol = SMB2
  disable netbios = yes
  name resolve order = host
EOF
    cat >"$home/.smb/smbnetfs.conf" <<EOF
smb_query_browsers "false"
show_hidden_hosts "true"
auth "guest" ""
log_file "$dir/samba/log/smbnetfs-$name.log"
EOF
    chmod 600 "$home/.smb/"*
    HOME=$home smbnetfs "$dir/mnt/$name" -o "config=$home/.smb/smbnetfs.conf" \
        </dev/null >"$dir/samba/log/smbnetfs-$name.out" 2>&1
    # The host directory names the port: the client has no option for it.
    local seen="$dir/mnt/$name/127.0.0.1:$port/$share"
    if ! wait_for "$listen_seconds" test -d "$seen"; then
        echo "lab_servers: the FUSE SMB client did not mount $share" >&2
        return 1
    fi
    echo "$name $4 $seen" >>"$dir/pcs"
    echo "$dir/mnt/$name" >>"$dir/mounts"
}

start_sshd_once() {
    local dir=$1 port
    port=$(free_port)
    mkdir -p "$dir/ssh"
    if [[ ! -f $dir/ssh/host_key ]]; then
        ssh-keygen -q -t ed25519 -N "" -f "$dir/ssh/host_key"
        ssh-keygen -q -t ed25519 -N "" -f "$dir/ssh/client_key"
        cp "$dir/ssh/client_key.pub" "$dir/ssh/authorized_keys"
        chmod 600 "$dir/ssh/authorized_keys"
    fi
    cat >"$dir/ssh/sshd_config" <<EOF
Port $port
ListenAddress 127.0.0.1
HostKey $dir/ssh/host_key
AuthorizedKeysFile $dir/ssh/authorized_keys
PidFile $dir/ssh/sshd.pid
PermitRootLogin prohibit-password
PasswordAuthentication no
KbdInteractiveAuthentication no
UsePAM no
StrictModes no
Subsystem sftp internal-sftp
EOF
    # sshd refuses to start without its privilege separation directory.
    mkdir -p /run/sshd 2>/dev/null || true
    echo "$port" >"$dir/sshd.port"
    start_listening sshd "$port" "$dir/sshd.pid" "$dir/ssh/sshd.log" \
        /usr/sbin/sshd -D -e -f "$dir/ssh/sshd_config"
}

start_sshd() { start_twice sshd start_sshd_once "$1"; }

mount_sshfs() {
    local dir=$1 name=$2 port
    port=$(cat "$dir/sshd.port")
    mkdir -p "$dir/mnt/$name"
    sshfs -p "$port" -o "IdentityFile=$dir/ssh/client_key,StrictHostKeyChecking=no" \
        -o "UserKnownHostsFile=/dev/null,BatchMode=yes,LogLevel=ERROR" \
        "$(id -un)@127.0.0.1:$dir/share" "$dir/mnt/$name" </dev/null
    echo "$name $3 $dir/mnt/$name" >>"$dir/pcs"
    echo "$dir/mnt/$name" >>"$dir/mounts"
}

# One kernel SMB mount (inside the QEMU guest of qemu_lab.sh): its own
# session (nosharesock), so two mounts are two PCs.
mount_kernel_smb() { # mount_kernel_smb DIR NAME KIND OPTIONS
    local dir=$1 name=$2 port
    port=$(cat "$dir/smbd.port")
    mkdir -p "$dir/mnt/$name"
    mount -t cifs "//127.0.0.1/lab" "$dir/mnt/$name" \
        -o "guest,port=$port,vers=3.0,nosharesock,uid=0,gid=0$4"
    echo "$name $3 $dir/mnt/$name" >>"$dir/pcs"
    echo "$dir/mnt/$name" >>"$dir/mounts"
}

stop_all() {
    local dir=$1 mount pid
    if [[ -f "$dir/mounts" ]]; then
        while read -r mount; do
            fusermount -u "$mount" 2>/dev/null || fusermount -uz "$mount" 2>/dev/null ||
                umount "$mount" 2>/dev/null || true
        done <"$dir/mounts"
    fi
    for pid in "$dir/sshd.pid" "$dir/smbd.pid"; do
        if [[ -f "$pid" ]]; then
            kill "$(cat "$pid")" 2>/dev/null || true
        fi
    done
    # smbd's children end with it; wait a moment so the tree can go.
    for pid in "$dir/sshd.pid" "$dir/smbd.pid"; do
        [[ -f "$pid" ]] && wait_for 5 bash -c "! kill -0 $(cat "$pid")" || true
    done
    if [[ -f "$dir/mounts" ]] && grep -qsF "$dir/mnt" /proc/mounts; then
        echo "lab_servers: a mount under $dir is still there; $dir is left" >&2
        return 1
    fi
    rm -rf "$dir"
}

case ${1:-} in
check)
    reason=$(missing_reason)
    if [[ -n $reason ]]; then
        echo "$reason"
        exit 77
    fi
    ;;
start)
    dir=$2
    reason=$(missing_reason)
    if [[ -n $reason ]]; then
        echo "$reason" >&2
        exit 77
    fi
    mkdir -p "$dir/share"
    chmod 777 "$dir/share"
    : >"$dir/pcs"
    : >"$dir/mounts"
    if ! { start_smbd "$dir" &&
        mount_smb "$dir" pc1 lab smb-case-blind &&
        mount_smb "$dir" pc2 lab smb-case-blind &&
        mount_smb "$dir" pc3 labcs smb-case-sensitive &&
        mount_smb "$dir" pc4 labcs smb-case-sensitive &&
        start_sshd "$dir" &&
        mount_sshfs "$dir" pc5 sshfs &&
        mount_sshfs "$dir" pc6 sshfs; }; then
        stop_all "$dir" || true
        exit 1
    fi
    ;;
start-kernel)
    # In a guest with the kernel's SMB client: two PCs with its default
    # caching, two without.
    dir=$2
    mkdir -p "$dir/share"
    chmod 777 "$dir/share"
    : >"$dir/pcs"
    : >"$dir/mounts"
    if ! { start_smbd "$dir" &&
        mount_kernel_smb "$dir" pc1 kernel-smb-default "" &&
        mount_kernel_smb "$dir" pc2 kernel-smb-default "" &&
        mount_kernel_smb "$dir" pc3 kernel-smb-no-cache ",cache=none" &&
        mount_kernel_smb "$dir" pc4 kernel-smb-no-cache ",cache=none"; }; then
        stop_all "$dir" || true
        exit 1
    fi
    ;;
stop)
    stop_all "$2"
    ;;
*)
    echo "usage: lab_servers.sh check | start DIR | start-kernel DIR | stop DIR" >&2
    exit 2
    ;;
esac
