# SPDX-FileCopyrightText: 2026 The Tikomar developers
# SPDX-License-Identifier: GPL-3.0-or-later

# What the checks of a real window share, sourced by them: a scratch folder removed at the end
# with every process started, a way to fail that shows the program's output, waiting, and a
# fresh X server. The sourcing script sets check_name and program_name first.

scratch=$(mktemp -d)
# Processes to end on the way out, last started first.
started_pids=()
program_log="$scratch/program.log"

fail() {
    echo "$check_name: $*" >&2
    if [ -s "$program_log" ]; then
        echo "--- $program_name's output:" >&2
        cat "$program_log" >&2
    fi
    exit 1
}

stop_all() {
    local i
    for ((i = ${#started_pids[@]} - 1; i >= 0; i--)); do
        kill "${started_pids[i]}" 2>/dev/null || continue
        wait "${started_pids[i]}" 2>/dev/null || true
    done
    rm -rf "$scratch"
}
trap stop_all EXIT
trap 'exit 1' INT TERM

# The command line of a check that can save its screenshots, into $build and $screenshots:
#   CHECK BUILD [--save-screenshots FOLDER]
read_check_arguments() {
    [ $# -eq 1 ] || { [ $# -eq 3 ] && [ "$2" = --save-screenshots ]; } || {
        echo "usage: $0 BUILD [--save-screenshots FOLDER]" >&2
        exit 2
    }
    build=$1
    screenshots=${3:-}
}

# Without an X server to start there is nothing to look at: the check is skipped.
skip_without_x_server() {
    command -v Xvfb >/dev/null && return 0
    echo "$check_name: skipped, Xvfb is missing (scripts/tikomar.sh installs it)"
    exit 77
}

require_tools() {
    local tool
    for tool in "$@"; do
        command -v "$tool" >/dev/null || fail "$tool is missing (scripts/tikomar.sh installs it)"
    done
}

seconds_to_wait=20

# Repeats a command every fifth of a second until it succeeds; false after the time limit.
retry() {
    local deadline=$((SECONDS + seconds_to_wait))
    until "$@"; do
        [ $SECONDS -lt $deadline ] || return 1
        sleep 0.2
    done
}

# Starts an X server of WIDTHxHEIGHT and makes it the display. -noreset: a server whose last
# client leaves resets, and refuses new ones for a moment.
start_x_server() {
    Xvfb -displayfd 3 -noreset -screen 0 "$1x$2x24" -nolisten tcp 3>"$scratch/display" \
        >"$scratch/xvfb.log" 2>&1 &
    started_pids+=($!)
    retry test -s "$scratch/display" || fail "Xvfb did not start: $(cat "$scratch/xvfb.log")"
    export DISPLAY=":$(cat "$scratch/display")"
    # Keep the pointer off the window so that no hover highlight shows.
    xdotool mousemove 0 0
}

# Tikomar's $window covers the screen of $screen_width x $screen_height; its geometry is left in
# $X, $Y, $WIDTH and $HEIGHT.
is_full_screen() {
    eval "$(xdotool getwindowgeometry --shell "$window" | grep -E '^(X|Y|WIDTH|HEIGHT)=')"
    [ "$X,$Y,$WIDTH,$HEIGHT" = "0,0,$screen_width,$screen_height" ]
}

# Starts openbox on the display, for what only a window manager does (full screen, Alt+F4).
start_window_manager() {
    openbox --sm-disable >"$scratch/openbox.log" 2>&1 &
    started_pids+=($!)
    wm_is_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
    retry wm_is_running || fail "openbox did not start: $(cat "$scratch/openbox.log")"
}

# Installs the build as a package would, into $scratch/root.
install_build() {
    root="$scratch/root"
    DESTDIR="$root" cmake --install "$1" --prefix /usr >"$scratch/install.log" 2>&1 ||
        fail "cmake --install failed: $(cat "$scratch/install.log")"
}
