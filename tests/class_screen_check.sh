#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tikomar developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build as a package would and opens tikomar-classe, as its menu entry does, in a
# fresh X server from a folder that holds a class of twelve children: checks that the class
# table fills, that choosing a child draws their chart, and that "Fiche de l'élève…" writes that
# child's page, as the teacher would, through the menu and the file dialog; that "Importer une
# liste d'élèves…" registers a class list and shows what became of each name; and that
# "Réglages de la classe…" shows the class settings and saves a child's adaptation.
#   tests/class_screen_check.sh BUILD
#   tests/class_screen_check.sh BUILD --save-screenshots FOLDER   also writes class-table.png,
#                                                                 child-chart.png,
#                                                                 child-page.png,
#                                                                 class-list-import.png and
#                                                                 class-settings.png
set -euo pipefail

app_id=org.tikomar.Tikomar.Classe
title="Tikomar – suivi de la classe"
points_colour=205CB0 # the line of a child's points in the chart

check_name=class_screen_check
program_name=tikomar-classe
# shellcheck source=tests/x_check.sh
source "$(dirname "${BASH_SOURCE[0]}")/x_check.sh"
read_check_arguments "$@"

skip_without_x_server
require_tools cmake Xvfb xdotool import convert awk pdftotext pdftoppm

# --- A class: twelve children, 20 to 70 series each since September, the later ones in the
# journal, as when the journal arrived during the year, and now and then one stopped before its
# end; two children with extra time; the answers of the journal's series, each child with a
# kind of mistake of their own -----------------------------------------------------------
players="$scratch/work/Eleves/TALUG1"
mkdir -p "$players/.journal/erreurs"
printf 'commandes-de-niveau=verrouillees\ninscription=liste\nniveau-de-depart=1\ntiers-temps=%s\ntiers-temps=%s\n' \
    Émile Inès >"$players/.tikomar-reglages"
awk -v folder="$players" 'BEGIN {
    split("Adam Ambre Côme Émile Inès Jade Jules Léa Lina Louis Noé Zoé", names, " ")
    split("1 1 3 8 13 18 18 1 23 28 38 43 48 53 68 1", first, " ")
    split("17 22 27 32 37 42 47 47 52 57 67 77 87 97 107 107", last, " ")
    split("0 31 30 31 31 28 31", monthDays, " ")
    srand(12)
    for (c = 1; c <= 12; c++) {
        name = names[c]
        file = folder "/" name
        journal = folder "/.journal/" name ".csv"
        answers = folder "/.journal/erreurs/" name ".csv"
        count = 20 + int(rand() * 50)
        skill = 8 + rand() * 8
        pace = 0.15 + rand() * 0.25
        level = 1
        printf "date,niveau,premier nombre,dernier nombre,points,ligne,fin,secondes\n" > journal
        lines = ""
        day = 0
        for (s = 1; s <= count; s++) {
            points = int(skill + pace * s + (rand() - 0.5) * 10 - (level - 1) * 2.5)
            # Stopped as Tikomar was closed or the player changed, once in nine series.
            seconds = (name == "Émile" || name == "Inès") ? 107 : 80
            ending = "complete"
            if (s > count * 0.3 && (s * 7 + c * 3) % 9 == 0) {
                seconds = 10 + (s * 13 + c * 5) % 60
                points = int(points * seconds / 80)
                ending = s % 2 ? "fermeture" : "changement-de-joueur"
            }
            if (points < 1) points = 1
            lines = lines sprintf("Niveau %d - nombres %d à %d : %d points.\n", level, first[level], last[level], points)
            if (s % 2 == 1) day += 1 + int(rand() * 3)
            if (s > count * 0.3) {
                month = 10; d = day
                while (d > monthDays[month - 8] && month < 14) { d -= monthDays[month - 8]; month++ }
                year = month > 12 ? 2026 : 2025
                date = sprintf("%d-%02d-%02dT%02d:%02d:00+0%d:00", year, (month - 1) % 12 + 1, d,
                    9 + c % 3, (s * 7) % 60, (month > 10 ? 1 : 2))
                printf "%s,%d,%d,%d,%d,%d,%s,%d\n", date, level, first[level], last[level],
                    points, s + 3, ending, seconds >> journal
                # The answers of the series: mostly one kind of mistake for each child.
                for (w = int(rand() * 5); w > 0; w--) {
                    do { asked = first[level] + int(rand() * (last[level] - first[level] + 1)) }
                    while (asked % 5 == 0)
                    kind = rand() < 0.6 ? c % 4 : int(rand() * 5)
                    if (kind == 2 && (asked < 10 || asked % 10 == asked % 100 / 10)) kind = 0
                    typed = kind == 0 ? asked + (rand() < 0.5 ? 1 : -1) \
                          : kind == 1 ? asked + (rand() < 0.5 ? 5 : -5) \
                          : kind == 2 ? int(asked / 100) * 100 + asked % 10 * 10 + int(asked % 100 / 10) \
                          : kind == 3 ? asked + 10 : asked + 7
                    ruler = asked < 3 ? 1 : 3 + 5 * int((asked - 3) / 5)
                    if (ruler > 5 && rand() < 0.5) ruler -= 5
                    printf "erreur,%s,%d,%d,%d,%d,%d\n", date, level, ruler, asked, typed, 5 + int(rand() * 70) >> answers
                }
                times = ""
                for (r = 0; r < points; r++) times = times (r ? " " : "") (15 + int(rand() * 30))
                printf "justes,%s,%d,%s\n", date, level, times >> answers
            }
            if (points >= 21 && level < 16) level++
        }
        sub(/\n$/, "", lines)
        printf "Niveau atteint :\n%d\nTes résultats :\n%s", level, lines > file
        close(file); close(journal); close(answers)
    }
}'

# --- The installed tree -------------------------------------------------------------------
install_build "$build"
program="$root/usr/bin/tikomar-classe"
desktop_entry="$root/usr/share/applications/$app_id.desktop"
[ -x "$program" ] || fail "no executable at /usr/bin/tikomar-classe in the installed tree"
[ -f "$desktop_entry" ] || fail "no menu entry at /usr/share/applications/$app_id.desktop"
grep -qx "Name\[fr\]=$title" "$desktop_entry" || fail "the menu entry is not named \"$title\""
grep -qx "Exec=tikomar-classe %F" "$desktop_entry" || fail "the menu entry does not start tikomar-classe"

# --- A fresh X server and the program, started as the menu does, from its working folder ---
start_x_server 1280 1024

mkdir -m 700 "$scratch/runtime"
(cd "$scratch/work" && exec env QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$scratch/runtime" "$program") >"$program_log" 2>&1 &
started_pids+=($!)
window=$(timeout "$seconds_to_wait" xdotool search --sync --onlyvisible --name "^$title\$" |
    head -n 1) || true
[ -n "$window" ] || fail "no window named \"$title\" within $seconds_to_wait s"
eval "$(xdotool getwindowgeometry --shell "$window" | grep -E '^(X|Y|WIDTH|HEIGHT)=')"

shot="$scratch/screen.png"

# Pixels of the points' colour in the lower half of the window, where the chart is.
chart_pixels() {
    import -window root "$shot"
    convert "$shot" -crop "${WIDTH}x$((HEIGHT / 2))+$X+$((Y + HEIGHT / 2))" +repage \
        -fill black +opaque "#$points_colour" -fill white -opaque "#$points_colour" \
        -format '%[fx:int(mean*w*h)]' info:
}

save_screenshot() {
    [ -n "$screenshots" ] || return 0
    mkdir -p "$screenshots"
    convert "$shot" -crop "${WIDTH}x$HEIGHT+$X+$Y" +repage -strip "$screenshots/$1"
}

# The window a dialog of its own, as the screenshot FILE.
save_window_screenshot() {
    [ -n "$screenshots" ] || return 0
    import -window root "$shot"
    eval "$(xdotool getwindowgeometry --shell "$1" | grep -E '^(X|Y|WIDTH|HEIGHT)=')"
    save_screenshot "$2"
}

# "Élèves" > the command of access KEY; prints the window named TITLE that it opens, or nothing.
open_from_children_menu() {
    # Without a window manager, the keyboard goes back to the window only when told.
    xdotool windowfocus --sync "$window"
    xdotool key alt+l
    sleep 0.3
    xdotool key "$1"
    timeout "$seconds_to_wait" xdotool search --sync --onlyvisible --name "^$2\$" | head -n 1 ||
        true
}

# Dark pixels of text in the first column, under the header: the table has rows.
table_has_rows() {
    import -window root "$shot"
    local dark
    dark=$(convert "$shot" -crop "100x150+$X+$((Y + 80))" +repage -colorspace gray \
        -threshold 50% -negate -format '%[fx:int(mean*w*h)]' info:)
    [ "$dark" -gt 100 ]
}
retry table_has_rows || fail "the class table never filled"
[ "$(chart_pixels)" -eq 0 ] || fail "a chart shows before any child is chosen"
[ ! -s "$program_log" ] || fail "tikomar-classe complained"
save_screenshot class-table.png

# Choosing a child: into the table, to its first row, then a few rows down.
xdotool mousemove --window "$window" 40 75 click 1
xdotool key --window "$window" ctrl+Home Down Down Down Down Down Down Down
xdotool mousemove 0 0
chart_is_drawn() { [ "$(chart_pixels)" -gt 200 ]; }
retry chart_is_drawn || fail "choosing a child drew no chart"
save_screenshot child-chart.png

# The chosen child's page: "Fichier" > "Fiche de l'élève…", then a file name in the dialog,
# typed on the keyboard as the teacher would, into whatever has the focus.
page="$scratch/fiche.pdf"
xdotool key alt+f
sleep 0.3
xdotool key f
dialog=$(timeout "$seconds_to_wait" xdotool search --sync --onlyvisible \
    --name "^Enregistrer la fiche de l'élève en PDF\$" | head -n 1) || true
[ -n "$dialog" ] || fail "\"Fiche de l'élève…\" opened no file dialog"
sleep 0.3
xdotool key ctrl+a
xdotool type "$page"
xdotool key Return
retry test -s "$page" || fail "the child's page was not written to $page"
text=$(pdftotext -raw "$page" -)
grep -q "^Léa$" <<<"$text" || fail "the child's page does not name Léa: $text"
for other in Adam Émile Zoé; do
    ! grep -q "$other" <<<"$text" || fail "Léa's page names $other"
done
if [ -n "$screenshots" ]; then
    pdftoppm -png -r 70 -singlefile "$page" "$scratch/page"
    convert "$scratch/page.png" -strip "$screenshots/child-page.png"
fi

# A class list from the school's software: "Élèves" > "Importer une liste d'élèves…", the file
# typed into the file dialog, the preview, which writes nothing, "Importer" (Alt+I), and the
# report of what became of each name.
list="$scratch/liste.csv"
printf 'Pr\351nom;Classe\nL\351a;CP\nLEA;CP\nManon;CP\n.cache;CP\nHugo;CP\nManon;CP\n' >"$list"
dialog=$(open_from_children_menu i "Importer une liste d'élèves")
[ -n "$dialog" ] || fail "\"Importer une liste d'élèves…\" opened no file dialog"
sleep 0.3
xdotool key ctrl+a
xdotool type "$list"
xdotool key Return
preview=$(timeout "$seconds_to_wait" xdotool search --sync --onlyvisible \
    --name "^Importer une liste d'élèves : aperçu\$" | head -n 1) || true
[ -n "$preview" ] || fail "importing the list showed no preview"
[ ! -e "$players/Manon" ] || fail "the preview registered a name"
xdotool windowfocus --sync "$preview"
xdotool key alt+i
report=$(timeout "$seconds_to_wait" xdotool search --sync --onlyvisible \
    --name "^Liste d'élèves importée\$" | head -n 1) || true
[ -n "$report" ] || fail "importing the list showed no report"
for name in Manon Hugo; do
    [ "$(cat "$players/$name")" = "$(printf '*_*\n1\nTes r\303\251sultats :')" ] ||
        fail "$name was not registered from the list"
done
[ ! -e "$players/LEA" ] && [ ! -e "$players/.cache" ] || fail "a refused name was registered"
sleep 0.5
save_window_screenshot "$report" class-list-import.png
xdotool key Escape

# The class settings: "Élèves" > "Réglages de la classe…" shows the file's settings; Zoé, last in
# the table of children, is given larger print with the keyboard, and "Enregistrer" writes it.
settings=$(open_from_children_menu g "Réglages de la classe")
[ -n "$settings" ] || fail "\"Réglages de la classe…\" opened no dialog"
sleep 0.5
save_window_screenshot "$settings" class-settings.png
# Into the table of children by a click on a name, to the last cell of its last row (Zoé's larger
# print), checked; then Enter saves.
eval "$(xdotool getwindowgeometry --shell "$settings" | grep -E '^(X|Y|WIDTH|HEIGHT)=')"
xdotool mousemove $((X + 40)) $((Y + HEIGHT - 80)) click 1
xdotool key ctrl+End space Return
saved_zoe() { grep -qx 'gros-caracteres=Zoé' "$players/.tikomar-reglages"; }
retry saved_zoe || fail "the settings dialog did not save Zoé's larger print: $(cat "$players/.tikomar-reglages")"
grep -qx 'tiers-temps=Émile' "$players/.tikomar-reglages" || fail "saving the settings lost Émile's extra time"
grep -qx 'commandes-de-niveau=verrouillees' "$players/.tikomar-reglages" || fail "saving the settings unlocked the level commands"

echo "class_screen_check: the class table, a child's chart, the child's page, a class list and the class settings show"
