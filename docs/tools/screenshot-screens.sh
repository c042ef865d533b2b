#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Takes the pictures of the main window on the screens it must fit: 1366 x 768 as designed,
# and 1920 x 1080 at 150 % (1280 x 720 of room), the panes at the top and scrolled to
# ANALISAR. The window opens a session of the sample file with runs 1 to 3 analysed, so no
# clicks depend on where the controls are.
#
#   bash docs/tools/screenshot-screens.sh [BUILD_DIR] [OUT_DIR]
#
# Needs xvfb, openbox, xdotool and imagemagick.
set -euo pipefail

here=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$here/build}" && pwd)
out=$(mkdir -p "${2:-$here/docs/images}" && cd "${2:-$here/docs/images}" && pwd)

if [ -n "${TARVEK_SHOTS_INNER:-}" ]; then
    openbox >/dev/null 2>&1 &
    wm=$!
    sleep 1
    (cd "$TARVEK_SHOTS_WORK" && exec "$build/bin/tarvek" sessao.tarvek) >/dev/null 2>&1 &
    app=$!
    for _ in $(seq 100); do
        main=$(xdotool search --onlyvisible --name 'TARVEK' 2>/dev/null | tail -1 || true)
        [ -n "$main" ] && break
        sleep 0.1
    done
    [ -n "$main" ] || { echo "no main window" >&2; exit 1; }
    sleep 1.5
    xdotool mousemove 5 5
    sleep 0.4
    import -window root "$TARVEK_SHOTS_WORK/top.png"
    convert "$TARVEK_SHOTS_WORK/top.png" -strip "PNG8:$out/$TARVEK_SHOTS_NAME.png"
    echo "$out/$TARVEK_SHOTS_NAME.png"
    if [ -n "${TARVEK_SHOTS_SCROLL:-}" ]; then
        # The wheel over the panes, down to their end.
        eval "$(xdotool getwindowgeometry --shell "$main")"
        xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2))
        for _ in $(seq 20); do xdotool click 5; sleep 0.05; done
        xdotool mousemove 5 5
        sleep 0.4
        import -window root "$TARVEK_SHOTS_WORK/scrolled.png"
        convert "$TARVEK_SHOTS_WORK/scrolled.png" -strip "PNG8:$out/$TARVEK_SHOTS_NAME-rolada.png"
        echo "$out/$TARVEK_SHOTS_NAME-rolada.png"
    fi
    kill "$app" "$wm" 2>/dev/null || true
    exit 0
fi

work=$(mktemp -d /tmp/telas.XXXXXX)
trap 'rm -rf "$work"' EXIT
cp "$here/examples/ensaio-exemplo.dat" "$work/"
(cd "$work" && "$build/bin/tarvek-batch" analisar ensaio-exemplo.dat --perimetrord 3,2 \
    --perimetrort 4,1 --comprimento 50 --largura 3 --eficiencia 80 --frequencia 5 \
    --ensaios 1,2,3 --saida /dev/null --gravar-sessao sessao.tarvek)

shoot() { # screen, picture's name, QT_SCALE_FACTOR, scroll too
    # A home of its own: the program killed at the end leaves a recovery copy there.
    mkdir -p "$work/home-$2"
    TARVEK_SHOTS_INNER=1 TARVEK_SHOTS_WORK=$work TARVEK_SHOTS_NAME=$2 QT_SCALE_FACTOR=$3 \
        TARVEK_SHOTS_SCROLL=$4 HOME=$work/home-$2 \
        xvfb-run -a -s "-screen 0 ${1}x24" bash "$0" "$build" "$out"
}
shoot 1366x768 janela-1366x768 1 ""
shoot 1920x1080 janela-1280x720-escala150 1.5 1
