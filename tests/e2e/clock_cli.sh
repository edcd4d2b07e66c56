#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The clock's command line: --help and --version print and succeed without a display; anything else is a
# usage error of one line that names it.
# Usage: clock_cli.sh PATH-TO-kelvor-binary-clock
set -uo pipefail
clock=$1
fail=0
expect() { # what, status wanted, status got
    if [[ $2 != "$3" ]]; then
        echo "FAILED: $1: exit status $3, not $2" >&2
        fail=1
    fi
}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
bare=(env -i PATH="$PATH" HOME="$work")

out=$("${bare[@]}" "$clock" --help 2>"$work/err"); expect "--help" 0 $?
[[ $out == Usage:\ kelvor-binary-clock* && $out == *--terminal* && $out == *--version* ]] || {
    echo "FAILED: --help says: $out" >&2
    fail=1
}
out=$("${bare[@]}" "$clock" --version 2>"$work/err"); expect "--version" 0 $?
[[ $out =~ ^kelvor-binary-clock\ [0-9]+\.[0-9]+\.[0-9]+$ ]] || { echo "FAILED: --version says: $out" >&2; fail=1; }

# Each argument and the part the message quotes.
for pair in --bogus:--bogus -z:-z stray:stray --zoom=0:0 --zoom=17:17 --zoom=2x:2x; do
    arg=${pair%%:*} quoted=${pair#*:}
    out=$("${bare[@]}" "$clock" --terminal "$arg" 2>"$work/err"); expect "$arg" 2 $?
    err=$(cat "$work/err")
    if [[ -n $out || $(wc -l <"$work/err") -ne 1 || $err != *"'$quoted'"* ]]; then
        echo "FAILED: $arg: stdout '$out', stderr '$err'" >&2
        fail=1
    fi
done
# --zoom is the terminal clock's, and --terminal needs a terminal.
out=$("${bare[@]}" "$clock" --zoom 2 2>"$work/err"); expect "--zoom without --terminal" 2 $?
out=$("${bare[@]}" "$clock" --terminal </dev/null 2>"$work/err"); expect "--terminal without a terminal" 1 $?
[[ $(cat "$work/err") == *"needs a terminal"* ]] || { echo "FAILED: --terminal says: $(cat "$work/err")" >&2; fail=1; }
# Nothing of the above is a start of the clock: no settings file.
[[ ! -e options.ini ]] || { echo "FAILED: options.ini written" >&2; fail=1; }
((fail == 0)) && echo passed
exit $fail
