#!/usr/bin/env bash
# Takes docs/magnifier-2f.png, docs/magnifier-f.png and docs/magnifier-half-f.png: the headless
# picture of the magnifier mode with the object dragged to twice the focal length, to the focal
# point and to half the focal length (f = 120 px, the start value), 60 px high, so that the image
# at half the focal length (twice as high) stays inside the window.
# Usage: tools/magnifier-pictures.sh [BUILD_DIR]   (default build, configured with OPTIK_TESTS=ON)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
cmake --build "$build" --target bench_picture
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
for shot in 2f:240 f:120 half-f:60; do
    name=${shot%%:*}
    "$build/tests/bench_picture" --magnifier --object-height 60 --object-distance "${shot#*:}" "$scratch/$name.ppm"
    python3 - "$scratch/$name.ppm" "docs/magnifier-$name.png" <<'PY'
import struct, sys, zlib
data = open(sys.argv[1], 'rb').read()
header, pixels = data[:15], data[15:]
assert header == b'P6\n800 600\n255\n'
rows = b''.join(b'\0' + pixels[y * 2400:(y + 1) * 2400] for y in range(600))
def chunk(kind, body):
    return struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body))
png = (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', 800, 600, 8, 2, 0, 0, 0))
       + chunk(b'IDAT', zlib.compress(rows, 9)) + chunk(b'IEND', b''))
open(sys.argv[2], 'wb').write(png)
PY
    echo "docs/magnifier-$name.png"
done
