#!/usr/bin/env python3
"""Writes the installed desktop entry and AppStream metadata in every language.

The templates hold the English texts. German comes from the translators' template (the phrase
table's own sources), every other language from its compiled catalogue (msgfmt's .mo), read by
phrase key with pgettext. A text a catalogue lacks is left out, so that the desktop and the
software centre fall back to English for it.

  localise-packaging.py --template optikbank.pot --languages languages.txt --mo-dir mo \
      --desktop optikbank.desktop OUT --metainfo metainfo.xml OUT

languages.txt: one language a line in catalogue order, its code, a tab and its name in itself.

In the desktop template, each key of DESKTOP_KEYS gets a localised line per language after its
English line, and the entry gets one action per language that starts the program in it.
In the metadata template, a line `<?optik-translate ELEMENT KEY?>` becomes one ELEMENT with
xml:lang per language, and `<?optik-languages?>` the list of languages with their share of
translated texts.
"""
import argparse
import gettext
import pathlib
import re
import sys
import textwrap
from xml.sax.saxutils import escape

SOURCE_LANGUAGE = 'de'
DEFAULT_LANGUAGE = 'en'  # the templates' own texts
DESKTOP_KEYS = {
    'Name': 'desktop.name',
    'GenericName': 'desktop.genericName',
    'Comment': 'desktop.comment',
    'Keywords': 'desktop.keywords',
}
WRAP = 96  # the metadata's paragraphs, as the template writes them


class Missing(gettext.NullTranslations):
    """Says "not translated" where gettext would hand back the source text."""

    def pgettext(self, context, message):
        return None


def unquote(text):
    return re.sub(r'\\(.)', lambda m: {'n': '\n', 't': '\t'}.get(m.group(1), m.group(1)), text)


def read_template(path):
    """Key to German source, from a .pot: msgctxt and msgid, each on one or more lines."""
    sources = {}
    entry, field = {}, None
    for line in path.read_text(encoding='utf-8').splitlines() + ['']:
        match = re.match(r'(msgctxt|msgid|msgstr) "(.*)"$', line)
        if match:
            field = match.group(1)
            entry[field] = unquote(match.group(2))
        elif line.startswith('"') and field:
            entry[field] += unquote(line[1:-1])
        elif not line.strip():
            if 'msgctxt' in entry:
                sources[entry['msgctxt']] = entry['msgid']
            entry, field = {}, None
    return sources


class Texts:
    def __init__(self, template, languages_file, mo_dir):
        self.sources = read_template(template)
        self.languages = []  # (code, own name)
        self.catalogues = {}
        for line in languages_file.read_text(encoding='utf-8').splitlines():
            code, name = line.split('\t')
            self.languages.append((code, name))
            mo = mo_dir / f'{code}.mo'
            if code != SOURCE_LANGUAGE and mo.exists():
                with mo.open('rb') as f:
                    catalogue = gettext.GNUTranslations(f)
                catalogue.add_fallback(Missing())
                self.catalogues[code] = catalogue

    def text(self, code, key):
        """The text of key in language code, or None where it has none."""
        if key not in self.sources:
            sys.exit(f'localise-packaging: no phrase "{key}" in the template')
        if code == SOURCE_LANGUAGE:
            return self.sources[key]
        catalogue = self.catalogues.get(code)
        return catalogue.pgettext(key, self.sources[key]) if catalogue else None

    def localised(self, key):
        """(code, text) for every language but the templates' own that has the text."""
        for code, _ in self.languages:
            if code != DEFAULT_LANGUAGE:
                text = self.text(code, key)
                if text is not None:
                    yield code, text

    def percentage(self, code):
        if code == SOURCE_LANGUAGE:
            return 100
        done = sum(self.text(code, key) is not None for key in self.sources)
        return done * 100 // len(self.sources)


def desktop_value(text):
    if '\n' in text or '\r' in text:
        sys.exit(f'localise-packaging: a desktop entry value has a line break: {text!r}')
    return text.replace('\\', '\\\\')


def write_desktop(texts, template, out):
    lines = []
    main_exec = None
    for line in template.read_text(encoding='utf-8').splitlines():
        if line.startswith('#'):
            continue  # the template's notes are for its editors
        lines.append(line)
        key = line.split('=', 1)[0]
        if key == 'Exec':
            main_exec = line.split('=', 1)[1]
        if key in DESKTOP_KEYS:
            lines += [f'{key}[{code}]={desktop_value(text)}' for code, text in texts.localised(DESKTOP_KEYS[key])]
    if main_exec is None:
        sys.exit('localise-packaging: the desktop template has no Exec line')
    while lines and not lines[-1].strip():
        lines.pop()
    codes = [code for code, _ in texts.languages]
    lines.append('Actions=' + ''.join(f'{code};' for code in codes))
    for code, name in texts.languages:
        lines += ['', f'[Desktop Action {code}]', f'Name={desktop_value(name)}',
                  f'Exec={main_exec} --lang {code}']
    out.write_text('\n'.join(lines) + '\n', encoding='utf-8')


def write_metainfo(texts, template, out):
    lines = []
    for line in template.read_text(encoding='utf-8').splitlines():
        indent = line[:len(line) - len(line.lstrip())]
        translate = re.fullmatch(r'\s*<\?optik-translate (\w+) ([\w.]+)\?>', line)
        if translate:
            element, key = translate.groups()
            for code, text in texts.localised(key):
                opening = f'<{element} xml:lang="{code}">'
                if element != 'p':
                    lines.append(f'{indent}{opening}{escape(text)}</{element}>')
                    continue
                lines.append(indent + opening)
                lines += textwrap.wrap(escape(text), WRAP, initial_indent=indent + '  ',
                                       subsequent_indent=indent + '  ', break_long_words=False,
                                       break_on_hyphens=False)
                lines.append(f'{indent}</{element}>')
        elif line.strip() == '<?optik-languages?>':
            lines.append(f'{indent}<languages>')
            lines += [f'{indent}  <lang percentage="{texts.percentage(code)}">{code}</lang>'
                      for code, _ in texts.languages if texts.percentage(code) > 0]
            lines.append(f'{indent}</languages>')
        elif line.strip().startswith('<?optik-'):
            sys.exit(f'localise-packaging: unknown mark in the metadata template: {line.strip()}')
        else:
            lines.append(line)
    out.write_text('\n'.join(lines) + '\n', encoding='utf-8')


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--template', type=pathlib.Path, required=True)
    parser.add_argument('--languages', type=pathlib.Path, required=True)
    parser.add_argument('--mo-dir', type=pathlib.Path, required=True)
    parser.add_argument('--desktop', type=pathlib.Path, nargs=2, metavar=('TEMPLATE', 'OUT'))
    parser.add_argument('--metainfo', type=pathlib.Path, nargs=2, metavar=('TEMPLATE', 'OUT'))
    args = parser.parse_args()
    texts = Texts(args.template, args.languages, args.mo_dir)
    if args.desktop:
        write_desktop(texts, *args.desktop)
    if args.metainfo:
        write_metainfo(texts, *args.metainfo)


if __name__ == '__main__':
    main()
