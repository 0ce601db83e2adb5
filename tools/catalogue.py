#!/usr/bin/env python3
"""Turns the translators' catalogues (po/*.po) into the program's C++ tables.

Placeholder: writes every translation empty, so every language shows German.
"""
import argparse
import pathlib

LANGUAGES = ['en', 'tr', 'uk', 'ru', 'pl', 'ar', 'fa']


def main():
    parser = argparse.ArgumentParser()
    sub = parser.add_subparsers(dest='command', required=True)
    tables = sub.add_parser('tables')
    tables.add_argument('--out', required=True)
    args, _ = parser.parse_known_args()
    out = pathlib.Path(args.out)
    out.parent.mkdir(parents=True, exist_ok=True)
    out.write_text('#include "texts/Catalogue.h"\n\n'
                   'const std::array<LanguageCatalogue, languageCount - 1> catalogues{};\n')


if __name__ == '__main__':
    main()
