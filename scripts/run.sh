#!/usr/bin/env bash
# Installs what is missing, builds and starts TARVEK.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bash "$here/scripts/setup-deps.sh"
bash "$here/scripts/build.sh" "$here/build"
exec "$here/build/bin/tarvek" "$@"
