# SPDX-License-Identifier: MIT
# bash completion for lcdscreen: verbs, the options of each verb, property names after --set (as NAME=),
# the values of enumeration, set, colour and truth properties after NAME=, and file names where an option
# takes a file and for lint's operand. Needs nothing but bash itself.

_lcdscreen_verbs="render describe play show lint properties help"
_lcdscreen_setup_options="--form --set --line --lines-file --utf8"

# Every name --set takes, in the order `lcdscreen properties` lists them.
_lcdscreen_properties="Left Top Width Height About AnimationDelay AnimationEnabled AnimationRepeating BorderColor
BorderSpace BorderStyle CharSpacing Color DotMatrix DotMatrixBorders Enabled HorzScrollMode Intensity LineSpacing
NoOfLines NoOfChars PixelHeight PixelOff PixelOn PixelShape PixelSize PixelSpacing PixelWidth ShowHint
SpecialEffects Visible"

_lcdscreen_colours="clBlack clMaroon clGreen clOlive clNavy clPurple clTeal clGray clSilver clRed clLime clYellow
clBlue clFuchsia clAqua clWhite clBtnFace clBtnShadow clBtnHighlight clWindowText clWindow"

# The options a verb takes (its own and, where it has them, the SETUP ones).
_lcdscreen_options_of() {
    case $1 in
    render) echo "$_lcdscreen_setup_options --output --format --help" ;;
    describe) echo "$_lcdscreen_setup_options --help" ;;
    play)
        echo "$_lcdscreen_setup_options --script --current-line --events --trace --frames --overwrite" \
            "--output --format --animation --quiet --help"
        ;;
    show) echo "$_lcdscreen_setup_options --script --current-line --events --zoom --help" ;;
    lint) echo "--script --help" ;;
    properties) echo "--json --help" ;;
    help) ;;
    esac
}

# The values a property takes, for the kinds that have names; nothing for numbers and text.
_lcdscreen_values_of() {
    case ${1,,} in
    animationenabled | animationrepeating | enabled | showhint | visible) echo "True False" ;;
    borderstyle) echo "bsRaised bsLowered bsSingle bsNone" ;;
    dotmatrix) echo "mat5x7 mat7x9 mat9x12" ;;
    horzscrollmode) echo "smIndependant smDependant" ;;
    pixelshape) echo "psSquare psShaped psRound" ;;
    pixelsize)
        echo "pixCustom pix1x1 pix2x2 pix3x3 pix4x4 pix5x5 pix6x6 pix7x7 pix8x8 pix9x9 pix10x10 pix11x11" \
            "pix12x12 pix13x13 pix14x14 pix15x15 pix16x16"
        ;;
    dotmatrixborders)
        echo "[] [mbBottom] [mbLeft] [mbRight] [mbTop] [mbLeft,mbTop] [mbBottom,mbRight]" \
            "[mbBottom,mbLeft,mbRight,mbTop]"
        ;;
    specialeffects) echo "[] [spBlinking] [spInverse] [spBlinking,spInverse]" ;;
    bordercolor | color | pixeloff | pixelon) echo "$_lcdscreen_colours" ;;
    esac
}

# Candidates from a word list that start with the given prefix (letters compared without regard to case,
# as the tool compares names).
_lcdscreen_matching() {
    local prefix=$1 word
    shift
    # Split without globbing: set values such as [mbTop] are patterns to the shell.
    local -a list
    read -r -d '' -a list <<<"$*"
    for word in "${list[@]}"; do
        [[ ${word,,} == "${prefix,,}"* ]] && printf '%s\n' "$word"
    done
}

_lcdscreen() {
    COMPREPLY=()
    # bash splits NAME=VALUE at "=" into several words; join them again so that a word is what the tool sees.
    local -a words=()
    local i token joined=0
    for ((i = 0; i <= COMP_CWORD; i++)); do
        token=${COMP_WORDS[i]}
        if ((i > 0)) && [[ $token == "=" || $joined == 1 ]]; then
            words[${#words[@]} - 1]+=$token
            [[ $token == "=" ]] && joined=1 || joined=0
        else
            words+=("$token")
            joined=0
        fi
    done
    local cur=${words[${#words[@]} - 1]}
    local prev=""
    ((${#words[@]} > 1)) && prev=${words[${#words[@]} - 2]}

    # The verb is the first word after the command that is not an option.
    local verb=""
    for ((i = 1; i < ${#words[@]} - 1; i++)); do
        if [[ ${words[i]} != -* ]]; then
            verb=${words[i]}
            break
        fi
    done

    case $prev in
    --output | --script | --form | --lines-file | --animation)
        compopt -o filenames 2>/dev/null
        mapfile -t COMPREPLY < <(compgen -f -- "$cur")
        return
        ;;
    --frames)
        compopt -o filenames 2>/dev/null
        mapfile -t COMPREPLY < <(compgen -d -- "$cur")
        return
        ;;
    --format)
        mapfile -t COMPREPLY < <(_lcdscreen_matching "$cur" png ppm ansi)
        return
        ;;
    --zoom)
        mapfile -t COMPREPLY < <(_lcdscreen_matching "$cur" fit 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16)
        return
        ;;
    --set)
        local -a candidates
        if [[ $cur == *=* ]]; then
            local name=${cur%%=*}
            mapfile -t candidates < <(_lcdscreen_matching "${cur#*=}" "$(_lcdscreen_values_of "$name")")
            candidates=("${candidates[@]/#/$name=}")
        else
            mapfile -t candidates < <(_lcdscreen_matching "$cur" "$_lcdscreen_properties")
            candidates=("${candidates[@]/%/=}")
            compopt -o nospace 2>/dev/null
        fi
        # Readline replaces only the text after the last word-break character ("=" by default), so hand it
        # the candidates without what stands before that.
        local typed=${cur%"${COMP_WORDS[COMP_CWORD]}"}
        [[ ${COMP_WORDS[COMP_CWORD]} == "=" ]] && typed=$cur
        local candidate
        for candidate in "${candidates[@]}"; do
            COMPREPLY+=("${candidate#"$typed"}")
        done
        return
        ;;
    --line | --current-line | --events)
        return
        ;;
    esac

    if [[ -z $verb ]]; then
        if [[ $cur == -* ]]; then
            mapfile -t COMPREPLY < <(_lcdscreen_matching "$cur" --help --version)
        else
            mapfile -t COMPREPLY < <(_lcdscreen_matching "$cur" "$_lcdscreen_verbs")
        fi
    elif [[ $verb == lint && $cur != -* ]]; then
        # lint takes its script as the one operand as well.
        compopt -o filenames 2>/dev/null
        mapfile -t COMPREPLY < <(compgen -f -- "$cur")
    elif [[ $verb == help ]]; then
        ((${#words[@]} == 3)) && mapfile -t COMPREPLY < <(_lcdscreen_matching "$cur" "$_lcdscreen_verbs")
    else
        mapfile -t COMPREPLY < <(_lcdscreen_matching "$cur" "$(_lcdscreen_options_of "$verb")")
    fi
}

complete -F _lcdscreen lcdscreen
