#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Tikomar developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Installs the build as a package would, starts it in a fresh X server as its menu entry does
# and checks, pixel by pixel, the two screens a child meets first: the player choice, then a
# series prepared with "Fichier" > "Niveau suivant".
#   tests/screen_check.sh BUILD
#   tests/screen_check.sh BUILD --save-screenshots FOLDER   also writes player-choice.png and
#                                                           series.png, cropped to the window
set -euo pipefail

usage="usage: $0 BUILD [--save-screenshots FOLDER]"
[ $# -eq 1 ] || { [ $# -eq 3 ] && [ "$2" = --save-screenshots ]; } || {
    echo "$usage" >&2
    exit 2
}
build=$1
screenshots=${3:-}

app_id=org.tikomar.Tikomar
# Colours of the layout, as RRGGBB. The painted shape that covers the client area is the
# window's background, drawn over the window's own colour.
background="F9AEFF FFAEFF"
panel=DDDDFF
gauge=AA10AA
ruler=CAD79B
panel_top=6          # client y of the player-choice panel's first row
panel_probe_x=60     # a client x where the panel's first rows show its colour
seconds_to_wait=20

scratch=$(mktemp -d)
xvfb_pid=
tikomar_pid=

fail() {
    echo "screen_check: $*" >&2
    if [ -s "$scratch/tikomar.log" ]; then
        echo "--- Tikomar's output:" >&2
        cat "$scratch/tikomar.log" >&2
    fi
    exit 1
}

stop() {
    local pid
    for pid in $tikomar_pid $xvfb_pid; do
        kill "$pid" 2>/dev/null || continue
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$scratch"
}
trap stop EXIT
trap 'exit 1' INT TERM

for tool in cmake Xvfb xdotool import convert; do
    command -v "$tool" >/dev/null || fail "$tool is missing (scripts/tikomar.sh installs it)"
done

# Repeats a command every fifth of a second until it succeeds; false after the time limit.
retry() {
    local deadline=$((SECONDS + seconds_to_wait))
    until "$@"; do
        [ $SECONDS -lt $deadline ] || return 1
        sleep 0.2
    done
}

# --- The installed tree -------------------------------------------------------------------
root="$scratch/root"
DESTDIR="$root" cmake --install "$build" --prefix /usr >"$scratch/install.log" 2>&1 ||
    fail "cmake --install failed: $(cat "$scratch/install.log")"
program="$root/usr/bin/tikomar"
desktop_entry="$root/usr/share/applications/$app_id.desktop"
[ -x "$program" ] || fail "no executable at /usr/bin/tikomar in the installed tree"
[ -f "$desktop_entry" ] || fail "no menu entry at /usr/share/applications/$app_id.desktop"
icon=$(sed -n 's/^Icon=//p' "$desktop_entry")
for size in 16 32 48 64 128 256; do
    [ -f "$root/usr/share/icons/hicolor/${size}x$size/apps/$icon.png" ] ||
        fail "the menu entry's icon \"$icon\" is not installed at ${size}x$size"
done

# --- A fresh X server and the program -----------------------------------------------------
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$scratch/display" \
    >"$scratch/xvfb.log" 2>&1 &
xvfb_pid=$!
retry test -s "$scratch/display" || fail "Xvfb did not start: $(cat "$scratch/xvfb.log")"
display=$(cat "$scratch/display")
export DISPLAY=":$display"
# Keep the pointer off the window so that no hover highlight shows.
xdotool mousemove 0 0

# Started as the menu starts it, from a launcher's folder that is not the home folder.
read -ra command <<<"$(sed -n 's/^Exec=//p' "$desktop_entry")"
[ "${command[0]}" = tikomar ] || fail "the menu entry does not start tikomar: ${command[*]}"
mkdir "$scratch/work" "$scratch/home"
(cd "$scratch/work" && exec env QT_QPA_PLATFORM=xcb HOME="$scratch/home" "$program" "${command[@]:1}") \
    >"$scratch/tikomar.log" 2>&1 &
tikomar_pid=$!
window=$(timeout "$seconds_to_wait" xdotool search --sync --onlyvisible --name '^Tikomar' |
    head -n 1) || true
[ -n "$window" ] || fail "no window named Tikomar within $seconds_to_wait s"
eval "$(xdotool getwindowgeometry --shell "$window" | grep -E '^(X|Y|WIDTH|HEIGHT)=')"
[ -d "$scratch/home/Eleves/TALUG1" ] && [ ! -e "$scratch/work/Eleves" ] ||
    fail "the players' folder Eleves/TALUG1 was not made in the home folder alone"

shot="$scratch/screen.png"

# Client y of the menu bar's bottom: the panel's first row, found by scanning down the
# window, lies panel_top rows below it. Fails while the window is not painted yet.
find_client_top() {
    import -window root "$shot"
    local first_row
    first_row=$(convert "$shot" -crop "1x$HEIGHT+$((X + panel_probe_x))+$Y" +repage -depth 8 txt:- |
        awk -F'[,:]' -v colour="#$panel" '$0 ~ colour { print $2; exit }')
    [ -n "$first_row" ] && [ "$first_row" -gt "$panel_top" ] || return 1
    client_top=$((Y + first_row - panel_top))
}

# Each check is "what|client x|client y|allowed colours". Takes a screenshot and lists the
# checks it fails in $mismatches; succeeds when there are none.
screen_matches() {
    local format="" check what x y allowed colour
    import -window root "$shot"
    for check in "$@"; do
        IFS='|' read -r what x y allowed <<<"$check"
        format+="%[hex:p{$((X + x)),$((client_top + y))}] "
    done
    local colours
    read -ra colours < <(convert "$shot" -alpha off -depth 8 -format "$format" info:)
    mismatches=""
    for check in "$@"; do
        IFS='|' read -r what x y allowed <<<"$check"
        colour=${colours[0]}
        colours=("${colours[@]:1}")
        [[ " $allowed " == *" $colour "* ]] ||
            mismatches+=$'\n'"  $what at client ($x, $y): #$colour, expected #${allowed// / or #}"
    done
    [ -z "$mismatches" ]
}

save_screenshot() {
    [ -n "$screenshots" ] || return 0
    mkdir -p "$screenshots"
    convert "$shot" -crop "${WIDTH}x$HEIGHT+$X+$Y" +repage -strip "$screenshots/$1"
}

# --- The player choice --------------------------------------------------------------------
retry find_client_top || fail "the player-choice panel (#$panel) never showed in the window"
player_choice=(
    "left margin|5|100|$background"
    "right margin|966|100|$background"
    "top margin|500|3|$background"
    "bottom margin|500|514|$background"
    "panel, left of the chooser|60|206|$panel"
    "panel, between the chooser and the list|430|206|$panel"
)
retry screen_matches "${player_choice[@]}" ||
    fail "the player-choice screen is wrong:$mismatches"
save_screenshot player-choice.png

# --- A series prepared from the menu ------------------------------------------------------
menu_height=$((client_top - Y))
xdotool mousemove --window "$window" 20 $((menu_height / 2)) click 1
popup_is_open() { [ "$(xdotool search --onlyvisible --pid "$tikomar_pid" | wc -l)" -ge 2 ]; }
retry popup_is_open || fail "the menu \"Fichier\" did not open"
# Second item of "Fichier": "Niveau suivant".
xdotool key Down Down Return mousemove 0 0
series=(
    "panel gone, left of the ruler|60|206|$background"
    "gauge, top left|845|60|$gauge"
    "gauge, bottom right|935|440|$gauge"
    "gauge, above the score|891|120|$gauge"
    "ruler, left|80|250|$ruler"
    "ruler, middle|430|300|$ruler"
    "ruler, right|780|320|$ruler"
)
retry screen_matches "${series[@]}" || fail "the series screen is wrong:$mismatches"
save_screenshot series.png

echo "screen_check: the player choice and a prepared series look right"
