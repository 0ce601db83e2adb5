#!/usr/bin/env python3
"""Checks that the built desktop entry and AppStream metadata speak every language.

  check-languages.py desktop ENTRY PROGRAM PODIR
      Name, GenericName, Comment and Keywords in German and the seven translated languages,
      each as its catalogue has it (read by msggrep); the English defaults as en.po has them;
      one action per language, named in itself, whose Exec line the program accepts: the
      action's command with --version added ends with status 0 (and a code of no language with
      status 2, so that the check can tell them apart).
  check-languages.py metainfo METAINFO PODIR
      name, summary and both paragraphs of the description in German and the seven translated
      languages, the English ones as en.po has them, and every language in <languages>.
"""
import configparser
import os
import pathlib
import re
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree

# The languages, named in themselves, as the program's language menu and --lang have them.
OWN_NAMES = {
    'de': 'Deutsch', 'en': 'English', 'tr': 'Türkçe', 'uk': 'Українська', 'ru': 'Русский',
    'pl': 'Polski', 'ar': 'العربية', 'fa': 'فارسی',
}
TRANSLATED = ['tr', 'uk', 'ru', 'pl', 'ar', 'fa']  # besides English, the default
DESKTOP_KEYS = {'Name': 'desktop.name', 'GenericName': 'desktop.genericName',
                'Comment': 'desktop.comment', 'Keywords': 'desktop.keywords'}
XML_LANG = '{http://www.w3.org/XML/1998/namespace}lang'

failures = []


def fail(message):
    failures.append(message)
    print('FAIL: ' + message, file=sys.stderr)


def unquote(text):
    return re.sub(r'\\(.)', lambda m: {'n': '\n', 't': '\t'}.get(m.group(1), m.group(1)), text)


def catalogue_text(po_dir, code, key):
    """msgstr (code) or msgid (de) of the entry key, as gettext's own msggrep finds it."""
    po = po_dir / ('optikbank.pot' if code == 'de' else f'{code}.po')
    found = subprocess.run(['msggrep', '--no-wrap', '--msgctxt', '--regexp', f'^{re.escape(key)}$', str(po)],
                           capture_output=True, text=True, check=True).stdout
    field = 'msgid' if code == 'de' else 'msgstr'
    texts = re.findall(rf'^{field} "(.*)"$', found, re.MULTILINE)
    return unquote(texts[-1]) if texts else None


def check_desktop(entry_path, program, po_dir):
    entry = configparser.RawConfigParser(delimiters=('=',), comment_prefixes=('#',), strict=True)
    entry.optionxform = str
    entry.read(entry_path, encoding='utf-8')
    main = entry['Desktop Entry']
    for key, phrase in DESKTOP_KEYS.items():
        if main.get(key) != catalogue_text(po_dir, 'en', phrase):
            fail(f'{key}={main.get(key)!r} is not en.po\'s {phrase}')
        for code in ['de'] + TRANSLATED:
            expected = catalogue_text(po_dir, code, phrase)
            if not expected:
                fail(f'the catalogue of {code} has no {phrase}')
            elif main.get(f'{key}[{code}]') != expected:
                fail(f'{key}[{code}]={main.get(f"{key}[{code}]")!r}, the catalogue has {expected!r}')
        for code in ['de'] + TRANSLATED:
            if key == 'Keywords' and not main.get(f'{key}[{code}]', '').endswith(';'):
                fail(f'Keywords[{code}] does not end with ";"')

    actions = main.get('Actions', '')
    if actions != ''.join(f'{code};' for code in OWN_NAMES):
        fail(f'Actions={actions!r}, expected one per language in the menu\'s order')
    environment = {k: v for k, v in os.environ.items() if k not in ('DISPLAY', 'WAYLAND_DISPLAY')}
    # Never the user's own remembered choice.
    config = tempfile.TemporaryDirectory(prefix='optikbank-config-')  # removed at the end
    environment['XDG_CONFIG_HOME'] = config.name

    def status(command):
        return subprocess.run([program] + command[1:] + ['--version'], env=environment,
                              capture_output=True, timeout=30).returncode

    for code, name in OWN_NAMES.items():
        group = f'Desktop Action {code}'
        if group not in entry:
            fail(f'no [{group}]')
            continue
        if entry[group].get('Name') != name:
            fail(f'[{group}] Name={entry[group].get("Name")!r}, expected {name!r}')
        command = entry[group].get('Exec', '').split()
        if command[:1] != ['optikbank'] or command[1:] != ['--lang', code]:
            fail(f'[{group}] Exec={entry[group].get("Exec")!r}')
        elif status(command) != 0:
            fail(f'the program refuses [{group}]\'s command {" ".join(command)!r}')
    if status(['optikbank', '--lang', 'xx']) != 2:
        fail('the program accepts --lang xx: the actions\' check cannot tell a wrong code')


def squeeze(text):
    return ' '.join((text or '').split())


def check_metainfo(metainfo_path, po_dir):
    component = ElementTree.parse(metainfo_path).getroot()
    phrases = {'name': ['desktop.name'], 'summary': ['appstream.summary'],
               'description/p': ['appstream.about', 'appstream.use']}
    for path, keys in phrases.items():
        elements = component.findall(path)
        for code in ['de'] + TRANSLATED:
            shown = [squeeze(e.text) for e in elements if e.get(XML_LANG) == code]
            expected = [catalogue_text(po_dir, code, key) for key in keys]
            if shown != expected:
                fail(f'<{path} xml:lang="{code}">: {shown!r}, the catalogue has {expected!r}')
        english = [squeeze(e.text) for e in elements if e.get(XML_LANG) is None]
        if english[:1] != [catalogue_text(po_dir, 'en', keys[0])]:
            fail(f'<{path}> in English: {english[:1]!r} is not en.po\'s {keys[0]}')
    listed = [e.text for e in component.findall('languages/lang')]
    if listed != list(OWN_NAMES):
        fail(f'<languages> lists {listed!r}, expected {list(OWN_NAMES)!r}')


def main():
    mode = sys.argv[1]
    if mode == 'desktop':
        check_desktop(pathlib.Path(sys.argv[2]), sys.argv[3], pathlib.Path(sys.argv[4]))
    elif mode == 'metainfo':
        check_metainfo(pathlib.Path(sys.argv[2]), pathlib.Path(sys.argv[3]))
    else:
        sys.exit(f'unknown check {mode}')
    if failures:
        sys.exit(1)
    print(f'{mode}: every language present')


if __name__ == '__main__':
    main()
