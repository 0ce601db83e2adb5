#!/usr/bin/env bash
# The MSI over what school PCs already have, in a scratch Wine prefix, all silent:
#   1. each kind of 1.0.0 build handed out (product code derived from the version, and a
#      random one): the current MSI over it leaves one entry, its own version, and its program
#      in place of the old one (a PC with both at once, two entries, is left with one of them
#      under Wine, whose FindRelatedProducts stops after the first related product it finds;
#      Windows lists and removes every one);
#   2. the build before this one installed into a folder of the administrator's choice; the
#      current MSI upgrades it in that folder; the older MSI is refused afterwards (no
#      downgrade); the removal deletes the chosen folder;
#   and after each removal no file, folder, entry, shortcut or registry key is left.
# The older MSIs are built here with wixl: the 1.0.0 one from its .wxs as handed out, the
# previous build's from this source's template at a lower build number. Their program is the
# current one with a few bytes appended, so that the test sees which program is installed.
# Usage: check-msi-upgrade.sh DIST VERSION SOURCE-DIR SCRATCH
set -euo pipefail
dist=$(realpath "$1") version=$2 source=$(realpath "$3") scratch=$4
msi=$dist/optikbank-$version-x64.msi
fail() { echo "FAIL: $*" >&2; exit 1; }
[ -f "$msi" ] || fail "missing $msi (cmake --workflow --preset windows)"
export WINEPREFIX=$scratch/prefix WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe,winebus.sys,wineusb.sys="
unset DISPLAY WAYLAND_DISPLAY
wine=/usr/lib/wine/wine64
upgradeCode=432686E9-1599-4034-A562-D1812D62B67D
defaultDir="$WINEPREFIX/drive_c/Program Files/optikbank"
chosenDir="$WINEPREFIX/drive_c/Lehrmittel/Optikbank"
entries=("$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Optikbank.lnk"
         "$WINEPREFIX/drive_c/users/$(id -un)/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Optikbank.lnk")

cleanUp() {
    wineserver -k 2>/dev/null || true
    [ -n "${KEEP:-}" ] || rm -rf "$scratch"
}
trap cleanUp EXIT

rm -rf "$scratch"
mkdir -p "$scratch/stage"
stage=$scratch/stage
cp "$dist/optikbank.exe" "$stage/optikbank.exe"
printf 'an older build\n' >> "$stage/optikbank.exe"
unzip -p "$dist/optikbank-$version-windows-x64.zip" LICENSE.txt > "$stage/LICENSE.txt"
cp "$source/platform/windows/optikbank.ico" "$stage/optikbank.ico"
buildMsi() {  # buildMsi WXS OUTPUT
    (cd "$stage" && wixl --arch x64 --output "$2" "$1") || fail "wixl could not build $(basename "$2")"
}
buildNumber=${version##*.}
[ "$buildNumber" -ge 1 ] || fail "version $version has no build number above 0 to go below"
previous=${version%.*}.$((buildNumber - 1))
cp "$source/tests/windows/optikbank-1.0.0.wxs" "$stage/derived.wxs"
sed "s/Product Id=\"[0-9A-F-]*\"/Product Id=\"$(cat /proc/sys/kernel/random/uuid)\"/" \
    "$stage/derived.wxs" > "$stage/random.wxs"
sed -e "s/@OPTIK_PRODUCT_CODE@/$(cat /proc/sys/kernel/random/uuid)/" -e "s/@PROJECT_VERSION@/$previous/g" \
    -e "s/@OPTIK_UPGRADE_CODE@/$upgradeCode/" "$source/packaging/windows/optikbank.wxs.in" > "$stage/previous.wxs"
buildMsi derived.wxs "$scratch/old-derived-1.0.0.msi"
buildMsi random.wxs "$scratch/old-random-1.0.0.msi"
buildMsi previous.wxs "$scratch/previous-$previous.msi"

mkdir -p "$(dirname "$WINEPREFIX")"
# A wineserver still ending from an earlier prefix at this path has been seen to refuse the
# first start: say what wineboot said, end any server of the prefix and try once more.
if ! booted=$(timeout 120 wineboot --init 2>&1); then
    echo "wineboot failed once: ${booted:0:400}" >&2
    wineserver -k 2>/dev/null || true
    wineserver -w 2>/dev/null || true
    timeout 120 wineboot --init >/dev/null 2>&1 || fail "wineboot failed"
fi
timeout 60 "$wine" reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1

step=0
msiexec() {  # msiexec ARGS...: the status of a silent msiexec run, its log kept in scratch
    step=$((step + 1))
    local status=0
    timeout 180 "$wine" msiexec "$@" /qn /l*v "$(winepath -w "$scratch/msiexec-$step.log")" \
        >/dev/null 2>&1 || status=$?
    return "$status"
}
install() { local file=$1; shift; msiexec /i "$(winepath -w "$file")" "$@"; }
uninstall() { msiexec /x "$(winepath -w "$1")"; }
# The installed programs named Optikbank, one line "name version" each, from the list that
# "Apps & features" shows.
installed() {
    timeout 60 "$wine" reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' /s 2>/dev/null |
        tr -d '\r' | awk '/^HKEY/ {name = ""; version = ""}
            $1 == "DisplayName" {name = $3}
            $1 == "DisplayVersion" {version = $3}
            name == "Optikbank" && version != "" {print name, version; name = ""}'
}
expectInstalled() {  # expectInstalled "LINES" WHEN
    local now
    now=$(installed)
    [ "$now" = "$1" ] || fail "$2: installed programs are '${now//$'\n'/; }', expected '${1//$'\n'/; }'"
}
expectProgram() {  # expectProgram FOLDER WHEN: the current build's program is installed there
    [ -f "$1/optikbank.exe" ] || fail "$2: no program in $1"
    cmp -s "$1/optikbank.exe" "$dist/optikbank.exe" || fail "$2: the program in $1 is not this build's"
    [ -f "$1/LICENSE.txt" ] || fail "$2: no licence in $1"
}
expectNothingLeft() {  # expectNothingLeft WHEN
    [ -z "$(installed)" ] || fail "$1: still installed: $(installed)"
    for dir in "$defaultDir" "$chosenDir"; do [ ! -e "$dir" ] || fail "$1: left behind: $dir"; done
    for entry in "${entries[@]}"; do [ ! -e "$entry" ] || fail "$1: left behind: $entry"; done
    if timeout 60 "$wine" reg query 'HKLM\Software\optikbank' >/dev/null 2>&1; then
        fail "$1: left behind: the registry key HKLM\\Software\\optikbank"
    fi
}

for kind in derived random; do
    echo "1. a 1.0.0 build ($kind product code), then $version"
    install "$scratch/old-$kind-1.0.0.msi" || fail "the 1.0.0 build ($kind product code) did not install"
    expectInstalled "Optikbank 1.0.0" "the 1.0.0 build ($kind product code)"
    install "$msi" || fail "$version did not install over the 1.0.0 build ($kind product code)"
    expectInstalled "Optikbank $version" "after installing $version over the 1.0.0 build ($kind product code)"
    expectProgram "$defaultDir" "after installing $version over the 1.0.0 build ($kind product code)"
    uninstall "$msi" || fail "$version did not uninstall"
    expectNothingLeft "after uninstalling $version"
done

echo "2. $previous into a chosen folder, then $version, then $previous again"
install "$scratch/previous-$previous.msi" "INSTALLDIR=$(winepath -w "$chosenDir")\\" ||
    fail "$previous did not install into the chosen folder"
[ -f "$chosenDir/optikbank.exe" ] || fail "$previous: no program in the chosen folder $chosenDir"
install "$msi" || fail "$version did not install over $previous"
expectInstalled "Optikbank $version" "after installing $version over $previous"
expectProgram "$chosenDir" "after installing $version over $previous in the chosen folder"
[ ! -e "$defaultDir" ] || fail "the upgrade installed into $defaultDir instead of the chosen folder"
if install "$scratch/previous-$previous.msi"; then fail "the older $previous installed over $version"; fi
expectInstalled "Optikbank $version" "after trying to install the older $previous"
expectProgram "$chosenDir" "after trying to install the older $previous"
uninstall "$msi" || fail "$version did not uninstall from the chosen folder"
expectNothingLeft "after uninstalling $version from the chosen folder"
echo "the MSI upgrades every earlier build, keeps a chosen folder and leaves nothing behind"
