# SPDX-License-Identifier: MIT
# What abi/update and abi/check share: the libraries, where a build keeps them, and how abidw reads them.
# shellcheck shell=bash
abi_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source_dir=$(dirname "$abi_dir")
libraries=(libkelvor-lcd.so.1 libkelvor-lcd-widgets.so.1)

# abidw's view of one library of the build in $1, written to $3 ($2: the library's file name). Only the
# types of the installed headers count; where the source lines stand does not.
abi_dump() {
    abidw --no-show-locs --no-corpus-path --no-comp-dir-path --no-elf-needed --drop-private-types \
        --drop-undefined-syms --headers-dir "$source_dir/toolkit/core/include" \
        --headers-dir "$source_dir/lcd/include" --headers-dir "$source_dir/widgets/include" \
        --headers-dir "$1/include" --out-file "$3" "$1/lib/$2"
}
