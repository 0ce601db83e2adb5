#!/usr/bin/env bash
# Builds every output of a release from this source tree into one folder named for the
# version, build-release/optikbank-VERSION/: the Debian package, the single page, the site as
# a zip, the Windows program, its zip and its MSI, the licence, the source of the commit as a
# tarball, release notes in English and German, and SHA256SUMS of them all. Every file carries
# the time of the last commit (SOURCE_DATE_EPOCH, unless set), so that anyone who runs this on
# the same commit gets the same bytes.
# The version is the build's (cmake/BuildNumber.cmake): a release is a commit, so the tree
# must hold no change that is not committed. From an unpacked source tarball (no git) the
# same outputs are built, without the tarball itself.
# Usage: tools/release.sh   (needs what ./test.sh installs)
set -euo pipefail
cd "$(dirname "$0")/.."
clone=
if git rev-parse --is-inside-work-tree >/dev/null 2>&1 &&
   [ "$(git rev-parse --show-toplevel)" = "$(pwd -P)" ]; then
    clone=yes
    changes=$(git status --porcelain --untracked-files=normal)
    if [ -n "$changes" ]; then
        echo "tools/release.sh: the tree has changes that are not committed; a release is built" >&2
        echo "from a commit only (commit or stash them first):" >&2
        echo "$changes" >&2
        exit 1
    fi
fi
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
    if [ -n "$clone" ]; then SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)
    else SOURCE_DATE_EPOCH=$(stat -c %Y CMakeLists.txt); fi
fi
export SOURCE_DATE_EPOCH
builds=build-release
jobs=$(nproc)

cmake -S . -B $builds/desktop -G Ninja -DOPTIK_TESTS=OFF -DOPTIK_BENCHMARKS=OFF >/dev/null
version=$(cat $builds/desktop/VERSION)
out=$builds/optikbank-$version
cmake --build $builds/desktop -j "$jobs"
rm -rf $builds/deb
cpack -G DEB --config $builds/desktop/CPackConfig.cmake -B "$PWD/$builds/deb" >/dev/null
cmake --preset web -B $builds/web >/dev/null
cmake --build $builds/web -j "$jobs"
cmake --preset windows -B $builds/windows -DOPTIK_TESTS=OFF >/dev/null
cmake --build $builds/windows -j "$jobs"

rm -rf "$out"
mkdir -p "$out"
cp $builds/deb/optikbank_"$version"_*.deb $builds/web/dist/optikbank.html "$out"/
cp $builds/windows/dist/optikbank.exe $builds/windows/dist/optikbank-"$version"-*.zip \
   $builds/windows/dist/optikbank-"$version"-*.msi "$out"/

# The site as a zip made as the Windows zip is: sorted names, fixed times, modes and zone.
site=$builds/site-stage
rm -rf $site
mkdir -p $site
cp -r $builds/web/dist/site $site/site
find $site -type d -exec chmod 0755 {} + -o -type f -exec chmod 0644 {} +
find $site -exec touch -d "@$SOURCE_DATE_EPOCH" {} +
(cd $site && find site -type f | LC_ALL=C sort |
    TZ=UTC zip -X -D -q -@ "$OLDPWD/$out/optikbank-$version-site.zip")

for notes in RELEASE-NOTES.txt VERSIONSHINWEISE.txt; do
    sed "s/@VERSION@/$version/g" packaging/release/$notes > "$out/$notes"
done
cp LICENSE "$out/LICENSE"

# The source of exactly this commit, with its build number (a tarball holds no history to
# count): unpacked, it builds the same version.
if [ -n "$clone" ]; then
    extra=$(mktemp -d)
    trap 'rm -rf "$extra"' EXIT
    echo "${version##*.}" > "$extra/BUILD_NUMBER"
    git archive --format=tar --prefix="optikbank-$version/" --add-file="$extra/BUILD_NUMBER" HEAD |
        gzip -9n > "$out/optikbank-$version-source.tar.gz"
else
    echo "no git clone: the release folder holds no source tarball" >&2
fi
chmod 0644 "$out"/*
cmake -DDIR="$out" "-DFILES=$(cd "$out" && ls | grep -vx SHA256SUMS | paste -sd';')" -P cmake/Checksums.cmake
echo "release $version in $out:"
(cd "$out" && ls -l && sha256sum -c SHA256SUMS)
