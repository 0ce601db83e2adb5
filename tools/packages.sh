# Sourced by run.sh and test.sh: makes sure the Debian packages the project needs are
# installed. As root it installs what is missing with apt-get; otherwise it names them.
# Usage: ensurePackages [--with-recommends] pkg...
# --with-recommends also installs what the packages recommend: the browsers are tested with the
# graphics and media libraries that a desktop installation of them brings.
ensurePackages() {
    local recommends=--no-install-recommends
    if [ "${1:-}" = --with-recommends ]; then
        recommends=
        shift
    fi
    local missing=()
    local p
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    if [ "$(id -u)" -ne 0 ]; then
        echo "Missing Debian packages: ${missing[*]}" >&2
        echo "Install them with:  sudo apt-get install ${missing[*]}" >&2
        return 1
    fi
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq ${recommends} "${missing[@]}"
}

# What building and running the program needs; python3, GNU FriBidi and gettext's msgfmt make
# the translation tables, the desktop entry and the metadata from the catalogues at build time;
# ATK and its bridge put the window on the accessibility bus.
buildPackages=(cmake ninja-build g++ pkg-config libsdl2-dev python3 libfribidi0 gettext
               libatk1.0-dev libatk-bridge2.0-dev)
# What the tests need on top: test and benchmark libraries, the font sources (code page 437,
# the other languages' extra glyphs), the catalogue checker, an X server,
# real X input and window capture, desktop-file and metadata validators, packaging tools, the
# package linter and the hardening check; a session bus with the accessibility bus, a screen
# reader's client library and Orca with a speech engine, for the screen-reader tests.
testPackages=(googletest libgtest-dev libbenchmark-dev console-data console-setup-linux unifont
              gettext xvfb xdotool x11-utils
              x11-apps imagemagick desktop-file-utils appstream dpkg-dev file libx11-dev libxtst-dev
              lintian devscripts
              dbus-daemon at-spi2-core python3-pyatspi orca speech-dispatcher-espeak-ng)
# The browser build and its tests: emscripten, the browsers, node (whose npm installs the pinned
# driver), rsvg-convert for the site's icons, poppler's tools that rasterise and read a print.
webPackages=(emscripten chromium firefox-esr webkit2gtk-driver nodejs librsvg2-bin poppler-utils)
# The Windows build and its tests: the MinGW-w64 cross compiler, Wine, the MSI tools, zip, and
# faketime, which stops the MSI builder's clock at the build's time stamp.
windowsPackages=(g++-mingw-w64-x86-64-posix wine wine64 msitools wixl zip unzip faketime)
# The fuzzers: clang with libFuzzer and the sanitizers.
fuzzPackages=(clang libclang-rt-14-dev)
