#!/usr/bin/env bash
# Renders the Windows program icon from the icon's SVG source: an .ico with 16 to 256 pixel
# images, the 256 pixel one as PNG and the others as plain 32-bit bitmaps, which Windows (and
# Wine) load without a PNG decoder, so the window's icon costs the program's start nothing.
# The .ico is committed, so run this again after every change to packaging/icons/optikbank.svg.
# Usage: tools/render-windows-icon.sh   (writes platform/windows/optikbank.ico)
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/packages.sh
ensurePackages librsvg2-bin imagemagick python3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
sizes=(16 20 24 32 40 48 64 256)
for size in "${sizes[@]}"; do
    rsvg-convert --width "$size" --height "$size" --format png \
        --output "$work/$size.png" packaging/icons/optikbank.svg
    convert "$work/$size.png" -depth 8 "RGBA:$work/$size.rgba"
done
python3 - "$work" platform/windows/optikbank.ico "${sizes[@]}" <<'PY'
import struct, sys
work, target, sizes = sys.argv[1], sys.argv[2], [int(s) for s in sys.argv[3:]]
def bitmap(size):
    """A 32-bit icon bitmap: header of twice the height, rows bottom-up in BGRA, then an
    all-clear AND mask (the alpha channel decides)."""
    rgba = open(f"{work}/{size}.rgba", "rb").read()
    header = struct.pack("<IiiHHIIiiII", 40, size, 2 * size, 1, 32, 0, 0, 0, 0, 0, 0)
    rows = []
    for y in reversed(range(size)):
        row = rgba[y * size * 4:(y + 1) * size * 4]
        rows.append(b"".join(bytes((row[i + 2], row[i + 1], row[i], row[i + 3]))
                             for i in range(0, len(row), 4)))
    mask = bytes(((size + 31) // 32) * 4 * size)
    return header + b"".join(rows) + mask

images = [open(f"{work}/{s}.png", "rb").read() if s == 256 else bitmap(s) for s in sizes]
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
