#!/usr/bin/env bash
# Builds one output once more from a copy of the source tree in another folder, now, with the
# build's time stamp, and compares it byte for byte with the build that ./test.sh made: two
# builds of one source in two places at two times must give the same files.
#   deb      the Debian package (REFERENCE: the folder of the package test's .deb)
#   web      the single page and every file of the site (REFERENCE: build-web/dist)
#   windows  the program, the zip, the MSI (REFERENCE: build-windows/dist)
# The rebuild is configured as the reference's build tree (REFERENCE-BUILD) was: the same build
# type and sanitizer setting, and the same build number, which the copy (no git history, like
# a source tarball) gets in its BUILD_NUMBER file. Compared are the files that the reference's
# SHA256SUMS lists, and SHA256SUMS itself (for the deb: the one package of this version), not
# what earlier builds left in the folder. On a difference: diffoscope REFERENCE-FILE
# REBUILT-FILE explains it.
# Usage: rebuild-compare.sh KIND SOURCE SCRATCH REFERENCE SOURCE_DATE_EPOCH REFERENCE-BUILD [JOBS]
# JOBS (build jobs, all cores without it) is what the test declares to ctest as its processors.
set -euo pipefail
kind=$1 source=$2 scratch=$3 reference=$4 referenceBuild=$6
export SOURCE_DATE_EPOCH=$5
src=$scratch/optikbank
jobs=${7:-$(nproc)}
[ -d "$reference" ] || { echo "no $reference to compare with: build it first" >&2; exit 1; }
cache=$referenceBuild/CMakeCache.txt
[ -f "$cache" ] || { echo "no $cache: the reference's build tree is needed to rebuild it alike" >&2; exit 1; }
cached() { sed -n "s/^$1:[A-Z]*=//p" "$cache"; }
buildType=$(cached CMAKE_BUILD_TYPE)
sanitize=$(cached OPTIK_SANITIZE)
version=$(cat "$referenceBuild/VERSION")
buildNumber=${version##*.}
echo "the reference: version $version, build type ${buildType:-(none)}, sanitizers ${sanitize:-OFF}"
like=(-DCMAKE_BUILD_TYPE="$buildType" -DOPTIK_SANITIZE="${sanitize:-OFF}")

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
if git -C "$source" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    sourceNumber=$(git -C "$source" rev-list --count --first-parent HEAD)
    [ "$sourceNumber" = "$buildNumber" ] || {
        echo "the reference was built at build number $buildNumber, the source is at $sourceNumber: build the reference again" >&2
        exit 1; }
fi
echo "$buildNumber" > "$src/BUILD_NUMBER"

start=$(date +%s)
cd "$src"
case $kind in
deb)
    cmake -S . -B build -G Ninja -DOPTIK_TESTS=OFF -DOPTIK_BENCHMARKS=OFF "${like[@]}" >/dev/null
    cmake --build build -j "$jobs" >/dev/null
    cpack -G DEB --config build/CPackConfig.cmake -B "$scratch/deb" >/dev/null
    rebuilt=$scratch/deb
    rm -rf "$rebuilt/_CPack_Packages"
    ;;
web)
    cmake --preset web "${like[@]}" >/dev/null
    cmake --build --preset web -j "$jobs" >/dev/null
    rebuilt=$src/build-web/dist
    ;;
windows)
    cmake --preset windows -DOPTIK_TESTS=OFF "${like[@]}" >/dev/null
    cmake --build --preset windows -j "$jobs" >/dev/null
    rebuilt=$src/build-windows/dist
    ;;
*) echo "unknown kind $kind" >&2; exit 2;;
esac
echo "rebuilt $kind in $(( $(date +%s) - start )) s in $src"

# The outputs of this version on either side, by name relative to its folder.
list() {
    if [ "$kind" = deb ]; then
        (cd "$1" && find . -maxdepth 1 -type f -name "optikbank_${version}_*.deb" | sort)
    elif [ -f "$1/SHA256SUMS" ]; then
        echo ./SHA256SUMS
        sed 's/^[0-9a-f]*  /.\//' "$1/SHA256SUMS"
    else
        echo "no $1/SHA256SUMS" >&2
    fi
}
fail=0
[ -n "$(list "$reference")" ] || { echo "no output of version $version in $reference" >&2; exit 1; }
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
