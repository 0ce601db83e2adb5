#!/usr/bin/env python3
"""Writes the browser page's own texts in every language as one JavaScript table.

    pageTexts.py table --template po/optikbank.pot --po-dir po --languages texts/Language.cpp \
        --page single|site --check platform/web/start-check.js --out start-check.js
    pageTexts.py manifest --template ... --po-dir po --languages ... --base site/manifest.webmanifest --out-dir DIR

The page's texts are the catalogues' entries whose context starts with one of PREFIXES, plus
the names of the text sections. German is the template's source; each other language's
text comes from its catalogue, compiled with msgfmt (which checks it) and read with Python's
own gettext, so that the page reads what a gettext program would. An untranslated entry is
left out: the page then says it in German, as gettext does. The table goes in front of the
page's start check (which chooses the language), without the check's comments, blank lines
and indentation: the single page carries both inline and must stay small, so each page gets
only the failures it can have (only the site loads files from a server).

The languages, their names in themselves and their writing direction are read from the
program's own table (texts/Language.cpp), so that the page and the program offer the same.
"""
import argparse
import gettext
import json
import os
import re
import subprocess
import sys
import tempfile

PREFIXES = ('page.', 'failure.', 'refused.')
KEYS = ('control.info',  # the info card's text section is named like its button
        'control.magnifier')  # the page's toggle of the magnifier mode
# What only the other page has: the failures only it can have; the site's description (the
# single page has none).
NOT_ON = {'single': ('failure.unreachable', 'failure.noScript', 'failure.sandboxed', 'page.description'),
          'site': ('failure.pageDamaged',)}


def template_entries(path):
    """The template's (context, German) pairs, in order."""
    entries = []
    context = None
    field = None
    values = {}
    with open(path, encoding='utf-8') as source:
        lines = source.read().split('\n') + ['']
    for line in lines:
        if line.startswith('msgctxt '):
            context = None
            field = 'msgctxt'
            values = {'msgctxt': json.loads(line[8:])}
        elif line.startswith('msgid '):
            field = 'msgid'
            values['msgid'] = json.loads(line[6:])
        elif line.startswith('msgstr '):
            field = 'msgstr'
            if 'msgctxt' in values:
                context = values['msgctxt']
        elif line.startswith('"') and field:
            if field != 'msgstr':
                values[field] += json.loads(line)
        elif not line.strip():
            if context is not None:
                entries.append((context, values['msgid']))
            context = None
            field = None
            values = {}
    return entries


def languages(path):
    """(code, name in itself, right to left) of each language, in the program's order."""
    with open(path, encoding='utf-8') as source:
        text = source.read()
    rows = re.findall(r'\{Language::(\w+), "(\w+)", ("(?:[^"\\]|\\.)*"(?:\s*"(?:[^"\\]|\\.)*")*), (true|false),', text)
    if not rows:
        sys.exit(f'{path}: no languages found')

    def name(literal):
        parts = re.findall(r'"((?:[^"\\]|\\.)*)"', literal)
        return ''.join(parts).encode('ascii').decode('unicode_escape')

    return [(code, name(literal), rtl == 'true') for _, code, literal, rtl in rows]


def translations(po_dir, code):
    """The language's catalogue through msgfmt, as gettext reads it."""
    with tempfile.TemporaryDirectory() as scratch:
        mo = os.path.join(scratch, f'{code}.mo')
        subprocess.run(['msgfmt', '--check', '-o', mo, os.path.join(po_dir, f'{code}.po')], check=True)
        with open(mo, 'rb') as compiled:
            return gettext.GNUTranslations(compiled)


def page_keys(entries):
    return [(key, german) for key, german in entries if key.startswith(PREFIXES) or key in KEYS]


def texts(args, page=None):
    entries = [(key, german) for key, german in page_keys(template_entries(args.template))
               if key not in NOT_ON.get(page, ())]
    table = {}
    for code, _, _ in languages(args.languages):
        if code == 'de':
            table[code] = dict(entries)
            continue
        catalogue = translations(args.po_dir, code)
        said = {}
        for key, german in entries:
            text = catalogue.pgettext(key, german)
            if text != german:
                said[key] = text
        table[code] = said
    return table


def write_table(args):
    """The table, then the start check without its comment lines (the single page carries
    both inline and must stay small)."""
    facts = languages(args.languages)
    table = texts(args, args.page)
    keys = list(table['de'])
    listed = [{'code': code, 'name': name, 'rtl': rtl} for code, name, rtl in facts]
    # By key: the keys once, then each language's texts in their order (0: untranslated).
    rows = {code: [said.get(key, 0) for key in keys] for code, said in table.items()}
    compact = {'ensure_ascii': False, 'separators': (',', ':'), 'sort_keys': False}
    with open(args.check, encoding='utf-8') as source:
        check = [line.strip() for line in source.read().split('\n')]
    check = [line for line in check if line and not line.startswith('//')]
    with open(args.out, 'w', encoding='utf-8', newline='\n') as out:
        out.write('// Generated by tools/pageTexts.py from po/ and start-check.js; do not edit.\n')
        out.write('var optikLanguages=' + json.dumps(listed, **compact) + ';\n')
        out.write('var optikTextKeys=' + json.dumps(keys, **compact) + ';\n')
        out.write('var optikTexts=' + json.dumps(rows, **compact) + ';\n')
        out.write('\n'.join(check))


def write_manifests(args):
    """One web app manifest a language: its lang and dir, its description, and a start in it."""
    with open(args.base, encoding='utf-8') as source:
        base = json.load(source)
    table = texts(args)
    german = table['de']
    os.makedirs(args.out_dir, exist_ok=True)
    for code, _, rtl in languages(args.languages):
        manifest = dict(base)
        manifest['lang'] = code
        manifest['dir'] = 'rtl' if rtl else 'ltr'
        manifest['description'] = table[code].get('page.description', german['page.description'])
        if code != 'de':
            manifest['start_url'] = f'./?lang={code}'
        name = 'manifest.webmanifest' if code == 'de' else f'manifest-{code}.webmanifest'
        with open(os.path.join(args.out_dir, name), 'w', encoding='utf-8', newline='\n') as out:
            out.write(json.dumps(manifest, ensure_ascii=False, indent=2) + '\n')


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    parser.add_argument('what', choices=['table', 'manifest'])
    parser.add_argument('--template', required=True)
    parser.add_argument('--po-dir', required=True)
    parser.add_argument('--languages', required=True)
    parser.add_argument('--out')
    parser.add_argument('--page', choices=['single', 'site'])
    parser.add_argument('--check')
    parser.add_argument('--base')
    parser.add_argument('--out-dir')
    args = parser.parse_args()
    if args.what == 'table':
        write_table(args)
    else:
        write_manifests(args)


if __name__ == '__main__':
    main()
