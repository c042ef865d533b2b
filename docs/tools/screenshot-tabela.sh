#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Takes docs/images/tabela-resultados.png from the real program on a virtual display: a
# file of 20 runs imported, every run analysed with the tutorial's parameters, the table
# opened with Ctrl+T, some columns hidden, sorted by the mean speed, highest first.
#
#   bash docs/tools/screenshot-tabela.sh [BUILD_DIR] [OUT_DIR]
#
# Needs xvfb, openbox, xdotool and imagemagick. The clicks are at the positions of the
# windows as laid out at 96 dpi with the Debian fonts; look at the picture before
# committing it.
set -euo pipefail

# shellcheck source=docs/tools/screenshot-lib.sh
source "$(dirname "$0")/screenshot-lib.sh"
shots_begin 1400x900 tabela "$@"

# The column choice of the table goes to a folder of this run, not the user's settings.
export XDG_CONFIG_HOME="$work/config"
# Extremes, distances and conditions hidden (as with "Colunas"), so the picture shows the
# means beside the additional indices.
mkdir -p "$XDG_CONFIG_HOME/tarvek"
cat > "$XDG_CONFIG_HOME/tarvek/tarvek.conf" <<'CONF'
[tabela]
colunasocultas=velmin, velmax, forcamin, forcamax, potmin, potmax, capacidade, ritmo, patrtd, patrte, patrdd, patrde, distrtd, distrte, distrdd, distrde, perimetrord, perimetrort, comprimento, largura, eficiencia, frequencia, tracaomin, tracaomax
CONF

# 20 runs of 36 s at 5 Hz; speed, force and wheel counts change from run to run. Run 7 has
# only 8 records and run 13 a front-left wheel without pulses, so two rows carry warnings.
awk 'BEGIN {
    for (r = 1; r <= 20; r++) {
        n = (r == 7) ? 8 : 180
        for (i = 0; i < n; i++) {
            v = 1.30 + 0.006 * r + 0.02 * ((i * 7 + r) % 5)
            f = 1300 + 25 * r + (i * 13 + r * 7) % 90
            front = (r == 13) ? 0 : 6
            printf "1,%.1f,%d,%.1f,0.%03d,%.3f,%d,6,5,5,%d\n", i * 0.2, i, f, 400 + r * 9, v, front, r
        }
    }
}' > "$work/vinte-ensaios.dat"

shots_program
sleep 3
main=$(waitwin '^TARVEK$')
xdotool windowactivate --sync "$main"
sleep 0.5

xdotool key ctrl+i
dialog=$(waitwin '^Importar$')
sleep 0.8
# The whole name typed, wherever the dialog opens.
xdotool type --delay 10 "$work/vinte-ensaios.dat"
xdotool key Return
sleep 1.5

tutorial_parameters "$main"
xdotool key F5
sleep 0.5
for _ in $(seq 2 20); do
    click "$main" 20 108 0.2
    xdotool key F5
    sleep 0.3
done

xdotool key ctrl+t
table=$(waitwin '^Tabela de resultados$')
xdotool windowmove "$table" 10 40
xdotool windowsize "$table" 1380 560
sleep 0.8
# The header of "Velocidade média (km/h)", twice: highest first.
click "$table" 330 52 0.6
click "$table" 330 52 0.6
away
import -window "$(frame "$table")" "$work/tabela.png"
convert "$work/tabela.png" -strip "PNG:$out/tabela-resultados.png"
echo "$out/tabela-resultados.png"

xdotool windowactivate --sync "$main"
xdotool key ctrl+F4
sleep 1
