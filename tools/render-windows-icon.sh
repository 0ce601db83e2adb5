#!/usr/bin/env bash
# Renders the Windows program icon (an .ico with 16 to 256 pixel images, each a PNG) from the
# icon's SVG source; the .ico is committed, so run this again after every change to
# packaging/icons/optikbank.svg.
# Usage: tools/render-windows-icon.sh   (writes platform/windows/optikbank.ico)
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/packages.sh
ensurePackages librsvg2-bin python3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
sizes=(16 20 24 32 40 48 64 256)
for size in "${sizes[@]}"; do
    rsvg-convert --width "$size" --height "$size" --format png \
        --output "$work/$size.png" packaging/icons/optikbank.svg
done
python3 - "$work" platform/windows/optikbank.ico "${sizes[@]}" <<'PY'
import struct, sys
work, target, sizes = sys.argv[1], sys.argv[2], [int(s) for s in sys.argv[3:]]
images = [open(f"{work}/{s}.png", "rb").read() for s in sizes]
header = struct.pack("<HHH", 0, 1, len(images))   # reserved, type 1 (icon), count
offset = len(header) + 16 * len(images)
entries, data = b"", b""
for size, image in zip(sizes, images):
    side = size % 256                               # 0 stands for 256
    entries += struct.pack("<BBBBHHII", side, side, 0, 0, 1, 32, len(image), offset + len(data))
    data += image
open(target, "wb").write(header + entries + data)
PY
echo platform/windows/optikbank.ico
