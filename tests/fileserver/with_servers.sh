#!/usr/bin/env bash
# Runs a command with the laboratory's file servers up (lab_servers.sh): the
# servers' directory is in TARVO_LAB_DIR, and everything is torn down when
# the command ends, however it ends. Status 77 (a skip) where FUSE or the
# server packages are missing.
#
#   with_servers.sh COMMAND [ARGUMENT...]
set -uo pipefail

here=$(cd "$(dirname "$0")" && pwd)
if ! reason=$(bash "$here/lab_servers.sh" check); then
    echo "skipped: $reason"
    exit 77
fi
lab=$(mktemp -d "${TMPDIR:-/tmp}/tarvo-fileserver.XXXXXX")
trap 'bash "$here/lab_servers.sh" stop "$lab"' EXIT
trap 'exit 143' TERM INT HUP
if ! bash "$here/lab_servers.sh" start "$lab"; then
    echo "the file servers did not start" >&2
    exit 1
fi
TARVO_LAB_DIR=$lab "$@"
