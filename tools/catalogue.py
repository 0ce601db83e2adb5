#!/usr/bin/env python3
"""Turns the translators' catalogues (po/*.po) into the program's C++ tables, and collects
the glyphs their texts need beyond code page 437.

    catalogue.py tables --template po/optikbank.pot --po-dir po --out Catalogue.cpp
                        [--glyphs surface/ExtraGlyphs.cpp]
    catalogue.py glyphs --template po/optikbank.pot --po-dir po --out surface/ExtraGlyphs.cpp
                        [--check]

The template gives the keys in the program's phrase order and each text's room on the picture
("#. room: N lines of at most M characters"). A catalogue that is missing leaves its language
untranslated; a fuzzy entry, an empty one and one made for another German text (as gettext
looks them up, by context and source) count as untranslated.

A text for the picture is stored as it stands on screen: one code point per font cell, lines
parted by '\\n'. Arabic and Persian lines are put into visual order and joining forms by GNU
FriBidi (libfribidi, LGPL-2.1+, called at build time only). A run of Latin letters, digits and
the ASCII signs between them ("1/f = 1/b + 1/g", with the prime of "F'") is isolated first so
that it keeps its own order: without that, FriBidi reads a digit after Arabic letters as an
Arabic number and moves it to the run's far end, and a prime goes to the letter's left. Format characters (bidi marks, ZWNJ, the filler FriBidi leaves after a
lam-alef ligature) take no cell and are dropped from the picture's text after shaping.

The tables are refused (exit status 1, each fault named by file, line, key and text) where a
text for the picture has more lines than its room, a line longer than its room, a combining
mark (the font cannot stack marks), or a character that neither code page 437 nor the
committed extra glyphs (surface/ExtraGlyphs.cpp) can show; and where a button's accessible name
("#. label: must contain the button's caption KEY ...") lacks the caption the button shows. `glyphs` writes that file anew.
"""
import argparse
import ctypes
import gzip
import pathlib
import re
import sys
import unicodedata

LANGUAGES = ['en', 'tr', 'uk', 'ru', 'pl', 'ar', 'fa']
RIGHT_TO_LEFT = {'ar', 'fa'}
# What the program prints beside the catalogues' texts in each language: its own digits and
# decimal sign, as texts/Language.cpp has them.
NUMBER_CHARACTERS = {
    'ar': [*range(0x0660, 0x066A), 0x066B],
    'fa': [*range(0x06F0, 0x06FA), 0x066B],
}

ROOT = pathlib.Path(__file__).resolve().parent.parent
DEFAULT_GLYPHS = ROOT / 'surface' / 'ExtraGlyphs.cpp'
VGA_FONT = pathlib.Path('/usr/share/consolefonts/Uni2-VGA16.psf.gz')
UNIFONT = pathlib.Path('/usr/share/unifont/unifont.hex')

# Arabic script: its glyphs come from GNU Unifont (see GLYPHS_HEADER for why).
ARABIC_BLOCKS = [(0x0600, 0x06FF), (0x0750, 0x077F), (0xFB50, 0xFDFF), (0xFE70, 0xFEFF)]

ROOM = re.compile(r'room: (\d+) lines? of at most (\d+) characters')
LABEL = re.compile(r"label: must contain the button's caption (\S+) as it stands there")
LATIN_RUN = re.compile(r"[A-Za-z0-9](?:[ -~]*[A-Za-z0-9'])?")
LEFT_TO_RIGHT_ISOLATE, POP_DIRECTIONAL_ISOLATE = '\u2066', '\u2069'


class Refused(Exception):
    """A fault in the input; the message names where."""


# --- Catalogues ------------------------------------------------------------------------------

class Entry:
    def __init__(self, line):
        self.line = line          # where the entry starts in its file
        self.msgstrLine = line
        self.context = None
        self.msgid = None
        self.msgstr = None
        self.fuzzy = False
        self.notes = []           # the extracted comments ("#. ")


ESCAPES = {'n': '\n', 't': '\t', 'r': '\r', '"': '"', '\\': '\\', 'a': '\a', 'b': '\b',
           'f': '\f', 'v': '\v'}
STRING = re.compile(r'"((?:[^"\\]|\\.)*)"\s*$')


def unquote(text, where):
    match = STRING.match(text)
    if not match:
        raise Refused(f'{where}: expected a quoted string, found {text!r}')
    body, out, i = match.group(1), [], 0
    while i < len(body):
        c = body[i]
        if c != '\\':
            out.append(c)
            i += 1
            continue
        e = body[i + 1]
        if e in ESCAPES:
            out.append(ESCAPES[e])
            i += 2
        elif e in '01234567':
            digits = re.match(r'[0-7]{1,3}', body[i + 1:]).group(0)
            out.append(chr(int(digits, 8)))
            i += 1 + len(digits)
        elif e == 'x' and re.match(r'[0-9A-Fa-f]', body[i + 2:i + 3]):
            digits = re.match(r'[0-9A-Fa-f]+', body[i + 2:]).group(0)
            out.append(chr(int(digits, 16)))
            i += 2 + len(digits)
        else:
            raise Refused(f'{where}: unknown escape \\{e}')
    return ''.join(out)


def readCatalogue(path):
    """The entries of a .po or .pot file, obsolete ones (#~) left out."""
    try:
        text = path.read_bytes().decode('utf-8')
    except UnicodeDecodeError as error:
        raise Refused(f'{path}: not UTF-8 ({error})')
    entries, entry, field = [], None, None

    def finish():
        nonlocal entry, field
        if entry is not None and entry.msgid is not None:
            if entry.msgstr is None:
                raise Refused(f'{path}:{entry.line}: an entry without msgstr')
            entries.append(entry)
        entry, field = None, None

    for number, raw in enumerate(text.splitlines(), 1):
        line = raw.strip()
        where = f'{path}:{number}'
        if not line:
            finish()
            continue
        if line.startswith('#'):
            if entry is not None and entry.msgstr is not None:
                finish()
            if line.startswith('#~'):
                continue
            if entry is None:
                entry = Entry(number)
            if line.startswith('#,'):
                entry.fuzzy |= 'fuzzy' in [flag.strip() for flag in line[2:].split(',')]
            elif line.startswith('#.'):
                entry.notes.append(line[2:].strip())
            continue
        if line.startswith('"'):
            if field is None:
                raise Refused(f'{where}: a string that continues nothing')
            setattr(entry, field, getattr(entry, field) + unquote(line, where))
            continue
        keyword, _, rest = line.partition(' ')
        if keyword in ('msgctxt', 'msgid') and entry is not None and entry.msgstr is not None:
            finish()
        if entry is None:
            entry = Entry(number)
        if keyword == 'msgctxt':
            field = 'context'
        elif keyword == 'msgid':
            field = 'msgid'
        elif keyword in ('msgstr', 'msgstr[0]'):
            field = 'msgstr'
            entry.msgstrLine = number
        elif keyword in ('msgid_plural',) or keyword.startswith('msgstr['):
            field = '_ignored'
            setattr(entry, field, '')
        else:
            raise Refused(f'{where}: unknown keyword {keyword!r}')
        setattr(entry, field, unquote(rest.strip(), where))
    finish()
    return entries


class Phrase:
    def __init__(self, key, german, cells, lines, caption=None):
        self.key, self.german, self.cells, self.lines = key, german, cells, lines
        self.caption = caption    # the key of the caption a button's name must contain


def readTemplate(path):
    """The phrases in the program's order with their rooms (cells 0: spoken only)."""
    phrases = []
    for entry in readCatalogue(path):
        if entry.msgid == '':
            continue
        if entry.context is None:
            raise Refused(f'{path}:{entry.line}: an entry without msgctxt')
        cells, lines, caption = 0, 1, None
        for note in entry.notes:
            room = ROOM.search(note)
            if room:
                lines, cells = int(room.group(1)), int(room.group(2))
            label = LABEL.search(note)
            if label:
                caption = label.group(1)
        phrases.append(Phrase(entry.context, entry.msgid, cells, lines, caption))
    keys = {phrase.key for phrase in phrases}
    for phrase in phrases:
        if phrase.caption is not None and phrase.caption not in keys:
            raise Refused(f'{path}: {phrase.key}: its caption {phrase.caption} is no entry')
    return phrases


def translations(template, poDir, code, warn):
    """{key: entry} of the translated entries of a language's catalogue."""
    path = poDir / f'{code}.po'
    if not path.exists():
        return {}
    german = {phrase.key: phrase.german for phrase in template}
    found = {}
    for entry in readCatalogue(path):
        if entry.msgid == '' or entry.fuzzy or not entry.msgstr or entry.context not in german:
            continue
        if entry.msgid != german[entry.context]:
            warn(f'{path}:{entry.line}: {entry.context}: translates another German text than '
                 f'the template\'s; shown in German until the catalogue is brought up to date')
            continue
        entry.path = path
        found[entry.context] = entry
    return found


# --- Shaping ---------------------------------------------------------------------------------

FRIBIDI_PAR_RTL = 0x111   # FRIBIDI_TYPE_RTL: strong, letter, right-to-left
_fribidi = None


def fribidi():
    global _fribidi
    if _fribidi is None:
        try:
            _fribidi = ctypes.CDLL('libfribidi.so.0')
        except OSError as error:
            raise Refused(f'GNU FriBidi is needed for the right-to-left catalogues: {error} '
                          f'(Debian package libfribidi0)')
        _fribidi.fribidi_log2vis.restype = ctypes.c_int8
    return _fribidi


def visualLine(line):
    """A right-to-left line in the order it stands on screen, in joining forms: fribidi_log2vis
    with the base direction right-to-left and its default flags plus Arabic joining and
    shaping. Format characters are left out."""
    isolated = LATIN_RUN.sub(
        lambda run: LEFT_TO_RIGHT_ISOLATE + run.group(0) + POP_DIRECTIONAL_ISOLATE, line)
    if any(ord(c) > 0xFFFF for c in isolated):
        shaped = isolated  # no glyph can show it; refused later, by name
    elif isolated:
        n = len(isolated)
        logical = (ctypes.c_uint32 * n)(*map(ord, isolated))
        visual = (ctypes.c_uint32 * n)()
        base = ctypes.c_uint32(FRIBIDI_PAR_RTL)
        if fribidi().fribidi_log2vis(logical, n, ctypes.byref(base), visual, None, None, None) == 0:
            raise Refused(f'FriBidi failed on {line!r}')
        shaped = ''.join(map(chr, visual))
    else:
        shaped = ''
    return withoutFormatCharacters(shaped)


def withoutFormatCharacters(line):
    return ''.join(c for c in line if unicodedata.category(c) != 'Cf')


def shownLines(code, text):
    lines = unicodedata.normalize('NFC', text).split('\n')
    if code in RIGHT_TO_LEFT:
        return [visualLine(line) for line in lines]
    return [withoutFormatCharacters(line) for line in lines]


# --- Glyphs ----------------------------------------------------------------------------------

def cp437CodePoints():
    points = set(bytes(range(0x20, 0x7F)).decode('cp437')) | set(bytes(range(0x80, 0x100)).decode('cp437'))
    return {ord(c) for c in points}


CP437 = cp437CodePoints()


def characterName(codePoint):
    return f'U+{codePoint:04X} {unicodedata.name(chr(codePoint), "(unnamed)")}'


def committedGlyphs(path):
    """The code points of the committed extra glyphs."""
    entry = re.compile(r'^\s*\{0x([0-9A-F]{4,5}), \{(?:0x[0-9A-F]{2}(?:, )?){16}\}\},', re.M)
    return {int(point, 16) for point in entry.findall(path.read_text(encoding='ascii'))}


def isCombining(c):
    return unicodedata.category(c) in ('Mn', 'Mc', 'Me')


def hasNoGlyphEver(codePoint):
    return codePoint < 0x20 or codePoint == 0x7F or isCombining(chr(codePoint))


# --- tables ----------------------------------------------------------------------------------

def checkShown(entry, phrase, lines, glyphs):
    """The faults of a text for the picture."""
    logical = entry.msgstr.split('\n')
    faults = []

    def fault(message, number=None):
        text = f': "{logical[number]}"' if number is not None and number < len(logical) else ''
        where = f'line {number + 1}: ' if number is not None else ''
        faults.append(f'{entry.path}:{entry.msgstrLine}: {phrase.key}: {where}{message}{text}')

    if len(lines) > phrase.lines:
        fault(f'{len(lines)} lines, the room has {phrase.lines}')
    for number, line in enumerate(lines):
        if len(line) > phrase.cells:
            fault(f'{len(line)} characters, the room has {phrase.cells}', number)
        unique = sorted(set(line), key=line.index)
        marks = [characterName(ord(c)) for c in unique if isCombining(c)]
        if marks:
            fault(f'combining mark {", ".join(marks)}: the font cannot set marks over letters; '
                  f'leave it out', number)
        absent = [characterName(ord(c)) for c in unique if not isCombining(c) and (
            hasNoGlyphEver(ord(c)) or (ord(c) not in CP437 and ord(c) not in glyphs))]
        if absent:
            fault(f'no glyph shows {", ".join(absent)} (neither code page 437 nor '
                  f'surface/ExtraGlyphs.cpp; tools/catalogue.py glyphs adds what a font has)', number)
    return faults


def spokenForm(text):
    """A text as voice control matches it: composed, case and runs of blanks ignored."""
    return ' '.join(unicodedata.normalize('NFC', text).casefold().split())


def labelFaults(template, code, found):
    """The buttons whose accessible name, as the run in this language has it, lacks the caption
    the button shows: an untranslated entry stands in German, as the program shows it."""
    german = {phrase.key: phrase.german for phrase in template}

    def text(key):
        entry = found.get(key)
        return (entry.msgstr, f'{entry.path}:{entry.msgstrLine}') if entry else (german[key], 'German')

    faults = []
    for phrase in template:
        if phrase.caption is None:
            continue
        (name, where), (caption, _) = text(phrase.key), text(phrase.caption)
        if spokenForm(caption) not in spokenForm(name):
            faults.append(f'{where}: {phrase.key}: the name "{name}" does not contain the caption '
                          f'"{caption}" ({phrase.caption}) that its button shows ({code})')
    return faults


def cString(text):
    """UTF-8 bytes as an ASCII literal; octal escapes, which end after three digits."""
    out = []
    for byte in text.encode('utf-8'):
        c = chr(byte)
        if c in '"\\':
            out.append('\\' + c)
        elif c == '\n':
            out.append('\\n')
        elif 0x20 <= byte < 0x7F and c != '?':
            out.append(c)
        else:
            out.append(f'\\{byte:03o}')
    return '"' + ''.join(out) + '"'


def cU16String(text):
    out = []
    for c in text:
        if c in '"\\':
            out.append('\\' + c)
        elif c == '\n':
            out.append('\\n')
        elif 0x20 <= ord(c) < 0x7F:
            out.append(c)
        else:
            out.append(f'\\u{ord(c):04X}')
    return 'u"' + ''.join(out) + '"'


# Texts that other outputs take from the catalogues themselves at build time: the browser
# page's own texts (tools/pageTexts.py), the desktop entry and the software centres' metadata
# (tools/localise-packaging.py). The program never reads them, so its tables leave them out
# (they would cost the browser's single page some 10 KB); the program says them in German.
# The picture's and the worksheet's names and the refusals are the program's own (said by
# screen readers).
ELSEWHERE = ('page.', 'failure.', 'desktop.', 'appstream.')
PROGRAM_OWN = ('page.picture', 'page.worksheet')


def elsewhere(key):
    return key.startswith(ELSEWHERE) and key not in PROGRAM_OWN


def makeTables(template, poDir, glyphs, warn):
    faults = labelFaults(template, 'de', {})
    blocks = []
    spokenPieces, shownPieces = [], []
    spokenSize = shownSize = 0
    for code in LANGUAGES:
        found = translations(template, poDir, code, warn)
        faults += labelFaults(template, code, found)
        rows = []
        for phrase in template:
            entry = found.get(phrase.key)
            if entry is None or elsewhere(phrase.key):
                rows.append(f'        {{}},  // {phrase.key}')
                continue
            shown = ''
            if phrase.cells > 0:
                lines = shownLines(code, entry.msgstr)
                faults += checkShown(entry, phrase, lines, glyphs)
                shown = '\n'.join(lines)
            spoken = entry.msgstr.encode('utf-8')
            # A picture text that reads on screen as it is spoken is kept once: the program
            # takes its code points from the spoken form (length 0 here).
            if shown == entry.msgstr:
                shown = ''
            rows.append(f'        {{{spokenSize}, {shownSize}, {len(spoken)}, {len(shown)}}},  // {phrase.key}')
            spokenPieces.append(f'    {cString(entry.msgstr)}  // {code} {phrase.key}')
            spokenSize += len(spoken)
            if shown:
                shownPieces.append(f'    {cU16String(shown)}  // {code} {phrase.key}')
                shownSize += len(shown)
        blocks.append(f'    // {code}: {len(found)} of {len(template)} translated\n'
                      f'    LanguageCatalogue{{{{\n' + '\n'.join(rows) + '\n    }},')
    if faults:
        raise Refused('\n'.join(faults))
    # The texts stand in two arrays that the entries point into by offset: no pointer per text,
    # so no relocation per text in the Windows program either.
    return ('// Generated by tools/catalogue.py tables from the catalogues in po/; do not edit.\n'
            '#include "texts/Catalogue.h"\n\n'
            f'static_assert(phraseCount == {len(template)}, "po/optikbank.pot does not list '
            f'every phrase in order: write it anew with optik_catalogue_template");\n\n'
            'const char catalogueSpoken[] =\n' + '\n'.join(spokenPieces or ['    ""']) + '\n    ;\n\n'
            'const char16_t catalogueShown[] =\n' + '\n'.join(shownPieces or ['    u""']) + '\n    ;\n\n'
            'const std::array<LanguageCatalogue, languageCount - 1> catalogues{{\n'
            + '\n'.join(blocks) + '\n}};\n')


# --- glyphs ----------------------------------------------------------------------------------

GLYPHS_HEADER = """\
// Generated by tools/catalogue.py glyphs from the catalogues in po/; do not edit.
// The glyphs the translations' picture texts and the languages' digits need beyond code page
// 437, 8 x 16 pixels, bit 7 the leftmost pixel.
//
// Sources (Debian packages):
// - Latin, Greek and Cyrillic: console-setup-linux, consolefonts/Uni2-VGA16.psf.gz, made from
//   u_vga16.bdf, Copyright (c) 2000, 2001 Dmitry Bolkhovityanov, under an MIT-style licence
//   (/usr/share/doc/console-setup-linux/copyright.fonts.gz): the VGA style of code page 437.
// - Arabic and Persian: GNU Unifont, unifont/unifont.hex, Copyright Roman Czyborra, Paul
//   Hardy and others, GPL-2+ (/usr/share/doc/unifont/copyright); only its 8-pixel-wide glyphs.
//   The same family's Arabic-VGA16.psf.gz would match the VGA style, but its source
//   (arabic_vga.bdf) is named in no copyright file of console-setup, so its licence is unknown.
//   Unifont draws 1-pixel strokes; each glyph is emboldened to the VGA style's 2 pixels (an ink
//   pixel also inks its right neighbour unless that closes a one-pixel gap), and its flat
//   strokes and dots are made 2 pixels tall (the baseline's stroke grows down into row 11,
//   the Latin letters' baseline, and every join with it; ascenders from row 3 reach the Latin
//   capitals' row 2; two dots a pixel apart are set a pixel further apart first, so that both
//   come out 2 x 2), no gap closed, joins kept.
//   The text stamps never show a cell's pixel row 15. Where a glyph uses it, a row under the
//   baseline that is empty or repeats its neighbour's pixels is dropped, so that the descender
//   is a row shorter while baseline and joins stay (moving the whole glyph up a row would break
//   the join of a final form to its neighbour); each such glyph's comment names the row.
// - Any other character: Uni2-VGA16 first, else Unifont.
"""


def readPsf(path):
    """{code point: 16 rows} of an 8 x 16 PSF1 or PSF2 font with a unicode table."""
    data = gzip.open(path, 'rb').read() if path.suffix == '.gz' else path.read_bytes()
    if data[:2] == b'\x36\x04':
        mode, size = data[2], data[3]
        count, start, width, height = (512 if mode & 1 else 256), 4, 8, size
        if not mode & 6:
            raise Refused(f'{path}: no unicode table')
        table, utf8 = data[start + count * size:], False
    elif data[:4] == b'\x72\xb5\x4a\x86':
        words = [int.from_bytes(data[i:i + 4], 'little') for i in range(4, 32, 4)]
        _, start, flags, count, size, height, width = words
        if not flags & 1:
            raise Refused(f'{path}: no unicode table')
        table, utf8 = data[start + count * size:], True
    else:
        raise Refused(f'{path}: not a PSF font')
    if width != 8 or height != 16 or size != 16:
        raise Refused(f'{path}: not an 8 x 16 font')
    glyphs, glyph, i = {}, 0, 0
    inSequence = False
    while glyph < count and i < len(table):
        if utf8:
            b = table[i]
            if b == 0xFF:
                glyph, inSequence, i = glyph + 1, False, i + 1
                continue
            if b == 0xFE:
                inSequence, i = True, i + 1
                continue
            length = 1 if b < 0x80 else 2 if b < 0xE0 else 3 if b < 0xF0 else 4
            point = ord(table[i:i + length].decode('utf-8'))
            i += length
        else:
            point = int.from_bytes(table[i:i + 2], 'little')
            i += 2
            if point == 0xFFFF:
                glyph, inSequence = glyph + 1, False
                continue
            if point == 0xFFFE:
                inSequence = True
                continue
        if not inSequence:
            glyphs.setdefault(point, data[start + glyph * size:start + (glyph + 1) * size])
    return glyphs


def readUnifont(path):
    """{code point: 16 rows} of Unifont's 8-pixel-wide glyphs."""
    glyphs = {}
    for line in path.read_text(encoding='ascii').splitlines():
        point, _, rows = line.partition(':')
        if len(rows) == 32:
            glyphs[int(point, 16)] = bytes.fromhex(rows)
    return glyphs


def isArabic(codePoint):
    return any(low <= codePoint <= high for low, high in ARABIC_BLOCKS)


def withinRowFourteen(rows):
    """The glyph's rows with row 15 free, and what was done, or None. The text stamps never show
    a cell's row 15. A row under the baseline (rows 11 to 14) that is empty or whose pixels its
    neighbour above or below has too is dropped: the descender shortens by a row while the
    baseline, and with it the joins of Arabic letters, stays. Failing that, a glyph whose row 0
    is empty moves up a row."""
    if not rows[15]:
        return rows, ''
    for r in range(14, 10, -1):
        if not rows[r] & ~rows[r - 1] or not rows[r] & ~rows[r + 1]:
            return rows[:r] + rows[r + 1:] + b'\0', f', row {r} dropped'
    if not rows[0]:
        return rows[1:] + b'\0', ', moved up a row'
    return None


def emboldened(rows):
    """The glyph in the VGA style's 2-pixel strokes: each ink pixel also inks its right
    neighbour, unless that would close a one-pixel gap (two dots, a letter's teeth). Cell,
    baseline and rows stay, and a stroke that reaches a cell's edge still does, so joins stay."""
    return bytes(row | ((row >> 1) & ~(row << 1) & 0xFF) for row in rows)


def inkAt(rows):
    """at(r, c): whether the glyph inks row r, column c; False outside the cell."""
    return lambda r, c: 0 <= r < 16 and 0 <= c < 8 and bool(rows[r] >> (7 - c) & 1)


def thickened(rows):
    """The glyph's flat strokes two pixels tall, as the VGA letters' are two pixels wide: an
    ink pixel with no ink above or below it inks the pixel below when it lies in a horizontal
    stroke (a run of three or more) or is a dot (a run of two with no ink around it), unless
    that would close a one-pixel gap to ink under it or reach row 15. The baseline's stroke and
    with it every join grow by the same row; diagonals (runs of two that touch their next step)
    stay as they are. As the baseline's stroke grows down by a row, so does a vertical stroke
    that ends on it (an alef standing alone), and an ascender that starts in row 3 grows up by
    one, to the top of the Latin capitals in row 2; neither where it would touch other ink (a
    hamza, a dot). A join (the baseline in the first or last column) always grows, so that
    joined letters meet in both rows."""
    at = inkAt(rows)

    def run(r, c):
        left, right = c, c
        while at(r, left - 1):
            left -= 1
        while at(r, right + 1):
            right += 1
        return left, right

    def grows(r, c):
        if not at(r, c) or at(r - 1, c) or at(r + 1, c) or r + 1 >= 15:
            return False
        if any(at(r + 2, k) for k in (c - 1, c, c + 1)):
            return False
        left, right = run(r, c)
        if right - left + 1 >= 3:
            return True
        around = [(r + dr, k) for dr in (-1, 1) for k in range(left - 1, right + 2)]
        return right - left + 1 == 2 and not any(at(*p) for p in around + [(r, left - 1), (r, right + 1)])

    def reaches(c, stroke, beyond):
        return all(at(r, c) for r in stroke) and not any(at(r, k) for r in beyond for k in (c - 1, c, c + 1))

    grown = list(rows)
    for r in range(15):
        for c in range(8):
            if grows(r, c):
                grown[r + 1] |= 0x80 >> c
    for c in (0, 7):
        if at(10, c) and not any(at(12, k) for k in (c - 1, c, c + 1)):
            grown[11] |= 0x80 >> c
    for c in range(8):
        if reaches(c, (3, 4, 5), (1, 2)):
            grown[2] |= 0x80 >> c
        if reaches(c, (8, 9, 10), (11, 12)):
            grown[11] |= 0x80 >> c
    return bytes(grown)


def spreadDots(rows):
    """Two one-pixel dots a pixel apart (teh, yeh, qaf) moved a pixel further apart, the left
    one to the left (the right one to the right at the cell's edge), so that emboldening makes
    two even dots of two pixels instead of one of one and one of two."""
    at = inkAt(rows)

    def alone(r, c):
        return at(r, c) and not any(at(r + dr, c + dc) for dr in (-1, 0, 1) for dc in (-1, 0, 1)
                                    if (dr, dc) != (0, 0))

    spread = list(rows)
    for r in range(16):
        for c in range(6):
            if alone(r, c) and alone(r, c + 2) and not at(r, c - 2) and not at(r, c + 4):
                if c > 0:
                    spread[r] = spread[r] & ~(0x80 >> c) | 0x80 >> (c - 1)
                else:
                    spread[r] = spread[r] & ~(0x80 >> (c + 2)) | 0x80 >> (c + 3)
    return bytes(spread)


def glyphFor(codePoint, vga, unifont):
    """(rows, source) or None."""
    arabic = isArabic(codePoint)
    sources = [('Unifont', unifont)] if arabic else [('Uni2-VGA16', vga), ('Unifont', unifont)]
    for name, font in sources:
        rows = font.get(codePoint)
        if rows is None:
            continue
        if arabic:
            rows, name = emboldened(spreadDots(rows)), name + ', emboldened'
        fitted = withinRowFourteen(rows)
        if fitted is None:
            raise Refused(f'{name}: the glyph of {characterName(codePoint)} needs row 15, which '
                          f'the text stamps never show')
        return (thickened(fitted[0]) if arabic else fitted[0]), name + fitted[1]
    return None


def neededCharacters(template, poDir, warn):
    """{code point: first (catalogue, key) using it} beyond code page 437."""
    users = {}
    for code in LANGUAGES:
        for point in NUMBER_CHARACTERS.get(code, []):
            users.setdefault(point, (code, 'its digits'))
        found = translations(template, poDir, code, warn)
        for phrase in template:
            entry = found.get(phrase.key)
            if entry is None or phrase.cells == 0:
                continue
            for line in shownLines(code, entry.msgstr):
                for c in line:
                    if ord(c) not in CP437 and not hasNoGlyphEver(ord(c)):
                        users.setdefault(ord(c), (f'{entry.path}', phrase.key))
    return users


def makeGlyphs(template, poDir, vgaPath, unifontPath, warn):
    users = neededCharacters(template, poDir, warn)
    vga, unifont = readPsf(vgaPath), readUnifont(unifontPath)
    rows, missing = [], []
    for point in sorted(users):
        if point > 0xFFFF:
            missing.append(point)
            continue
        found = glyphFor(point, vga, unifont)
        if found is None:
            missing.append(point)
            continue
        glyph, source = found
        bytesText = ', '.join(f'0x{b:02X}' for b in glyph)
        rows.append(f'    {{0x{point:04X}, {{{bytesText}}}}},  // {characterName(point)[7:]} ({source})')
    if missing:
        raise Refused('\n'.join(f'{users[p][0]}: {users[p][1]}: no font has a glyph of '
                                f'{characterName(p)} (neither {vgaPath} nor {unifontPath} '
                                f'8 pixels wide)' for p in missing))
    if rows:
        table = ('constexpr ExtraGlyph glyphs[] = {\n' + '\n'.join(rows) + '\n};\n')
        span = 'const std::span<const ExtraGlyph> extraGlyphs(glyphs);\n'
    else:
        table = ('// None yet; an array cannot be empty, so one entry stands outside the span.\n'
                 'constexpr ExtraGlyph glyphs[] = {\n    {0xFFFF, {}},\n};\n')
        span = 'const std::span<const ExtraGlyph> extraGlyphs(glyphs, 0);\n'
    return (GLYPHS_HEADER + '#include "surface/Font8x16.h"\n\nnamespace {\n' + table
            + '}  // namespace\n\n' + span)


# --- main ------------------------------------------------------------------------------------

def writeIfChanged(path, text):
    path.parent.mkdir(parents=True, exist_ok=True)
    if not path.exists() or path.read_text(encoding='ascii') != text:
        path.write_text(text, encoding='ascii', newline='\n')


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    sub = parser.add_subparsers(dest='command', required=True)
    for name in ('tables', 'glyphs'):
        command = sub.add_parser(name)
        command.add_argument('--template', required=True, type=pathlib.Path)
        command.add_argument('--po-dir', required=True, type=pathlib.Path)
        command.add_argument('--out', required=True, type=pathlib.Path)
    sub.choices['tables'].add_argument('--glyphs', type=pathlib.Path, default=DEFAULT_GLYPHS,
                                       help='the committed extra glyphs')
    sub.choices['glyphs'].add_argument('--vga-font', type=pathlib.Path, default=VGA_FONT)
    sub.choices['glyphs'].add_argument('--unifont', type=pathlib.Path, default=UNIFONT)
    sub.choices['glyphs'].add_argument('--check', action='store_true',
                                       help='write nothing; fail unless --out is current')
    args = parser.parse_args()

    def warn(message):
        print(f'catalogue.py: {message}', file=sys.stderr)

    try:
        template = readTemplate(args.template)
        if args.command == 'tables':
            writeIfChanged(args.out, makeTables(template, args.po_dir, committedGlyphs(args.glyphs), warn))
            return 0
        for font in (args.vga_font, args.unifont):
            if not font.exists():
                raise Refused(f'{font} is missing (Debian packages console-setup-linux, unifont)')
        text = makeGlyphs(template, args.po_dir, args.vga_font, args.unifont, warn)
        if args.check:
            if not args.out.exists() or args.out.read_text(encoding='ascii') != text:
                raise Refused(f'{args.out} is not what the catalogues need: write it anew with '
                              f'tools/catalogue.py glyphs')
            return 0
        writeIfChanged(args.out, text)
        return 0
    except Refused as refusal:
        print(refusal, file=sys.stderr)
        return 1


if __name__ == '__main__':
    sys.exit(main())
