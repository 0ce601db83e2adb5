#!/usr/bin/env bash
# Builds every output of a release from this source tree into one folder named for the
# version, build-release/optikbank-VERSION/: the Debian package, the single page, the site as
# a zip, the Windows program, its zip and its MSI, release notes in English and German, and
# SHA256SUMS of them all. Every file carries the time of the last commit (SOURCE_DATE_EPOCH,
# unless set), so that anyone who runs this on the same commit gets the same bytes.
# Usage: tools/release.sh   (needs what ./test.sh installs)
set -euo pipefail
cd "$(dirname "$0")/.."
version=$(sed -n 's/^project(optikbank VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
    SOURCE_DATE_EPOCH=$(git log -1 --format=%ct 2>/dev/null || stat -c %Y CMakeLists.txt)
fi
export SOURCE_DATE_EPOCH
builds=build-release
out=$builds/optikbank-$version
jobs=$(nproc)

cmake -S . -B $builds/desktop -G Ninja -DOPTIK_TESTS=OFF -DOPTIK_BENCHMARKS=OFF >/dev/null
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
chmod 0644 "$out"/*
cmake -DDIR="$out" -P cmake/Checksums.cmake
echo "release $version in $out:"
(cd "$out" && ls -l && sha256sum -c SHA256SUMS)
