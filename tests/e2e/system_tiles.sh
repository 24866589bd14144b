#!/usr/bin/env bash
# usage: system_tiles.sh <path to Quorvelle> <path to e2e_screen_grab> <screenshot folder>
# The top-apps, display, world-clock, gauge and chart tiles on the real application, read from the
# window as a screen reader reads them: a busy process of the script's own puts the top apps in
# chips, the display tile reads the virtual display's size, the world clock reads New York's and
# London's time of day, the memory gauge reads the machine's memory in use, and the charts read
# the processor's load and the network's rate.
set -euo pipefail
app=$1
grab=$2
shots=$3

source "$(dirname "$0")/lib.sh"
e2e_begin
e2e_fail_shot=$shots/system-tiles-e2e-failure.png
e2e_profile System f topApps display worldClock cpu memory cpuChart networkChart

# A process that keeps one core busy while the script runs: the top apps have something to show
# whatever else the machine does. Its program, bash, is an installed application's, so its chip
# shows that application's icon up to the quit, which the leak check follows.
mkdir -p "$XDG_DATA_HOME/applications"
printf '[Desktop Entry]\nType=Application\nName=Busy Shell\nExec=bash\nIcon=%s\n' "$XDG_DATA_HOME/busy.png" \
  >"$XDG_DATA_HOME/applications/org.example.BusyShell.desktop"
bash -c 'while :; do :; done' &
e2e_pids+=($!)

e2e_display compositor
# The icon: a square of the empty screen, read before the application looks it up.
"$grab" "$XDG_DATA_HOME/busy.png" 0 0 32 32 || fail "no icon for the busy shell"
e2e_accessibility || fail "no accessibility bus"
xdotool mousemove 960 500
e2e_start_app "$app" || fail "no instance socket"
e2e_reveal_bar || fail "the bar did not show at the bottom edge"

# The top apps need two passes over the processes; the gauges and charts their first sample.
# The lines that follow a text on the bar, joined by "|": after <text> [count].
after() { grep -A"${2:-1}" -m1 -xF -- "$1" <<<"$texts" | tail -n+2 | paste -sd'|'; }
# A reading where the top apps tile has measured (its first chip follows its header) and the network
# chart reads a rate: the tiles fill in one by one.
measured() {
  e2e_texts=$(e2e_read_texts "Quorvelle Bar")
  texts=$(cut -f2 <<<"$e2e_texts")
  [[ "$(after "Top CPU" 6)" =~ ^[0-9]+(\.[0-9])?%\| ]] && grep -qE '^(Zero KB|[0-9.]+ [KMGT]?B)/s$' <<<"$texts"
}
e2e_until 60 measured || fail "no process chip on the top apps tile or no network rate: $e2e_texts"

# Top apps: the header, then one to three chips, each its share of a core and the process's name.
chips=$(after "Top CPU" 6)
[[ "$chips" =~ ^[0-9]+(\.[0-9])?%\|[^|]+ ]] || fail "the top apps tile reads \"$chips\": $e2e_texts"
! grep -qxE "All quiet|Measuring…" <<<"$texts" || fail "the top apps tile shows no processes: $e2e_texts"

# Display: the virtual display, 1920 x 1080 at scale 1.
grep -qxF "1920 × 1080" <<<"$texts" || fail "the display tile does not read 1920 × 1080: $e2e_texts"
grep -qxF "@1x" <<<"$texts" || fail "the display tile does not read its scale: $e2e_texts"
grep -qE "^([0-9]+ Hz|—) · 1920 × 1080 pixels\$" <<<"$texts" || fail "the display tile's caption: $e2e_texts"

# World clock: the two default cities at their time of day, read against date(1) in their zones.
zone_time() {
  local shown=$1 zone=$2 now before
  # The time may turn over between the reading and the check: the minute before counts too.
  now=$(TZ=$zone date +%-H:%M) before=$(TZ=$zone date -d '-1 minute' +%-H:%M)
  [[ "$shown" =~ ^[0-9]+:[0-9]+:[0-9]+$ ]] && shown=${shown%:*}     # seconds, if the locale writes them
  shown=${shown#0}
  [ "$shown" = "$now" ] || [ "$shown" = "$before" ]
}
zone_time "$(after NYC)" America/New_York || fail "New York reads \"$(after NYC)\": $e2e_texts"
zone_time "$(after LDN)" Europe/London || fail "London reads \"$(after LDN)\": $e2e_texts"

# Gauges: the percentage inside the ring, then the title. Memory in use is read against
# /proc/meminfo (within 10 points: the machine's other work moves it).
gauge() { grep -B1 -m1 -xF -- "$1" <<<"$texts" | head -n1; }
cpu=$(gauge CPU)
[[ "$cpu" =~ ^[0-9]+$ ]] && [ "$cpu" -le 100 ] || fail "the processor gauge reads \"$cpu\": $e2e_texts"
ram=$(gauge RAM)
used=$(awk '/^MemTotal:/{t=$2} /^MemAvailable:/{a=$2} END{printf "%d", (t - a) * 100 / t}' /proc/meminfo)
[[ "$ram" =~ ^[0-9]+$ ]] && [ $((ram - used)) -le 10 ] && [ $((used - ram)) -le 10 ] \
  || fail "the memory gauge reads \"$ram\" with $used % of the memory in use: $e2e_texts"

# Charts: the title, then the latest value. The chart's CPU title is the second "CPU".
chart_cpu=$(awk '$0 == "CPU" { n++; next } n == 2 { print; exit }' <<<"$texts")
[[ "$chart_cpu" =~ ^[0-9]+%$ ]] || fail "the processor chart reads \"$chart_cpu\": $e2e_texts"
[[ "$(after Network)" =~ ^(Zero KB|[0-9.]+\ [KMGT]?B)/s$ ]] || fail "the network chart reads \"$(after Network)\": $e2e_texts"

mkdir -p "$shots"
"$grab" "$shots/system-tiles-e2e.png" "$bx" "$by" "$bw" "$bh" || fail "screenshot of the bar"

xdotool mousemove 960 300
e2e_stop_app
[ "$app_status" = 0 ] || fail "exit status $app_status after SIGTERM"
if grep -E "qrc:/|TypeError|ReferenceError|Binding loop" "$work/app.log" >&2; then
  fail "the views warned"
fi
echo "PASS (screenshot: $shots/system-tiles-e2e.png)"
