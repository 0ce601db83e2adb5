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

# What building and running the program needs.
buildPackages=(cmake ninja-build g++ pkg-config libsdl2-dev)
# What the tests need on top: test and benchmark libraries, the font source, an X server,
# real X input and window capture, desktop-file and metadata validators, packaging tools, the
# package linter and the hardening check.
testPackages=(googletest libgtest-dev libbenchmark-dev console-data xvfb xdotool x11-utils
              x11-apps imagemagick desktop-file-utils appstream dpkg-dev file libx11-dev libxtst-dev
              lintian devscripts)
# The browser build and its tests: emscripten, the browsers, node (whose npm installs the pinned
# driver), rsvg-convert for the site's icons.
webPackages=(emscripten chromium firefox-esr webkit2gtk-driver nodejs librsvg2-bin)
# msgfmt reads the catalogues for the page's own texts (tools/pageTexts.py).
webPackages+=(gettext)
# The Windows build and its tests: the MinGW-w64 cross compiler, Wine, the MSI tools, zip, and
# faketime, which stops the MSI builder's clock at the build's time stamp.
windowsPackages=(g++-mingw-w64-x86-64-posix wine wine64 msitools wixl zip unzip faketime)
# The fuzzers: clang with libFuzzer and the sanitizers.
fuzzPackages=(clang libclang-rt-14-dev)
