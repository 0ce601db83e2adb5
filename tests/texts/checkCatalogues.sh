#!/bin/sh
# Runs gettext's own checker over the template, every catalogue in po/ (as the tree holds them
# when the test runs) and the generator's fixture catalogues. Skipped (77) without gettext.
#   checkCatalogues.sh <source tree>
set -eu
tree=$1
if ! command -v msgfmt >/dev/null; then
    echo "gettext is not installed (msgfmt): skipped"
    exit 77
fi
failed=0
for file in "$tree"/po/optikbank.pot "$tree"/po/*.po "$tree"/tests/texts/catalogues/*.po; do
    [ -e "$file" ] || continue
    if report=$(msgfmt --check -o /dev/null "$file" 2>&1); then
        echo "checked $file"
    else
        echo "$report"
        echo "msgfmt --check refuses $file"
        failed=1
    fi
done
exit $failed
