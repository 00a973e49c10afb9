#!/usr/bin/env bash
# CPU the staged menu uses while it sits idle, and whether the blanker still
# comes on time: the menu runs alone in an 80 x 25 tmux pane; its CPU time
# (/proc/PID/schedstat, nanoseconds) is read from when it shows until just
# before the blanker is due (85 seconds after start-up), then the screen is
# watched until the blanker shows, and the blanker's own idle CPU is read
# for 10 seconds more. Goals: under 0.1 % of one core idle, in the menu and
# in the blanker; the blanker 85 to 86 s after the menu's process started.
# Usage: bench/menu_idle.sh SUITE_DIR
# bench: beside (the menu sleeps; its CPU does not depend on the load)
set -euo pipefail
source "$(dirname "$0")/menu_pane.bash"
source "$(dirname "$0")/bench_report.bash"
menu_pane_prepare menu_idle "${1:-build/suite}"

cpu_ns() { read -r ns _ < "/proc/$1/schedstat" && echo "$ns"; }
uptime_now() { read -r up _ < /proc/uptime && echo "$up"; }

menu_pane_start
pid=$(tmux -L "$socket" display -p -t bench '#{pane_pid}')
# When the menu's process started, in seconds since boot.
started=$(awk -v hz="$(getconf CLK_TCK)" '{ sub(/.*\) /, ""); split($0, f, " "); print f[20] / hz }' \
  "/proc/$pid/stat")
since_start() { awk -v now="$(uptime_now)" -v start="$started" 'BEGIN { printf "%.3f", now - start }'; }

# The menu's CPU over SECONDS: sets ns, seconds (as measured) and percent.
cpu_over() {
  local t0 c0 t1 c1
  t0=$(uptime_now)
  c0=$(cpu_ns "$pid")
  sleep "$1"
  c1=$(cpu_ns "$pid")
  t1=$(uptime_now)
  ns=$((c1 - c0))
  seconds=$(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.3f", b - a }')
  percent=$(awk -v n="$ns" -v s="$seconds" 'BEGIN { printf "%.4f", n / 1e9 * 100 / s }')
}

cpu_over "$(awk -v s="$(since_start)" 'BEGIN { printf "%.3f", 84 - s }')"
echo "menu idle: $ns ns of CPU in $seconds s = $percent % of one core"
bench_row menu-idle-cpu "QUOR5.BIN: CPU while idle" "$percent" "% core" - - "<0.1"

wait_for "Screen Blanked To Save Wear." 20000 || { echo "no blanker within 104 s" >&2; exit 1; }
blanked=$(since_start)
echo "blanker came $blanked s after start-up (due after 85 s)"
bench_row menu-blanker "QUOR5.BIN: blanker after start-up" "$blanked" s - - "85..86"
cpu_over 10
echo "blanker idle: $ns ns of CPU in $seconds s = $percent % of one core"
bench_row menu-blanker-cpu "QUOR5.BIN: CPU while blanked" "$percent" "% core" - - "<0.1"
