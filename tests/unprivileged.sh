#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a test program so that file permissions bind it: as itself when not root; as root,
# as an unprivileged user (TARVEK_TEST_USER, default nobody) with a private temporary
# folder for HOME and TMPDIR. Root passes every permission check, so the "sem permissão"
# rows could not run otherwise. Where no such user exists (or it cannot read the build
# tree) the program runs as root with TARVEK_NO_TEST_USER saying why, and those rows skip.
#   tests/unprivileged.sh PROGRAM [ARG...]
set -eu
[ "$(id -u)" -eq 0 ] || exec "$@"

user=${TARVEK_TEST_USER:-nobody}
if ! uid=$(id -u "$user" 2>/dev/null); then
    TARVEK_NO_TEST_USER="there is no user $user to run as"
    export TARVEK_NO_TEST_USER
    exec "$@"
fi
gid=$(id -g "$user")
if ! setpriv --reuid="$uid" --regid="$gid" --clear-groups test -x "$1"; then
    TARVEK_NO_TEST_USER="user $user cannot run $1 (a folder above it is closed to others)"
    export TARVEK_NO_TEST_USER
    exec "$@"
fi

tmp=$(mktemp -d "${TMPDIR:-/tmp}/tarvek-test-XXXXXX")
trap 'rm -rf "$tmp"' EXIT
mkdir -m 700 "$tmp/run"
chown -R "$uid:$gid" "$tmp"
chmod 700 "$tmp"

# The test's own folder stays the working folder (it only reads there).
HOME=$tmp TMPDIR=$tmp XDG_RUNTIME_DIR=$tmp/run \
    setpriv --reuid="$uid" --regid="$gid" --clear-groups "$@" &
child=$!
# CTest's timeout ends this script; the test must not outlive it.
trap 'kill "$child" 2>/dev/null' TERM INT
status=0
wait "$child" || status=$?
if kill -0 "$child" 2>/dev/null; then # woken by the trap: wait for the end
    status=0
    wait "$child" || status=$?
fi
exit "$status"
