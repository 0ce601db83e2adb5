#!/usr/bin/env bash
# Unpacks the package into a scratch root (ROOTDIR, emptied first) as dpkg would install it, and
# validates the installed desktop entry, metadata and icons together.
# Usage: install-deb.sh OUTDIR ROOTDIR
set -euo pipefail
deb=$(ls "$1"/optikbank_*.deb)
root=$2
rm -rf "$root"
mkdir -p "$root"
dpkg-deb -x "$deb" "$root"
desktop-file-validate "$root/usr/share/applications/org.example.optikbank.desktop"
appstreamcli validate-tree --no-net "$root"
file "$root/usr/bin/optikbank" | grep -q 'ELF.*executable' ||
    { echo "the installed optikbank is not an ELF executable" >&2; exit 1; }
