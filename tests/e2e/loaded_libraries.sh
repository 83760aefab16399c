#!/bin/sh
# The shared libraries a run of the binary loads, from the dynamic loader's own log (LD_DEBUG=files):
# a headless run loads no window system, GL or sound library, and the offscreen host does load
# them, from the render module (so the check is seen to catch them).
# usage: loaded_libraries.sh VELMORA ASSETS
set -u
velmora=$1 assets=$2
log=$(mktemp)
trap 'rm -f "$log"' EXIT
platform='file=[^ ]*lib(SDL2|GLESv2|EGL|GLX|GLdispatch|X11|wayland-client|asound|pulse)[-.]'

run() {
    LD_DEBUG=files "$velmora" "$@" --assets "$assets" --prefs :memory: --frames 1 >/dev/null 2>"$log" && return 0
    echo "FAIL: velmora $* exited with $?:" >&2
    grep -v '^ *[0-9]*:' "$log" >&2
    exit 1
}

run --headless --scene GamePlay --pref Level_Number=1 --pref Tutorial=1
if grep -Eo "$platform[^ ]*" "$log" | sort -u | grep . >&2; then
    echo "FAIL: the headless run loaded the libraries above" >&2
    exit 1
fi

run --offscreen --scene Sandbox
for library in velmora-render.so libSDL2 libGLESv2; do
    if ! grep -q "file=[^ ]*$library" "$log"; then
        echo "FAIL: the offscreen run did not load $library" >&2
        exit 1
    fi
done
