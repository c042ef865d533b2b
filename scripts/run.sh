#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds and starts TARVEK.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bash "$here/scripts/setup-deps.sh"
# Only the programs and the documents they open: the test command builds the tests and
# benchmarks.
bash "$here/scripts/build.sh" "$here/build" --target tarvek tarvek-batch help_pdfs
exec "$here/build/bin/tarvek" "$@"
