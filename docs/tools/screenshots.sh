#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Takes the screenshots in docs/images/ from the real program, driven with xdotool on a
# virtual display: splash, import dialog, main window, results panel, report entry, report,
# chart screen and the gnuplot window.
#
#   bash docs/tools/screenshots.sh [BUILD_DIR] [OUT_DIR]
#
# BUILD_DIR defaults to build/ (it must hold bin/tarvek), OUT_DIR to docs/images/.
# Needs xvfb, openbox, xdotool, imagemagick and gnuplot-qt. The clicks are at the
# positions of the window as laid out at 96 dpi with the Debian fonts; look at every
# picture before committing it.
set -euo pipefail

# shellcheck source=docs/tools/screenshot-lib.sh
source "$(dirname "$0")/screenshot-lib.sh"
shots_begin 1280x800 ensaios "$@"
cp "$here/examples/ensaio-exemplo.dat" "$work/"

# Saves a capture as a small PNG: flat colours only, so 255 colours without dithering
# keep them exact.
save() { convert "$1" -strip +dither -colors 255 "PNG8:$out/$2"; echo "$out/$2"; }

shots=$(mktemp -d)
shots_program

# The splash (window "Form2") shows for 2 s before the main window; it has no frame, and
# the bare root around it is black and trimmed away.
waitwin '^Form2$' >/dev/null
sleep 0.6
import -window root "$shots/root.png"
convert "$shots/root.png" -trim +repage "$shots/splash.png"
save "$shots/splash.png" splash.png
sleep 2.5
main=$(waitwin '^TARVEK$')
xdotool windowactivate --sync "$main"
sleep 0.5
mainframe=$(frame "$main")

# Import: the dialog opens in the current folder, which holds the sample file.
xdotool key ctrl+i
dialog=$(waitwin '^Importar$')
sleep 0.8
click "$dialog" 170 71
away
import -window "$(frame "$dialog")" "$shots/importar.png"
save "$shots/importar.png" importar.png
xdotool key Return
sleep 1.5

# Run 1 with the tutorial's parameters.
tutorial_parameters "$main"
xdotool key F5
sleep 1
away
import -window "$mainframe" "$shots/ensaio1.png"
# The results panel alone, run 1 (the tutorial's worked example).
convert "$shots/ensaio1.png" -crop 545x656+418+68 +repage "$shots/resultados.png"
save "$shots/resultados.png" resultados.png

# Runs 2 and 3: each time the first entry left in ENSAIOS.
for _ in 2 3; do
    click "$main" 20 108
    xdotool key F5
    sleep 1
done
away
import -window "$mainframe" "$shots/janela-principal.png"
save "$shots/janela-principal.png" janela-principal.png

# Report entries: runs 1 and 2, the second with another gear.
click "$main" 160 33 0.8
pickrun() { # combo box at ($2,$3) in window $1, run $4
    click "$1" "$2" "$3" 0.5
    xdotool type "$4"
    xdotool key Return
    sleep 0.3
}
pickrun "$main" 69 105 1
click "$main" 192 157 0.2
xdotool type --delay 15 "Trator A"
click "$main" 192 212 0.2
xdotool type "1900"
click "$main" 192 267 0.2
xdotool type "B2"
click "$main" 192 322 0.2
xdotool type --delay 15 "Grade aradora"
click "$main" 192 377 0.2
xdotool type --delay 15 "Solo firme"
click "$main" 208 415 0.5
pickrun "$main" 69 105 2
click "$main" 192 267 0.2
xdotool key ctrl+a
xdotool type "B3"
click "$main" 208 415 0.5
away
import -window "$mainframe" "$shots/relatorio-entrada.png"
save "$shots/relatorio-entrada.png" relatorio-entrada.png

# Gerar relatório.
click "$main" 208 671 1
away
import -window "$mainframe" "$shots/relatorio.png"
save "$shots/relatorio.png" relatorio.png

# Chart screen: runs 1, 2, 3 and "Velocidade média".
click "$main" 189 33 0.8
for r in 1 2 3; do
    pickrun "$main" 69 114 "$r"
    click "$main" 190 114 0.4
done
click "$main" 33 490
away
import -window "$mainframe" "$shots/graficos.png"
save "$shots/graficos.png" graficos.png

# PLOTAR; gnuplot's window opens on its own.
click "$main" 65 671 0.5
if plot=$(waitwin '^Gnuplot window'); then
    sleep 2.5
    xdotool windowmove "$plot" 320 110
    sleep 0.8
    away
    import -window "$(frame "$plot")" "$shots/grafico-janela.png"
    save "$shots/grafico-janela.png" grafico-janela.png
    # gnuplot's window outlives the program; 'q' closes it.
    xdotool windowactivate --sync "$plot" key q || true
fi

# Fechar: the program removes its plotter folder.
xdotool windowactivate --sync "$main"
xdotool key ctrl+F4
sleep 1
rm -rf "$shots"
