#!/bin/sh
# A log and a configuration that are pipes nobody writes to. Each run must end
# at once (the log is skipped, the configuration is error 5); a run that opens
# them to read waits for ever. tests/hostile holds the same two cases.
# Usage: fuzz/regressions/hostile-pipe-as-log.sh path/to/mdr
set -eu
mdr=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir"
printf 'CONFIG = A20L07\r\n' > mdr-201.cnf
mkfifo system.log cnf.fifo
status=0
timeout 10 "$mdr" /CNF=mdr-201.cnf > log.out || status=$?
[ "$status" -eq 0 ] && tail -n 1 log.out | grep -q "no callers found" || { echo "pipe as log: exit $status"; exit 1; }
status=0
timeout 10 "$mdr" /CNF=cnf.fifo > cnf.out || status=$?
[ "$status" -eq 251 ] || { echo "pipe as configuration: exit $status"; exit 1; }
echo "both runs ended as they should"
