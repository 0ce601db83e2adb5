#!/bin/sh
# Runs a fuzz target from its committed corpus. New inputs go into a fresh working corpus in
# the build tree, never into the committed one; a finding is written there as crash-*, leak-*
# or timeout-* and fails the run. The budget and the seed are libFuzzer options:
#   -seed=1 -runs=N          the test's run: the same inputs, and so the same result, every time
#   -max_total_time=SECONDS  an exploratory run (a random seed unless -seed is given)
# The committed inputs are handed over in one sorted, comma-separated list and address randomisation is off
# for the run, since libFuzzer's mutations take their cues from compared values, pointers
# among them: with both fixed, a seed and a number of runs give one sequence of inputs.
# Usage: runFuzzer.sh FUZZER SEED_CORPUS WORK_DIR [libFuzzer options...]
set -eu
fuzzer=$1 seeds=$2 work=$3
shift 3
rm -rf "$work/corpus" "$work/findings"
mkdir -p "$work/corpus" "$work/findings"
find "$seeds" -type f | LC_ALL=C sort | paste -sd, - >"$work/seeds.txt"
# Many containers refuse to change the personality: then say so plainly and run with
# randomisation on. The run still finds what it finds; only its exact sequence of inputs may
# vary from run to run.
norandom="setarch $(uname -m) -R"
if ! $norandom true 2>/dev/null; then
    echo "runFuzzer.sh: address randomisation cannot be turned off here (setarch -R refused);" \
         "running with it on, so this run's inputs may differ from another's" >&2
    norandom=""
fi
exec $norandom "$fuzzer" "$work/corpus" -seed_inputs=@"$work/seeds.txt" -reload=0 \
     -timeout=30 -artifact_prefix="$work/findings/" -print_final_stats=1 "$@"
