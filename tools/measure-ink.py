#!/usr/bin/env python3
"""How heavy each language's letters are drawn: for the letters its picture texts show (every
occurrence, as the picture has them), the ink pixels per letter and the median stroke width,
from the committed glyph tables (surface/Font8x16.cpp and surface/ExtraGlyphs.cpp).

    tools/measure-ink.py [--check RATIO] [LANGUAGE...]     (default: de ar fa)

A stroke's width is measured at each of its ink pixels, across the stroke: the shorter of the
pixel's horizontal and vertical runs of ink; "1-pixel ink" is the share of ink in strokes one
pixel thin. With --check, the status is 1 unless
every language's ink per letter is at least RATIO times German's.
"""
import argparse
import pathlib
import re
import statistics
import sys
import unicodedata

ROOT = pathlib.Path(__file__).resolve().parent.parent
sys.path.insert(0, str(ROOT / 'tools'))
import catalogue  # noqa: E402

ROWS = re.compile(r'\{((?:0x[0-9A-F]{2}(?:, )?){16})\}')


def glyphTable():
    """{code point: 16 rows} as the program draws them."""
    table = {}
    font = (ROOT / 'surface' / 'Font8x16.cpp').read_text(encoding='ascii')
    for byte, rows in enumerate(ROWS.findall(font)):
        table[ord(bytes([byte]).decode('cp437'))] = [int(b, 16) for b in rows.split(', ')]
    extra = (ROOT / 'surface' / 'ExtraGlyphs.cpp').read_text(encoding='ascii')
    for point, rows in re.findall(r'\{0x([0-9A-F]{4,5}), \{([^}]*)\}\}', extra):
        table[int(point, 16)] = [int(b, 16) for b in rows.split(', ')]
    return table


def shownLetters(code):
    """Every letter the language's picture texts show, one entry per occurrence."""
    template = catalogue.readTemplate(ROOT / 'po' / 'optikbank.pot')
    found = {} if code == 'de' else catalogue.translations(template, ROOT / 'po', code, lambda _: None)
    letters = []
    for phrase in template:
        if phrase.cells == 0:
            continue
        text = found[phrase.key].msgstr if phrase.key in found else phrase.german
        for line in catalogue.shownLines(code if phrase.key in found else 'de', text):
            letters += [c for c in line if unicodedata.category(c).startswith('L')]
    return letters


def strokeWidths(rows):
    """Per ink pixel, the width of the stroke it belongs to: the shorter of its horizontal and
    its vertical run of ink."""
    ink = [[rows[r] >> (7 - c) & 1 for c in range(8)] for r in range(16)]

    def run(r, c, dr, dc):
        length = 0
        while 0 <= r < 16 and 0 <= c < 8 and ink[r][c]:
            length, r, c = length + 1, r + dr, c + dc
        return length

    return [min(run(r, c, 0, 1) + run(r, c, 0, -1), run(r, c, 1, 0) + run(r, c, -1, 0)) - 1
            for r in range(16) for c in range(8) if ink[r][c]]


def measure(code, table):
    letters = shownLetters(code)
    ink, widths = [], []
    for letter in letters:
        rows = table[ord(letter)]
        ink.append(sum(bin(row).count('1') for row in rows))
        widths += strokeWidths(rows)
    return {'letters': len(letters), 'distinct': len(set(letters)), 'ink': statistics.mean(ink),
            'stroke': int(statistics.median(widths)), 'thin': widths.count(1) / len(widths)}


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    parser.add_argument('languages', nargs='*', default=['de', 'ar', 'fa'])
    parser.add_argument('--check', type=float, metavar='RATIO')
    args = parser.parse_args()
    table = glyphTable()
    german = measure('de', table)['ink']
    short = []
    print('language  letters  distinct  ink/letter  vs de  median stroke  1-pixel ink')
    for code in args.languages:
        m = measure(code, table)
        ratio = m['ink'] / german
        print(f'{code:8}  {m["letters"]:7}  {m["distinct"]:8}  {m["ink"]:10.1f}  {ratio:5.2f}  '
              f'{m["stroke"]:13}  {m["thin"]:11.0%}')
        if args.check is not None and ratio < args.check:
            short.append(f'{code}: {ratio:.2f} of German\'s ink per letter, below {args.check}')
    for line in short:
        print(line, file=sys.stderr)
    return 1 if short else 0


if __name__ == '__main__':
    sys.exit(main())
