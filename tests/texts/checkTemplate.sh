#!/bin/sh
# The committed translators' template is what the phrase table makes today.
#   checkTemplate.sh <optik_catalogue_template> <source tree>
set -eu
made=$(mktemp)
trap 'rm -f "$made"' EXIT
"$1" >"$made"
if ! cmp "$made" "$2/po/optikbank.pot"; then
    echo "po/optikbank.pot is not current: write it anew with optik_catalogue_template > po/optikbank.pot"
    diff "$made" "$2/po/optikbank.pot" | head -20
    exit 1
fi
