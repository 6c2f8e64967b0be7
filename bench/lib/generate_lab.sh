# The generated laboratory of the tools' scale benchmarks, sourced by
# tools_scale.sh and merge_tools.sh (kept out of bench/*.sh, which
# bench/run.sh runs one by one).
#
#   generate_lab DIR FILES [TRANSACTIONS]
#
# FILES/10 students in a roll book and a classes file, 20 lessons of 20
# tasks, a permanent record for every other student, FILES/100 capture files
# of 100 responses to 20 tasks of 5 lessons each, and (TRANSACTIONS 1, the
# default; 0 makes none) FILES transaction files: ten sessions per student,
# three lessons each, with upper-case names, as the drive layer makes every
# name the player creates.
generate_lab() {
  local lab=$1 files=$2
  local students=$((files / 10))
  mkdir -p "$lab/TARVO/TRANSACT/LOGFILES" "$lab/TARVO/RECORDS/ERRORS" "$lab/TARVO/CAPTURE"
  for class in 1 2 3 4; do mkdir -p "$lab/TARVO/C$class" "$lab/TARVO/CAPTURE/C$class"; done
  (cd "$lab" && awk -v students="$students" 'BEGIN {
    for (c = 0; c < 20; c++) printf "Class %02d:Instructor %02d:K%02d\r\n", c, c, c > "TARVO/TRANSACT/CLASSES"
    for (s = 0; s < students; s++) printf "S%06d:Student %06d:C%d:K%02d\r\n", s, s, s % 4 + 1, s % 20 > "TARVO/TRANSACT/ROLL"
    for (c = 1; c <= 4; c++) for (l = 1; l <= 5; l++) {
      script = sprintf("TARVO/C%d/L%d.LSN", c, l)
      printf "C Lesson %d\r\nLOG\r\n", l > script
      for (t = 1; t <= 20; t++) printf "#T%d\r\n?Question %d\r\n+yes\r\n", t, t > script
      close(script)
    }
    srand(1)
    for (s = 0; s < students; s += 2) {
      record = sprintf("TARVO/RECORDS/S%06d", s)
      for (k = 1; k <= 10; k++) printf "\\TARVO\\C%d\\L%d:16000%05d,%d/20\r\n", (k - 1) % 4 + 1, (k - 1) % 5 + 1, k, int(rand() * 100) > record
      close(record)
    }
  }'
  # Ten sessions per student, three lessons each.
  if [[ ${3:-1} == 1 ]]; then
  awk -v students="$students" 'BEGIN {
    srand(2)
    for (f = 0; f < 10; f++) for (s = 0; s < students; s++) {
      name = sprintf("TARVO/TRANSACT/S%03d%X.REC", s % 1000, f * students + s)
      t = 1700000000 + f * 86400 + s
      printf "S%06d\r\n%d\r\n", s, t > name
      for (k = 0; k < 3; k++) printf "%d:\\TARVO\\C%d\\L%d:%d/20\r\n", t + k * 600, int(rand() * 4) + 1, int(rand() * 5) + 1, int(rand() * 100) > name
      printf "%d\r\n", t + 3000 > name
      close(name)
    }
  }'
  fi
  # Capture files of 100 responses, each answering 20 tasks of 5 lessons.
  awk -v files="$((files / 100))" 'BEGIN {
    srand(3)
    for (f = 0; f < files; f++) {
      name = sprintf("TARVO/TRANSACT/S%03d%X.CAP", f % 1000, f)
      printf "S%06d\r\n", f > name
      for (l = 0; l < 5; l++) {
        printf "%d:\\TARVO\\C%d\\L%d\r\n", 1700000000 + f, int(rand() * 4) + 1, int(rand() * 5) + 1 > name
        for (r = 0; r < 20; r++)
          printf "T%d:%s:answer %d %s\r\n", r + 1, rand() < 0.5 ? "+" : "-", int(rand() * 5000), rand() < 0.1 ? "a:b" : "" > name
      }
      close(name)
    }
  }')
}
