#!/usr/bin/env bash
# What the Windows build hands out, as it leaves build-windows/dist/: a 64-bit, stripped
# program that imports only DLLs every Windows has, with its manifest (no administrator
# rights, per-monitor DPI awareness), icon and version information; the zip with the program,
# the licence and the read-me files in German and English (CRLF line ends); the MSI with its
# fixed upgrade code, installing for all users.
# Usage: check-dist.sh DIST VERSION
set -euo pipefail
dist=$1
version=$2
exe=$dist/optikbank.exe
zip=$dist/optikbank-$version-windows-x64.zip
msi=$dist/optikbank-$version-x64.msi
fail() { echo "FAIL: $*" >&2; exit 1; }
for f in "$exe" "$zip" "$msi"; do [ -f "$f" ] || fail "missing $f (cmake --workflow --preset windows)"; done

headers=$(x86_64-w64-mingw32-objdump -p "$exe")
grep -q '^Magic[[:space:]]*020b' <<<"$headers" || fail "not a 64-bit (PE32+) program"
grep -q '^Subsystem[[:space:]]*00000002' <<<"$headers" || fail "not a Windows GUI program"
imports=$(sed -n 's/^\tDLL Name: //p' <<<"$headers" | tr 'a-z' 'A-Z' | sort -u)
# UIAUTOMATIONCORE (Windows 7 on) and OLEAUT32 (its strings and arrays): screen readers' UI Automation.
for dll in $imports; do
    case $dll in KERNEL32.DLL|USER32.DLL|GDI32.DLL|MSVCRT.DLL|WINMM.DLL|UIAUTOMATIONCORE.DLL|OLEAUT32.DLL) ;;
        *) fail "imports $dll, which is not part of every Windows";; esac
done
sections=$(x86_64-w64-mingw32-objdump -h "$exe")
! grep -q '\.debug' <<<"$sections" || fail "not stripped"
# A guard against a runtime pulled in whole by mistake, with room for the features to come.
[ "$(stat -c %s "$exe")" -le $((700 * 1024)) ] || fail "larger than 700 KiB"
grep -aq 'level="asInvoker"' "$exe" || fail "manifest without asInvoker"
grep -aq 'PerMonitorV2' "$exe" || fail "manifest without PerMonitorV2"
# Whole outputs go into variables first: grep -q would end a pipe early (pipefail).
texts=$(strings -el "$exe")
grep -qx 'Optikbank: Bildentstehung an der Sammellinse' <<<"$texts" || fail "no German version information"
grep -qx 'Optical bench: image formation by a converging lens' <<<"$texts" || fail "no English version information"
grep -qx "$version" <<<"$texts" || fail "version information without $version"
# Resource types at the top of the resource tree: 0x0e icon group, 0x10 version, 0x18 manifest.
resourceTypes=$(sed -n '/The .rsrc Resource Directory section/,$p' <<<"$headers" | sed -n 's/^0[0-9a-f]\{2\}   Entry: ID: 0x\([0-9a-f]*\),.*/\1/p' | tr '\n' ' ')
for type in 00000e 000010 000018; do
    grep -q "$type" <<<"$resourceTypes" || fail "no resource of type 0x$type (has: $resourceTypes)"
done

listing=$(unzip -Z1 "$zip" | sort | tr '\n' ' ')
[ "$listing" = "LICENSE.txt LIESMICH.txt README.txt optikbank.exe " ] || fail "zip holds: $listing"
unzip -p "$zip" optikbank.exe | cmp -s - "$exe" || fail "the zip's program is not dist/optikbank.exe"
for text in LIESMICH.txt README.txt; do
    content=$(unzip -p "$zip" "$text")
    grep -q $'\r$' <<<"$content" || fail "$text without CRLF line ends"
    grep -q "msiexec /i optikbank-$version-x64.msi /qn" <<<"$content" || fail "$text says nothing of the MSI"
done
grep -q 'Trotzdem ausführen' <<<"$(unzip -p "$zip" LIESMICH.txt)" || fail "LIESMICH.txt says nothing of the SmartScreen warning"
grep -q 'Run anyway' <<<"$(unzip -p "$zip" README.txt)" || fail "README.txt says nothing of the SmartScreen warning"

properties=$(msiinfo export "$msi" Property)
grep -q $'^UpgradeCode\t{432686E9-1599-4034-A562-D1812D62B67D}' <<<"$properties" || fail "upgrade code changed"
grep -q $'^ALLUSERS\t1' <<<"$properties" || fail "MSI not for all users"
grep -q $'^ProductVersion\t'"$version" <<<"$properties" || fail "MSI version is not $version"
grep -q '432686E9' <<<"$(msiinfo export "$msi" Upgrade)" || fail "MSI replaces no older version"
# The check sums name this build's three outputs, whatever earlier versions left in dist/.
sums=$(awk '{print $2}' "$dist/SHA256SUMS" | tr '\n' ' ')
[ "$sums" = "optikbank-$version-windows-x64.zip optikbank-$version-x64.msi optikbank.exe " ] ||
    fail "SHA256SUMS lists: $sums"
(cd "$dist" && sha256sum --quiet -c SHA256SUMS) || fail "SHA256SUMS does not match the files"
echo "dist/ is complete: program, zip and MSI"
