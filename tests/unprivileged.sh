#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a test program so that file permissions bind it. Not root: as itself. Root: as an
# unprivileged user (TARVEK_TEST_USER, default nobody) with a private temporary folder for
# HOME and TMPDIR; where there is no such user, or it cannot reach the build tree, as root
# without the capabilities that override permissions. Root passes every permission check,
# so the "sem permissão" rows could not run otherwise. When neither can be done the program
# runs as it is, with TARVEK_NO_TEST_USER saying why, and those rows skip saying so.
#   tests/unprivileged.sh PROGRAM [ARG...]
set -eu
[ "$(id -u)" -eq 0 ] || exec "$@"

overrides=-dac_override,-dac_read_search,-fowner
user=${TARVEK_TEST_USER:-nobody}
if ! uid=$(id -u "$user" 2>/dev/null); then
    why="there is no user $user"
elif ! setpriv --reuid="$uid" --regid="$(id -g "$user")" --clear-groups test -x "$1"; then
    why="user $user cannot run $1 (a folder above it is closed to others)"
else
    why=""
fi
if [ -n "$why" ]; then
    if setpriv --bounding-set="$overrides" true 2>/dev/null; then
        exec setpriv --bounding-set="$overrides" "$@"
    fi
    TARVEK_NO_TEST_USER="$why, and root's capabilities could not be dropped"
    export TARVEK_NO_TEST_USER
    exec "$@"
fi
gid=$(id -g "$user")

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
