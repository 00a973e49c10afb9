#!/usr/bin/env bash
# CPU time the staged title program uses while its screen stands for six
# seconds: it should sleep in the kernel, not poll (goal: under 0.01 s in
# 5 s of the wait). Runs QUOR in a private tmux server (80 x 25) with a
# stand-in menu program and reads the kernel's account of the process
# (/proc/PID/schedstat, CPU nanoseconds) from the moment its notice shows,
# the last thing it writes before the wait, until it hands over; the CPU of
# that stretch is scaled to 5 s. However late a loaded machine lets this
# script see the notice, what it measures lies within the wait; a stretch
# under a second tells too little, and the run is tried again.
# Then the whole title run under /usr/bin/time, for the log.
# Usage: bench/title_cpu.sh SUITE_DIR
# bench: beside (the title sleeps; its CPU does not depend on the load)
set -euo pipefail
source "$(dirname "$0")/bench_report.bash"
suite=$(cd "${1:-build/suite}" && pwd)
if [ ! -x "$suite/QUOR" ]; then
  echo "title_cpu: no staged QUOR in $suite" >&2
  exit 1
fi

work=$(mktemp -d)
socket="quor-bench-title-$$"
socket_directory="${TMUX_TMPDIR:-/tmp}/tmux-$(id -u)"
cleanup() {
  tmux -L "$socket" kill-server 2> /dev/null || true
  rm -f "$socket_directory/$socket"
  rm -rf "$work"
}
trap cleanup EXIT
cp "$suite/QUOR" "$work/QUOR"

pane() { tmux -L "$socket" "$@"; }
wait_for() {  # wait_for SECONDS COMMAND...: polls until the command succeeds
  local deadline=$((SECONDS + $1))
  shift
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.02
  done
}
# The notice is the last thing written before the wait begins.
notice_shown() { pane capture-pane -p -t bench | sed -n 16p | grep -q '[A-Za-z]'; }
start_title() {  # the stand-in menu program's text
  printf '#!/bin/sh\n%s\n' "$1" > "$work/QUOR5.BIN"
  chmod +x "$work/QUOR5.BIN"
  tmux -L "$socket" -f /dev/null new-session -d -s bench -x 80 -y 25 -c "$work" \
    -e LANG=C.UTF-8 'export TERM=tmux-256color; exec ./QUOR' \; \
    set -g remain-on-exit on \; set -g window-size manual \; set -g status off
}

# One title run: sets cpu_ns and seconds, the CPU and the time from the
# first reading in the wait to the last before the hand-over.
measure_wait() {
  start_title 'exec sleep 60'
  local pid
  pid=$(pane display -p -t bench '#{pane_pid}')
  wait_for 30 notice_shown || { echo "title_cpu: the title screen did not appear" >&2; exit 1; }
  local first_ns='' first_at='' last_ns='' last_at='' name='' after='' ns='' at=''
  while :; do
    # A reading counts when the process is the title before and after it.
    read -r name < "/proc/$pid/comm" 2> /dev/null || break
    [ "$name" = QUOR ] || break
    at=$EPOCHREALTIME
    read -r ns _ < "/proc/$pid/schedstat" 2> /dev/null || break
    read -r after < "/proc/$pid/comm" 2> /dev/null || break
    [ "$after" = QUOR ] || break
    if [ -z "$first_ns" ]; then
      first_ns=$ns first_at=$at
    fi
    last_ns=$ns last_at=$at
    sleep 0.05
  done
  pane kill-server 2> /dev/null || true
  if [ -z "$first_ns" ]; then
    cpu_ns=0 seconds=0
  else
    cpu_ns=$((last_ns - first_ns))
    seconds=$(awk -v a="$first_at" -v b="$last_at" 'BEGIN { printf "%.3f", b - a }')
  fi
}

for attempt in 1 2 3; do
  measure_wait
  awk -v s="$seconds" 'BEGIN { exit !(s >= 1) }' && break
  echo "title_cpu: only ${seconds} s of the wait seen (attempt $attempt)"
  socket="$socket-$attempt"
done
awk -v s="$seconds" 'BEGIN { exit !(s >= 1) }' ||
  { echo "title_cpu: the wait was never seen for a second" >&2; exit 1; }
in_five=$(awk -v n="$cpu_ns" -v s="$seconds" 'BEGIN { printf "%.6f", n / 1e9 * 5 / s }')
echo "title wait: ${cpu_ns} ns CPU in ${seconds} s of the wait, ${in_five} s per 5 s"
bench_row title-wait-cpu "QUOR: CPU in 5 s of the title's wait" "$in_five" s - - "<0.01"

# The whole title run under /usr/bin/time, up to the hand-over (the stand-in
# menu ends at once).
if [ -x /usr/bin/time ]; then
  socket="$socket-time"
  printf '#!/bin/sh\nexit 0\n' > "$work/QUOR5.BIN"
  tmux -L "$socket" -f /dev/null new-session -d -s bench -x 80 -y 25 -c "$work" \
    -e LANG=C.UTF-8 'export TERM=tmux-256color; /usr/bin/time -f "%U %S %e" -o time.txt ./QUOR' \; \
    set -g remain-on-exit on \; set -g window-size manual \; set -g status off
  wait_for 40 test -s "$work/time.txt" || { echo "title_cpu: the title run did not end" >&2; exit 1; }
  read -r user system elapsed < "$work/time.txt"
  echo "whole title run: ${user} s user + ${system} s system CPU over ${elapsed} s"
fi
