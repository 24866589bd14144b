#!/usr/bin/env bash
# usage: weather_recover.sh <path to Quorvelle> <path to weather_server>
# The weather service is down when the application starts (a listener that closes every
# connection at once) and comes up a moment later at the same address, while nobody touches the
# application: the weather tile reads the served temperature within a minute, asked again by the
# application itself, long before its half-hourly refresh.
set -euo pipefail
app=$1
server=$2

source "$(dirname "$0")/lib.sh"
e2e_begin
e2e_fail_logs=(down "$work/down.log" requests "$work/service/requests.log")
mkdir -p "$work/service"
cat >"$work/service/forecast.json" <<'JSON'
{"latitude": 51.5, "longitude": -0.13, "utc_offset_seconds": 0, "timezone": "GMT",
 "current": {"temperature_2m": 23.4, "weather_code": 2, "wind_speed_10m": 14.6},
 "hourly": {"time": [], "temperature_2m": [], "weather_code": []},
 "daily": {"time": [], "temperature_2m_max": [], "temperature_2m_min": [], "sunrise": [], "sunset": [],
           "weather_code": []}}
JSON

# The service down: whatever connects is let go at once; each connection is written down.
e2e_start_service "$work/down.log" ready /usr/bin/python3 -c '
import socket, sys
listener = socket.socket()
listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
listener.bind(("127.0.0.1", 0))
listener.listen(16)
print("ready", listener.getsockname()[1], flush=True)
while True:
    connection, _ = listener.accept()
    connection.close()
    print("closed", flush=True)
' || fail "the stand-in for a service that is down did not start"
down_pid=$service_pid
port=$service_said
e2e_set_default weatherForecastService string "\"http://127.0.0.1:$port\""
e2e_set_default weatherAirQualityService string "\"http://127.0.0.1:$port\""
e2e_profile Weather b weather

e2e_display
e2e_accessibility || fail "no accessibility bus"
xdotool mousemove 960 500
e2e_start_app "$app" || fail "no instance socket"
e2e_until 60 grep -q '^closed' "$work/down.log" || fail "the forecast was never asked for"
e2e_reveal_bar || fail "the bar did not come out"
e2e_read_texts "Quorvelle Bar" | grep -qF "23°" && fail "a temperature shows while the service is down"

# The service comes back at the same address.
kill "$down_pid"
wait "$down_pid" 2>/dev/null || true
e2e_start_service "$work/server.log" ready "$server" "$work/service" 40.7128 "$port" \
  || fail "the stand-in weather service did not start: $(cat "$work/server.log")"
back=$SECONDS
e2e_wait_text "23°" 60 "Quorvelle Bar" || fail "the weather tile did not read the service that came back: $e2e_texts"
echo "the weather read the service $((SECONDS - back)) s after it came back"
[ $((SECONDS - back)) -le 60 ] || fail "the weather took $((SECONDS - back)) s to read the service that came back"
e2e_stop_app
[ "$app_status" = 0 ] || fail "the application ended with $app_status"
echo PASS
