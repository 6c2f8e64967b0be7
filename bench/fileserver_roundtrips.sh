#!/usr/bin/env bash
# On a file server every system call is a round trip. This counts the system
# calls of a player's session (sign-in to the menu and logout; the same with
# one lesson recorded) and of recupdate, `capupdate 3` and one capupdate
# pass per file, on a local disk and on the mounts of
# tests/fileserver/lab_servers.sh, and times them side by side: interleaved
# rounds (each round starts one place later), the median of each, the ratio
# to the local disk.
#
#   bench/fileserver_roundtrips.sh [BIN_DIR | BUILD_DIR] [ROUNDS] [FILES]
#
# TARVO_ROUNDTRIP_PCS names the mounts timed beside the local disk, as
# LABEL=PC pairs of the lab's pcs file, or LABEL=share for the server's own
# directory of the share (default: the FUSE SMB client and sshfs; `make
# labroundtrips` gives the guest's kernel SMB mounts and the share itself).
# TARVO_ROUNDTRIP_OTHER_BIN, a second bin directory, times its recupdate and
# capupdate beside these, interleaved, as "(other build)".
#
# The system calls counted leave out those that never reach a file server:
# futex and the other thread, memory, signal, clock and process-identity
# calls, the terminal's ioctl and the waits for a key (poll, select). A
# player's writes to its terminal are counted (strace -c cannot tell them
# from file writes); the local disk's count has the same ones.
# TARVO_ROUNDTRIP_TRACES, a directory, keeps each strace -c table there, and
# on a kernel SMB client the client's request counts (/proc/fs/cifs/Stats)
# before and after the counted run.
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
declare -A place_dir=([local]=$local_root)
# Where each place's files are written from (the server side for the mounts).
declare -A place_backing=([local]=$local_root)
places=(local)
for pair in ${TARVO_ROUNDTRIP_PCS:-smb=pc1 sshfs=pc5}; do
    label=${pair%=*}
    # `share`: the server's own directory, where a school can run the night's tools.
    if [[ ${pair##*=} == share ]]; then place_dir[$label]=$share; else place_dir[$label]=$(pc "${pair##*=}"); fi
    place_backing[$label]=$share
    [[ -n ${place_dir[$label]} ]] || { echo "fileserver_roundtrips: no ${pair##*=} in the lab" >&2; exit 1; }
    places+=("$label")
done
# The tool runs timed: a label, the bin directory, the program and its argument.
tool_runs=("recupdate|$bin|recupdate|" "capupdate 3|$bin|capupdate|3" "capupdate|$bin|capupdate|")
if [[ -n ${TARVO_ROUNDTRIP_OTHER_BIN:-} ]]; then
    other=$(cd "$TARVO_ROUNDTRIP_OTHER_BIN" && pwd)
    tool_runs+=("recupdate (other build)|$other|recupdate|" "capupdate 3 (other build)|$other|capupdate|3"
        "capupdate (other build)|$other|capupdate|")
fi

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
    # The lesson's keys typed ahead too: the player reads them as they come.
    lesson) tmux -L "$socket" send-keys -t s ST005 Enter Enter abc Enter Space Escape Escape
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
# Calls that never reach a file server, left out of the counts.
local_only_calls="futex mmap munmap mprotect mremap madvise brk rt_sigaction rt_sigprocmask
rt_sigreturn sigaltstack clone clone3 set_robust_list rseq sched_yield sched_getaffinity
getrandom prlimit64 arch_prctl set_tid_address exit exit_group gettid getpid getppid getuid
geteuid getgid getegid clock_gettime clock_getres clock_nanosleep nanosleep gettimeofday time
uname sysinfo ioctl poll ppoll select pselect6 wait4 membarrier"
calls_of() { # calls_of STRACE-OUTPUT: the calls that may reach the server
    [[ -s $1 ]] || { echo "-"; return; }
    awk -v skip="$local_only_calls" '
        BEGIN { n = split(skip, s, /[ \n]+/); for (i = 1; i <= n; ++i) left[s[i]] = 1 }
        $1 ~ /^[0-9.]+$/ && $NF != "total" && !($NF in left) { sum += $4 }
        END { print sum + 0 }' "$1"
}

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
tool() { # tool PLACE RUN [STRACE-OUTPUT]: microseconds of one run on fresh inputs
    local dir=${place_dir[$1]} trace=${3:-} start end label tool_bin program argument
    IFS='|' read -r label tool_bin program argument <<<"$2"
    make_inputs "${place_backing[$1]}"
    local arguments=()
    [[ -n $argument ]] && arguments=("$argument")
    sync
    cd "$dir"
    start=$(date +%s%N)
    if [[ -n $trace ]]; then
        strace -f -c -o "$trace" "$tool_bin/$program" "${arguments[@]}" >/dev/null 2>&1 || true
    else
        "$tool_bin/$program" "${arguments[@]}" >/dev/null 2>&1 || true
    fi
    end=$(date +%s%N)
    cd - >/dev/null
    echo $(((end - start) / 1000))
}
# The median of the runs that ended; "none" when one did not.
median() { sort -n | awk '$1 == "none" { bad = 1 } { v[NR] = $1 } END { print bad ? "none" : v[int((NR + 1) / 2)] }'; }

echo "load: $(uptime); rounds: $rounds; files per tool run: $files"
echo
echo "| | system calls | median time | time / local disk |"
echo "|---|---|---|---|"
declare -A times
whats=(menu lesson)
for run in "${tool_runs[@]}"; do whats+=("${run%%|*}"); done
for what in "${whats[@]}"; do
    for place in "${places[@]}"; do times[$what.$place]=""; done
done
run_of() { local run; for run in "${tool_runs[@]}"; do [[ ${run%%|*} == "$1" ]] && echo "$run"; done; }
for round in $(seq 1 "$rounds"); do
    # Each round starts one place later, so no place is always first.
    count=${#places[@]}
    for ((k = 0; k < count; ++k)); do
        place=${places[$(((k + round) % count))]}
        times[menu.$place]+="$(session "$place" menu) "
        times[lesson.$place]+="$(session "$place" lesson) "
        for run in "${tool_runs[@]}"; do
            times[${run%%|*}.$place]+="$(tool "$place" "$run") "
        done
    done
done
for what in "${whats[@]}"; do
    local_median=""
    for place in "${places[@]}"; do
        trace="$local_root/calls.$place"
        keep=${TARVO_ROUNDTRIP_TRACES:+$TARVO_ROUNDTRIP_TRACES/${what// /-}.$place}
        [[ -n $keep && -r /proc/fs/cifs/Stats ]] && cp /proc/fs/cifs/Stats "$keep.requests-before" 2>/dev/null
        case $what in
        menu | lesson) session "$place" "$what" "$trace" >/dev/null ;;
        *) tool "$place" "$(run_of "$what")" "$trace" >/dev/null ;;
        esac
        [[ -n $keep && -r /proc/fs/cifs/Stats ]] && cp /proc/fs/cifs/Stats "$keep.requests-after" 2>/dev/null
        calls=$(calls_of "$trace")
        [[ -n $keep ]] && { cp "$trace" "$keep.txt" 2>/dev/null || true; }
        rm -f "$trace"
        case $what in
        menu) label="sign-in to the menu and logout" ;;
        lesson) label="sign-in, one lesson recorded, logout" ;;
        *) label="$what, per file"; calls=$(awk -v c="$calls" -v n="$files" 'BEGIN { printf "%.1f", c / n }') ;;
        esac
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
echo
echo "load at the end: $(uptime)"
