#!/usr/bin/env bash
# What a packager and a school's IT check first on the built package: lintian (pedantic, with
# notes) finds no error, no warning, and none of the notes about missing hardening, unneeded
# sections, manual page or changelog; hardening-check finds the program in the package
# position-independent, with stack protector, fortified functions, read-only relocations and
# immediate binding. Stack clash protection shows only in functions with large frames, so
# "unknown" passes. Control flow protection is marked on the program only where the system's
# own C start files carry the mark (Debian 12's do not): without the mark, three in four of
# the program's functions must begin with endbr64 (the compiler leaves it out of local
# functions that are only called directly; the start files have none).
# Usage: check-hardening.sh OUTDIR ROOTDIR   (the package, and the scratch root it unpacked into)
set -euo pipefail
deb=$(ls "$1"/optikbank_*.deb)
program=$2/usr/bin/optikbank
fail=0

lint=$(lintian --pedantic --display-info "$deb" 2>&1 | grep -v 'running with root privileges' || true)
echo "lintian --pedantic --display-info:"
echo "${lint:-  (nothing)}"
bad=$(grep -E '^[EW]: |hardening-|binary-has-unneeded-section|no-manual-page|changelog' <<<"$lint" || true)
[ -z "$bad" ] || { echo "FAIL: lintian reports what a hardened, documented package must not have" >&2; fail=1; }

report=$(hardening-check "$program" || true)
echo "$report"
for feature in 'Position Independent Executable' 'Stack protected' 'Fortify Source functions' \
               'Read-only relocations' 'Immediate binding'; do
    grep -q "^ $feature: yes" <<<"$report" || { echo "FAIL: $feature" >&2; fail=1; }
done
grep -Eq '^ Stack clash protection: (yes|unknown)' <<<"$report" || { echo "FAIL: stack clash protection" >&2; fail=1; }

if ! grep -q '^ Control flow integrity: yes' <<<"$report"; then
    # Function starts from the unwind tables (kept by strip), instructions from the disassembly.
    starts=$(readelf --debug-dump=frames "$program" | sed -n 's/.* FDE .* pc=0*\([0-9a-f]*\)\.\..*/\1/p' | sort -u)
    marked=$(objdump -d --no-show-raw-insn "$program" | sed -n 's/^ *\([0-9a-f]*\):[[:space:]]*endbr64.*/\1/p' | sort -u)
    total=$(wc -l <<<"$starts")
    protected=$(comm -12 <(echo "$starts") <(echo "$marked") | wc -l)
    echo " Control flow protection: $protected of $total functions begin with endbr64"
    [ $((protected * 4)) -ge $((total * 3)) ] || { echo "FAIL: control flow protection" >&2; fail=1; }
fi
exit "$fail"
