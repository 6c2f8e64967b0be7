#!/bin/sh
# `make install DESTDIR=...` in small: the install step of a build tree lays
# out the programs, the string file and the manual pages under the GNU
# directories, and every page renders with man -l.
# usage: install_test.sh BUILD_DIR SOURCE_DIR
set -eu
build=$1
source=$2
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT

DESTDIR="$stage" cmake --install "$build" --prefix /usr/local >/dev/null
root="$stage/usr/local"
for program in player rplayer recupdate capupdate stureport qtally labreport lsncheck tbpack tbdump; do
  test -x "$root/bin/$program" || { echo "missing program bin/$program"; exit 1; }
done
test -f "$root/share/tarvo/userint.ini" || { echo "missing share/tarvo/userint.ini"; exit 1; }
for font in cyrillic.vga cyrillic.ega; do
  if [ -f "$source/player/$font" ] && [ ! -f "$root/share/tarvo/$font" ]; then
    echo "missing share/tarvo/$font"; exit 1
  fi
done
for guide in lesson-format.md laboratory.md; do
  test -f "$root/share/doc/tarvo/$guide" || { echo "missing share/doc/tarvo/$guide"; exit 1; }
done
pages=0
for page in "$source"/docs/man/*.1 "$source"/docs/man/*.5; do
  section=${page##*.}
  installed="$root/share/man/man$section/$(basename "$page")"
  test -f "$installed" || { echo "missing share/man/man$section/$(basename "$page")"; exit 1; }
  pages=$((pages + 1))
done
# Every program has its page.
for program in player rplayer recupdate capupdate stureport qtally labreport lsncheck tbpack tbdump; do
  test -f "$root/share/man/man1/$program.1" || { echo "no manual page for $program"; exit 1; }
done

# The installed player finds its string file in the data directory: it gets
# past reading its screen texts (status 1 otherwise) to the terminal check.
status=0
(cd "$stage" && TERM=dumb "$root/bin/player" X.LSN </dev/null >/dev/null 2>"$stage/player.err") || status=$?
if [ "$status" -ne 2 ] || ! grep -q "cannot show the TARVO screen" "$stage/player.err"; then
  echo "the installed player did not find its string file (status $status):"
  cat "$stage/player.err"
  exit 1
fi

if ! command -v man >/dev/null 2>&1; then
  echo "man is not installed: the pages were not rendered"
  exit 77
fi
for page in "$root"/share/man/man1/*.1 "$root"/share/man/man5/*.5; do
  text=$(MANWIDTH=80 man -l "$page" 2>"$stage/warnings")
  if [ -s "$stage/warnings" ]; then echo "$page:"; cat "$stage/warnings"; exit 1; fi
  case $text in
    *NAME*SYNOPSIS*DESCRIPTION*) ;;
    *) echo "$page does not render"; exit 1 ;;
  esac
done
echo "installed $pages manual pages"
