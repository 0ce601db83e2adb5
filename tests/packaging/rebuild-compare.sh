#!/usr/bin/env bash
# Builds one output once more from a copy of the source tree in another folder, now, with the
# build's time stamp, and compares it byte for byte with the build that ./test.sh made: two
# builds of one source in two places at two times must give the same files.
#   deb      the Debian package (REFERENCE: the folder of the package test's .deb)
#   web      the single page and every file of the site (REFERENCE: build-web/dist)
#   windows  the program, the zip, the MSI (REFERENCE: build-windows/dist)
# SHA256SUMS is compared too. On a difference: diffoscope REFERENCE-FILE REBUILT-FILE explains it.
# Usage: rebuild-compare.sh KIND SOURCE SCRATCH REFERENCE SOURCE_DATE_EPOCH
set -euo pipefail
kind=$1 source=$2 scratch=$3 reference=$4
export SOURCE_DATE_EPOCH=$5
src=$scratch/optikbank
jobs=$(nproc)
[ -d "$reference" ] || { echo "no $reference to compare with: build it first" >&2; exit 1; }

# The source as it is (committed or not), without build trees and ignored files.
rm -rf "$scratch"
mkdir -p "$src"
if git -C "$source" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git -C "$source" ls-files -z --cached --others --exclude-standard |
        (cd "$source" && xargs -0 -r sh -c 'for f; do [ -f "$f" ] && printf "%s\0" "$f"; done' sh) |
        tar -C "$source" --null -T - -cf - | tar -C "$src" -xf -
else
    tar -C "$source" --exclude='./build*' -cf - . | tar -C "$src" -xf -
fi

start=$(date +%s)
cd "$src"
case $kind in
deb)
    cmake -S . -B build -G Ninja -DOPTIK_TESTS=OFF -DOPTIK_BENCHMARKS=OFF >/dev/null
    cmake --build build -j "$jobs" >/dev/null
    cpack -G DEB --config build/CPackConfig.cmake -B "$scratch/deb" >/dev/null
    rebuilt=$scratch/deb
    rm -rf "$rebuilt/_CPack_Packages"
    ;;
web)
    cmake --preset web >/dev/null
    cmake --build --preset web -j "$jobs" >/dev/null
    rebuilt=$src/build-web/dist
    ;;
windows)
    cmake --preset windows -DOPTIK_TESTS=OFF >/dev/null
    cmake --build --preset windows -j "$jobs" >/dev/null
    rebuilt=$src/build-windows/dist
    ;;
*) echo "unknown kind $kind" >&2; exit 2;;
esac
echo "rebuilt $kind in $(( $(date +%s) - start )) s in $src"

# Every file on either side, by name relative to its folder (the package folder holds only .deb).
list() { (cd "$1" && find . -type f ! -path './_CPack_Packages/*' | sort); }
fail=0
while read -r name; do
    a=$reference/$name b=$rebuilt/$name
    if [ ! -f "$a" ] || [ ! -f "$b" ]; then
        echo "DIFFERENT $name: only in $([ -f "$a" ] && echo "$reference" || echo "$rebuilt")"
        fail=1
    elif cmp -s "$a" "$b"; then
        echo "same      $name"
    else
        echo "DIFFERENT $name: $(cmp -l "$a" "$b" 2>/dev/null | wc -l) bytes differ (diffoscope $a $b)"
        fail=1
    fi
done < <(sort -u <(list "$reference") <(list "$rebuilt"))
exit "$fail"
