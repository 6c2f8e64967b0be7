#!/usr/bin/env bash
# On a file server every system call is a round trip. This counts the system
# calls of a player's session (sign-in to the menu and logout; the same with
# one lesson recorded) and of recupdate and `capupdate 3` per file, on a
# local disk and on the FUSE mounts of tests/fileserver/lab_servers.sh, and
# times them side by side: interleaved rounds, the median of each, the ratio
# to the local disk.
#
#   bench/fileserver_roundtrips.sh [BIN_DIR | BUILD_DIR] [ROUNDS] [FILES]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
bin=$(cd "${1:-build/bin}" && pwd)
# A build directory will do (bench/run.sh gives one): its programs are in bin/.
[[ -x $bin/bin/player ]] && bin=$bin/bin
rounds=${2:-5}
files=${3:-200}
if [[ -z ${TARVO_LAB_DIR:-} ]]; then
    exec bash "$here/../tests/fileserver/with_servers.sh" bash "$0" "$bin" "$rounds" "$files"
fi
for program in player recupdate capupdate; do
    if [[ ! -x $bin/$program ]]; then
        echo "fileserver_roundtrips: no $program in $bin" >&2
        exit 1
    fi
done
command -v strace >/dev/null || { echo "fileserver_roundtrips: strace is missing" >&2; exit 1; }

share=$TARVO_LAB_DIR/share
pc() { awk -v name="$1" '$1 == name { print $3 }' "$TARVO_LAB_DIR/pcs"; }
local_root=$(mktemp -d "${TMPDIR:-/tmp}/tarvo-roundtrips.XXXXXX")
socket=tarvo-roundtrips-$$
trap 'tmux -L "$socket" kill-server 2>/dev/null || true; rm -rf "$local_root"' EXIT

# The laboratory: a class of 30 with five lessons, on the share and locally.
make_lab() {
    local root=$1
    mkdir -p "$root"/TARVO/{TRANSACT/LOGFILES,RECORDS/ERRORS,CAPTURE/LAB1,LAB1}
    awk 'BEGIN { for (i = 1; i <= 30; ++i) printf "ST%03d:Student %d:LAB1:C1:LOG\r\n", i, i }' \
        >"$root/TARVO/TRANSACT/ROLL"
    printf 'Lab:Mr Smith:C1\r\n' >"$root/TARVO/TRANSACT/CLASSES"
    for l in 1 2 3 4 5; do
        printf 'C  Lesson %d\r\n@ <NOD> <NOPR>\r\n#w1\r\n? Word 1 of L%d:\r\n+ *\r\n' "$l" "$l" \
            >"$root/TARVO/LAB1/L$l.LSN"
    done
}
make_lab "$share"
make_lab "$local_root"
declare -A place_dir=([local]=$local_root [smb]=$(pc pc1) [sshfs]=$(pc pc5))
# Where each place's files are written from (the server side for the mounts).
declare -A place_backing=([local]=$local_root [smb]=$share [sshfs]=$share)
places=(local smb sshfs)

# One session with its keys typed ahead, optionally under strace; prints the
# microseconds from start to exit.
session() { # session PLACE KEYS-NAME [STRACE-OUTPUT]
    local dir=${place_dir[$1]} out="$local_root/session.time" trace=${3:-}
    local run="$bin/player"
    [[ -n $trace ]] && run="strace -f -c -o $trace $bin/player"
    rm -f "$out"
    tmux -L "$socket" new-session -d -s s -x 80 -y 25 \
        "cd '$dir' && s=\$(date +%s%N) && $run; e=\$(date +%s%N); echo \$(((e - s) / 1000)) >'$out'"
    case $2 in
    menu) tmux -L "$socket" send-keys -t s ST005 Enter Escape ;;
    lesson)
        tmux -L "$socket" send-keys -t s ST005 Enter
        sleep 0.3
        tmux -L "$socket" send-keys -t s Enter
        sleep 0.3
        tmux -L "$socket" send-keys -t s abc Enter
        sleep 0.3
        tmux -L "$socket" send-keys -t s Space
        sleep 0.3
        tmux -L "$socket" send-keys -t s Escape
        sleep 0.3
        tmux -L "$socket" send-keys -t s Escape
        ;;
    esac
    for _ in $(seq 1 200); do
        [[ -s $out ]] && break
        sleep 0.05
    done
    tmux -L "$socket" kill-server 2>/dev/null || true
    # A session that never ended (a message it waited on) has no time.
    if [[ -s $out ]]; then cat "$out"; else echo "none"; fi
}
calls_of() { awk '$NF == "total" { print $4 }' "$1" 2>/dev/null || echo "-"; }

# Transaction and capture files as a day leaves them, written fresh: upper-case
# names, as the player makes every name.
make_inputs() { # make_inputs DIR
    local dir=$1/TARVO/TRANSACT
    rm -f "$dir"/*.REC "$dir"/*.CAP "$dir"/*.RCK "$dir"/*.CPK
    awk -v n="$files" -v dir="$dir" 'BEGIN {
        for (i = 0; i < n; ++i) {
            id = sprintf("ST%03d", i % 30 + 1)
            name = sprintf("%s%X", substr(id, 1, 4), i + 16)
            printf "%s\r\n1700000000\r\n1700000100:\\TARVO\\LAB1\\L1:1/1\r\n1700000200\r\n", id > dir "/" name ".REC"
            printf "%s\r\n1700000100:\\TARVO\\LAB1\\L1\r\nw1:+:a%d\r\n", id, i > dir "/" name ".CAP"
            close(dir "/" name ".REC"); close(dir "/" name ".CAP")
        }
    }'
}
tool() { # tool PLACE NAME [STRACE-OUTPUT]: microseconds of one run on fresh inputs
    local dir=${place_dir[$1]} trace=${3:-} start end
    make_inputs "${place_backing[$1]}"
    local arguments=()
    [[ $2 == capupdate ]] && arguments=(1000)
    cd "$dir"
    start=$(date +%s%N)
    if [[ -n $trace ]]; then
        strace -f -c -o "$trace" "$bin/$2" "${arguments[@]}" >/dev/null 2>&1 || true
    else
        "$bin/$2" "${arguments[@]}" >/dev/null 2>&1 || true
    fi
    end=$(date +%s%N)
    cd - >/dev/null
    echo $(((end - start) / 1000))
}
# The median of the runs that ended; "none" when one did not.
median() { sort -n | awk '$1 == "none" { bad = 1 } { v[NR] = $1 } END { print bad ? "none" : v[int((NR + 1) / 2)] }'; }

echo "load: $(cut -d' ' -f1-3 /proc/loadavg); rounds: $rounds; files per tool run: $files"
echo
echo "| | system calls | median time | time / local disk |"
echo "|---|---|---|---|"
declare -A times
for what in menu lesson recupdate capupdate; do
    for place in "${places[@]}"; do times[$what.$place]=""; done
done
for _ in $(seq 1 "$rounds"); do
    for place in "${places[@]}"; do
        times[menu.$place]+="$(session "$place" menu) "
        times[recupdate.$place]+="$(tool "$place" recupdate) "
        times[capupdate.$place]+="$(tool "$place" capupdate) "
    done
done
for what in menu lesson recupdate capupdate; do
    local_median=""
    for place in "${places[@]}"; do
        trace="$local_root/$what.$place.calls"
        case $what in
        menu | lesson) session "$place" "$what" "$trace" >/dev/null ;;
        *) tool "$place" "$what" "$trace" >/dev/null ;;
        esac
        calls=$(calls_of "$trace")
        label=$what
        case $what in
        menu) label="sign-in to the menu and logout" ;;
        lesson) label="sign-in, one lesson, logout" ;;
        recupdate) label="recupdate, per file"; calls=$(awk -v c="$calls" -v n="$files" 'BEGIN { printf "%.1f", c / n }') ;;
        capupdate) label="capupdate 1000, per file"; calls=$(awk -v c="$calls" -v n="$files" 'BEGIN { printf "%.1f", c / n }') ;;
        esac
        if [[ $what == lesson ]]; then
            echo "| $label, $place | $calls | | |"
            continue
        fi
        m=$(printf '%s\n' ${times[$what.$place]} | median)
        [[ $place == local ]] && local_median=$m
        if [[ $m == none || $local_median == none ]]; then
            echo "| $label, $place | $calls | did not end | |"
            continue
        fi
        ratio=$(awk -v a="$m" -v b="$local_median" 'BEGIN { printf "%.2f", a / b }')
        echo "| $label, $place | $calls | $((m / 1000)) ms | $ratio |"
    done
done
