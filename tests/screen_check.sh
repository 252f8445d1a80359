#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Tikomar developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Installs the build as a package would, starts it in a fresh X server as its menu entry does
# and checks, pixel by pixel, the two screens a child meets first: the player choice, then a
# series prepared with "Fichier" > "Niveau suivant", with a player registered (and so chosen)
# from the keyboard alone between the two. Then the same series at a scale of 2, where the ruler
# must be its picture drawn at twice the scale, pixel for pixel; under a window manager,
# "--fullscreen": the menu at the top, the content centred, Escape staying, F11 leaving; and a
# whole winning series played at the keyboard, its clock sped up with faketime, to the end panel.
#   tests/screen_check.sh BUILD
#   tests/screen_check.sh BUILD --save-screenshots FOLDER   also writes player-choice.png,
#                                   series.png, series-scale2.png and end-panel.png, cropped to
#                                   the window, and full-screen.png, the whole screen
set -euo pipefail

source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

app_id=org.tikomar.Tikomar
# Colours of the layout, as RRGGBB. The painted shape that covers the client area is the
# window's background, drawn over the window's own colour.
background="F9AEFF FFAEFF"
panel=DDDDFF
gauge=AA10AA
ruler=CAD79B
end_panel=80FF00
panel_top=6          # client y of the player-choice panel's first row
panel_probe_x=60     # a client x where the panel's first rows show its colour
screen_width=2560    # room for the window at a scale of 2
screen_height=1600
scale=1              # the scale of the Tikomar under test: client coordinates are multiplied

check_name=screen_check
program_name=Tikomar
# shellcheck source=tests/x_check.sh
source "$source_dir/tests/x_check.sh"
read_check_arguments "$@"
tikomar_pid=

skip_without_x_server
require_tools cmake Xvfb xdotool import convert compare openbox xprop xwininfo faketime

# --- The installed tree -------------------------------------------------------------------
install_build "$build"
program="$root/usr/bin/tikomar"
desktop_entry="$root/usr/share/applications/$app_id.desktop"
[ -x "$program" ] || fail "no executable at /usr/bin/tikomar in the installed tree"
[ -f "$desktop_entry" ] || fail "no menu entry at /usr/share/applications/$app_id.desktop"
icon=$(sed -n 's/^Icon=//p' "$desktop_entry")
for size in 16 24 32 48 64 128 256; do
    [ -f "$root/usr/share/icons/hicolor/${size}x$size/apps/$icon.png" ] ||
        fail "the menu entry's icon \"$icon\" is not installed at ${size}x$size"
done
# The small sizes are drawn for their size, not the logo shrunk.
for size in 16 24 32; do
    differing=$(compare -metric AE "$root/usr/share/icons/hicolor/${size}x$size/apps/$icon.png" \
        "$source_dir/resources/icons/$size.png" null: 2>&1) || true
    [ "$differing" = 0 ] || fail "the ${size}x$size icon is not the one drawn for that size"
done

# --- A fresh X server and the program -----------------------------------------------------
start_x_server "$screen_width" "$screen_height"

# The menu entry's command: Tikomar as the desktop starts it.
read -ra command <<<"$(sed -n 's/^Exec=//p' "$desktop_entry")"
[ "${command[0]}" = tikomar ] || fail "the menu entry does not start tikomar: ${command[*]}"

# Starts Tikomar as its menu entry does, from a launcher's folder that is not the home folder,
# with the given environment and options, and waits for its window: $window, its players'
# folder $players, and its geometry in $X, $Y, $WIDTH and $HEIGHT.
start_tikomar() {
    local launcher home
    launcher=$(mktemp -d "$scratch/launcher.XXXX")
    home=$(mktemp -d "$scratch/home.XXXX")
    (cd "$launcher" && exec env QT_QPA_PLATFORM=xcb HOME="$home" "$@" "$program" \
        "${command[@]:1}" "${options[@]}") >"$program_log" 2>&1 &
    tikomar_pid=$!
    started_pids+=("$tikomar_pid")
    window=$(timeout "$seconds_to_wait" xdotool search --sync --onlyvisible --name '^Tikomar' |
        head -n 1) || true
    [ -n "$window" ] || fail "no window named Tikomar within $seconds_to_wait s"
    eval "$(xdotool getwindowgeometry --shell "$window" | grep -E '^(X|Y|WIDTH|HEIGHT)=')"
    players="$home/Eleves/TALUG1"
    [ -d "$players" ] && [ ! -e "$launcher/Eleves" ] ||
        fail "the players' folder Eleves/TALUG1 was not made in the home folder alone"
}

stop_tikomar() {
    kill "$tikomar_pid"
    wait "$tikomar_pid" 2>/dev/null || true
    tikomar_pid=
}

options=()
start_tikomar

shot="$scratch/screen.png"

# Client y of the menu bar's bottom: the panel's first row, found by scanning down the
# window, lies panel_top rows below it. Fails while the window is not painted yet.
find_client_top() {
    import -window root "$shot"
    local first_row
    first_row=$(convert "$shot" -crop "1x$HEIGHT+$((X + panel_probe_x * scale))+$Y" +repage \
        -depth 8 txt:- | awk -F'[,:]' -v colour="#$panel" '$0 ~ colour { print $2; exit }')
    [ -n "$first_row" ] && [ "$first_row" -gt $((panel_top * scale)) ] || return 1
    client_top=$((Y + first_row - panel_top * scale))
}

# Each check is "what|client x|client y|allowed colours". Takes a screenshot and lists the
# checks it fails in $mismatches; succeeds when there are none.
screen_matches() {
    local format="" check what x y allowed colour
    import -window root "$shot"
    for check in "$@"; do
        IFS='|' read -r what x y allowed <<<"$check"
        format+="%[hex:p{$((X + x * scale)),$((client_top + y * scale))}] "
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
    # xwininfo, as xdotool counts a window manager's frame into the position.
    local left top
    left=$(xwininfo -id "$window" | sed -n 's/^ *Absolute upper-left X: *//p')
    top=$(xwininfo -id "$window" | sed -n 's/^ *Absolute upper-left Y: *//p')
    convert "$shot" -crop "${WIDTH}x$HEIGHT+$left+$top" +repage -strip "$screenshots/$1"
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

# --- The keyboard alone: a player registered and so chosen, then chosen by her first letter ---
# Real key events, with the texts X gives them, through the completer of the real chooser.
caption_is() { [ "$(xdotool getwindowname "$window")" = "$1" ]; }
zoe_at_level() { caption_is " Identifier un nombre sur une graduation. Tu es Zoé et tu joues au niveau $1."; }
# Registers Zoé at the keyboard: Tab from the chooser ("Jouer" is still disabled) to the new
# player's box, her name, Enter. Registered, she is chosen, with the focus on "Jouer".
register_zoe() {
    xdotool key Tab
    sleep 0.3
    xdotool type --delay 50 "Zoé"
    xdotool key Return
    retry test -f "$players/Zoé" || fail "Enter in the new player's box registered nobody"
    retry zoe_at_level 1 ||
        fail "registering Zoé did not choose her: the caption reads \"$(xdotool getwindowname "$window")\""
}
xdotool windowfocus --sync "$window" # Xvfb runs no window manager to give it
sleep 0.3
register_zoe
xdotool key shift+Tab # from "Jouer" back to the chooser, its text selected
sleep 0.3
xdotool type Z
sleep 0.3
retry zoe_at_level 1 ||
    fail "typing Z in the chooser did not load Zoé: the caption reads \"$(xdotool getwindowname "$window")\""

# --- A series prepared from the menu ------------------------------------------------------
popup_is_open() { [ "$(xdotool search --onlyvisible --pid "$tikomar_pid" | wc -l)" -ge 2 ]; }
prepare_series() {
    menu_height=$((client_top - Y))
    xdotool mousemove --window "$window" $((20 * scale)) $((menu_height / 2)) click 1
    retry popup_is_open || fail "the menu \"Fichier\" did not open"
    # "Niveau &suivant", by its letter: at level 1 "Niveau précédent" above it is disabled,
    # and the arrows pass it by.
    xdotool key s mousemove 0 0
}
prepare_series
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
normal_width=$WIDTH
normal_height=$HEIGHT
normal_menu_height=$menu_height
stop_tikomar

# --- The same series at a scale of 2 --------------------------------------------------------
# Below the pointer, the ruler on screen is one of the rulers drawn at twice the scale, pixel
# for pixel: not a normal one blown up.
scale=2
start_tikomar QT_SCALE_FACTOR=$scale
retry find_client_top || fail "at a scale of 2, the player-choice panel never showed"
prepare_series
retry screen_matches "${series[@]}" || fail "at a scale of 2, the series screen is wrong:$mismatches"
ruler_left=72
ruler_top=59
below_pointer=86 # the first ruler row below the pointer
ruler_rows="$((720 * scale))x$(((270 - below_pointer) * scale))"
convert "$shot" -crop "$ruler_rows+$((X + ruler_left * scale))+$((client_top + (ruler_top + below_pointer) * scale))" \
    +repage "$scratch/ruler.png"
ruler_shown=
for picture in "$source_dir"/resources/rulers/*@2x.png; do
    convert "$picture" -crop "$ruler_rows+0+$((below_pointer * scale))" +repage "$scratch/drawn.png"
    if [ "$(compare -metric AE "$scratch/ruler.png" "$scratch/drawn.png" null: 2>&1)" = 0 ]; then
        ruler_shown=$picture
        break
    fi
done
[ -n "$ruler_shown" ] || fail "at a scale of 2, the ruler on screen is no ruler drawn at that scale"
save_screenshot series-scale2.png
stop_tikomar
scale=1

# --- Full screen under a window manager -----------------------------------------------------
start_window_manager
options=(--fullscreen)
start_tikomar
retry is_full_screen || fail "--fullscreen: the window is at $X,$Y, ${WIDTH}x$HEIGHT"
# The normal window's content in the middle of the screen, the window's colour around it;
# the checks below are in the coordinates of the client area, now centred too.
X=$(((screen_width - normal_width) / 2))
client_top=$(((screen_height - normal_height) / 2 + normal_menu_height))
client_height=$((normal_height - normal_menu_height))
full_screen=(
    "left of the content|-10|100|$background"
    "right of the content|$((normal_width + 10))|100|$background"
    "above the content|500|$((-normal_menu_height - 10))|$background"
    "below the content|500|$((client_height + 10))|$background"
    "screen corner, inside the outline|$((screen_width - X - 3))|$((screen_height - client_top - 3))|$background"
    "panel, left of the chooser|60|206|$panel"
    "panel, between the chooser and the list|430|206|$panel"
)
retry screen_matches "${full_screen[@]}" || fail "full screen is wrong:$mismatches"
# The menu bar stays at the top of the screen, where a child finds it.
menu_colour=$(convert "$shot" -alpha off -depth 8 -format "%[hex:p{20,5}]" info:)
[[ " $background $panel " != *" $menu_colour "* ]] ||
    fail "full screen: no menu bar at the top of the screen (#$menu_colour)"
[ -z "$screenshots" ] || convert "$shot" +repage -strip "$screenshots/full-screen.png"
xdotool key Escape
sleep 1 # Escape must leave nothing to happen: give the window manager time to act on it
is_full_screen || fail "Escape left full screen"
xdotool key F11
is_normal() { ! is_full_screen && [ "$WIDTH" = "$normal_width" ]; }
retry is_normal || fail "F11 did not leave full screen: the window is ${WIDTH}x$HEIGHT"
stop_tikomar

# --- A whole winning series at the keyboard -------------------------------------------------
# The series clock runs four times as fast (faketime), so that its 80 seconds take 20. The child
# answers from the keyboard alone, every number a ruler of level 1 can ask in turn: a wrong one
# is selected and the next digits replace it, a right one scores. Then the end panel says what
# the series brought, and the caption names the level it opened.
options=()
start_tikomar faketime -f "+0 x4"
retry find_client_top || fail "with faketime, the player-choice panel never showed"
xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
sleep 0.3
register_zoe
xdotool key Return # "Jouer"
# Space on the start button, again if the first one came before the button had the focus.
series_started() { screen_matches "start button gone|585|417|$background"; }
for _ in 1 2 3 4 5; do
    sleep 0.5
    xdotool key space
    sleep 0.5
    series_started && break
done
series_started || fail "Space on the start button did not start the series:$mismatches"
# Every number in turn, again and again, until a few seconds before the series' end: keys sent
# past the end would go to the end's message box and then to the end panel's buttons.
every_answer=()
for number in 1 2 3 4 6 7 8 9 11 12 13 14 16 17; do
    for ((digit = 0; digit < ${#number}; digit++)); do
        every_answer+=("${number:digit:1}") # one key per digit
    done
    every_answer+=(Return)
done
answering_until=$((SECONDS + 15))
while [ $SECONDS -lt $answering_until ]; do
    xdotool key --delay 8 "${every_answer[@]}"
done
end_box() { xdotool search --onlyvisible --name '^Tikomar$' 2>/dev/null | head -n 1; }
end_box_open() { [ -n "$(end_box)" ]; }
retry end_box_open || fail "the series never ended, or ended without its message"
box=$(end_box)
xdotool windowactivate --sync "$box" 2>/dev/null || xdotool windowfocus --sync "$box"
sleep 0.6 # the box takes no key in its first half second
xdotool key Return # "OK" on "Bravo ! C'est fini pour cette fois."
retry eval '! end_box_open' || fail "the message at the end of the series stayed open"
retry zoe_at_level 2 ||
    fail "the winning series did not open level 2: the caption reads \"$(xdotool getwindowname "$window")\""
result=$(sed -n 4p "$players/Zoé")
points=$(echo "$result" | sed -n 's/^Niveau 1 - nombres 1 à 17 : \([0-9]*\) points\.$/\1/p')
[ -n "$points" ] && [ "$points" -ge 21 ] || fail "the series recorded \"$result\", not 21 points or more"
[ "$(sed -n 2p "$players/Zoé")" = 2 ] || fail "Zoé's file does not hold level 2"
xdotool mousemove 0 0
end_screen=(
    "end panel, between its words and its buttons|300|200|$end_panel"
    "end panel, beside its buttons|200|240|$end_panel"
    "gauge, top left, the bar full|845|60|00FF00"
)
retry screen_matches "${end_screen[@]}" || fail "the end panel is wrong:$mismatches"
save_screenshot end-panel.png

echo "screen_check: the player choice and a prepared series look right, at scales 1 and 2;" \
    "full screen centres the content; a winning series played at the keyboard ends on its panel"
