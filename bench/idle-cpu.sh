#!/usr/bin/env bash
# The idle budget: with the bar hidden, the process uses under 1 % of one core and does no work at
# 30 Hz. Starts the application on a virtual display with a temporary home (the default profiles),
# reveals and hides the bar once, then reads the process's CPU time (user + system) over a window.
# usage: bench/idle-cpu.sh <path to Quorvelle> [seconds, default 60]
set -euo pipefail
app=$1
seconds=${2:-60}

work=$(mktemp -d)
xvfb_pid=""
app_pid=""
cleanup() {
  [ -n "$app_pid" ] && kill -KILL "$app_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

export HOME=$work/home XDG_DATA_HOME=$work/home/.local/share XDG_CONFIG_HOME=$work/home/.config
export XDG_CACHE_HOME=$work/home/.cache XDG_RUNTIME_DIR=$work/run
mkdir -p "$HOME" "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
unset WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS
export QT_QPA_PLATFORM=xcb QT_QUICK_BACKEND=software

exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=:$(head -n1 "$work/display")

xdotool mousemove 960 500
"$app" >"$work/app.log" 2>&1 &
app_pid=$!
for _ in $(seq 100); do [ -S "$XDG_RUNTIME_DIR/quorvelle.socket" ] && break; sleep 0.1; done
sleep 2
# Once out and back, so the measured time follows a real hide.
xdotool mousemove 960 1079; sleep 1.5
xdotool mousemove 960 500; sleep 2

ticks=$(getconf CLK_TCK)
cpu() { awk '{print $14 + $15}' "/proc/$app_pid/stat"; }
wakeups() { awk '/^voluntary_ctxt_switches/{v=$2} /^nonvoluntary_ctxt_switches/{n=$2} END{print v + n}' "/proc/$app_pid/status"; }
before=$(cpu); switches_before=$(wakeups)
sleep "$seconds"
after=$(cpu); switches_after=$(wakeups)
used=$((after - before))
awk -v used="$used" -v ticks="$ticks" -v s="$seconds" -v sw="$((switches_after - switches_before))" 'BEGIN {
  printf "bar hidden for %d s: %.2f s of CPU (%.3f %% of one core), %d context switches (%.1f per second)\n",
    s, used / ticks, 100 * used / ticks / s, sw, sw / s }'
