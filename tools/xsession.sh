# Sourced by tools/screenshot.sh and the packaging tests: runs optikbank on a private X server.
# Xvfb has no window manager, so the program's window sits at the top left corner and gets the
# keyboard only when it is given the focus explicitly.
#   startXvfb WxHxD      starts Xvfb on a free display, exports DISPLAY
#   startProgram BINARY [ARG...]  starts the program, waits for its window, sets programPid and windowId
#   endProgram           sends the key "e" until the program ends; returns its exit status,
#                        or 124 when it still runs after 10 tries
#   stopSession          ends whatever of the above still runs (safe to call more than once)
# Every wait is bounded; a function that gives up says why on stderr and returns 1.

xsessionDir=""
xvfbPid=""
programPid=""
windowId=""

startXvfb() {
    xsessionDir=$(mktemp -d)
    Xvfb -displayfd 3 -screen 0 "$1" -nolisten tcp 3>"$xsessionDir/display" \
        2>"$xsessionDir/xvfb.log" &
    xvfbPid=$!
    local i
    for i in $(seq 100); do
        [ -s "$xsessionDir/display" ] && break
        kill -0 "$xvfbPid" 2>/dev/null || { cat "$xsessionDir/xvfb.log" >&2; return 1; }
        sleep 0.1
    done
    [ -s "$xsessionDir/display" ] || { echo "Xvfb did not start" >&2; return 1; }
    export DISPLAY=":$(head -n 1 "$xsessionDir/display")"
    unset WAYLAND_DISPLAY
}

startProgram() {
    "$@" &
    programPid=$!
    local i
    for i in $(seq 150); do
        windowId=$(timeout 5 xdotool search --onlyvisible --name '^optikbank$' 2>/dev/null | head -n 1) || true
        [ -n "$windowId" ] && break
        kill -0 "$programPid" 2>/dev/null || { echo "optikbank ended before its window appeared" >&2; return 1; }
        sleep 0.1
    done
    [ -n "$windowId" ] || { echo "no window titled optikbank appeared within 15 s" >&2; return 1; }
    timeout 5 xdotool windowfocus --sync "$windowId" ||
        { echo "could not focus the optikbank window" >&2; return 1; }
    # SDL takes a window's focus as given only a moment after the X server reports it, and
    # drops keys that come before; endProgram repeats the key in case this was not enough.
    sleep 0.3
}

# Repeats the key while the program runs: a key that arrives before the program polls its
# window is not lost, but one sent before the window has the focus may be.
endProgram() {
    local tries
    for tries in $(seq 10); do
        timeout 5 xdotool key --clearmodifiers e 2>/dev/null || true
        local i
        for i in $(seq 10); do
            kill -0 "$programPid" 2>/dev/null || break 2
            sleep 0.1
        done
    done
    if kill -0 "$programPid" 2>/dev/null; then
        echo "optikbank did not end on the key e" >&2
        return 124
    fi
    local status=0
    wait "$programPid" || status=$?
    programPid=""
    return "$status"
}

stopSession() {
    if [ -n "$programPid" ]; then kill "$programPid" 2>/dev/null || true; wait "$programPid" 2>/dev/null || true; fi
    if [ -n "$xvfbPid" ]; then kill "$xvfbPid" 2>/dev/null || true; wait "$xvfbPid" 2>/dev/null || true; fi
    [ -n "$xsessionDir" ] && rm -rf "$xsessionDir"
    programPid="" xvfbPid="" xsessionDir=""
}
