#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# fixture.sh start|stop TEST_SERVER_SCRIPT ENV_FILE: the server of a ctest run by hand (see CMakeLists.txt).
# With the TALVIR_TEST_PG_* variables of scripts/test set, the run's server is that one and nothing is done.
set -euo pipefail
action=$1
script=$2
env_file=$3
if [[ -n ${TALVIR_TEST_PG_SOCKET_DIR:-} ]]; then
    rm -f "$env_file"
    exit 0
fi
case $action in
start)
    if [[ -f $env_file ]]; then
        # Left by a run that was interrupted: its server goes first.
        dir=$(sed -n "s/^export TALVIR_TEST_PG_SOCKET_DIR='\(.*\)'$/\1/p" "$env_file")
        [[ -n $dir ]] && "$script" stop "$dir"
        rm -f "$env_file"
    fi
    dir=$(mktemp -d /tmp/talvir-pg.XXXXXX)
    rmdir "$dir"
    "$script" start "$dir" >"$env_file.new"
    mv "$env_file.new" "$env_file"
    ;;
stop)
    [[ -f $env_file ]] || exit 0
    dir=$(sed -n "s/^export TALVIR_TEST_PG_SOCKET_DIR='\(.*\)'$/\1/p" "$env_file")
    [[ -n $dir ]] && "$script" stop "$dir"
    rm -f "$env_file"
    ;;
esac
