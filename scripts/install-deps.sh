#!/usr/bin/env bash
# Installs what the build needs when it is missing. Runs on every `make`, so
# it must be quick when everything is already there.
#
#   install-deps.sh programs   what the programs and their data files need
#                              (`make demo`, `make install`)
#   install-deps.sh            that and what the tests, benchmarks and
#                              fuzzers need as well (`make test` and the rest)
#   install-deps.sh labtest    all that and the QEMU guest of `make labtest`
#
# A new package goes into the group of the first target that needs it, one
# `need` line each, with a comment saying why.
set -euo pipefail

group=${1:-all}
case $group in
  programs | all | labtest) ;;
  *) echo "usage: install-deps.sh [programs|labtest]" >&2; exit 2 ;;
esac

missing=()
need() { # need PACKAGE TEST-COMMAND...
  local package=$1; shift
  "$@" >/dev/null 2>&1 || missing+=("$package")
}

# --- The programs: the compiler and the build tools. ---
programs() {
  need cmake            command -v cmake
  need g++              command -v g++
  need make             command -v make
  need ninja-build      command -v ninja
  need pkg-config       command -v pkg-config
  # The lesson sound: ALSA's library, sound files, speech and its voices.
  need libasound2-dev   pkg-config --exists alsa
  need libsndfile1-dev  pkg-config --exists sndfile
  need libespeak-ng-dev pkg-config --exists espeak-ng
  need espeak-ng-data   sh -c 'ls -d /usr/lib/*/espeak-ng-data/lang'
}

# --- The tests, benchmarks and fuzzers. ---
tests() {
  need tmux             command -v tmux
  need libgtest-dev     test -e /usr/include/gtest/gtest.h
  need libgmock-dev     test -e /usr/include/gmock/gmock.h
  need libbenchmark-dev test -e /usr/include/benchmark/benchmark.h
  need libvterm-dev     pkg-config --exists vterm
  # labreport's page is tried in a real headless browser.
  need chromium         command -v chromium
  need clang-format     command -v clang-format
  # The install test renders every manual page.
  need man-db           command -v man
  need strace           command -v strace
  # `make fuzz`: clang and its libFuzzer and sanitizer runtimes.
  need clang            command -v clang++
  need libclang-rt-dev  sh -c 'ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a'
  # The laboratory's file server in the tests: Samba's smbd, the FUSE SMB
  # client, sshfs and a private sshd.
  need samba            test -x /usr/sbin/smbd
  need smbnetfs         command -v smbnetfs
  need sshfs            command -v sshfs
  need openssh-server   test -x /usr/sbin/sshd
  need fuse3            command -v fusermount3
}

# --- `make labtest` only: a QEMU guest with the distribution's kernel and its
# SMB client. ---
labtest() {
  need qemu-system-x86  command -v qemu-system-x86_64
  need cifs-utils       test -x /sbin/mount.cifs
  need busybox-static   sh -c 'busybox --list | grep -qx cpio'
  need kmod             command -v depmod
}

programs
if [[ $group != programs ]]; then tests; fi
if [[ $group == labtest ]]; then labtest; fi

if ((${#missing[@]})); then
  echo "install-deps: installing ${missing[*]}"
  sudo=""
  if [[ $(id -u) -ne 0 ]]; then sudo=sudo; fi
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi
