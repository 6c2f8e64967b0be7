#!/usr/bin/env bash
# A roll book of SIZE MiB (default 1024): the peak memory (maximum resident
# set) of the player's sign-in, recupdate, stureport and labreport reading
# it, and what each does under an address-space limit of LIMIT MB (default
# 200). The first run is capped too, at CAP MB (default 8000), so that a
# tool whose data grows with the roll book cannot take a shared machine's
# memory. Two roll books: one of ordinary student lines (the tools keep what
# they need of each student, the sign-in keeps nothing), one that is a
# single line without a line end (nothing to keep).
#
#   bench/huge_roll_book.sh BUILD/bin [SIZE_MIB] [LIMIT_MB] [CAP_MB]
#
# Needs tmux (the sign-in runs in a terminal) and /usr/bin/time. The
# laboratory is made under $TMPDIR and removed at the end.
set -euo pipefail

bin=$(cd "${1:?usage: huge_roll_book.sh BUILD/bin [SIZE_MIB] [LIMIT_MB]}" && pwd)
# A build directory will do (bench/run.sh gives one): its programs are in bin/.
[[ -d $bin/bin ]] && bin=$bin/bin
size_mib=${2:-1024}
limit_mb=${3:-200}
cap_mb=${4:-8000}
lab=$(mktemp -d "${TMPDIR:-/tmp}/tarvo-huge-roll.XXXXXX")
session="tarvo-huge-roll-$$"
trap 'tmux kill-session -t "$session" 2>/dev/null || true; rm -rf "$lab"' EXIT

mkdir -p "$lab"/TARVO/{TRANSACT/LOGFILES,RECORDS/ERRORS,CAPTURE/LAB1,LAB1}
printf 'Lab one:Mr Smith:C1\r\n' >"$lab/TARVO/TRANSACT/CLASSES"
printf 'C  One task\r\n@ <NOD> <NOPR>\r\n#1\r\n? Type a:\r\n+ a\r\n' >"$lab/TARVO/LAB1/ONE.LSN"
# One waiting session, so recupdate merges something; records made afresh.
fresh_records() {
  rm -rf "$lab/TARVO/RECORDS" && mkdir -p "$lab/TARVO/RECORDS/ERRORS"
  printf 'ZED\r\n1700000000\r\n1700000100:\\TARVO\\LAB1\\ONE:1/1\r\n1700000200\r\n' \
    >"$lab/TARVO/TRANSACT/ZED1.REC"
}

roll="$lab/TARVO/TRANSACT/ROLL"
# Students of class C1, 36 bytes a line, the one who signs in last.
student_lines() {
  awk -v bytes=$((size_mib * 1048576)) 'BEGIN {
    n = int(bytes / 36)
    for (i = 0; i < n; i++) printf "S%09d:Student %09d:LAB1:C1\r\n", i, i
    printf "ZED:Zed Last:LAB1:C1\r\n"
  }' >"$roll"
}
# One line of SIZE MiB, no line end.
one_line() {
  head -c $((size_mib * 1048576)) /dev/zero | tr '\0' 'x' >"$roll"
}

# max RSS in MiB and the exit status of a command; its output in $lab/out,
# its messages in $lab/err.
measure() { # measure LIMIT_KB COMMAND...
  local limit=$1; shift
  (cd "$lab" && ulimit -v "$limit" && /usr/bin/time -f '%M %x' -o "$lab/time" "$@" \
    >"$lab/out" 2>"$lab/err" </dev/null) || true
  read -r rss status < <(tail -n 1 "$lab/time") || { rss=0; status=?; }
  # /usr/bin/time's %x is 0 for a program a signal ended: say which signal.
  if grep -q 'terminated by signal' "$lab/time"; then
    status="killed by $(grep -o 'signal [0-9]*' "$lab/time")"
  fi
  echo "$((rss / 1024)) MiB, status $status"
}

# The sign-in in a terminal: the ID typed, the menu waited for, Esc.
sign_in() { # sign_in LIMIT_KB
  local limit=$1
  rm -f "$lab/time"
  tmux new-session -d -s "$session" -x 80 -y 25 \
    "cd '$lab' && ulimit -v $limit && /usr/bin/time -f '%M %x' -o '$lab/time' '$bin/player'; sleep 600"
  local screen=""
  for _ in $(seq 600); do
    screen=$(tmux capture-pane -p -t "$session")
    [[ $screen == *"ID"* ]] && break
    sleep 0.1
  done
  local start=$(date +%s.%N)
  tmux send-keys -t "$session" ZED Enter
  local shown=""
  for _ in $(seq 1200); do
    screen=$(tmux capture-pane -p -t "$session")
    if [[ $screen == *"Tarvo directory for"* ]]; then shown="the menu"; break; fi
    if [[ $screen == *"RC1"* || $screen == *"didn't find"* ]]; then
      shown=$(grep -o 'RC1[0-9]: [A-Za-z ]*\|didn.t find your name' <<<"$screen" | head -1)
      break
    fi
    sleep 0.1
  done
  local took=$(echo "$(date +%s.%N) - $start" | bc)
  # Leave: Esc out of a panic screen, an empty ID, Esc out of the menu.
  tmux send-keys -t "$session" Escape
  sleep 0.3
  tmux send-keys -t "$session" Enter
  sleep 0.3
  tmux send-keys -t "$session" Escape
  for _ in $(seq 100); do [[ -s "$lab/time" ]] && break; sleep 0.1; done
  tmux kill-session -t "$session" 2>/dev/null || true
  local rss=0 status=?
  [[ -s "$lab/time" ]] && read -r rss status < <(tail -n 1 "$lab/time")
  printf '%s after %.1f s; %s MiB, status %s\n' "${shown:-nothing}" "$took" "$((rss / 1024))" "$status"
}

# What a tool said: its messages (the first two), or else its last line.
said() {
  if [[ -s "$lab/err" ]]; then head -n 2 "$lab/err"; else tail -n 1 "$lab/out"; fi |
    cut -c1-150 | sed 's/^/             /'
}

run_all() { # run_all LIMIT_KB
  local limit=$1
  echo "  sign-in:   $(sign_in "$limit")"
  fresh_records
  echo "  recupdate: $(measure "$limit" "$bin/recupdate")"
  said
  echo "  stureport: $(measure "$limit" "$bin/stureport" /FILE REPORT.TXT /CLASS "Lab one")"
  said
  echo "  labreport: $(measure "$limit" "$bin/labreport")"
  if [[ -s "$lab/err" ]]; then said; else
    grep -m 1 'warning' "$lab/out" | cut -c1-150 | sed 's/^/             /' || true
  fi
}

for book in student_lines one_line; do
  $book
  echo "roll book: $book, $(du -m "$roll" | cut -f1) MiB"
  echo " address space at most $cap_mb MB:"
  run_all $((cap_mb * 1000))
  echo " address space at most $limit_mb MB:"
  run_all $((limit_mb * 1000))
done
