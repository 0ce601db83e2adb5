#!/usr/bin/env bash
# Checks the control fields and the file list of the built package: SDL2 and ATK come in as
# dependencies derived from the linked libraries, and the program, desktop entry, icons,
# metadata and copyright land where a desktop and a software centre look for them.
# Usage: check-deb.sh OUTDIR
set -euo pipefail
deb=$(ls "$1"/optikbank_*.deb)
fail=0
expectField() {
    local value
    value=$(dpkg-deb --field "$deb" "$1")
    if ! grep -Eq "$2" <<<"$value"; then
        echo "field $1 is '$value', expected to match /$2/" >&2
        fail=1
    fi
}
expectField Package '^optikbank$'
expectField Section '^education$'
expectField Depends '(^|, )libsdl2-2\.0-0( |,|$)'
expectField Depends '(^|, )libc6( |,|$)'
# The screen-reader layer's libraries, derived from the links as SDL2's is.
expectField Depends '(^|, )libatk1\.0-0( |,|$)'
expectField Depends '(^|, )libatk-bridge2\.0-0( |,|$)'
expectField Maintainer '@example\.org>$'

files=$(dpkg-deb --contents "$deb" | awk '{print $1, $NF}')
for path in ./usr/bin/optikbank \
            ./usr/share/applications/org.example.optikbank.desktop \
            ./usr/share/metainfo/org.example.optikbank.metainfo.xml \
            ./usr/share/icons/hicolor/scalable/apps/optikbank.svg \
            ./usr/share/icons/hicolor/128x128/apps/optikbank.png \
            ./usr/share/doc/optikbank/copyright; do
    grep -q " $path\$" <<<"$files" || { echo "missing in the package: $path" >&2; fail=1; }
done
grep -q '^-rwxr-xr-x ./usr/bin/optikbank$' <<<"$files" ||
    { echo "/usr/bin/optikbank is not an executable file of mode 0755" >&2; fail=1; }
exit "$fail"
