#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Where the real program keeps its settings: the start folder from a shell, the user's configuration folder
# with --xdg-settings (as the desktop entry starts it), a named file with --settings.
# Usage: clock_settings_place.sh PATH-TO-kelvor-binary-clock
set -uo pipefail
clock=$(realpath "$1")
fail=0
work=$(mktemp -d)
pid=
trap '[[ -n $pid ]] && kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT

# Starts the window clock on Qt's offscreen platform in folder $1 with the rest as its command line (after
# env-style VAR=value words), waits until file $2 holds the first run's four keys, then ends it.
start_and_expect() {
    local folder=$1 file=$2
    shift 2
    local vars=() args=()
    while [[ $# -gt 0 && $1 == *=* && $1 != --* ]]; do vars+=("$1"); shift; done
    args=("$@")
    (cd "$folder" && exec env -i PATH="$PATH" HOME="$work/home" QT_QPA_PLATFORM=offscreen "${vars[@]}" \
        "$clock" "${args[@]}" >"$work/out" 2>&1) &
    pid=$!
    local waited=0
    until grep -q '^NUMERIC_TIME=1' "$file" 2>/dev/null; do
        if ! kill -0 "$pid" 2>/dev/null || ((waited >= 300)); then
            echo "FAILED: ${args[*]} ${vars[*]}: no settings in $file; it said: $(cat "$work/out")" >&2
            fail=1
            break
        fi
        sleep 0.1
        waited=$((waited + 1))
    done
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    pid=
}

mode() { stat -c %a "$1"; }

mkdir -p "$work/home" "$work/start"
start_and_expect "$work/start" "$work/start/options.ini"

conf=$work/home/.config/kelvor-binary-clock
start_and_expect "$work/start" "$conf/options.ini" --xdg-settings
[[ $(mode "$work/home/.config") == 700 && $(mode "$conf") == 700 ]] ||
    { echo "FAILED: folders made with modes $(mode "$work/home/.config") $(mode "$conf")" >&2; fail=1; }
rm -rf "$work/home/.config"

start_and_expect "$work/start" "$work/xdg/kelvor-binary-clock/options.ini" XDG_CONFIG_HOME="$work/xdg" --xdg-settings
# Not absolute: ignored.
start_and_expect "$work/start" "$conf/options.ini" XDG_CONFIG_HOME=xdg --xdg-settings
[[ ! -e $work/start/xdg ]] || { echo "FAILED: a relative XDG_CONFIG_HOME was used" >&2; fail=1; }

start_and_expect "$work/start" "$work/named.ini" --xdg-settings --settings "$work/named.ini"
start_and_expect "$work/start" "$work/other.ini" --settings="$work/other.ini"

# The desktop starts the clock in the home folder: with the entry's command line, no options.ini there.
exec_line=$(sed -n 's/^Exec=//p' "$(dirname "$0")/../../clock/kelvor-binary-clock.desktop")
rm -rf "$work/home/.config"
read -r -a exec_words <<<"$exec_line"
start_and_expect "$work/home" "$conf/options.ini" "${exec_words[@]:1}"
[[ ! -e $work/home/options.ini ]] || { echo "FAILED: the desktop entry's start wrote ~/options.ini" >&2; fail=1; }

for args in "--settings" "--settings=" "--terminal --settings"; do
    # shellcheck disable=SC2086
    env -i PATH="$PATH" HOME="$work/home" "$clock" $args >/dev/null 2>"$work/err"
    status=$?
    [[ $status == 2 && $(cat "$work/err") == *--settings* ]] ||
        { echo "FAILED: '$args': status $status, said $(cat "$work/err")" >&2; fail=1; }
done

((fail == 0)) && echo passed
exit $fail
