#!/usr/bin/env python3
"""The catalogue generator (tools/catalogue.py): right-to-left shaping of known words, the
tables it writes from the fixture catalogues in catalogues/, and what it refuses.

    catalogueTest.py SOURCE_DIR
"""
import ast
import pathlib
import re
import subprocess
import sys
import tempfile
import unittest

SOURCE = pathlib.Path(sys.argv.pop(1)).resolve() if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parents[2]
TOOL = SOURCE / 'tools' / 'catalogue.py'
FIXTURES = SOURCE / 'tests' / 'texts' / 'catalogues'
TEMPLATE = FIXTURES / 'optikbank.pot'
sys.path.insert(0, str(TOOL.parent))
import catalogue  # noqa: E402


def codes(text):
    return ' '.join(f'{ord(c):04X}' for c in text)


def run(command, poDir, out, *extra):
    return subprocess.run([sys.executable, str(TOOL), command, '--template', str(TEMPLATE),
                           '--po-dir', str(poDir), '--out', str(out), *extra],
                          capture_output=True, text=True)



def tableOf(text):
    """Each (language, key) of generated tables as {"spoken", u"shown"}, or {} untranslated,
    checking that every entry's offsets and lengths point at its own pieces."""
    spoken = re.findall(r'^    ("(?:[^"\\]|\\.)*")  // (\S+) (\S+)$', text, re.M)
    shown = {(code, key): piece for piece, code, key in
             re.findall(r'^    (u"(?:[^"\\]|\\.)*")  // (\S+) (\S+)$', text, re.M)}
    pieces = {(code, key): piece for piece, code, key in spoken}
    rows = re.findall(r'^        \{(.*)\},  // (\S+)$', text, re.M)
    codes = [c for c in catalogue.LANGUAGES for _ in range(len(rows) // len(catalogue.LANGUAGES))]
    spokenAt, shownAt = {}, {}
    at = 0
    for piece, code, key in spoken:
        spokenAt[code, key] = (at, len(ast.literal_eval('b' + piece)))
        at += spokenAt[code, key][1]
    at = 0
    for (code, key), piece in shown.items():
        shownAt[code, key] = (at, len(ast.literal_eval(piece[1:])))
        at += shownAt[code, key][1]
    table = {}
    for code, (row, key) in zip(codes, rows):
        if not row:
            table[code, key] = '{}'
            continue
        spokenFrom, shownFrom, spokenLength, shownLength = map(int, row.split(', '))
        assert (spokenFrom, spokenLength) == spokenAt[code, key], (code, key, row)
        assert shownLength == shownAt.get((code, key), (0, 0))[1], (code, key, row)
        assert shownLength == 0 or shownFrom == shownAt[code, key][0], (code, key, row)
        table[code, key] = '{' + pieces[code, key] + ', ' + shown.get((code, key), 'u""') + '}'
    return table

class Reading(unittest.TestCase):
    def entries(self, text):
        with tempfile.TemporaryDirectory() as folder:
            path = pathlib.Path(folder) / 'xx.po'
            path.write_text(text, encoding='utf-8')
            return [(e.context, e.msgid, e.msgstr, e.fuzzy) for e in catalogue.readCatalogue(path)]

    def test_entries_strings_escapes_flags_and_obsolete_entries(self):
        text = (
            '# translator comment\n'
            'msgid ""\nmsgstr "Content-Type: text/plain; charset=UTF-8\\n"\n\n'
            '#. room: 1 line of at most 10 characters\n'
            '#: somewhere.cpp:12\n'
            '#, c-format, fuzzy\n'
            '#| msgid "older"\n'
            'msgctxt "a."\n"b"\n'
            'msgid "x"\nmsgstr ""\n"Tab\\there, \\"quoted\\", back\\\\slash\\n"\n"second"\n'
            'msgctxt "c"\nmsgid "y"\nmsgstr "\\101\\x42"\n'
            '\n#~ msgctxt "old"\n#~ msgid "z"\n#~ msgstr "gone"\n'
        )
        self.assertEqual(self.entries(text), [
            (None, '', 'Content-Type: text/plain; charset=UTF-8\n', False),
            ('a.b', 'x', 'Tab\there, "quoted", back\\slash\nsecond', True),
            ('c', 'y', 'AB', False),
        ])

    def test_malformed_input_is_refused_with_its_place(self):
        for text, message in [('msgid "x"\nmsgstr "a\\qb"\n', 'xx.po:2: unknown escape \\q'),
                              ('msgid "x"\nmsgstr "open\n', 'xx.po:2: expected a quoted string'),
                              ('msgid "x"\n', 'xx.po:1: an entry without msgstr'),
                              ('"stray"\n', 'xx.po:1: a string that continues nothing')]:
            with self.subTest(text), self.assertRaises(catalogue.Refused) as refusal:
                self.entries(text)
            self.assertIn(message, str(refusal.exception))


class KnownWords(unittest.TestCase):
    """Joining forms written out by hand from the letters' joining rules, in visual order."""

    def test_words_come_out_in_presentation_forms_right_to_left(self):
        cases = [
            # alef isolated, lam initial, ain medial, dal final, seen initial, teh marbuta final
            ('العدسة', 'FE94 FEB3 FEAA FECC FEDF FE8D'),
            # ain initial, dal final, seen initial, Farsi yeh final
            ('عدسی', 'FBFD FEB3 FEAA FECB'),
            ('بعد الجسم', 'FEE2 FEB4 FEA0 FEDF FE8D 0020 FEAA FECC FE91'),
            # lam-alef is one cell; the filler FriBidi leaves after it takes none
            ('سلام', 'FEE1 FEFC FEB3'),
            # a zero-width non-joiner parts the joins and takes no cell
            ('عدسی\u200cها', 'FE8E FEEB FBFD FEB3 FEAA FECB'),
        ]
        for logical, visual in cases:
            with self.subTest(logical):
                self.assertEqual(codes(catalogue.visualLine(logical)), visual)

    def test_a_latin_run_keeps_its_order_in_a_right_to_left_line(self):
        cases = [
            ('معادلة العدسة 1/f = 1/b + 1/g', '1/f = 1/b + 1/g ', 'left'),
            ('العدسة 1/f = 1/b + 1/g صحيحة', ' 1/f = 1/b + 1/g ', 'middle'),
            ('المقياس A = B/G من', ' A = B/G ', 'middle'),
            ('البعد f = 30 mm', 'f = 30 mm ', 'left'),
            ("البؤرتان F، F' هنا", " F' ", 'middle'),
        ]
        for logical, run, where in cases:
            with self.subTest(logical):
                visual = catalogue.visualLine(logical)
                self.assertIn(run, visual)
                if where == 'left':
                    self.assertTrue(visual.startswith(run), visual)
                else:
                    self.assertFalse(visual.startswith(run.strip()) or visual.endswith(run.strip()), visual)

    def test_brackets_are_mirrored_and_left_to_right_languages_stay_as_typed(self):
        self.assertEqual(codes(catalogue.visualLine('(أ)')), '0028 FE83 0029')
        self.assertEqual(catalogue.shownLines('tr', 'İnce\nmercek'), ['İnce', 'mercek'])
        # decomposed u + diaeresis is one cell, as the composed letter
        self.assertEqual(catalogue.shownLines('tr', 'u\u0308'), ['ü'])


class RowFifteen(unittest.TestCase):
    """The text stamps never show a cell's row 15; a glyph that uses it loses a row under its
    baseline (row 10 in Unifont's Arabic), never its baseline."""

    def test_a_redundant_row_under_the_baseline_is_dropped(self):
        unifont = catalogue.readUnifont(catalogue.UNIFONT)
        for point in (0xFEE2, 0xFE9E, 0xFEF2, 0xFEA2):   # meem, jeem, yeh, hah final
            with self.subTest(hex(point)):
                rows = unifont[point]
                self.assertTrue(rows[15])
                fitted, note = catalogue.withinRowFourteen(rows)
                self.assertEqual(fitted[:11], rows[:11])
                self.assertEqual(fitted[15], 0)
                dropped = int(re.search(r'row (\d+) dropped', note).group(1))
                self.assertEqual(fitted[dropped:15], rows[dropped + 1:])

    def test_otherwise_the_glyph_moves_up_or_is_refused(self):
        distinct = bytes([0] * 11 + [0x81, 0x42, 0x24, 0x18, 0x81])
        self.assertEqual(catalogue.withinRowFourteen(distinct), (distinct[1:] + b'\0', ', moved up a row'))
        self.assertIsNone(catalogue.withinRowFourteen(b'\x10' + distinct[1:]))
        self.assertEqual(catalogue.withinRowFourteen(distinct[:15] + b'\0'), (distinct[:15] + b'\0', ''))


class FixtureTables(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.dir = pathlib.Path(self.folder.name)

    def tearDown(self):
        self.folder.cleanup()

    def makeGlyphs(self):
        glyphs = self.dir / 'ExtraGlyphs.cpp'
        result = run('glyphs', FIXTURES, glyphs)
        self.assertEqual(result.returncode, 0, result.stderr)
        return glyphs

    def test_tables_are_ascii_reproducible_and_hold_the_translations(self):
        glyphs = self.makeGlyphs()
        first, second = self.dir / 'first.cpp', self.dir / 'second.cpp'
        for out in (first, second):
            result = run('tables', FIXTURES, out, '--glyphs', str(glyphs))
            self.assertEqual(result.returncode, 0, result.stderr)
        data = first.read_bytes()
        self.assertEqual(data, second.read_bytes())
        self.assertTrue(data.isascii())
        text = data.decode('ascii')
        self.assertIn('static_assert(phraseCount == 4,', text)
        rows = re.findall(r'^        (\{.*\}),  // (\S+)$', text, re.M)
        self.assertEqual(len(rows), 7 * 4)
        table = tableOf(text)
        self.assertEqual(len(table), 7 * 4)
        # Arabic: UTF-8 as octal bytes for speech, presentation forms for the picture
        self.assertEqual(table['ar', 'fixture.caption'],
                         r'{"\330\247\331\204\330\271\330\257\330\263\330\251", '
                         r'u"\uFE94\uFEB3\uFEAA\uFECC\uFEDF\uFE8D"}')
        self.assertIn(r'\uFE91\n\uFEDA', table['ar', 'fixture.card'])
        # a fuzzy entry is untranslated; a spoken-only one has no picture text
        self.assertEqual(table['ar', 'fixture.formula'], '{}')
        self.assertTrue(table['ar', 'fixture.spoken'].endswith('\\011\\342\\230\\203", u""}'))
        self.assertEqual(table['fa', 'fixture.formula'].split(', u"')[1][:16], '1/f = 1/b + 1/g ')
        self.assertEqual(table['ru', 'fixture.spoken'],
                         r'{"\320\237\321\200\320\265\320\264\320\274\320\265\321\202 \"G\" '
                         r'\320\262\320\273\320\265\320\262\320\276\\", u""}')
        self.assertEqual(table['en', 'fixture.caption'], '{}')
        # a left-to-right picture text that reads as it is spoken is kept once, as spoken
        self.assertEqual(table['uk', 'fixture.caption'], r'{"\320\233\321\226\320\275\320\267\320\260", u""}')

    def test_the_glyphs_are_sorted_outside_code_page_437_and_named(self):
        text = self.makeGlyphs().read_text(encoding='ascii')
        points = [int(p, 16) for p in re.findall(r'^    \{0x([0-9A-F]{4}), \{(?:0x[0-9A-F]{2}, ){15}0x[0-9A-F]{2}\}\},  // \S', text, re.M)]
        self.assertEqual(points, sorted(set(points)))
        self.assertFalse(set(points) & catalogue.CP437)
        for needed in (0x0131, 0x0130, 0x0424, 0xFE94, 0xFEFC, 0xFBFD, 0x0660, 0x06F9, 0x066B):
            self.assertIn(needed, points)
        self.assertNotIn(0x200C, points)
        self.assertIn('0x0131, {0x00, 0x00, 0x00, 0x00, 0x00, 0x38, 0x18, 0x18', text)  # Uni2-VGA16's dotless i

    def test_no_catalogue_leaves_every_language_untranslated(self):
        out = self.dir / 'empty.cpp'
        result = run('tables', self.dir, out, '--glyphs', str(SOURCE / 'surface' / 'ExtraGlyphs.cpp'))
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(len(re.findall(r'^        \{\},', out.read_text(), re.M)), 7 * 4)


ENTRY = 'msgctxt "{key}"\nmsgid "{german}"\nmsgstr "{text}"\n'
GERMAN = {'fixture.caption': 'Brennweite', 'fixture.card': 'Abbildung mit\\nSammellinsen',
          'fixture.formula': 'Linsengleichung 1/f = 1/b + 1/g',
          'fixture.spoken': 'Gegenstand \\"G\\" nach links'}

# (language, key, translation as a po string, refused, what the message says)
CASES = [
    ('ru', 'fixture.caption', 'Фокусное р', False, ''),
    ('ru', 'fixture.caption', 'Фокусное ра', True, '11 characters, the room has 10'),
    # cells are counted after shaping: 11 letters, 10 cells with the lam-alef ligature
    ('ar', 'fixture.caption', 'السلام عليك', False, ''),
    ('ar', 'fixture.caption', 'السلام عليكم', True, '11 characters, the room has 10'),
    ('tr', 'fixture.card', 'Odak\\nuzaklığı', False, ''),
    ('tr', 'fixture.card', 'Odak\\nuzak\\nlığı', True, '3 lines, the room has 2'),
    ('fa', 'fixture.card', 'عدسی\\nعدسی\\n', True, '3 lines, the room has 2'),
    ('pl', 'fixture.caption', 'Ogniskowa☃', True, 'no glyph shows U+2603 SNOWMAN'),
    ('pl', 'fixture.caption', 'Ognisk\\towa', True, 'no glyph shows U+0009'),
    ('ar', 'fixture.caption', 'عَدَسة', True, 'combining mark U+064E ARABIC FATHA'),
    ('ar', 'fixture.spoken', 'عَدَسة ☃\\t', False, ''),
    ('uk', 'fixture.card', 'Лінза', False, ''),
]


class Refusals(unittest.TestCase):
    def test_texts_that_do_not_fit_or_cannot_be_shown_are_refused_by_key(self):
        with tempfile.TemporaryDirectory() as folder:
            folder = pathlib.Path(folder)
            glyphs = folder / 'ExtraGlyphs.cpp'
            self.assertEqual(run('glyphs', FIXTURES, glyphs).returncode, 0)
            for code, key, text, refused, message in CASES:
                with self.subTest(code=code, key=key, text=text):
                    poDir = folder / f'case{CASES.index((code, key, text, refused, message))}'
                    poDir.mkdir()
                    po = poDir / f'{code}.po'
                    po.write_text('msgid ""\nmsgstr "Content-Type: text/plain; charset=UTF-8\\n"\n\n'
                                  + ENTRY.format(key=key, german=GERMAN[key], text=text))
                    result = run('tables', poDir, folder / 'out.cpp', '--glyphs', str(glyphs))
                    self.assertEqual(result.returncode, 1 if refused else 0, result.stderr)
                    if refused:
                        self.assertIn(f'{po}:6: {key}: ', result.stderr)
                        self.assertIn(message, result.stderr)

    def test_a_character_no_font_has_is_refused_by_the_glyph_collector(self):
        with tempfile.TemporaryDirectory() as folder:
            folder = pathlib.Path(folder)
            (folder / 'uk.po').write_text('msgid ""\nmsgstr "Content-Type: text/plain; charset=UTF-8\\n"\n\n'
                                          + ENTRY.format(key='fixture.caption', german='Brennweite', text='Лінза 中'))
            result = run('glyphs', folder, folder / 'out.cpp')
            self.assertEqual(result.returncode, 1)
            self.assertIn('fixture.caption', result.stderr)
            self.assertIn('U+4E2D CJK UNIFIED IDEOGRAPH-4E2D', result.stderr)
            self.assertFalse((folder / 'out.cpp').exists())


# (caption shown, accessible name; None: untranslated, fault expected)
LABEL_CASES = [
    ('На початок', 'На початок', False),
    ('На початок', 'Початкове положення', True),
    ('Na start', 'Wróć na  START', False),          # case and blanks do not count
    ('Başlangıç', 'Başlangıç konumu', False),
    ('Koniec', None, True),                          # the name stays German: "Ende"
    (None, None, False),                             # both German
    (None, 'Ende des Programms', False),
    ('Sta', 'Start', False),                         # a caption inside a word still matches
    ('Startposition', 'Start position', True),
]


class LabelInName(unittest.TestCase):
    def template(self):
        return [catalogue.Phrase('panel.start', 'Ende', 6, 1),
                catalogue.Phrase('control.start', 'Ende', 0, 1, 'panel.start')]

    def entry(self, text):
        entry = catalogue.Entry(7)
        entry.msgstr, entry.path = text, pathlib.Path('xx.po')
        return entry

    def test_a_name_must_contain_the_caption_its_button_shows(self):
        for caption, name, faulty in LABEL_CASES:
            with self.subTest(caption=caption, name=name):
                found = {key: self.entry(text) for key, text in
                         (('panel.start', caption), ('control.start', name)) if text is not None}
                faults = catalogue.labelFaults(self.template(), 'xx', found)
                self.assertEqual(bool(faults), faulty, faults)
                if faulty:
                    self.assertIn('control.start', faults[0])
                    self.assertIn('panel.start', faults[0])

    def test_the_tables_are_refused_where_a_name_lacks_its_caption(self):
        with tempfile.TemporaryDirectory() as folder:
            folder = pathlib.Path(folder)
            template = folder / 'optikbank.pot'
            template.write_text(
                'msgid ""\nmsgstr "Content-Type: text/plain; charset=UTF-8\\n"\n\n'
                '#. room: 1 line of at most 14 characters\n' + ENTRY.format(key='panel.start', german='Startposition', text='')
                + "\n#. label: must contain the button's caption panel.start as it stands there\n"
                + ENTRY.format(key='control.start', german='Startposition', text=''))
            po = folder / 'pl.po'
            for name, status in (('Pozycja startowa', 1), ('Na start', 0)):
                po.write_text('msgid ""\nmsgstr "Content-Type: text/plain; charset=UTF-8\\n"\n\n'
                              + ENTRY.format(key='panel.start', german='Startposition', text='Na start') + '\n'
                              + ENTRY.format(key='control.start', german='Startposition', text=name))
                result = subprocess.run([sys.executable, str(TOOL), 'tables', '--template', str(template),
                                         '--po-dir', str(folder), '--out', str(folder / 'out.cpp')],
                                        capture_output=True, text=True)
                self.assertEqual(result.returncode, status, result.stderr)
                if status:
                    self.assertIn(f'{po}:10: control.start: the name "Pozycja startowa" does not contain '
                                  f'the caption "Na start"', result.stderr)

    def test_every_button_name_in_the_catalogues_contains_its_caption(self):
        template = catalogue.readTemplate(SOURCE / 'po' / 'optikbank.pot')
        labelled = [phrase for phrase in template if phrase.caption]
        self.assertEqual({phrase.key for phrase in labelled}, {'control.end', 'control.start'})
        self.assertEqual(catalogue.labelFaults(template, 'de', {}), [])
        for code in catalogue.LANGUAGES:
            found = catalogue.translations(template, SOURCE / 'po', code, self.fail)
            with self.subTest(code=code):
                self.assertEqual(catalogue.labelFaults(template, code, found), [])
                for phrase in labelled:
                    self.assertIn(phrase.key, found)


class Emboldening(unittest.TestCase):
    # (row, emboldened): a stroke grows one pixel to the right; a one-pixel gap stays open
    CASES = [(0x10, 0x18), (0x80, 0xC0), (0x01, 0x01), (0x14, 0x16), (0x81, 0xC1),
             (0x3C, 0x3E), (0xAA, 0xAB), (0x00, 0x00), (0x90, 0xD8)]

    def test_strokes_grow_to_two_pixels_and_gaps_stay(self):
        for row, bold in self.CASES:
            with self.subTest(row=hex(row)):
                self.assertEqual(catalogue.emboldened(bytes([row]))[0], bold)

    def test_the_committed_arabic_glyphs_have_the_latin_letters_stroke(self):
        text = (SOURCE / 'surface' / 'ExtraGlyphs.cpp').read_text()
        runs = []
        for point, rows in re.findall(r'\{0x([0-9A-F]{4}), \{([^}]*)\}\}', text):
            if not catalogue.isArabic(int(point, 16)):
                continue
            for row in (int(b, 16) for b in rows.split(', ')):
                runs += [len(run) for run in f'{row:08b}'.split('0') if run]
        self.assertGreater(len(runs), 100)
        runs.sort()
        self.assertEqual(runs[len(runs) // 2], 2)


def picture(*lines):
    """16 glyph rows from lines of '#' and '.', from row 0, the rest empty."""
    rows = [int(line.replace('#', '1').replace('.', '0'), 2) for line in lines]
    return bytes(rows + [0] * (16 - len(rows)))


def components(rows):
    """The number of 8-connected pieces of ink of a glyph."""
    ink = {(r, c) for r in range(16) for c in range(8) if rows[r] >> (7 - c) & 1}
    count = 0
    while ink:
        count += 1
        todo = [ink.pop()]
        while todo:
            r, c = todo.pop()
            for near in [(r + dr, c + dc) for dr in (-1, 0, 1) for dc in (-1, 0, 1)]:
                if near in ink:
                    ink.remove(near)
                    todo.append(near)
    return count


class Thickening(unittest.TestCase):
    """Flat strokes and dots grow a row down, ascenders from row 3 a row up; nothing closes a
    gap, nothing reaches row 15."""
    CASES = [
        ('a baseline stroke and its joins', ['........'] * 10 + ['########'],
         ['........'] * 10 + ['########', '########']),
        ('a dot', ['...##...'], ['...##...', '...##...']),
        ('two dots side by side', ['.##.##..'], ['.##.##..', '.##.##..']),
        ('a diagonal stays', ['....##..', '...##...', '..##....'], ['....##..', '...##...', '..##....']),
        ('a stroke over a one-pixel gap and a dot', ['.####...', '........', '..##....'],
         ['.####...', '........', '..##....', '..##....']),
        ('only the part of a stroke clear of ink two rows below',
         ['######..', '........', '.....##.'], ['######..', '####....', '.....##.', '.....##.']),
        ('an alef standing alone', ['........'] * 3 + ['..##....'] * 8,
         ['........'] * 2 + ['..##....'] * 10),
        ('an ascender under a hamza', ['........', '...##...', '........'] + ['..##....'] * 6,
         ['........', '...##...', '........'] + ['..##....'] * 6),
        ('a join under a dot', ['........'] * 10 + ['########', '........', '#.......'],
         ['........'] * 10 + ['########', '..######', '#.......']),
    ]

    def test_cases(self):
        for name, before, after in self.CASES:
            with self.subTest(name):
                self.assertEqual(catalogue.thickened(picture(*before)), picture(*after))

    def test_two_dots_a_pixel_apart_become_two_even_dots(self):
        for before, after in [('..#.#...', '.##.##..'), ('#.#.....', '##.##...'), ('..#.#.#.', '..#.#.##')]:
            with self.subTest(before):
                self.assertEqual(catalogue.emboldened(catalogue.spreadDots(picture(before))), picture(after))

    def test_nothing_reaches_row_fifteen(self):
        low = picture(*(['........'] * 14 + ['.####...']))
        self.assertEqual(catalogue.thickened(low), low)

    def test_every_arabic_glyph_only_gains_ink_keeps_its_pieces_and_row_fifteen(self):
        unifont = catalogue.readUnifont(catalogue.UNIFONT)
        points = [p for p in unifont if catalogue.isArabic(p) and 0xFE70 <= p <= 0xFEFC]
        self.assertGreater(len(points), 100)
        for point in points:
            fitted = catalogue.withinRowFourteen(catalogue.emboldened(catalogue.spreadDots(unifont[point])))
            if fitted is None:
                continue
            rows = fitted[0]
            grown = catalogue.thickened(rows)
            with self.subTest(hex(point)):
                self.assertTrue(all(g & r == r for g, r in zip(grown, rows)))
                self.assertEqual(components(grown), components(rows))
                self.assertEqual(grown[15], 0)
                for edge in (0x80, 0x01):
                    if rows[10] & edge and not rows[12] & (edge | edge << 1 | edge >> 1):
                        self.assertTrue(grown[11] & edge, 'a join meets its neighbour in both rows')


if __name__ == '__main__':
    unittest.main(verbosity=2)
