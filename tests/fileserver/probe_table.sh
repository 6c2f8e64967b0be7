#!/usr/bin/env bash
# The table of what the file servers of the tests give two mounts of one
# share: the probe run across each pair of "PCs" of lab_servers.sh, beside
# one directory seen twice on the local disk.
#
#   probe_table.sh PROBE_BINARY [--wait SECONDS]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
probe=$1
shift
if [[ -z ${TARVO_LAB_DIR:-} ]]; then
    exec bash "$here/with_servers.sh" bash "$0" "$probe" "$@"
fi
pc() { awk -v name="$1" '$1 == name { print $3 }' "$TARVO_LAB_DIR/pcs"; }
local_dir=$(mktemp -d "${TMPDIR:-/tmp}/tarvo-probe.XXXXXX")
trap 'rm -rf "$local_dir"' EXIT
"$probe" "$@" \
    "local disk=$local_dir,$local_dir" \
    "FUSE SMB, case-blind=$(pc pc1),$(pc pc2)" \
    "FUSE SMB, case-sensitive=$(pc pc3),$(pc pc4)" \
    "sshfs=$(pc pc5),$(pc pc6)" \
    "server and FUSE SMB=$TARVO_LAB_DIR/share,$(pc pc1)"
