#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks lcdscreen's manual page, bash completion, install rules and example scripts against the tool itself.
# Usage: docs_test.sh CHECK SOURCE_DIR LCDSCREEN [BUILD_DIR]
# CHECK is man, completion, properties, published, examples or install. Exit 77 means skipped.
# The completion script's variables and functions come in through `source`.
# shellcheck disable=SC2154
set -uo pipefail

check=$1
source_dir=$2
lcdscreen=$3
build_dir=${4:-}

man_page=$source_dir/tools/lcdscreen/lcdscreen.1
completion=$source_dir/tools/lcdscreen/completion/lcdscreen.bash
examples=$source_dir/tools/lcdscreen/examples
language=$source_dir/docs/script-language.md

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# Runs the completion function as bash would for the words given; prints COMPREPLY one per line.
complete_words() {
    (
        # shellcheck source=/dev/null
        source "$completion"
        COMP_WORDS=("$@")
        COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
        COMP_LINE="$*"
        COMP_POINT=${#COMP_LINE}
        _lcdscreen
        ((${#COMPREPLY[@]} > 0)) && printf '%s\n' "${COMPREPLY[@]}"
    )
}

# The names the tool itself applies, in its order: describe writes all but About, and Enabled, Visible and
# ShowHint only when they differ from their defaults.
tool_property_names() {
    "$lcdscreen" describe --set Enabled=False --set Visible=False --set ShowHint=True |
        sed -n 's/^  \([A-Za-z]*\) = .*/\1/p'
}

completion_property_names() {
    # shellcheck source=/dev/null
    # shellcheck disable=SC2086 # the list is split into its words on purpose
    (source "$completion" && printf '%s\n' $_lcdscreen_properties)
}

case $check in
man)
    # groff's warnings go to standard error; a clean page prints none at any width.
    for width in 80 60; do
        warnings=$(MANWIDTH=$width man --warnings -l "$man_page" 2>&1 >/dev/null)
        [[ -z $warnings ]] || fail "man page warnings at width $width: $warnings"
    done
    text=$(MANWIDTH=80 man -l "$man_page" 2>/dev/null | col -b)
    for section in NAME SYNOPSIS DESCRIPTION OPTIONS PROPERTIES "EXIT STATUS" EXAMPLES "SEE ALSO"; do
        grep -q "^$section" <<<"$text" || fail "man page has no $section section"
    done
    # Every verb and every option the completion offers is documented, and no line overflows the width.
    # shellcheck source=/dev/null
    source "$completion"
    for verb in $_lcdscreen_verbs; do
        grep -q "lcdscreen $verb" <<<"$text" || fail "man page synopsis lacks the verb $verb"
        for option in $(_lcdscreen_options_of "$verb"); do
            grep -q -- "$option" <<<"$text" || fail "man page does not mention $option (of $verb)"
        done
    done
    long=$(awk 'length > 80' <<<"$text")
    [[ -z $long ]] || fail "man page lines wider than 80 columns: $long"
    ;;

completion)
    # words as bash splits them ("=" is a word of its own, unless COMP_WORDBREAKS lacks it)
    # | a candidate that must be offered | one that must not
    cases=(
        "lcdscreen pl|play|"
        "lcdscreen |properties|--json"
        "lcdscreen --v|--version|"
        "lcdscreen play --scr|--script|"
        "lcdscreen play --|--animation|--json"
        "lcdscreen lint --|--script|--set"
        "lcdscreen render --|--format|--trace"
        "lcdscreen show --|--events|--frames"
        "lcdscreen properties --|--json|--set"
        "lcdscreen help |lint|--set"
        "lcdscreen render --set PixelSh|PixelShape=|PixelSize="
        "lcdscreen render --set pixelsi|PixelSize=|PixelShape="
        "lcdscreen render --set PixelShape =|psRound|psSquare="
        "lcdscreen render --set PixelShape = psR|psRound|psSquare"
        "lcdscreen render --set PixelShape=psR|PixelShape=psRound|psRound"
        "lcdscreen play --set DotMatrix = |mat9x12|"
        "lcdscreen play --set HorzScrollMode = smD|smDependant|smIndependant"
        "lcdscreen play --set SpecialEffects = [spI|[spInverse]|[spBlinking]"
        "lcdscreen render --set PixelOn = clLi|clLime|clBlack"
        "lcdscreen render --set Visible = |False|"
        "lcdscreen render --set NoOfChars = ||0"
        "lcdscreen render --format |ansi|"
        "lcdscreen render --line |||"
    )
    for entry in "${cases[@]}"; do
        IFS='|' read -r typed want unwanted <<<"$entry"
        read -r -a words <<<"$typed"
        [[ $typed == *" " ]] && words+=("")
        offered=$(complete_words "${words[@]}")
        if [[ -n $want ]] && ! grep -qxF -- "$want" <<<"$offered"; then
            fail "'$typed' offers [${offered//$'\n'/ }], not $want"
        fi
        if [[ -n $unwanted ]] && grep -qxF -- "$unwanted" <<<"$offered"; then
            fail "'$typed' offers $unwanted"
        fi
    done
    # Option arguments that are files or a directory complete from the file system.
    mkdir -p "$scratch/frames-dir" && touch "$scratch/script.txt"
    offered=$(cd "$scratch" && complete_words lcdscreen play --script scr)
    [[ $offered == script.txt ]] || fail "--script completes to [$offered], not script.txt"
    offered=$(cd "$scratch" && complete_words lcdscreen lint scr)
    [[ $offered == script.txt ]] || fail "lint's operand completes to [$offered], not script.txt"
    offered=$(cd "$scratch" && complete_words lcdscreen play --frames '')
    [[ $offered == frames-dir ]] || fail "--frames completes to [$offered], not only the directory"
    # Set values are words with brackets: a file in the way must not turn them into glob matches.
    touch "$scratch/s"
    offered=$(cd "$scratch" && complete_words lcdscreen render --set SpecialEffects = '')
    grep -qxF '[spBlinking]' <<<"$offered" || fail "set values were globbed: [$offered]"
    ;;

properties)
    # The completion lists the tool's names in the tool's order, with About (which describe never writes)
    # where it is declared, after the position and size.
    diff <(completion_property_names) <(tool_property_names | awk 'NR == 5 { print "About" } { print }') ||
        fail "the completion's property names differ from the tool's (above: < completion, > tool)"
    # shellcheck source=/dev/null
    source "$completion"
    for name in $_lcdscreen_properties; do
        set -f # set values such as [mbTop] are glob patterns
        values=$(_lcdscreen_values_of "$name")
        for value in $values; do
            "$lcdscreen" describe --set "$name=$value" >/dev/null 2>"$scratch/err" ||
                fail "the tool refuses $name=$value offered by the completion: $(cat "$scratch/err")"
        done
        set +f
    done
    ;;

published)
    # Against the tool's own published list, when it has one.
    if ! "$lcdscreen" properties --json >"$scratch/properties.json" 2>/dev/null; then
        echo "lcdscreen has no 'properties --json'; skipped"
        exit 77
    fi
    python3 - "$scratch/properties.json" "$completion" <<'EOF' || fail "the completion differs from 'lcdscreen properties --json'"
import json, re, subprocess, sys
published = json.load(open(sys.argv[1]))
script = sys.argv[2]
def run(code):
    return subprocess.run(["bash", "-c", f'source "{script}"; {code}'], capture_output=True, text=True).stdout.split()
names = run("echo $_lcdscreen_properties")
ok = True
if names != [p["name"] for p in published]:
    print("names:", names, "\npublished:", [p["name"] for p in published], file=sys.stderr)
    ok = False
# Value names, whatever the kind is called: set values are split into their elements, and anything that is
# not a plain name (a range, a hint such as #RRGGBB) is left out.
name = re.compile(r"^[A-Za-z][A-Za-z0-9]*$")
for p in published:
    values = p.get("values")
    published_names = {v for v in values if isinstance(v, str) and name.match(v)} if isinstance(values, list) else set()
    offered = {e for v in run(f'set -f; _lcdscreen_values_of {p["name"]}') for e in v.strip("[]").split(",") if e}
    if offered != published_names:
        print(p["name"], "offers", sorted(offered), "published", sorted(published_names), file=sys.stderr)
        ok = False
sys.exit(0 if ok else 1)
EOF
    ;;

examples)
    # Every example plays without an error, and every example quoted in the language guide is the file.
    shopt -s nullglob
    scripts=("$examples"/*.txt)
    ((${#scripts[@]} > 0)) || fail "no example scripts in $examples"
    for script in "${scripts[@]}"; do
        trace=$("$lcdscreen" play --script "$script" --set NoOfLines=2 --set NoOfChars=12 --line 'Kelvor' \
            --line 'Binary Clock' --line 'Third' --events 60 --trace 2>&1) || fail "$script: play failed"
        errors=$(grep -v '"error":null' <<<"$trace")
        [[ -z $errors ]] || fail "$script raises errors: $errors"
        [[ -n $trace ]] || fail "$script delivered no event"
    done
    quoted=0
    # shellcheck disable=SC2016 # the backquotes are Markdown's
    while IFS= read -r name; do
        quoted=$((quoted + 1))
        file=$source_dir/$name
        [[ -f $file ]] || {
            fail "the guide quotes $name, which does not exist"
            continue
        }
        block=$(awk -v want="\`$name\`:" '
            $0 == want { found = 1; next }
            found && /^```/ { if (inside) exit; inside = 1; next }
            inside { print }' "$language")
        [[ $block == "$(cat "$file")" ]] || fail "the guide's copy of $name differs from the file"
    done < <(sed -n 's/^`\(tools\/lcdscreen\/examples\/[a-z-]*\.txt\)`:$/\1/p' "$language")
    ((quoted > 0)) || fail "the guide quotes no example"
    ;;

install)
    [[ -n $build_dir ]] || {
        echo "install needs the build directory" >&2
        exit 2
    }
    cmake --install "$build_dir" --component lcdscreen-docs --prefix "$scratch/prefix" >/dev/null ||
        fail "cmake --install failed"
    # The installed page is the one configured with the installed paths, with the version in its .TH line.
    cmp -s "$build_dir/man/lcdscreen.1" "$scratch/prefix/share/man/man1/lcdscreen.1" ||
        fail "man page not installed in share/man/man1"
    diff <(sed '/^\.TH /d' "$build_dir/tools/lcdscreen/lcdscreen.1") <(sed '/^\.TH /d' "$scratch/prefix/share/man/man1/lcdscreen.1") >/dev/null ||
        fail "the installed man page differs from the configured one beyond its .TH line"
    for doc in script-language.md examples/marquee.txt; do
        [[ -f $scratch/prefix/share/doc/lcdscreen/$doc ]] || fail "share/doc/lcdscreen/$doc not installed"
    done
    cmp -s "$completion" "$scratch/prefix/share/bash-completion/completions/lcdscreen" ||
        fail "completion not installed as share/bash-completion/completions/lcdscreen"
    ;;

*)
    echo "unknown check $check" >&2
    exit 2
    ;;
esac

((failures == 0))
