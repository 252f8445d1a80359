#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Tikomar developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Listens to Tikomar as installed: a PulseAudio server of its own with a null sink, whose monitor
# is recorded while a child starts a series and answers every number of level 1 in turn, one a
# second and a half, twice over. The recording must hold the instruction (a long stretch of speech after
# "Commencer"), a right answer's sound and number (about a second), and a wrong answer's sound
# (a short note).
#   tests/voice_check.sh BUILD
set -euo pipefail

[ $# -eq 1 ] || { echo "usage: $0 BUILD" >&2; exit 2; }
build=$1
source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

check_name=voice_check
program_name=Tikomar
# shellcheck source=tests/x_check.sh
source "$source_dir/tests/x_check.sh"

skip_without_x_server
for tool in pulseaudio parec pactl; do
    command -v "$tool" >/dev/null && continue
    echo "$check_name: skipped, $tool is missing (scripts/tikomar.sh installs it)"
    exit 77
done
require_tools cmake xdotool sox soxi

install_build "$build"
program="$root/usr/bin/tikomar"

# --- A sound server of our own, with nothing but a null sink ------------------------------
export XDG_RUNTIME_DIR="$scratch/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
export PULSE_RUNTIME_PATH="$XDG_RUNTIME_DIR/pulse"
pulseaudio --daemonize=no --exit-idle-time=-1 -n --log-target=file:"$scratch/pulse.log" \
    --load="module-native-protocol-unix" --load="module-null-sink sink_name=classe" &
started_pids+=($!)
retry pactl info >/dev/null 2>&1 || fail "PulseAudio did not start: $(cat "$scratch/pulse.log")"
pactl set-default-sink classe

# --- Tikomar, Zoé registered --------------------------------------------------------------
start_x_server 1024 768
home="$scratch/home"
mkdir -p "$home/Eleves/TALUG1"
printf 'Niveau atteint :\n1\nTes résultats :\n' >"$home/Eleves/TALUG1/Zoé"
(cd "$home" && exec env QT_QPA_PLATFORM=xcb HOME="$home" "$program") >"$program_log" 2>&1 &
started_pids+=($!)
window=$(timeout "$seconds_to_wait" xdotool search --sync --onlyvisible --name '^Tikomar' |
    head -n 1) || true
[ -n "$window" ] || fail "no window named Tikomar within $seconds_to_wait s"
xdotool windowfocus --sync "$window"
sleep 1 # the sound system starts a moment after the window
xdotool type --delay 60 "Zoé"
xdotool key Return # the name
sleep 0.5
xdotool key Return # "Jouer"
sleep 0.5

recording="$scratch/heard.wav"
parec -d classe.monitor --file-format=wav "$recording" &
recorder=$!
started_pids+=("$recorder")
sleep 0.5
xdotool key space # "Commencer"
sleep 5           # the instruction is said
# Twice through: a question stays until it is answered right, so each pass answers one right.
for number in 1 2 3 4 6 7 8 9 11 12 13 14 16 17 1 2 3 4 6 7 8 9 11 12 13 14 16 17; do
    xdotool type --delay 30 "$number"
    xdotool key Return
    sleep 1.5
done
sleep 1
kill "$recorder"
wait "$recorder" 2>/dev/null || true

# --- What was heard -----------------------------------------------------------------------
# Each stretch of sound apart from the others by 0.3 s of silence, and its length.
sox "$recording" "$scratch/heard-.wav" silence 1 0.02 1% 1 0.3 1% : newfile : restart
lengths=()
for part in "$scratch"/heard-*.wav; do
    lengths+=("$(soxi -D "$part")")
done
heard() { # MIN MAX: a stretch between MIN and MAX seconds was heard
    local length
    for length in "${lengths[@]}"; do
        awk -v l="$length" -v min="$1" -v max="$2" 'BEGIN { exit !(l >= min && l <= max) }' &&
            return 0
    done
    return 1
}
heard 3 6 || fail "no instruction heard; stretches of sound (s): ${lengths[*]}"
heard 0.6 2 || fail "no right answer's number heard; stretches of sound (s): ${lengths[*]}"
heard 0.15 0.45 || fail "no wrong answer's sound heard; stretches of sound (s): ${lengths[*]}"
echo "$check_name: the instruction, a right answer's number and a wrong answer were heard" \
    "(stretches of sound: ${lengths[*]} s)"
