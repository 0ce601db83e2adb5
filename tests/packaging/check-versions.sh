#!/usr/bin/env bash
# Every output says the one version of its build, and says its licence: the .deb (control
# field, changelog, manual pages, AppStream metadata), the Windows program (version
# information, fixed and as text), the MSI (product version, the program's version in its file
# table), the Windows zip and its read-mes, the single page and the site (page metadata, the
# licence beside the page). In a git clone the build number is the count of commits along the
# first-parent history.
# Usage: check-versions.sh VERSION SOURCE DEB-FOLDER UNPACKED-ROOT WEB-DIST WINDOWS-DIST
set -euo pipefail
version=$1 source=$2 debDir=$3 root=$4 web=$5 windows=$6
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
expect() {  # expect WHAT SHOWN
    if [ "$2" = "$version" ]; then echo "$version  $1"; else fail "$1 says '$2', not $version"; fi
}

[[ $version =~ ^[0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "version '$version' is not major.minor.build"
if git -C "$source" rev-parse --is-inside-work-tree >/dev/null 2>&1 &&
   [ "$(git -C "$source" rev-parse --show-toplevel)" = "$(cd "$source" && pwd -P)" ]; then
    expect "build number: commits along the first-parent history" \
           "${version%.*}.$(git -C "$source" rev-list --count --first-parent HEAD)"
fi

deb=$debDir/optikbank_${version}_amd64.deb
[ -f "$deb" ] || fail "no $deb"
[ -f "$deb" ] && expect "deb: Version field" "$(dpkg-deb --field "$deb" Version)"
expect "deb: changelog, latest entry" \
       "$(zcat "$root/usr/share/doc/optikbank/changelog.gz" | sed -n '1s/^optikbank (\(.*\)) .*/\1/p')"
for page in man/man1 man/de/man1; do
    expect "deb: manual page $page" \
           "$(zcat "$root/usr/share/$page/optikbank.1.gz" | sed -n 's/^\.TH .* "optikbank \([^"]*\)".*/\1/p')"
    zcat "$root/usr/share/$page/optikbank.1.gz" | grep -q "optikbank\\\\-$version\\\\-source.tar.gz" ||
        fail "manual page $page does not say where the source is"
done
expect "deb: AppStream metadata, latest release" \
       "$(sed -n 's/.*<release version="\([^"]*\)".*/\1/p' \
              "$root/usr/share/metainfo/org.example.optikbank.metainfo.xml" | head -n1)"
grep -q '^License: GPL-2.0-or-later' "$root/usr/share/doc/optikbank/copyright" ||
    fail "deb: copyright names no licence"

exe=$windows/optikbank.exe
expect "exe: fixed file version (last part 0)" "$(python3 - "$exe" <<'EOF'
import struct, sys
data = open(sys.argv[1], 'rb').read()
at = data.find(struct.pack('<I', 0xFEEF04BD))
ms, ls = struct.unpack('<II', data[at + 8:at + 16])
print('%d.%d.%d' % (ms >> 16, ms & 0xFFFF, ls >> 16) if ls & 0xFFFF == 0 else 'last part %d' % (ls & 0xFFFF))
EOF
)"
while read -r shown; do expect "exe: version information text" "$shown"; done \
    < <(strings -el "$exe" | grep -A1 -x 'FileVersion\|ProductVersion' | grep -vx 'FileVersion\|ProductVersion\|--')
msi=$windows/optikbank-$version-x64.msi
expect "msi: product version" "$(msiinfo export "$msi" Property | tr -d '\r' | sed -n 's/^ProductVersion\t//p')"
expect "msi: program's version in the file table (last part 0)" \
       "$(msiinfo export "$msi" File | tr -d '\r' | awk -F'\t' '$1 == "optikbank.exe" {sub(/\.0$/, "", $5); print $5}')"
zip=$windows/optikbank-$version-windows-x64.zip
[ -f "$zip" ] || fail "no $zip"
for text in README.txt LIESMICH.txt; do
    expect "zip: $text" "$(unzip -p "$zip" "$text" | tr -d '\r' | sed -n '1s/^\xef\xbb\xbf//; 1s/^Optikbank \([^ ]*\) .*/\1/p')"
    unzip -p "$zip" "$text" | grep -q "optikbank-$version-source.tar.gz" || fail "zip: $text does not say where the source is"
done

for page in "$web/optikbank.html" "$web/site/index.html"; do
    expect "page: ${page#"$web"/}" "$(sed -n 's/.*<meta name="generator" content="optikbank \([^"]*\)">.*/\1/p' "$page")"
    grep -q '<meta name="dcterms.rights" content="GPL-2.0-or-later' "$page" || fail "$page names no licence"
done
grep -q '<link rel="license" href="LICENSE.txt">' "$web/site/index.html" || fail "the site's page links no licence"
cmp -s "$web/site/LICENSE.txt" "$source/LICENSE" || fail "the site holds no LICENSE.txt"
[ "$failures" -eq 0 ] || exit 1
echo "every output says $version and its licence"
