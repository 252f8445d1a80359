#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Tikomar developers
# SPDX-License-Identifier: GPL-3.0-or-later

# How often Tikomar wakes while nobody types, and what it costs: the program waits at the
# player choice, then a player is registered and chosen from the keyboard and a series is
# started, and each state is watched for SECONDS (60 by default, within the 80 seconds of a
# series). For every thread, from the kernel's own counts in /proc: the times it went to sleep
# and was woken, and the processor time it used. Given tikomar-classe, the class view follows a
# class of 30 children where nothing changes. Given empty_window, its series' clock alone is
# watched: the least a tick can cost.
#   DISPLAY=:N bench/idle_wakeups.sh [--instructions] PROGRAM [SECONDS]
# on an X display of its own (Xvfb :N -noreset), with xdotool. With --instructions, the program
# runs under valgrind's callgrind, which counts the instructions of each state instead, and of
# each tick of the series clock in it.
set -euo pipefail

instructions=
slowness=1 # what the waits for the program to take a key are multiplied by
if [ "${1:-}" = --instructions ]; then
    instructions=1
    slowness=5
    shift
fi
[ $# -ge 1 ] && [ $# -le 2 ] || {
    echo "usage: DISPLAY=:N $0 [--instructions] PROGRAM [SECONDS]" >&2
    exit 2
}
program=$(realpath "$1")
seconds=${2:-60}
[ -n "${DISPLAY:-}" ] || {
    echo "$0: no DISPLAY: start Xvfb :N -noreset and set DISPLAY=:N" >&2
    exit 2
}
command -v xdotool >/dev/null || {
    echo "$0: xdotool is missing" >&2
    exit 2
}
[ -z "$instructions" ] || command -v callgrind_control >/dev/null || {
    echo "$0: valgrind is missing" >&2
    exit 2
}

scratch=$(mktemp -d)
pid=
finish() {
    if [ -n "$pid" ]; then
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true # callgrind writes its last profile as it ends
    fi
    rm -rf "$scratch"
}
trap finish EXIT

# One line per thread: id, name, voluntary switches (each one a sleep ended by a wake-up), and
# nanoseconds on a processor.
threads() {
    local task
    for task in /proc/"$pid"/task/*; do
        local id=${task##*/} name switches runtime
        name=$(tr ' ' _ <"$task/comm" 2>/dev/null) || continue
        switches=$(awk '/^voluntary_ctxt_switches/ { print $2 }' "$task/status" 2>/dev/null) ||
            continue
        read -r runtime _ <"$task/schedstat" 2>/dev/null || continue
        echo "$id $name $switches $runtime"
    done
}

# The instructions the program ran while watched, and the ticks of the series clock among them:
# the calls of the function that takes a tick.
count_instructions() {
    callgrind_control -i on "$pid" >/dev/null 2>&1
    callgrind_control -z "$pid" >/dev/null 2>&1
    sleep "$seconds"
    callgrind_control --dump "$pid" >/dev/null 2>&1
    callgrind_control -i off "$pid" >/dev/null 2>&1
    local profile
    profile=$(ls -t "$scratch"/callgrind.out.* | head -n 1)
    awk -v seconds="$seconds" -v tick="$tick" '
        /^summary:/ { total = $2 }
        /^cfn=/ { callee = substr($0, 5) }
        /^calls=/ && callee == tick { split($1, count, "="); ticks += count[2] }
        END {
            printf "  %14.0f instructions, %.0f a second\n", total, total / seconds
            if (ticks > 0)
                printf "  %14d ticks of the series clock, %.0f instructions a tick\n", ticks,
                    total / ticks
            else
                print "  no tick of the series clock"
        }' "$profile"
    rm -f "$scratch"/callgrind.out.*
}

# Watches the program for $seconds and prints each thread's wake-ups a second and the share of
# one processor it used, then the whole program's.
watch() {
    echo "$1, over $seconds s:"
    if [ -n "$instructions" ]; then
        count_instructions
        return
    fi
    threads >"$scratch/before"
    sleep "$seconds"
    threads >"$scratch/after"
    awk -v seconds="$seconds" '
        NR == FNR { switches[$1] = $3; runtime[$1] = $4; next }
        {
            # A thread born while watching counts from its start.
            woken = $3 - ($1 in switches ? switches[$1] : 0)
            used = $4 - ($1 in runtime ? runtime[$1] : 0)
            total_woken += woken
            total_used += used
            if (woken > 0 || used > 0)
                printf "  %-16s %7.2f wake-ups/s %7.3f %% of a core\n", $2, woken / seconds,
                    used / seconds / 1e7
        }
        END {
            printf "  %-16s %7.2f wake-ups/s %7.3f %% of a core\n", "whole program",
                total_woken / seconds, total_used / seconds / 1e7
        }' "$scratch/before" "$scratch/after"
}

# The program, under callgrind with --instructions; it counts only while a state is watched.
start() {
    if [ -n "$instructions" ]; then
        valgrind --tool=callgrind --instr-atstart=no --compress-strings=no --compress-pos=no \
            --callgrind-out-file="$scratch/callgrind.out" "$@" &
    else
        "$@" &
    fi
}

cd "$scratch"
if [ "$(basename "$program")" = empty_window ]; then
    tick='(anonymous namespace)::EmptyGauge::tick()'
    QT_QPA_PLATFORM=xcb HOME="$scratch" start "$program" --series >"$scratch/program.log" 2>&1
    pid=$!
    timeout 20 xdotool search --sync --onlyvisible --pid "$pid" >/dev/null
    sleep 2 # the start's own work is over
    watch "An empty window's series clock"
    exit 0
fi
tick='Session::tick()'
if [ "$(basename "$program")" = tikomar-classe ]; then
    # 30 children with 200 series each, their journals and their answers.
    class=$scratch/Eleves/TALUG1
    mkdir -p "$class/.journal/erreurs"
    for child in $(seq -w 1 30); do
        {
            printf 'Niveau atteint :\n3\nTes résultats :\n'
            for series in $(seq 1 200); do
                printf 'Niveau 3 - nombres 1 à 17 : %d points.\n' $((series % 25))
            done
        } >"$class/Élève $child"
        printf 'justes,2026-12-01T09:00:00+01:00,3,25 31 40\n' >"$class/.journal/erreurs/Élève $child.csv"
    done
    QT_QPA_PLATFORM=xcb HOME="$scratch" start "$program" "$class" >"$scratch/program.log" 2>&1
    pid=$!
    timeout 20 xdotool search --sync --onlyvisible --pid "$pid" --name '^Tikomar' >/dev/null
    sleep 2 # the folder is read
    watch "The class view following 30 children"
    exit 0
fi
QT_QPA_PLATFORM=xcb HOME="$scratch" start "$program" >"$scratch/program.log" 2>&1
pid=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --pid "$pid" --name '^Tikomar' | head -n 1)
xdotool windowfocus --sync "$window"
sleep 2 # the start's own work is over
watch "At the player choice"

# Register Zoé, which chooses her and gives "Jouer" the focus, "Jouer", then the start button,
# which has the focus once the series is prepared.
wait_for_keys() {
    sleep "$(awk -v seconds="$1" -v slowness="$slowness" 'BEGIN { print seconds * slowness }')"
}
xdotool key Tab
wait_for_keys 0.3
xdotool type --delay 50 "Zoé"
xdotool key Return
wait_for_keys 1
xdotool key space
wait_for_keys 1
xdotool key space
wait_for_keys 1
# Counting instructions, the cursor's blinking is waited out: what is left is the ticks'.
[ -z "$instructions" ] || sleep 10
watch "During a series"
