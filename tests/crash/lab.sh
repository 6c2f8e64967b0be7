# shellcheck shell=bash
# What the crash and fault sweeps share: their start, the small laboratory
# they run the batch tools on, the snapshot they compare and what counts as a
# finished run. Sourced by crash_sweep.sh and fault_sweep.sh.

# start_sweep NAME BIN_DIR [--sample]: sets `bin` and `sample` from the
# sweep's arguments, skips the sweep (exit status 77) when strace is missing,
# and sets `work`, a directory removed when the sweep ends, and `lab` in it.
# shellcheck disable=SC2034  # the variables are the sweeps' own
start_sweep() {
  local name=$1
  bin=$(cd "${2:?usage: ${name}_sweep.sh BIN_DIR [--sample]}" && pwd) || exit 2
  sample=${3:-}
  if ! command -v strace > /dev/null 2>&1; then
    echo "$name sweep skipped: strace is not installed (scripts/install-deps.sh installs it)"
    exit 77
  fi
  # A sanitizer build's leak check cannot run under strace; the unit tests check leaks.
  export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
  work=$(mktemp -d "/tmp/tarvo-$name-XXXXXX")
  trap 'rm -rf "$work"' EXIT
  lab=$work/lab
}

# read_case CASE: `command`, the tool and its arguments, from one of a
# sweep's cases; its leading NAME=VALUE words are exported for the case's runs
# (recupdate's TARVO_RECUPDATE_RUN_BYTES=1 sends every entry through its work file).
read_case() {
  read -r -a command <<< "$1"
  unset TARVO_RECUPDATE_RUN_BYTES
  while [[ ${command[0]} == *=* ]]; do
    export "${command[0]}"
    command=("${command[@]:1}")
  done
}

# finished STATUS ERR-FILE: a run that ended the tool's work: 0, or 1 because
# nothing was left to do.
finished() {
  [[ $1 -eq 0 ]] && return 0
  [[ $1 -eq 1 ]] && grep -qE 'Tarvo database is up to date!|No capture files to update!|map_file: Cannot open .*GONE' "$2"
}

# without_poison ERR-FILE: the error lines less the ones the lab's poison
# files give every run (a lesson whose script is gone, a file without an id).
without_poison() {
  grep -vE 'map_file: Cannot open .*GONE|no uid in EMPTY.CAP' "$1"
}

# dos FILE LINE... : a DOS text file of the given lines.
dos() {
  local file=$1; shift
  mkdir -p "$(dirname "$file")"
  : > "$file"
  local line
  for line in "$@"; do printf '%s\r\n' "$line" >> "$file"; done
}

# make_lab DIR: the record tree with transaction files of four students (one
# without a logout line, one missing from the roll book), records and an error
# log of earlier runs, two lesson scripts, an old lesson capture file and five
# capture files.
make_lab() {
  local lab=$1
  rm -rf "$lab"
  mkdir -p "$lab/TARVO/TRANSACT/LOGFILES" "$lab/TARVO/RECORDS/ERRORS" "$lab/TARVO/CAPTURE/C1"
  cd "$lab/TARVO" || return 1
  dos TRANSACT/ROLL 'AB:Anna Berg:C1:K1' 'CD:Carl Dahl:C1:K1:LOG' 'EF:Eva Fors:C2:K2'
  dos TRANSACT/AB1.REC AB 1700000000 '1700000100:\TARVO\C1\L1:8/10' '1700000200:\TARVO\C1\L2:5/10' 1700000900
  dos TRANSACT/AB2.REC AB 1700086400 '1700086500:\TARVO\C1\L1:9/10' 1700086900
  dos TRANSACT/CD1.REC CD 1700000000 '1700000300:\TARVO\C1\L10:7/10'
  dos TRANSACT/EF1.REC EF 1700000000 '1700000400:\TARVO\C2\L1:0/12' '1700000500:\TARVO\C2\L3:12/12' 1700000900
  dos TRANSACT/ZZ1.REC ZZ 1700000000 '1700000600:\TARVO\C1\L1:3/10' 1700000900
  dos RECORDS/AB '\TARVO\C1\L1:1690000000,4/10' '\TARVO\C9\L9:1690000000,2/5'
  dos RECORDS/ERRORS/ERROR.LOG 'an earlier report'
  dos C1/L1.LSN 'C Lesson one' LOG '#T1' '?one' '+yes' '#T2' '?two' '+yes' '#T3' '?three' '+yes'
  dos C1/L2.LSN 'C Lesson two' LOG '#T1' '?one' '+yes' '#T2' '?two' '+yes'
  dos CAPTURE/C1/L1 '#T1' '+:AB:yes' '-:EF:no' '#T3' '-:AB:maybe'
  dos TRANSACT/A.CAP CD '1700000100:\TARVO\C1\L1' 'T1:+:yes' 'T2:-:b:c' 'T3:+:yes'
  dos TRANSACT/B.CAP EF '1700000200:\TARVO\C1\L1' 'T1:-:nope' '1700000300:\TARVO\C1\L2' 'T2:+:yes'
  dos TRANSACT/C.CAP AB '1700000400:\TARVO\C1\L2' 'T1:+:yes' 'T1:-:<GIVEUP>'
  dos TRANSACT/D.CAP CD '1700000500:\TARVO\C1\L1' 'T1:+:yes' 'T3:-:maybe'
  dos TRANSACT/E.CAP EF '1700000600:\TARVO\C1\L2' 'T2:-:no'
  # Poison: an empty capture and transaction file (players killed before
  # they wrote a line), answers to a lesson whose script is gone.
  : > TRANSACT/EMPTY.CAP
  : > TRANSACT/EMPTY.REC
  dos TRANSACT/G.CAP AB '1700000700:\TARVO\C1\L1' 'T2:+:also' '1700000800:\TARVO\C1\GONE' 'T1:+:waits'
  cd - > /dev/null || return 1
}

# snapshot DIR: every file of the tree with its bytes, the run's time in the
# error log masked. Temporary `.$$$` files, which a stopped run may leave and
# the next run overwrites, are left out.
snapshot() {
  (cd "$1" && find TARVO -type f ! -name '*.$$$' | LC_ALL=C sort | while read -r file; do
    printf '== %s\n' "$file"
    sed 's/^Generated on:  .*$/Generated on:  <time>/' "$file" | od -An -c
  done)
}

# The calls of a trace of every thread (strace -f), as "NAME K": the K-th
# call of NAME in some thread, each once, in the order first made. strace
# counts an injection's calls in each thread, so "NAME K" is the point where
# the first thread to make its K-th NAME call is stopped.
thread_call_points() { # thread_call_points TRACE
  sed -E 's/^[0-9]+ +//' "$1" | grep -oE '^[a-z_0-9]+\(' | tr -d '(' |
    awk '{ count = ++seen[$0]; if (count > most[$0]) { most[$0] = count; print $0, count } }'
}
