#!/bin/sh
# Runs a fuzz target for a fixed number of seconds from its committed corpus. New inputs go
# into a fresh working corpus in the build tree, never into the committed one; a finding is
# written there as crash-*, leak-* or timeout-* and fails the run.
# Usage: runFuzzer.sh FUZZER SEED_CORPUS WORK_DIR SECONDS [libFuzzer options...]
set -eu
fuzzer=$1 seeds=$2 work=$3 seconds=$4
shift 4
rm -rf "$work/corpus" "$work/findings"
mkdir -p "$work/corpus" "$work/findings"
exec "$fuzzer" "$work/corpus" "$seeds" -max_total_time="$seconds" -timeout=30 \
     -artifact_prefix="$work/findings/" -print_final_stats=1 "$@"
