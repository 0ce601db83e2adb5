#!/bin/sh
# runFuzzer.sh where the container refuses setarch -R: it says so on stderr and still runs the
# fuzzer with every option. A stand-in setarch that always fails and a stand-in fuzzer that
# prints its arguments take the place of the real ones.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/bin" "$scratch/seeds"
printf '#!/bin/sh\necho "setarch: failed to set personality: Operation not permitted" >&2\nexit 1\n' >"$scratch/bin/setarch"
printf '#!/bin/sh\necho "ran with $*"\n' >"$scratch/fuzzer"
chmod +x "$scratch/bin/setarch" "$scratch/fuzzer"
echo seed >"$scratch/seeds/a"
status=0
PATH="$scratch/bin:$PATH" "$here/runFuzzer.sh" "$scratch/fuzzer" "$scratch/seeds" "$scratch/work" \
    -runs=7 >"$scratch/out" 2>"$scratch/err" || status=$?
fail() { echo "runFuzzerTest: $1" >&2; cat "$scratch/out" "$scratch/err" >&2; exit 1; }
[ "$status" -eq 0 ] || fail "exit status $status"
grep -q "address randomisation cannot be turned off" "$scratch/err" || fail "no word of the refusal"
grep -q -- "-runs=7" "$scratch/out" || fail "the fuzzer did not run with the test's options"
echo "runFuzzerTest: refusal said, fuzzer ran"
