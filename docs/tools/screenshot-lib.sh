# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash
# Sourced by the screenshot scripts (screenshots.sh, screenshot-tabela.sh,
# screenshot-sinais.sh): the virtual display, the window manager and the xdotool steps they
# share. The clicks are at the positions of the windows as laid out at 96 dpi with the Debian
# fonts.
#
#   shots_begin WIDTHxHEIGHT PREFIX [BUILD_DIR] [OUT_DIR]
#
# sets here, build, out and work (an empty folder removed at the end), runs the calling
# script again inside xvfb-run on a screen of that size, and starts openbox.

pids=()

shots_begin() {
    local screen=$1 prefix=$2
    shift 2
    here=$(cd "$(dirname "$0")/../.." && pwd)
    build=$(cd "${1:-$here/build}" && pwd)
    out=$(mkdir -p "${2:-$here/docs/images}" && cd "${2:-$here/docs/images}" && pwd)
    if [ -z "${TARVEK_SHOTS_INNER:-}" ]; then
        export TARVEK_SHOTS_INNER=1
        exec xvfb-run -a -s "-screen 0 ${screen}x24" bash "$0" "$build" "$out"
    fi
    shots_width=${screen%x*}
    shots_height=${screen#*x}
    work=$(mktemp -d "/tmp/$prefix.XXXXXX")
    trap shots_cleanup EXIT
    openbox >/dev/null 2>&1 &
    pids+=($!)
    sleep 1
}

shots_cleanup() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    rm -rf "$work"
}

# Starts the program in the work folder.
shots_program() {
    (cd "$work" && exec "$build/bin/tarvek") >/dev/null 2>&1 &
    pids+=($!)
}

# Waits for a visible window whose title matches, prints its id.
waitwin() {
    local id=""
    for _ in $(seq 100); do
        id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | tail -1 || true)
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.1
    done
    echo "no window '$1'" >&2
    return 1
}
# The window manager's frame around a client window.
frame() { xwininfo -id "$1" -tree | sed -n 's/.*Parent window id: \(0x[0-9a-f]*\).*/\1/p'; }
# Click at a position inside a client window.
click() { xdotool mousemove --window "$1" "$2" "$3" click 1; sleep "${4:-0.3}"; }
# The pointer out of every window, in the screen's corner.
away() { xdotool mousemove $((shots_width - 10)) $((shots_height - 5)); sleep 0.4; }

# The first entry of ENSAIOS selected and the tutorial's parameters typed in main window $1;
# the frequency field already holds 5.
tutorial_parameters() {
    click "$1" 20 108
    click "$1" 291 98 0.2
    xdotool type "3,2"
    click "$1" 291 150 0.2
    xdotool type "4,1"
    click "$1" 291 216 0.2
    xdotool type "50"
    click "$1" 291 282 0.2
    xdotool type "3"
    click "$1" 291 334 0.2
    xdotool type "80"
}
