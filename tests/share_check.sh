#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Tikomar developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Two machines of a class recording the same child at once through a real network share: one
# folder exported by an sshd that listens on 127.0.0.1 only, mounted twice with sshfs (two
# machines, each with its own cache, as Debian Edu's diskless workstations mount home folders),
# and again through bindfs, a lighter FUSE share. Every series a machine recorded must be in the
# child's file once, and every journal line must name its own line of the file.
#   tests/share_check.sh BUILD_FOLDER [sshfs|bindfs]
# Exits 77 (skipped) where /dev/fuse, sshd, sshfs or bindfs is missing.
set -euo pipefail

build=$1
kinds=("${@:2}")
[ ${#kinds[@]} -gt 0 ] || kinds=(sshfs bindfs)
machine="$build/tests/class_machine"
series_each=40

skip() { echo "share_check: skipped: $*"; exit 77; }
[ -c /dev/fuse ] || skip "no /dev/fuse"
command -v fusermount >/dev/null || command -v fusermount3 >/dev/null || skip "no fusermount"
[ -x "$machine" ] || { echo "share_check: $machine is missing" >&2; exit 1; }

scratch=$(mktemp -d)
mounts=()
sshd_pid=
finish() {
    local mount
    for mount in "${mounts[@]}"; do
        fusermount -u "$mount" 2>/dev/null || fusermount3 -u "$mount" 2>/dev/null || umount -l "$mount" || true
    done
    [ -z "$sshd_pid" ] || kill "$sshd_pid" 2>/dev/null || true
    rm -rf "$scratch"
}
trap finish EXIT
fail() { echo "share_check ($kind): $*" >&2; exit 1; }

# An sshd of the test's own, on a free port of 127.0.0.1, that lets in one key made here.
start_sshd() {
    local sshd
    sshd=$(command -v sshd || echo /usr/sbin/sshd)
    [ -x "$sshd" ] || skip "no sshd"
    command -v sshfs >/dev/null || skip "no sshfs"
    mkdir -p "$scratch/ssh" /run/sshd
    ssh-keygen -q -t ed25519 -N '' -f "$scratch/ssh/host" </dev/null
    ssh-keygen -q -t ed25519 -N '' -f "$scratch/ssh/user" </dev/null
    cp "$scratch/ssh/user.pub" "$scratch/ssh/authorized_keys"
    local attempt waited
    for attempt in 1 2 3 4 5; do
        port=$((20000 + RANDOM % 40000))
        cat >"$scratch/ssh/sshd_config" <<CONFIG
ListenAddress 127.0.0.1
Port $port
HostKey $scratch/ssh/host
AuthorizedKeysFile $scratch/ssh/authorized_keys
PidFile $scratch/ssh/sshd.pid
StrictModes no
UsePAM no
PasswordAuthentication no
KbdInteractiveAuthentication no
PermitRootLogin prohibit-password
Subsystem sftp internal-sftp
CONFIG
        "$sshd" -D -e -f "$scratch/ssh/sshd_config" 2>"$scratch/ssh/sshd.log" &
        sshd_pid=$!
        for waited in $(seq 50); do
            kill -0 "$sshd_pid" 2>/dev/null || break # the port was taken: another one
            (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && return 0
            sleep 0.1
        done
        kill "$sshd_pid" 2>/dev/null || true
        sshd_pid=
    done
    cat "$scratch/ssh/sshd.log" >&2
    fail "sshd did not start"
}

mount_share() {
    local mount=$1
    mkdir -p "$mount"
    case $kind in
      sshfs)
        sshfs -p "$port" -o IdentityFile="$scratch/ssh/user" -o StrictHostKeyChecking=no \
              -o UserKnownHostsFile=/dev/null -o LogLevel=ERROR \
              "$(id -un)@127.0.0.1:$scratch/export" "$mount" ;;
      bindfs)
        bindfs "$scratch/export" "$mount" ;;
    esac
    mounts+=("$mount")
}

check_kind() {
    kind=$1
    case $kind in
      sshfs) start_sshd ;;
      bindfs) command -v bindfs >/dev/null || skip "no bindfs" ;;
    esac
    rm -rf "$scratch/export"
    mkdir -p "$scratch/export"
    printf '*_*\n1\nTes r\303\251sultats :\n' >"$scratch/export/Léa"
    mount_share "$scratch/$kind-1"
    mount_share "$scratch/$kind-2"

    "$machine" record "$scratch/$kind-1" Léa $series_each 1 --unique >"$scratch/out-1" 2>"$scratch/err-1" &
    local first=$!
    "$machine" record "$scratch/$kind-2" Léa $series_each 2 --unique >"$scratch/out-2" 2>"$scratch/err-2" &
    local second=$!
    wait $first || fail "machine 1 failed: $(cat "$scratch/err-1") $(tail -3 "$scratch/out-1")"
    wait $second || fail "machine 2 failed: $(cat "$scratch/err-2")"

    local file="$scratch/export/Léa"
    local expected found
    expected=$(cat "$scratch/out-1" "$scratch/out-2" | awk '$1 == "recorded" { print $2 }' | sort -n)
    found=$(tail -n +4 "$file" | sed -n 's/^Niveau [0-9]* - nombres [0-9]* à [0-9]* : \([0-9]*\) points\.$/\1/p' | sort -n)
    [ "$(echo "$expected" | wc -l)" -eq $((2 * series_each)) ] || fail "machines recorded $(echo "$expected" | wc -l) series: $(cat "$scratch"/err-*)"
    [ "$expected" = "$found" ] || fail "the file does not hold every series recorded once: $(diff <(echo "$expected") <(echo "$found") | head)"
    [ "$(wc -l <"$file")" -eq $((2 + 2 * series_each)) ] || fail "the file holds other lines"
    # Each journal line names the line that holds its own series.
    awk -F, -v file="$file" '
        BEGIN { while ((getline line < file) > 0) lines[++n] = line }
        NR > 1 {
            want = sprintf("Niveau %d - nombres %d à %d : %d points.", $2, $3, $4, $5)
            if (lines[$6] != want) { print "journal line " NR " names line " $6 ": " lines[$6]; bad = 1 }
            dated[$6] = 1
        }
        END { for (i = 4; i <= n; i++) if (!(i in dated)) { print "line " i " undated"; bad = 1 }; exit bad }
    ' "$scratch/export/.journal/Léa.csv" || fail "the journal does not match the file"
    ls -A "$scratch/export" | grep -q "^\.tikomar-" && fail "left behind: $(ls -A "$scratch/export")"
    echo "share_check ($kind): $((2 * series_each)) series from two machines, none lost"
    check_class_list
}

# The teacher changes the class list from one machine while another looks: the file and its
# journal move together, and a name taken is never overwritten.
check_class_list() {
    local export="$scratch/export" file journal
    file=$(cat "$export/Léa")
    journal=$(cat "$export/.journal/Léa.csv")
    printf '*_*\n1\nTes r\303\251sultats :\n' >"$export/Zoé"
    local said="$scratch/class-list"
    "$machine" rename "$scratch/$kind-2" Léa Léna >"$said" || fail "the rename was refused: $(cat "$said")"
    [ "$(cat "$scratch/$kind-1/Léna")" = "$file" ] && [ ! -e "$scratch/$kind-1/Léa" ] ||
        fail "the other machine does not see the renamed file"
    [ "$(cat "$scratch/$kind-1/.journal/Léna.csv")" = "$journal" ] || fail "the journal did not follow"
    ! "$machine" rename "$scratch/$kind-1" Léna Zoé >/dev/null || fail "a taken name was overwritten"
    [ "$(cat "$export/Léna")" = "$file" ] && [ "$(sed -n 1p "$export/Zoé")" = "*_*" ] ||
        fail "a refused rename changed a file"
    "$machine" retire "$scratch/$kind-1" Léna >"$said" || fail "retiring was refused: $(cat "$said")"
    [ ! -e "$export/Léna" ] && [ "$(cat "$export"/.tikomar-retires/*/Léna)" = "$file" ] ||
        fail "the retired child's file is not in .tikomar-retires"
    "$machine" restore "$scratch/$kind-2" Léna >"$said" || fail "restoring was refused: $(cat "$said")"
    [ "$(cat "$export/Léna")" = "$file" ] && [ "$(cat "$export/.journal/Léna.csv")" = "$journal" ] ||
        fail "the restored child lost their file or journal"
    ls -A "$export" | grep -q "^\.tikomar-\(lock\|tmp\|play\)" && fail "left behind: $(ls -A "$export")"
    echo "share_check ($kind): a child renamed, retired and restored across machines"
}

for kind in "${kinds[@]}"; do
    check_kind "$kind"
done
