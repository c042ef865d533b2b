#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Takes the picture of "Sinais do ensaio" from the real program on a virtual display of the
# given size: a run of 120 s at 5 Hz that starts from rest and goes 2 s without pull,
# imported, chosen in ENSAIOS and opened with Ctrl+G, at the size the window opens with on
# that screen.
#
#   bash docs/tools/screenshot-sinais.sh [WIDTHxHEIGHT] [BUILD_DIR] [OUT_DIR]
#
# The screen defaults to 1366x768, whose picture is OUT_DIR/sinais-ensaio.png (the one the
# tutorial shows); on another screen it is OUT_DIR/sinais-ensaio-WIDTHxHEIGHT.png. Needs xvfb,
# openbox, xdotool and imagemagick; look at the picture before committing it.
set -euo pipefail

screen=1366x768
name=sinais-ensaio.png
if [[ "${1:-}" =~ ^[0-9]+x[0-9]+$ ]]; then
    screen=$1
    [ "$screen" = 1366x768 ] || name=sinais-ensaio-$screen.png
    shift
fi
export TARVEK_SHOTS_NAME=${TARVEK_SHOTS_NAME:-$name}
# Passed on to the run inside the virtual display.
export TARVEK_SHOTS_SCREEN=${TARVEK_SHOTS_SCREEN:-$screen}

# shellcheck source=docs/tools/screenshot-lib.sh
source "$(dirname "$0")/screenshot-lib.sh"
shots_begin "$TARVEK_SHOTS_SCREEN" sinais "$@"

# The window's size and the recovery copy go to folders of this run, not the user's.
export XDG_CONFIG_HOME="$work/config"
export XDG_DATA_HOME="$work/data"

# 600 records: 5 s from standstill to about 5 km/h, then at work, with no pull from 75 s to
# 77 s (the pin of the drawbar slipped, say).
awk 'BEGIN {
    for (i = 0; i < 600; i++) {
        t = i * 0.2
        ramp = (t < 5) ? t / 5 : 1
        v = ramp * (1.40 + 0.05 * sin(t / 9) + 0.01 * ((i * 7) % 5))
        f = ramp * (1650 + 60 * sin(t / 13) + (i * 13) % 40)
        if (t >= 75 && t < 77) f = 0
        fuel = 300 + 180 * ramp + (i * 11) % 25
        if (t >= 75 && t < 77) fuel = 300
        w = int(ramp * 6 + 0.5)
        printf "1,%.1f,%d,%.1f,0.%03d,%.3f,%d,%d,%d,%d,1\n", t, i, f, fuel, v, w, w, w - 1, w - 1
    }
}' > "$work/partida.dat"

shots_program
sleep 3
main=$(waitwin '^TARVEK$')
xdotool windowactivate --sync "$main"
sleep 0.5

xdotool key ctrl+i
waitwin '^Importar$' >/dev/null
sleep 0.8
# The whole name typed, wherever the dialog opens.
xdotool type --delay 10 "$work/partida.dat"
xdotool key Return
sleep 1.5

# The run in ENSAIOS, then its signals.
click "$main" 20 108
xdotool key ctrl+g
view=$(waitwin '^Sinais do ensaio 1$')
sleep 1.5
away
import -window "$(frame "$view")" "$work/sinais.png"
# Flat colours only, so 255 colours without dithering keep them exact.
convert "$work/sinais.png" -strip +dither -colors 255 "PNG8:$out/$TARVEK_SHOTS_NAME"
echo "$out/$TARVEK_SHOTS_NAME"
