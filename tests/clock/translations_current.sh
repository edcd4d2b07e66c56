#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The catalogues are up to date with the sources: lupdate, run over the sources into copies of them,
# finds no text that lacks a translation and none that the sources no longer have.
# Usage: translations_current.sh LUPDATE "OPTION;..." "SOURCE;..." TS-FILE...
set -uo pipefail
lupdate=$1
IFS=";" read -r -a options <<<"$2"
IFS=";" read -r -a sources <<<"$3"
shift 3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0
for ts in "$@"; do
    copy=$work/$(basename "$ts")
    cp "$ts" "$copy"
    if ! "$lupdate" "${options[@]}" "${sources[@]}" -ts "$copy" >"$work/log" 2>&1; then
        echo "FAILED: lupdate on $(basename "$ts"): $(cat "$work/log")" >&2
        fail=1
        continue
    fi
    stale=$(grep -B3 -E 'type="(unfinished|vanished|obsolete)"' "$copy" | grep -E '<source>|type=')
    if [[ -n $stale ]]; then
        echo "FAILED: $(basename "$ts") is not up to date (run the update_translations target, then translate):" >&2
        echo "$stale" >&2
        fail=1
    fi
done
((fail == 0)) && echo passed
exit $fail
