#!/usr/bin/env bash
# The Windows program's command line under Wine, with its output redirected as a script or a
# school's deployment tool would take it: /? and --help print the usage in German and English,
# /version the version, all with status 0; an unknown option or language prints one line on
# the error output and ends with status 2 before any window. Usage: check-command-line.sh EXE VERSION
set -uo pipefail
exe=$1
version=$2
fail() { echo "FAIL: $*" >&2; exit 1; }
[ -f "$exe" ] || fail "missing $exe (cmake --workflow --preset windows)"

run() {  # run WORDS...: sets out, err, status
    out=$(timeout 60 /usr/lib/wine/wine64 "$exe" "$@" 2>/tmp/optik-cmdline-err.$$)
    status=$?
    err=$(cat /tmp/optik-cmdline-err.$$)
    rm -f /tmp/optik-cmdline-err.$$
}

for help in '/?' --help; do
    run "$help"
    [ "$status" -eq 0 ] || fail "$help ended with $status"
    grep -q '^Aufruf / Usage: optikbank \[/lang xx\]' <<<"$out" || fail "$help: no usage line: $out"
    grep -q 'Sprache / language: de en tr uk ru pl ar fa' <<<"$out" || fail "$help: no languages: $out"
    grep -q 'nur für diesen Start' <<<"$out" || fail "$help: German text not UTF-8: $out"
done
run /version
[ "$status" -eq 0 ] && [ "$out" = "optikbank $version" ] || fail "/version gave $status '$out'"
for words in '/lang xx' '--lang=xx' '/bogus' '/lang'; do
    # shellcheck disable=SC2086  # the words are split on purpose
    run $words
    [ "$status" -eq 2 ] || fail "$words ended with $status, not 2"
    [ -z "$out" ] || fail "$words printed on the standard output: $out"
    [ "$(wc -l <<<"$err")" -eq 1 ] && grep -q '/lang de en tr uk ru pl ar fa' <<<"$err" \
        || fail "$words: not one line naming what exists: $err"
done
echo "command line as expected"
