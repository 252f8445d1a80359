#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Tikomar developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Installs the build as a package would and starts it as its menu entry does on a school's
# machine whose tikomar.conf (in $XDG_CONFIG_DIRS) names the class's folder and the kiosk. In a
# fresh X server under openbox, a child in the middle of a series presses Ctrl+Q, Alt+F4 and F11
# and the window manager is asked to close the window: Tikomar goes on, full screen. The
# teacher's Ctrl+Alt+Shift+Q, then Return on its question, ends it, the series recorded in the
# class's folder. The same keys end it without a window manager; and the same Alt+F4 and close
# request end Tikomar outside the kiosk, so that they are known to reach it.
#   tests/kiosk_check.sh BUILD
#   tests/kiosk_check.sh BUILD --save-screenshots FOLDER   also writes kiosk.png, the screen
set -euo pipefail

source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
screen_width=1280
screen_height=800

check_name=kiosk_check
program_name=Tikomar
# shellcheck source=tests/x_check.sh
source "$source_dir/tests/x_check.sh"
read_check_arguments "$@"
tikomar_pid=

skip_without_x_server
require_tools cmake Xvfb xdotool openbox xprop import
close_request="$build/tests/close_request"
[ -x "$close_request" ] || fail "no $close_request: build the target close_request"

install_build "$build"
program="$root/usr/bin/tikomar"
desktop_entry="$root/usr/share/applications/org.tikomar.Tikomar.desktop"
read -ra command <<<"$(sed -n 's/^Exec=//p' "$desktop_entry")"
[ "${command[0]}" = tikomar ] || fail "the menu entry does not start tikomar: ${command[*]}"

# The machine's settings, as a school's administrator writes them.
machine_config="$scratch/etc-xdg"
class_folder="$scratch/partage/CM1"
mkdir -p "$machine_config/tikomar" "$class_folder"
write_machine_settings() {
    printf '# Les comptes 01-mini, 02-super et 03-maxi jouent dans le dossier de la classe.\n' \
        >"$machine_config/tikomar/tikomar.conf"
    printf 'dossier-des-joueurs=%s\nkiosque=%s\n' "$class_folder" "$1" \
        >>"$machine_config/tikomar/tikomar.conf"
}

# Starts Tikomar as its menu entry does, in a fresh home, and waits for its window: $window.
start_tikomar() {
    local home
    home=$(mktemp -d "$scratch/home.XXXX")
    (cd "$home" && exec env QT_QPA_PLATFORM=xcb HOME="$home" XDG_CONFIG_DIRS="$machine_config" \
        "$program" "${command[@]:1}") >"$program_log" 2>&1 &
    tikomar_pid=$!
    started_pids+=("$tikomar_pid")
    window=$(timeout "$seconds_to_wait" xdotool search --sync --onlyvisible --name '^ ?Ident|^Tikomar' |
        head -n 1) || true
    [ -n "$window" ] || fail "no window of Tikomar within $seconds_to_wait s"
    [ ! -e "$home/Eleves" ] || fail "Tikomar made its players' folder in the home folder"
    # A window manager acts on what it manages only: Tikomar's window, once in its list.
    if [ -n "$window_manager" ]; then
        retry is_managed || fail "openbox did not take Tikomar's window"
    fi
    focus
}

window_manager=
is_managed() {
    xprop -root _NET_CLIENT_LIST | grep -qi "$(printf '0x%x' "$window")"
}

focus() {
    xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
    sleep 0.3
}

is_running() { kill -0 "$tikomar_pid" 2>/dev/null; }
has_ended() { ! is_running; }
# Waits for Tikomar's end; its status in $status.
wait_for_end() {
    retry has_ended || fail "$1"
    status=0
    wait "$tikomar_pid" || status=$?
    tikomar_pid=
}

# A box of Tikomar: it bears the program's name alone.
box() { xdotool search --onlyvisible --name '^Tikomar$' 2>/dev/null | head -n 1; }
box_open() { [ -n "$(box)" ]; }

# The question of the teacher's keys, answered with Return once it takes keys.
leave_as_the_teacher() {
    xdotool key ctrl+alt+shift+q
    retry box_open || fail "Ctrl+Alt+Shift+Q asked nothing"
    local question
    question=$(box)
    xdotool windowactivate --sync "$question" 2>/dev/null || xdotool windowfocus --sync "$question"
    sleep 0.6 # the box takes no key in its first half second
    xdotool key Return
    wait_for_end "Return on the teacher's question did not end Tikomar"
    [ "$status" = 0 ] || fail "Tikomar ended with status $status"
}

start_x_server "$screen_width" "$screen_height"

# --- Without a window manager, the teacher's keys end the kiosk -----------------------------
write_machine_settings oui
start_tikomar
retry is_full_screen || fail "the kiosk is not full screen: ${WIDTH}x$HEIGHT at $X,$Y"
leave_as_the_teacher

# --- Under openbox, outside the kiosk: Alt+F4 and a close request end Tikomar ---------------
start_window_manager
window_manager=openbox
write_machine_settings non
# Each is sent again every second while Tikomar runs: one that comes while the window is still
# being set up may go unseen, which is not what this part checks.
closes_with() {
    "$@"
    sleep 1
    has_ended
}
start_tikomar
retry closes_with xdotool key alt+F4 ||
    fail "outside the kiosk, Alt+F4 did not end Tikomar: the check cannot trust it"
wait_for_end "Tikomar did not end"
start_tikomar
retry closes_with "$close_request" "$window" ||
    fail "outside the kiosk, a close request did not end Tikomar: the check cannot trust it"
wait_for_end "Tikomar did not end"

# --- The kiosk under openbox: a child in the middle of a series -----------------------------
write_machine_settings oui
start_tikomar
retry is_full_screen || fail "under openbox, the kiosk is not full screen: ${WIDTH}x$HEIGHT at $X,$Y"
# Zoé registers at the keyboard, which chooses her, then "Jouer" and the start button; the
# window first settles, its players read.
sleep 1
xdotool key Tab
sleep 0.3
xdotool type --delay 50 "Zoé"
xdotool key Return
retry test -f "$class_folder/Zoé" || fail "Zoé was not registered in the class's folder"
sleep 0.3
xdotool key Return # "Jouer"
for _ in 1 2 3; do
    sleep 0.5
    xdotool key space # the start button
done
# Every number of level 1, twice: the one asked each time scores.
for _ in 1 2; do
    for number in 1 2 3 4 6 7 8 9 11 12 13 14 16 17; do
        xdotool type --delay 8 "$number"
        xdotool key Return
    done
done
[ "$(wc -l <"$class_folder/Zoé")" = 3 ] || fail "a series was recorded before its end"

xdotool key ctrl+q
xdotool key alt+F4
"$close_request" "$window"
xdotool key F11
sleep 1 # what a way out would do must have the time to happen
is_running || fail "the kiosk ended at Ctrl+Q, Alt+F4, F11 or a close request"
is_full_screen || fail "the kiosk left full screen: ${WIDTH}x$HEIGHT at $X,$Y"
! box_open || fail "a box opened for a child's way out"
if [ -n "$screenshots" ]; then
    mkdir -p "$screenshots"
    import -window root "$scratch/kiosk.png"
    convert "$scratch/kiosk.png" +repage -strip "$screenshots/kiosk.png"
fi

focus
leave_as_the_teacher
result=$(sed -n 4p "$class_folder/Zoé")
points=$(echo "$result" | sed -n 's/^Niveau 1 - nombres 1 à 17 : \([0-9]*\) points\?\.$/\1/p')
[ -n "$points" ] && [ "$points" -ge 1 ] ||
    fail "leaving the kiosk recorded \"$result\" in Zoé's file, not the series played"

echo "kiosk_check: Ctrl+Q, Alt+F4, F11 and a close request leave the kiosk running and full" \
    "screen; Ctrl+Alt+Shift+Q and Return end it, with or without a window manager, and record" \
    "the series ($points points) in the machine's class folder"
