#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian 12 packages TARVEK needs to build, run and test, only those missing.
set -euo pipefail

packages=(
    cmake ninja-build g++ pkg-config
    qt6-base-dev qt6-svg-dev qt6-charts-dev libqt6opengl6-dev libssl-dev qt6-tools-dev qt6-tools-dev-tools qt6-qpa-plugins libgl-dev
    libxxhash-dev libqpdf-dev
    qt6-translations-l10n
    gnuplot-qt fonts-liberation fonts-dejavu-core
    xvfb xauth poppler-utils dpkg-dev
    r-mathlib
)
if [ "${1:-}" = "--test" ]; then
    # the sanitizer build and the fuzzer use clang's runtime; the package test checks the .deb
    # as Debian would (lintian, hardening-check) and validates its desktop entry, MIME types and AppStream data
    packages+=(clang libclang-rt-14-dev lintian desktop-file-utils appstream shared-mime-info
        libxml2-utils devscripts)
    # the PDF tests check the finished files with qpdf's own checker
    packages+=(qpdf)
    # the format check
    packages+=(clang-format)
fi

# "installed" in dpkg's own words: `dpkg -s` also answers for a package removed with its
# configuration files left behind (config-files), which provides nothing.
installed() {
    [ "$(dpkg-query -W -f='${db:Status-Status}' "$1" 2>/dev/null)" = installed ]
}
missing=()
for p in "${packages[@]}"; do
    installed "$p" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null; then
        echo "Faltam pacotes: ${missing[*]}" >&2
        echo "Instale-os como root e rode este comando de novo:" >&2
        echo "  su -c 'apt-get update && apt-get install --no-install-recommends ${missing[*]}'" >&2
        exit 1
    fi
    sudo_cmd=(sudo)
fi
echo "Instalando: ${missing[*]}"
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
