#!/usr/bin/env bash
# The screen stream of a build beside a reference build's: for every kind of
# terminal and colour depth of the tour (renderer_bench's table), the worst
# screen that changed at least two rows (bytes sent / UTF-8 bytes of its
# changed cells), the worst typed character, the whole tour's bytes, and the
# screens that got longer or shorter than the reference's; then each
# benchmark's time, median of REPEAT runs (default 5), the two run in turn.
#
#   bench/renderer_compare.sh [BUILD_DIR [REFERENCE]]
#
# REFERENCE is a build directory or a directory holding renderer_bench (an
# earlier commit's). Without one, the build's own figures are printed.
set -euo pipefail
build=${1:-build}
reference=${2:-}
repeat=${REPEAT:-5}
program=$build/bin/renderer_bench
[[ -x $program ]] || { echo "renderer_compare: no $program" >&2; exit 1; }
earlier=
if [[ -n $reference ]]; then
  for candidate in "$reference/bin/renderer_bench" "$reference/renderer_bench"; do
    [[ -x $candidate ]] && earlier=$candidate && break
  done
  [[ -n $earlier ]] || { echo "renderer_compare: no renderer_bench in $reference" >&2; exit 1; }
else
  repeat=1
fi
work=$(mktemp -d /tmp/tarvo-renderer-compare-XXXXXX)
trap 'rm -rf "$work"' EXIT
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
for ((run = 1; run <= repeat; run++)); do
  for which in now earlier; do
    [[ $which == earlier && -z $earlier ]] && continue
    bench=$program
    [[ $which == earlier ]] && bench=$earlier
    "$bench" --benchmark_out="$work/$which.$run.json" --benchmark_out_format=json \
      > "$work/$which.table" 2> /dev/null
  done
done
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"

# The table: one block per kind of terminal, a row per screen that changed:
# screen (t: after a typed character), cells, bytes, then bytes sent and
# ratio for truecolor, 256 and 16 colours.
figures() { # figures TABLE [REFERENCE_TABLE]
  awk -v changed_rows_cells=160 '
    function row_fields(line, f) { gsub(/\|/, " ", line); return split(line, f, " ") }
    FNR == 1 { file++ }
    # (The benchmarks print their own lines after the table.)
    /^\(t:/ { table_done[file] = 1; next }
    table_done[file] || /^tour screen/ { next }
    /^[^ 0-9]/ { kinds[file, ++count[file]] = $0; next }
    /^ *[0-9]+t? / {
      row_fields($0, f)
      k = count[file]
      screen = f[1]; typed = screen ~ /t$/; sub(/t$/, "", screen)
      r = ++rows[file, k]
      id[file, k, r] = screen
      for (d = 0; d < 3; d++) sent[file, k, r, d] = f[4 + 2 * d]
      cells[file, k, r] = f[2]; bytes[file, k, r] = f[3]
      is_typed[file, k, r] = typed
    }
    END {
      split("truecolor 256 16", depth_name, " ")
      for (k = 1; k <= count[1]; k++) {
        print kinds[1, k]
        for (d = 0; d < 3; d++) {
          line = sprintf("  %-9s", depth_name[d + 1])
          for (fi = 1; fi <= file; fi++) {
            worst = 0; worst_screen = -1; typed_worst = 0; total = 0
            for (r = 1; r <= rows[fi, k]; r++) {
              s = sent[fi, k, r, d]; total += s
              if (cells[fi, k, r] >= changed_rows_cells && s / bytes[fi, k, r] > worst) {
                worst = s / bytes[fi, k, r]; worst_screen = id[fi, k, r]
              }
              if (is_typed[fi, k, r] && s > typed_worst) typed_worst = s
            }
            label = fi == 1 ? "" : "; reference:"
            line = line sprintf("%s full screens worst %.3f (screen %s), typed worst %d, tour %d bytes",
                                label, worst, worst_screen, typed_worst, total)
          }
          if (file == 2) {
            longer = 0; shorter = 0; which = ""
            for (r = 1; r <= rows[1, k]; r++) {
              if (id[1, k, r] != id[2, k, r]) { print "renderer_compare: the tours differ" > "/dev/stderr"; exit 1 }
              if (sent[1, k, r, d] > sent[2, k, r, d]) { longer++; which = which " " id[1, k, r] }
              if (sent[1, k, r, d] < sent[2, k, r, d]) shorter++
            }
            line = line sprintf("; screens longer: %d%s, shorter: %d", longer, which, shorter)
          }
          print line
        }
      }
    }' "$@"
}
if [[ -n $earlier ]]; then
  figures "$work/now.table" "$work/earlier.table"
else
  figures "$work/now.table"
fi

# Times: the median of the runs, for each benchmark, in the unit the
# benchmark reports.
echo "time, median of $repeat (this build / reference):"
awk '
  FNR == 1 { split(FILENAME, parts, "/"); which = parts[length(parts)]; sub(/\..*/, "", which) }
  /^ *"name": / { name = $0; sub(/^ *"name": "/, "", name); sub(/",?$/, "", name) }
  /^ *"real_time": / { value = $2; sub(/,$/, "", value) }
  /^ *"time_unit": / {
    u = $2; gsub(/[",]/, "", u); unit[name] = u
    n[which, name]++; t[which, name, n[which, name]] = value
    if (!(name in seen)) { seen[name] = 1; order[++names] = name }
  }
  function median(which, name,   m, i, j, v, tmp) {
    m = n[which, name]; if (m == 0) return -1
    for (i = 1; i <= m; i++) v[i] = t[which, name, i]
    for (i = 1; i <= m; i++) for (j = i + 1; j <= m; j++) if (v[j] < v[i]) { tmp = v[i]; v[i] = v[j]; v[j] = tmp }
    return m % 2 ? v[(m + 1) / 2] : (v[m / 2] + v[m / 2 + 1]) / 2
  }
  END {
    for (i = 1; i <= names; i++) {
      name = order[i]; now = median("now", name); ref = median("earlier", name)
      if (ref > 0) printf "  %-40s %10.1f / %10.1f %s  (%.2fx)\n", name, now, ref, unit[name], now / ref
      else printf "  %-40s %10.1f %s\n", name, now, unit[name]
    }
  }' "$work"/*.json
