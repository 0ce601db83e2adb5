#!/usr/bin/env bash
# Where a build's number comes from (cmake/BuildNumber.cmake), on a small project that uses it
# as the real one does, in a scratch repository whose main line has a merged branch:
#   a clone            the commits along the first-parent history, not all commits;
#   the next commit    one more;
#   a source tarball   its BUILD_NUMBER file, also when unpacked inside another repository;
#   a bare archive     0, with a warning;
#   a shallow clone    0 with a warning, never a wrong number;
#   by hand            -DOPTIK_BUILD_NUMBER, within 0..65535.
# Usage: check-build-number.sh SOURCE SCRATCH
set -euo pipefail
source=$(realpath "$1") scratch=$2
fail() { echo "FAIL: $*" >&2; exit 1; }
rm -rf "$scratch"
mkdir -p "$scratch"
scratch=$(realpath "$scratch")
trap '[ -n "${KEEP:-}" ] || rm -rf "$scratch"' EXIT
export GIT_AUTHOR_NAME=test GIT_AUTHOR_EMAIL=test@invalid GIT_COMMITTER_NAME=test GIT_COMMITTER_EMAIL=test@invalid
export GIT_CONFIG_NOSYSTEM=1 HOME=$scratch

repo=$scratch/repo
mkdir -p "$repo/cmake"
cp "$source/cmake/BuildNumber.cmake" "$repo/cmake/"
cat > "$repo/CMakeLists.txt" <<'EOF'
cmake_minimum_required(VERSION 3.25)
include(cmake/BuildNumber.cmake)
project(probe VERSION 1.0.${OPTIK_BUILD_NUMBER} LANGUAGES NONE)
message(STATUS "version ${PROJECT_VERSION}")
EOF
git() { command git -C "$repo" "$@" >/dev/null; }
git init -q -b main
git add -A && git commit -q -m one
echo 2 > "$repo/a" && git add a && git commit -q -m two
git checkout -q -b topic
for n in 3 4 5; do echo "$n" > "$repo/b" && git add b && git commit -q -m "topic $n"; done
git checkout -q main
git merge -q --no-ff -m merge topic
# main: one, two, merge (3 along the first parent); 6 commits in all.

version() {  # version DIR [ARGS...]: the version that configuring DIR makes, or the failure
    local dir=$1; shift
    rm -rf "$scratch/build"
    cmake -S "$dir" -B "$scratch/build" "$@" > "$scratch/out" 2>&1 || { echo failed; return; }
    sed -n 's/^-- version //p' "$scratch/out"
}
expect() {  # expect WHAT GOT WANTED
    [ "$2" = "$3" ] || fail "$1: got '$2', expected '$3' ($(tr '\n' ' ' < "$scratch/out"))"
    echo "$1: $2"
}

expect "a clone, main after a merge" "$(version "$repo")" 1.0.3
echo 6 > "$repo/a" && git commit -q -am six
expect "the next commit on main" "$(version "$repo")" 1.0.4

mkdir -p "$scratch/extra"
echo 4 > "$scratch/extra/BUILD_NUMBER"
command git -C "$repo" archive --format=tar --prefix=probe-1.0.4/ --add-file="$scratch/extra/BUILD_NUMBER" HEAD |
    tar -C "$scratch" -xf -
expect "the source tarball" "$(version "$scratch/probe-1.0.4")" 1.0.4
# A number other than the surrounding repository's count (4), to tell which one was taken.
mkdir -p "$scratch/other"
echo 9 > "$scratch/other/BUILD_NUMBER"
command git -C "$repo" archive --format=tar --prefix=inner/probe/ --add-file="$scratch/other/BUILD_NUMBER" HEAD |
    tar -C "$repo" -xf -
expect "a source tarball inside another repository" "$(version "$repo/inner/probe")" 1.0.9

command git -C "$repo" archive --format=tar --prefix=bare/ HEAD | tar -C "$scratch" -xf -
expect "an archive without BUILD_NUMBER" "$(version "$scratch/bare")" 1.0.0
grep -q 'No git history and no BUILD_NUMBER' "$scratch/out" || fail "no warning for an unnumbered build"

command git clone -q --depth 1 "file://$repo" "$scratch/shallow"
expect "a shallow clone" "$(version "$scratch/shallow")" 1.0.0
grep -q 'shallow' "$scratch/out" || fail "the shallow clone's number 0 does not say why"

expect "given by hand" "$(version "$scratch/bare" -DOPTIK_BUILD_NUMBER=65535)" 1.0.65535
expect "given by hand, too large for Windows Installer" "$(version "$scratch/bare" -DOPTIK_BUILD_NUMBER=65536)" failed
echo "the build number comes from the right place in every case"
