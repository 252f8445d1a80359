#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Tikomar developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Makes Tikomar's sounds into FOLDER: the voice's clips, each line of the table PROGRAM prints
# (file, espeak-ng voice, words, separated by tabs) said by espeak-ng, its silences trimmed, as
# mono 16 kHz WAV in 8-bit µ-law (G.711: a telephone's speech in half the bytes of plain
# samples); then the four short sounds without words, synthesised by sox. Nothing is made
# again while the table and this script stay as they were.
#   sounds/make_sounds.sh PROGRAM FOLDER
set -euo pipefail

[ $# -eq 2 ] || { echo "usage: $0 PROGRAM FOLDER" >&2; exit 2; }
program=$1
folder=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

"$program" > "$scratch/table"
made_from() { cat "$scratch/table" "${BASH_SOURCE[0]}" | sha256sum; }
if [ -f "$folder/.made-from" ] && [ "$(cat "$folder/.made-from")" = "$(made_from)" ]; then
    exit 0
fi
rm -rf "$folder"
mkdir -p "$folder"
table=$scratch/table

# Mono, 16 kHz: a voice needs no more, and the files stay small. Tikomar reads this format.
rate=16000
encoding=(-r "$rate" -c 1 -e u-law -b 8)
trimmed() { # SOURCE TARGET: the silence at both ends cut, a little kept before the words
    sox "$1" "${encoding[@]}" "$2" \
        silence 1 0.02 0.5% reverse silence 1 0.02 0.5% reverse pad 0.03 0.05
}

while IFS=$'\t' read -r file voice words; do
    mkdir -p "$folder/$(dirname "$file")"
    espeak-ng -v "$voice" -s 150 -w "$scratch/said.wav" -- "$words"
    trimmed "$scratch/said.wav" "$folder/$file"
done < "$table"

# The short sounds: a rising pair of notes for a right answer, a soft low one for a wrong one,
# a little arpeggio for a level gained, a chime for the end of a series.
mkdir -p "$folder/effets"
note() { # FILE SECONDS FREQUENCY: a sine note that fades in and out
    sox -n -r "$rate" -c 1 "$1" synth "$2" sine "$3" fade q 0.01 "$2" 0.06 vol 0.5
}
effect() { # NAME NOTE...: the notes one after the other
    local name=$1
    shift
    local parts=()
    local i=0
    for spec in "$@"; do
        note "$scratch/$name-$i.wav" ${spec/:/ }
        parts+=("$scratch/$name-$i.wav")
        i=$((i + 1))
    done
    sox "${parts[@]}" "${encoding[@]}" "$folder/effets/$name.wav"
}
effect juste 0.09:784 0.16:1047
effect faux 0.22:196
effect niveau 0.09:523 0.09:659 0.09:784 0.25:1047
effect fin 0.12:880 0.35:659
made_from > "$folder/.made-from"
