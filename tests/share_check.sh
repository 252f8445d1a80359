#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Tikomar developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Machines of a class recording the same child into one players' folder through real network
# shares, each machine a process of its own (class_machine) with its own mount, as in a classroom:
# one folder exported by an sshd or an smbd of the test's own on 127.0.0.1, mounted once per
# machine with sshfs, smbnetfs or bindfs. Every series a machine said it recorded must be in the
# child's file once, every journal line must name its own line of the file, and nothing of
# Tikomar's may be left in the folder.
#   tests/share_check.sh BUILD_FOLDER [SCENARIO...]         (default: sshfs bindfs)
# Scenarios:
#   sshfs, bindfs        two machines at once through two mounts, then the class list changed
#                        from one machine while the other looks
#   sshfs-alternating    two machines through two sshfs mounts take turns, each choosing the child
#                        again, then waiting 1.5 s before playing, as a child reading the screen:
#                        meanwhile the other renames a new file in place, which the first reads
#                        again through its own mount when it records
#   paused-fsync[:VIA]   a machine hangs for 35 s while it holds the lock, before its rename (its
#                        fsync), while another records; then it goes on
#   paused-locked[:VIA]  a machine hangs for 35 s right after it took the lock, before it read the
#                        child's file, while another records; then it goes on
#   smb                  two machines through two smbnetfs mounts (two independent SMB clients)
#                        of one share of an smbd of the test's own, ending their series on a
#                        common beat so that they want the lock at the same moments
#   lock-folder[:VIA]    a folder that is no lock stands where it goes: a recording gives up within 15 s,
#                        without spinning, and keeps its series
# VIA is where those machines see the players' folder: local (default), or two mounts of it with
# sshfs, bindfs or smb.
# Each machine of a paused scenario runs under a host name of its own (unshare --uts), as the lock
# names its holder's host. Each scenario ends with one line that counts what was lost.
# Exits 77 (skipped) where /dev/fuse or a scenario's tool (sshd, sshfs, bindfs, smbd, smbnetfs,
# unshare) is missing, 1 if any scenario failed.
set -euo pipefail

build=${1:?usage: share_check.sh BUILD_FOLDER [SCENARIO...]}
scenarios=("${@:2}")
[ ${#scenarios[@]} -gt 0 ] || scenarios=(sshfs bindfs)
machine="$build/tests/class_machine"
[ -x "$machine" ] || { echo "share_check: $machine is missing" >&2; exit 1; }
registered=$'*_*\n1\nTes r\303\251sultats :'

skip() { echo "share_check ($scenario): skipped: $*"; exit 77; }
fail() { echo "share_check ($scenario): $*" >&2; exit 1; }
need_fuse() {
    [ -c /dev/fuse ] || skip "no /dev/fuse"
    command -v fusermount >/dev/null || command -v fusermount3 >/dev/null || skip "no fusermount"
}

# What a scenario started, stopped again on every way out: machines first (a stopped one too),
# then the mounts, then the servers.
scratch=
mounts=()
machines=()
servers=()
finish() {
    local pid mount
    for pid in "${machines[@]}"; do
        kill -KILL "$pid" 2>/dev/null || true
    done
    for pid in "${machines[@]}"; do
        wait "$pid" 2>/dev/null || true
    done
    for mount in "${mounts[@]}"; do
        fusermount -u "$mount" 2>/dev/null || fusermount3 -u "$mount" 2>/dev/null ||
            umount -l "$mount" 2>/dev/null || true
    done
    for pid in "${servers[@]}"; do
        # smbd leads a process group of its own, with a child per client.
        kill -TERM -- "-$pid" 2>/dev/null || kill -TERM "$pid" 2>/dev/null || true
    done
    for pid in "${servers[@]}"; do
        local waited
        for waited in $(seq 30); do
            [ "$(state_of "$pid")" != Z ] && kill -0 "$pid" 2>/dev/null || break
            sleep 0.1
        done
        kill -KILL -- "-$pid" 2>/dev/null || kill -KILL "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    # Never through a mount that is still there.
    for mount in "${mounts[@]}"; do
        if mountpoint -q "$mount" 2>/dev/null; then
            echo "share_check ($scenario): $mount is still mounted, $scratch kept" >&2
            return
        fi
    done
    [ -z "$scratch" ] || rm -rf "$scratch"
}

# ---- servers and mounts ------------------------------------------------------------------------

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
    local attempt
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
        listening $! "$port" 50 && return 0
    done
    cat "$scratch/ssh/sshd.log" >&2
    fail "sshd did not start"
}

# Whether the server just started as PID listens on PORT of 127.0.0.1 within TRIES tenths of a
# second; a server that ended (its port was taken) or never listened is stopped, for another port.
listening() {
    local pid=$1 port=$2 tries=$3 waited
    servers+=("$pid")
    for waited in $(seq "$tries"); do
        kill -0 "$pid" 2>/dev/null || break
        (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && return 0
        sleep 0.1
    done
    kill "$pid" 2>/dev/null || true
    return 1
}

# An smbd of the test's own on a free port of 127.0.0.1, with its own state under $scratch/smb,
# sharing $scratch/export as "eleves" to root, whose password is made here.
start_smbd() {
    local smbd
    smbd=$(command -v smbd || echo /usr/sbin/smbd)
    [ -x "$smbd" ] || skip "no smbd (Debian package samba)"
    command -v smbpasswd >/dev/null || skip "no smbpasswd (Debian package samba-common-bin)"
    command -v smbnetfs >/dev/null || skip "no smbnetfs"
    local smb="$scratch/smb" dir
    for dir in private lock state cache pid ncalrpc log; do
        mkdir -p "$smb/$dir"
    done
    smb_password="tk-$RANDOM$RANDOM$RANDOM"
    local attempt
    for attempt in 1 2 3 4 5; do
        smb_port=$((20000 + RANDOM % 40000))
        cat >"$smb/smb.conf" <<CONFIG
[global]
  workgroup = TIKOMAR
  netbios name = CLASSE
  server role = standalone server
  interfaces = 127.0.0.1
  bind interfaces only = yes
  smb ports = $smb_port
  disable netbios = yes
  private dir = $smb/private
  lock directory = $smb/lock
  state directory = $smb/state
  cache directory = $smb/cache
  pid directory = $smb/pid
  ncalrpc dir = $smb/ncalrpc
  log file = $smb/log/log.%m
  passdb backend = tdbsam:$smb/private/passdb.tdb
  load printers = no
  printcap name = /dev/null
  disable spoolss = yes
  map to guest = Never
[eleves]
  path = $scratch/export
  read only = no
CONFIG
        printf '%s\n%s\n' "$smb_password" "$smb_password" |
            smbpasswd -c "$smb/smb.conf" -s -a root >/dev/null
        "$smbd" --foreground --debug-stdout -s "$smb/smb.conf" >"$smb/smbd.log" 2>&1 &
        listening $! "$smb_port" 100 && return 0
    done
    cat "$smb/smbd.log" >&2
    fail "smbd did not start"
}

# Mounts the exported folder at $1 with $kind; sets share_dir to where the players' folder is seen.
mount_share() {
    local mount=$1
    mkdir -p "$mount"
    case $kind in
      sshfs)
        sshfs -p "$port" -o IdentityFile="$scratch/ssh/user" -o StrictHostKeyChecking=no \
              -o UserKnownHostsFile=/dev/null -o LogLevel=ERROR \
              "$(id -un)@127.0.0.1:$scratch/export" "$mount"
        mounts+=("$mount")
        share_dir=$mount ;;
      bindfs)
        bindfs "$scratch/export" "$mount"
        mounts+=("$mount")
        share_dir=$mount ;;
      smb)
        # A client of its own: its own home with its own ~/.smb, its own smbnetfs process. The
        # port goes in the path: smbnetfs asks for smb://127.0.0.1:PORT/eleves.
        local home="$mount.home"
        mkdir -p "$home/.smb"
        printf '[global]\n  workgroup = TIKOMAR\n  disable netbios = yes\n' >"$home/.smb/smb.conf"
        cat >"$home/.smb/smbnetfs.conf" <<CONFIG
smb_query_browsers "false"
use_libsecret "false"
local_charset "UTF-8"
samba_charset "UTF-8"
auth "127.0.0.1" "root" "$smb_password"
CONFIG
        chmod 600 "$home/.smb/smbnetfs.conf"
        (cd "$home" && HOME=$home exec smbnetfs "$mount" -f \
             -o log_file="$home/smbnetfs.log" >"$home/out.log" 2>&1) &
        servers+=("$!")
        mounts+=("$mount")
        share_dir="$mount/127.0.0.1:$smb_port/eleves"
        local waited
        for waited in $(seq 100); do
            [ -e "$share_dir/Léa" ] && return 0
            sleep 0.2
        done
        cat "$home/out.log" "$home/smbnetfs.log" >&2 2>/dev/null || true
        fail "the share is not seen through smbnetfs at $share_dir" ;;
    esac
}

# Two players' folders, one per machine, for VIA: the same local folder twice, or two mounts.
two_folders() {
    kind=$1
    case $kind in
      local) folders=("$scratch/export" "$scratch/export"); return ;;
      sshfs) need_fuse; start_sshd ;;
      bindfs) need_fuse; command -v bindfs >/dev/null || skip "no bindfs" ;;
      smb) need_fuse; start_smbd ;;
      *) fail "unknown folder kind $kind" ;;
    esac
    folders=()
    mount_share "$scratch/$kind-1"
    folders+=("$share_dir")
    mount_share "$scratch/$kind-2"
    folders+=("$share_dir")
}

fresh_export() {
    rm -rf "$scratch/export"
    mkdir -p "$scratch/export"
    printf '%s\n' "$registered" >"$scratch/export/Léa"
}

# ---- machines ----------------------------------------------------------------------------------

# Starts machine number $1 (its output in $scratch/out-N, its errors in $scratch/err-N), under
# host name $2 when one is given; the rest is class_machine's command line. Sets machine_pid.
start_machine() {
    local number=$1 host=$2
    shift 2
    if [ -n "$host" ]; then
        unshare --uts sh -c 'hostname "$0" && exec "$@"' "$host" "$machine" "$@" \
            >"$scratch/out-$number" 2>"$scratch/err-$number" &
    else
        "$machine" "$@" >"$scratch/out-$number" 2>"$scratch/err-$number" &
    fi
    machine_pid=$!
    machines+=("$machine_pid")
    pids[$number]=$machine_pid
}

# Waits at most $2 seconds for machine number $1 to end; its exit code goes to $scratch/rc-N
# (137 when it had to be killed).
finish_machine() {
    local number=$1 limit=$2 pid=${pids[$1]} deadline=$((SECONDS + $2)) rc=0
    while [ $SECONDS -lt $deadline ] && kill -0 "$pid" 2>/dev/null; do
        sleep 0.1
    done
    if kill -0 "$pid" 2>/dev/null; then
        echo "share_check ($scenario): machine $number still running after ${limit} s: killed" >&2
        kill -KILL "$pid" 2>/dev/null || true
    fi
    wait "$pid" || rc=$?
    echo "$rc" >"$scratch/rc-$number"
}

# A wait that a signal cuts short, so that the trap cleans up at once.
pause_for() {
    sleep "$1" &
    wait $!
}

state_of() { sed 's/.*) //' "/proc/$1/stat" 2>/dev/null | cut -d' ' -f1; }

# Waits at most $2 seconds for machine number $1 to stop itself; false if it ended or never did.
wait_stopped() {
    local pid=${pids[$1]} deadline=$((SECONDS + $2))
    while [ $SECONDS -lt $deadline ]; do
        [ "$(state_of "$pid")" = T ] && return 0
        kill -0 "$pid" 2>/dev/null || return 1
        sleep 0.1
    done
    return 1
}

# ---- the count ---------------------------------------------------------------------------------

# Counts, for the child's file in folder $1, the series machines 1..$2 played against what the file
# and its journal hold, prints one line, and is false if any was lost or doubled, if the journal
# does not match, if anything of Tikomar's is left, or if a machine failed.
tally() {
    local folder=$1 count=$2 number outputs=() failed=0 leftovers
    for number in $(seq "$count"); do
        outputs+=("$scratch/out-$number")
        [ "$(cat "$scratch/rc-$number")" = 0 ] || failed=$((failed + 1))
    done
    # How many, and the first few with their sizes (a lock's name, a temporary file's content).
    leftovers=$(cd "$folder" && find . -maxdepth 1 -name '.tikomar-*' -printf '%f (%s bytes)\n' |
                awk '{ n++ } n <= 3 { names = names " " $0 }
                     END { if (n) printf "%d:%s%s", n, names, (n > 3 ? " ..." : "") }')
    local summary lost=0
    summary=$(awk -v file="$folder/Léa" -v journal="$folder/.journal/Léa.csv" '
        $1 == "recorded" { said[$2]++; played[$2] = 1 }
        $1 == "kept" { played[$2] = 1 }
        END {
            n = 0
            while ((getline line < file) > 0) lines[++n] = line
            for (i = 4; i <= n; i++) {
                if (lines[i] ~ /^Niveau [0-9]+ - nombres [0-9]+ à [0-9]+ : [0-9]+ points\.$/) {
                    points = lines[i]; sub(/.* : /, "", points); sub(/ points\.$/, "", points)
                    held[points]++; inFile++
                } else other++
            }
            for (p in played) {
                playedCount++
                if (p in said) saidCount++
                # With --unique, the score of a series tells its machine: TAG * 1000 + i + 1.
                if (!(p in held) && (p in said)) { missing++; missingOf[int(p / 1000)]++ }
                if (!(p in held) && !(p in said)) neverRecorded++
            }
            for (p in held) {
                if (held[p] > 1) doubled += held[p] - 1
                if (!(p in played)) unknown++
            }
            # A recording dates its series before the rename; one that has to start again under a
            # new lock leaves a line naming where the series would have gone, which another
            # machine may take meanwhile. The reader keeps the line that holds the same result:
            # such a line is wrong only when its series is dated nowhere else.
            journalLines = 0
            while ((getline entry < journal) > 0) {
                if (++journalLines == 1) continue
                split(entry, f, ",")
                want = sprintf("Niveau %d - nombres %d à %d : %d points.", f[2], f[3], f[4], f[5])
                if (lines[f[6]] == want) { dated[f[6]] = 1; datedResult[want] = 1 }
                else astray[++astrayCount] = want
            }
            for (a = 1; a <= astrayCount; a++) if (!(astray[a] in datedResult)) wrong++
            for (i = 4; i <= n; i++) if (!(i in dated)) undated++
            byMachine = ""
            for (m = 1; m <= 9; m++)
                if (m in missingOf) byMachine = byMachine ", machine " m ": " missingOf[m]
            if (byMachine != "") byMachine = " (" substr(byMachine, 3) ")"
            printf "%d series played, %d said recorded, %d in the file; said recorded but missing: %d%s; " \
                   "kept and never recorded: %d; doubled: %d; in the file but never played: %d; " \
                   "other lines: %d; journal lines naming a wrong line: %d, file lines undated: %d\n",
                   playedCount, saidCount, inFile, missing, byMachine, neverRecorded, doubled, unknown,
                   other, wrong, undated
            exit (missing + neverRecorded + doubled + unknown + other + wrong + undated) > 0
        }' "${outputs[@]}") || lost=1
    echo "share_check ($scenario): $summary; left in the folder: ${leftovers:-nothing};" \
         "machines failing: $failed"
    if [ $lost -ne 0 ] || [ -n "$leftovers" ] || [ $failed -ne 0 ]; then
        local err
        for number in $(seq "$count"); do
            err=$(sort "$scratch/err-$number" | uniq -c | sort -rn | head -4)
            [ -z "$err" ] || printf 'machine %d said:\n%s\n' "$number" "$err" >&2
        done
        return 1
    fi
}

# ---- scenarios ---------------------------------------------------------------------------------

# Two machines at once through two mounts of one folder (sshfs, bindfs).
at_once() {
    local series_each=40
    fresh_export
    two_folders "$scenario"
    start_machine 1 "" record "${folders[0]}" Léa $series_each 1 --unique
    start_machine 2 "" record "${folders[1]}" Léa $series_each 2 --unique
    finish_machine 1 120
    finish_machine 2 120
    tally "$scratch/export" 2 || fail "not every series is in the file once, or the folder is not clean"
    [ "$(cat "$scratch/out-1" "$scratch/out-2" | grep -c '^recorded ')" -eq $((2 * series_each)) ] ||
        fail "the machines did not record every series: $(cat "$scratch"/err-*)"
    echo "share_check ($scenario): $((2 * series_each)) series from two machines, none lost"
    check_class_list
}

# The teacher changes the class list from one machine while another looks: the file and its
# journal move together, and a name taken is never overwritten.
check_class_list() {
    local export="$scratch/export" file journal one=${folders[0]} two=${folders[1]}
    file=$(cat "$export/Léa")
    journal=$(cat "$export/.journal/Léa.csv")
    printf '%s\n' "$registered" >"$export/Zoé"
    local said="$scratch/class-list"
    "$machine" rename "$two" Léa Léna >"$said" || fail "the rename was refused: $(cat "$said")"
    [ "$(cat "$one/Léna")" = "$file" ] && [ ! -e "$one/Léa" ] ||
        fail "the other machine does not see the renamed file"
    [ "$(cat "$one/.journal/Léna.csv")" = "$journal" ] || fail "the journal did not follow"
    ! "$machine" rename "$one" Léna Zoé >/dev/null || fail "a taken name was overwritten"
    [ "$(cat "$export/Léna")" = "$file" ] && [ "$(sed -n 1p "$export/Zoé")" = "*_*" ] ||
        fail "a refused rename changed a file"
    "$machine" retire "$one" Léna >"$said" || fail "retiring was refused: $(cat "$said")"
    [ ! -e "$export/Léna" ] && [ "$(cat "$export"/.tikomar-retires/*/Léna)" = "$file" ] ||
        fail "the retired child's file is not in .tikomar-retires"
    "$machine" restore "$two" Léna >"$said" || fail "restoring was refused: $(cat "$said")"
    [ "$(cat "$export/Léna")" = "$file" ] && [ "$(cat "$export/.journal/Léna.csv")" = "$journal" ] ||
        fail "the restored child lost their file or journal"
    ls -A "$export" | grep -q "^\.tikomar-\(lock\|tmp\|play\)" && fail "left behind: $(ls -A "$export")"
    echo "share_check ($scenario): a child renamed, retired and restored across machines"
}

# Two machines take turns through two sshfs mounts with their default caches, each choosing the
# child again before each series after a child's pause: each first open reads, through its own
# mount, a file that the other machine has just renamed in place.
sshfs_alternating() {
    local series_each=8
    fresh_export
    two_folders sshfs
    start_machine 1 "" record "${folders[0]}" Léa $series_each 1 --unique --reload --pause-ms 1500
    sleep 0.75
    start_machine 2 "" record "${folders[1]}" Léa $series_each 2 --unique --reload --pause-ms 1500
    finish_machine 1 90
    finish_machine 2 90
    tally "$scratch/export" 2 || fail "not every series is in the file once, or the folder is not clean"
}

need_unshare() {
    command -v unshare >/dev/null || skip "no unshare (Debian package util-linux)"
    unshare --uts true 2>/dev/null || skip "unshare --uts is not allowed here"
}

# The content of the lock while machine A is stopped, for the report and the checks.
# A lock is a folder whose file "qui" names its holder.
lock_now() {
    local lock="$scratch/export/.tikomar-lock-Léa"
    if [ ! -e "$lock" ]; then echo "(no lock)"
    elif [ ! -s "$lock/qui" ]; then echo "(a lock without a name)"
    else head -1 "$lock/qui"; fi
}

# Machine A (poste-a) hangs 35 s holding the lock, at the moment STOP says: at its first
# rewrite's fsync ("fsync:1": it has not renamed yet), or right after it took the lock, before it
# read the child's file ("lock:1,fsync:1": it then hangs again 3 s at its fsync). Machine B
# (poste-b) records a series a second meanwhile; after 30 s by the folder's clock it takes the
# lock over. A then goes on.
paused() {
    local via=$1 stop=$2
    need_unshare
    fresh_export
    two_folders "$via"
    start_machine 2 poste-b record "${folders[1]}" Léa 14 2 --unique --pause-ms 1000
    start_machine 1 poste-a record "${folders[0]}" Léa 3 1 --unique --pause-ms 1500 \
        --stop-at "$stop"
    wait_stopped 1 30 || fail "machine A never stopped at $stop: $(cat "$scratch"/{out,err}-1)"
    [ "$(lock_now)" = poste-a ] ||
        fail "machine A stopped without holding the lock (the lock names: $(lock_now))"
    echo "share_check ($scenario): machine A stopped holding the lock"
    pause_for 35
    echo "share_check ($scenario): after 35 s the lock names: $(lock_now)"
    kill -CONT "${pids[1]}"
    # A second stop comes next, unless it found out that the lock is no longer its own.
    if [ "${stop#*,}" != "$stop" ] && wait_stopped 1 30; then
        echo "share_check ($scenario): machine A stopped again; the lock names: $(lock_now)"
        pause_for 3
        kill -CONT "${pids[1]}"
    fi
    finish_machine 1 60
    finish_machine 2 90
    tally "$scratch/export" 2 || fail "not every series is in the file once, or the folder is not clean"
}

# Two machines through two smbnetfs mounts, two SMB clients of one share, ending their series
# on the same beat so that they want the lock together.
smb() {
    local series_each=60
    fresh_export
    two_folders smb
    start_machine 1 "" record "${folders[0]}" Léa $series_each 1 --unique --beat-ms 150
    start_machine 2 "" record "${folders[1]}" Léa $series_each 2 --unique --beat-ms 150
    finish_machine 1 150
    finish_machine 2 150
    tally "$scratch/export" 2 || fail "not every series is in the file once, or the folder is not clean"
}

# A folder where the lock goes that is no lock (it holds a file of its own), as a careless copy
# can leave: the recording fails within 15 s,
# the series kept, and the machine does not spin meanwhile. Leaving, it tries once more (its
# answers too), so the process itself may take longer: 40 s at most.
lock_folder() {
    fresh_export
    two_folders "$1"
    mkdir "$scratch/export/.tikomar-lock-Léa"
    echo photo >"$scratch/export/.tikomar-lock-Léa/photo.png"
    local started deadline first_ms= end_ms cpu_ms=0 rc kept pid tick
    tick=$(getconf CLK_TCK)
    started=$(date +%s%N)
    start_machine 1 "" record "${folders[0]}" Léa 1 1 --unique
    pid=$machine_pid
    # Watched until it ends: its own user and system time, read from /proc every 0.1 s (the shell
    # reaps it as soon as it ends), and when it says the series is kept. Past 15 s without that it
    # has failed already; then it may try once more while leaving.
    deadline=$((SECONDS + 15))
    while kill -0 "$pid" 2>/dev/null && [ $SECONDS -lt $deadline ]; do
        cpu_ms=$(sed 's/.*) //' "/proc/$pid/stat" 2>/dev/null |
                 awk -v tick="$tick" '{ printf "%d", ($12 + $13) * 1000 / tick }' || echo "$cpu_ms")
        if [ -z "$first_ms" ] && grep -q '^kept ' "$scratch/out-1"; then
            first_ms=$((($(date +%s%N) - started) / 1000000))
            deadline=$((SECONDS + 40))
        fi
        sleep 0.1
    done
    end_ms=$((($(date +%s%N) - started) / 1000000))
    # It may have said so and ended between two looks.
    [ -n "$first_ms" ] || ! grep -q '^kept ' "$scratch/out-1" || first_ms=$end_ms
    finish_machine 1 0
    rc=$(cat "$scratch/rc-1")
    kept=$(grep -c '^kept 1001$' "$scratch/out-1" || true)
    echo "share_check ($scenario): the series kept after ${first_ms:-(never)} ms: $kept;" \
         "the machine ended after ${end_ms} ms with code $rc, ${cpu_ms} ms of CPU;" \
         "said: $(head -c 300 "$scratch/err-1" | tr '\n' ' ')"
    [ -n "$first_ms" ] && [ "$kept" = 1 ] ||
        fail "the recording did not end with its series kept within 15 s"
    [ "$rc" != 137 ] || fail "the machine never ended"
    [ "$cpu_ms" -lt 2000 ] || fail "the machine spun: ${cpu_ms} ms of CPU"
    [ "$rc" = 1 ] || fail "the machine did not say that a series could not be recorded"
    [ "$(cat "$scratch/export/Léa")" = "$registered" ] || fail "the child's file changed"
}

run_scenario() {
    scratch=$(mktemp -d)
    trap finish EXIT
    trap 'exit 143' TERM INT HUP
    declare -A pids
    local via=local
    [ "${scenario#*:}" = "$scenario" ] || via=${scenario#*:}
    case $scenario in
      sshfs|bindfs) at_once ;;
      sshfs-alternating) sshfs_alternating ;;
      paused-fsync|paused-fsync:*) paused "$via" fsync:1 ;;
      paused-locked|paused-locked:*) paused "$via" lock:1,fsync:1 ;;
      smb) smb ;;
      lock-folder|lock-folder:*) lock_folder "$via" ;;
      *) echo "share_check: unknown scenario $scenario" >&2; exit 2 ;;
    esac
}

failed=0
skipped=0
running=
trap '[ -z "$running" ] || kill -TERM "$running" 2>/dev/null; wait; exit 143' TERM INT HUP
for scenario in "${scenarios[@]}"; do
    # Each in a process of its own, so that its trap cleans what it started.
    (run_scenario) &
    running=$!
    rc=0
    wait "$running" || rc=$?
    running=
    case $rc in
      0) ;;
      77) skipped=$((skipped + 1)) ;;
      *) failed=$((failed + 1)) ;;
    esac
done
[ $failed -eq 0 ] || exit 1
[ $skipped -eq 0 ] || exit 77
