#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Sessions at the reader's limits, through the real tarvek-batch: the time and the peak memory
# (/usr/bin/time -v) of `sessao` and of `relatorio --sessao --data-hora` (the report generated
# anew from the blocks) on each. The sessions are made here:
#   multiplica  200 KB: one block of 4 lines of 60000 characters listed 32767 times (refused)
#   relatorio   one block of a 500-character line listed 32767 times: a report just under the
#               limit of 16 MiB characters (read, and the report built)
#   textos      32 MB: 5000 blocks of 6600 characters, 2500 of them in the report (read)
#   valores     32 MB: 4 194 000 numbers in a field this version does not know (read)
#   lista       lstarquivos at its limit of 1 048 576 entries (read)
#
#   bench/run-session-limits-bench.sh BUILD_DIR
set -euo pipefail
build=$(cd "${1:?build folder}" && pwd)
cmake --build "$build" --target tarvek-batch >/dev/null
work=$(mktemp -d /tmp/sessao-limites.XXXXXX)
trap 'rm -rf "$work"' EXIT

python3 - "$work" <<'PY'
import json, sys
work = sys.argv[1]
head = '{"formato": "TARVEK sessão", "versaoFormato": 1,\n'
report = ('"relatorio": {"dataHora": "2026-12-06T21:05:09.000", "txtcabecalho": ["C"], '
          '"txtrelatorioDosBlocos": true}}\n')

def entries(runs):
    return ('"listas": {"lstrelatorio": {"selecionado": -1, "itens": [%s]}},\n'
            '"contadores": {"flags": %d},\n' % (", ".join(map(str, runs)), len(runs)))

def block(run, lines):
    return ('{"ensaio": %d, "blococaracterizacao": %s, "blocoparcial": [""], '
            '"blocoresultados": [""]}' % (run, json.dumps(lines)))

def write(name, text):
    with open("%s/%s.tarvek" % (work, name), "w", encoding="utf-8") as f:
        f.write(text)

write("multiplica", head + entries([1] * 32767) + '"blocos": [' +
      block(1, ["x" * 60000] * 4) + '],\n' + report)
write("relatorio", head + entries([1] * 32767) + '"blocos": [' +
      block(1, ["x" * 500]) + '],\n' + report)
write("textos", head + entries(list(range(1, 2501))) + '"blocos": [' +
      ",\n".join(block(run, ["y" * 6600]) for run in range(5000)) + '],\n' + report)
small = '"blocos": [' + block(1, ["Ensaio: 1"]) + '],\n'
write("valores", head + '"campoNovo": [' + ",".join(["1.5e300"] * 4194000) + '],\n' +
      entries([1]) + small + report)
write("lista", head + '"listas": {"lstarquivos": {"selecionado": -1, "itens": [' +
      ", ".join(["4999"] * 1048576) + ']}, "lstrelatorio": {"selecionado": -1, "itens": [1]}},\n'
      '"contadores": {"flags": 1},\n' + small + report)
PY
ls -l "$work"
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-11s %-20s %5s %9s %11s\n' sessao comando saida segundos "pico (MB)"
for name in multiplica relatorio textos valores lista; do
    for command in sessao relatorio; do
        if [ "$command" = sessao ]; then
            arguments=(sessao "$work/$name.tarvek")
        else
            arguments=(relatorio --sessao "$work/$name.tarvek" --data-hora 2026-12-06T21:05:09)
        fi
        set +e
        /usr/bin/time -v -o "$work/time.txt" "$build/bin/tarvek-batch" "${arguments[@]}" \
            >/dev/null 2>"$work/err.txt"
        code=$?
        set -e
        seconds=$(sed -n 's/.*Elapsed (wall clock) time (h:mm:ss or m:ss): //p' "$work/time.txt")
        peak=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$work/time.txt")
        shown=$([ "$command" = sessao ] && echo sessao || echo "relatorio --sessao")
        printf '%-11s %-20s %5s %9s %11.1f\n' "$name" "$shown" "$code" "$seconds" \
            "$(echo "$peak / 1024" | bc -l)"
        [ "$code" = 0 ] || sed 's/^/    /' "$work/err.txt" | cut -c1-160
    done
done
