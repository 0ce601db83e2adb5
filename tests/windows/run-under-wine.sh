#!/usr/bin/env bash
# Starts the Windows program OPTIK_WINE_PROGRAM under Wine in place of this script, with this
# script's arguments, so that the program's process is the one its starter watches.
exec /usr/lib/wine/wine64 "$OPTIK_WINE_PROGRAM" "$@"
