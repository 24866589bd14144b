#!/usr/bin/env bash
# usage: weather.sh <path to Quorvelle> <path to weather_server> <path to e2e_screen_grab> <screenshot folder>
# The nine weather detail tiles of the real application (air quality, feels like, wind, 7-day
# forecast, hourly, rain soon, sun, second city, UV) beside the weather tile, against a stand-in
# weather service on the loopback. The bar shows the served figures; after the service's answer
# changed, switching the unit to °F in the weather tile's settings fetches again and the tiles show
# the new answer (with a wind from -30°, ten days and a shower of 1e308 mm in it), while the air
# quality, not fetched again, stays as it was. The second city follows the unit: New York is asked
# for again in °F and its tile shows that answer beside the weather tile's.
set -euo pipefail
app=$1
server=$2
grab=$3
shots=$4

source "$(dirname "$0")/lib.sh"
e2e_begin
e2e_fail_shot=$shots/weather-e2e-failure.png
e2e_fail_logs=(requests "$work/service/requests.log")

# The answers, in the service's format, around the present moment (London is on UTC in its
# forecast's time zone: an offset of 0).
now=$(date -u +%s)
at() { date -u -d "@$1" +%Y-%m-%dT%H:%M; }
times() { # <first> <step> <count>
  local list="" i
  for ((i = 0; i < $3; i++)); do list+="${list:+, }\"$(at $(($1 + i * $2)))\""; done
  echo "$list"
}
days() { # <count>
  local list="" i
  for ((i = 0; i < $1; i++)); do list+="${list:+, }\"$(date -u -d "@$((now + i * 86400))" +%Y-%m-%d)\""; done
  echo "$list"
}
hours=$(times $((now - now % 3600)) 3600 7)
quarters=$(times $((now - now % 900)) 900 9)
sunrise=$(at $((now - 3 * 3600)))
sunset=$(at $((now + 5 * 3600)))
mkdir -p "$work/service"
forecast() { # <current> <hourly temperatures> <hourly codes> <chances> <rain> <day count> <highs> <lows> <day codes> <uv maxima>
  cat <<JSON
{"latitude": 51.5, "longitude": -0.13, "utc_offset_seconds": 0, "timezone": "GMT",
 "current": {$1},
 "hourly": {"time": [$hours], "temperature_2m": [$2], "weather_code": [$3], "precipitation_probability": [$4]},
 "minutely_15": {"time": [$quarters], "precipitation": [$5]},
 "daily": {"time": [$(days "$6")], "temperature_2m_max": [$7], "temperature_2m_min": [$8],
           "sunrise": ["$sunrise"], "sunset": ["$sunset"], "weather_code": [$9], "uv_index_max": [${10}]}}
JSON
}
forecast '"temperature_2m": 18.4, "weather_code": 2, "wind_speed_10m": 14.6, "wind_direction_10m": 225,
  "apparent_temperature": 16.2, "relative_humidity_2m": 72, "dew_point_2m": 11.3, "uv_index": 4.2' \
  '18.4, 19, 20.2, 21, 19.5, 17, 16' '2, 1, 0, 0, 3, 61, 63' '10, 20, 30, 40, 60, 80, 70' \
  '0, 0, 0.2, 0.6, 1.2, 0.8, 0.3, 0, 0' 7 '19, 21, 17, 15, 16, 20, 22' '9, 11, 8, 7, 8, 10, 12' \
  '2, 0, 61, 3, 71, 1, 95' '6.1' >"$work/service/forecast.json"
cat >"$work/service/air-quality.json" <<'JSON'
{"latitude": 51.5, "longitude": -0.13, "current": {"us_aqi": 42, "european_aqi": 28, "pm2_5": 9.6}}
JSON
cat >"$work/service/second-city.json" <<JSON
{"latitude": 40.71, "longitude": -74.0, "utc_offset_seconds": -18000, "timezone": "America/New_York",
 "current": {"temperature_2m": 3.6, "weather_code": 71},
 "hourly": {"time": [], "temperature_2m": [], "weather_code": []},
 "daily": {"time": ["$(date -u +%Y-%m-%d)"], "temperature_2m_max": [5.2], "temperature_2m_min": [-0.5],
           "sunrise": [null], "sunset": [null], "weather_code": [71]}}
JSON

e2e_start_service "$work/server.log" ready "$server" "$work/service" 40.7128 \
  || fail "the stand-in weather service did not start: $(cat "$work/server.log")"
address=$service_said
e2e_set_default weatherForecastService string "\"$address\""
e2e_set_default weatherAirQualityService string "\"$address\""

# The tiles of a fixed width first, so each one's place on the bar is known.
e2e_profile --no-trigger Weather b airQuality feelsLike wind dailyForecast hourly rainSoon sun secondCity weather uvIndex
# Left edges in the bar's row of tiles (8 apart).
air_at=0 feels_at=148 wind_at=304 second_at=1328 weather_at=1474

e2e_display compositor
xdotool mousemove 960 500
e2e_start_app "$app" || fail "no instance socket"
# Both places' forecasts are asked for at start.
for _ in $(seq 80); do [ "$(cat "$work/service/requests.log" 2>/dev/null | grep -c '^/v1/forecast')" -ge 2 ] && break; sleep 0.25; done
grep -q '^/v1/forecast?latitude=51.5074&.*temperature_unit=celsius' "$work/service/requests.log" || fail "no forecast asked for the place"
grep -q '^/v1/forecast?latitude=40.7128&' "$work/service/requests.log" || fail "no forecast asked for the second city"

e2e_reveal_bar || fail "the bar did not show at the bottom edge"
left=$((bx + 48 + 8))
top=$((by + 96 + 8))
rest() { xdotool mousemove $((bx + 48 + 4)) $((top + 60)); }
rest

# The air-quality tile asks once it is shown.
for _ in $(seq 80); do grep -q '^/v1/air-quality?latitude=51.5074&' "$work/service/requests.log" && break; sleep 0.25; done
grep -q '^/v1/air-quality?latitude=51.5074&' "$work/service/requests.log" || fail "the air-quality tile asked for nothing"

# Pixels of a tile's header (its tinted symbol and title) near a colour.
header_like() {
  local count
  count=$("$grab" --count-like $(($1 + 10)) $((top + 6)) 120 18 "$2" "$3" "$4" 40 || true)
  echo "${count:-0}"
}
# Feels like 16° beside 18°: the cyan header, not the orange one.
for _ in $(seq 80); do [ "$(header_like $((left + feels_at)) 100 210 255)" -gt 10 ] && break; sleep 0.25; done
[ "$(header_like $((left + feels_at)) 100 210 255)" -gt 10 ] || fail "feels like is not cyan with 16° felt at 18°"
[ "$(header_like $((left + feels_at)) 255 159 10)" -lt 3 ] || fail "feels like is orange with 16° felt at 18°"
sleep 1.5
mkdir -p "$shots"
# The bar in two halves, each small enough to be looked at without scaling.
grab_bar() {
  "$grab" "$shots/weather-e2e-$1-left.png" "$bx" "$top" $((bw / 2)) 56 \
    && "$grab" "$shots/weather-e2e-$1-right.png" $((bx + bw / 2)) "$top" $((bw - bw / 2)) 56
}
grab_bar served || fail "screenshot of the bar"
"$grab" "$work/air-1.png" $((left + air_at)) "$top" 140 56
"$grab" "$work/feels-1.png" $((left + feels_at)) "$top" 148 56
"$grab" "$work/wind-1.png" $((left + wind_at)) "$top" 140 56
# The second city's figures without its line of name and local time, which moves with the clock.
second_figures() { "$grab" "$1" $((left + second_at + 57)) $((top + 16)) 80 36; }
second_figures "$work/second-1.png"
"$grab" "$work/weather-1.png" $((left + weather_at)) "$top" 128 56

# The service answers otherwise from now on; °F in the weather tile's settings fetches again.
forecast '"temperature_2m": 68, "weather_code": 0, "wind_speed_10m": 9.3, "wind_direction_10m": -30,
  "apparent_temperature": 75.4, "relative_humidity_2m": 40, "dew_point_2m": 43, "uv_index": 7.8' \
  '68, 70, 72, 73, 71, 66, 63' '0, 0, 1, 2, 3, 80, 81' '0, 0, 5, 10, 50, 90, 90' \
  '0, 1e308, 2.5, 0.1, 0, 0, 0.05, 0, 0' 10 '70, 72, 65, 60, 61, 68, 72, 74, 75, 71' \
  '50, 52, 47, 44, 46, 50, 54, 55, 57, 53' '0, 1, 61, 3, 71, 1, 95, 2, 2, 45' '8.2' >"$work/service/forecast.json"
cat >"$work/service/second-city.json" <<JSON
{"latitude": 40.71, "longitude": -74.0, "utc_offset_seconds": -18000, "timezone": "America/New_York",
 "current_units": {"temperature_2m": "°F"},
 "current": {"temperature_2m": 38.5, "weather_code": 71},
 "hourly": {"time": [], "temperature_2m": [], "weather_code": []},
 "daily": {"time": ["$(date -u +%Y-%m-%d)"], "temperature_2m_max": [41.4], "temperature_2m_min": [31.1],
           "sunrise": [null], "sunset": [null], "weather_code": [71]}}
JSON
xdotool mousemove $((left + weather_at + 64)) $((top + 28)) click 1
popover=""
for _ in $(seq 80); do
  popover=$(xdotool search --all --onlyvisible --pid "$app_pid" --name '^Quorvelle Widget Settings$' 2>/dev/null | head -n1 || true)
  [ -n "$popover" ] && break
  sleep 0.25
done
[ -n "$popover" ] || fail "the weather tile opened no settings"
read -r px py pw ph < <(xwininfo -id "$popover" | awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF} /Width:/{w=$NF} /Height:/{h=$NF} END{print x, y, w, h}')
sleep 1
"$grab" "$shots/weather-e2e-settings.png" "$px" "$py" "$pw" "$ph" || fail "screenshot of the settings"
# The °F segment: the right one of the unit picker (90 wide, 2 of padding) at the right of the pane
# (16 in from the card's sides), level with the temperature 88 below the card's top.
fahrenheit_x=$((px + pw - 16 - 2 - 22))
fahrenheit_y=$((py + 88))
xdotool mousemove "$fahrenheit_x" "$fahrenheit_y" click 1
for _ in $(seq 80); do grep -q 'temperature_unit=fahrenheit' "$work/service/requests.log" && break; sleep 0.25; done
grep -q '^/v1/forecast?latitude=51.5074&.*temperature_unit=fahrenheit&wind_speed_unit=mph' "$work/service/requests.log" \
  || fail "°F fetched nothing"
for _ in $(seq 80); do grep -q '^/v1/forecast?latitude=40.7128&.*temperature_unit=fahrenheit' "$work/service/requests.log" && break; sleep 0.25; done
grep -q '^/v1/forecast?latitude=40.7128&.*temperature_unit=fahrenheit&wind_speed_unit=mph' "$work/service/requests.log" \
  || fail "the second city was not asked for in °F"
xdotool key Escape
rest
for _ in $(seq 80); do [ "$(header_like $((left + feels_at)) 255 159 10)" -gt 10 ] && break; sleep 0.25; done
[ "$(header_like $((left + feels_at)) 255 159 10)" -gt 10 ] || fail "feels like 75° at 68° is not orange"
sleep 1.5
grab_bar changed || fail "screenshot of the bar"
"$grab" "$work/air-2.png" $((left + air_at)) "$top" 140 56
"$grab" "$work/wind-2.png" $((left + wind_at)) "$top" 140 56
cmp -s "$work/air-1.png" "$work/air-2.png" || fail "the air quality changed without a fetch"
cmp -s "$work/wind-1.png" "$work/wind-2.png" && fail "the wind tile did not follow the new answer"
# Both places in the new unit: each tile shows its °F answer.
changed=""
for _ in $(seq 40); do
  "$grab" "$work/weather-2.png" $((left + weather_at)) "$top" 128 56
  second_figures "$work/second-2.png"
  cmp -s "$work/weather-1.png" "$work/weather-2.png" || cmp -s "$work/second-1.png" "$work/second-2.png" || { changed=yes; break; }
  sleep 0.25
done
[ -n "$changed" ] || fail "the weather and second-city tiles did not both show their °F answers"
"$grab" "$shots/weather-e2e-second-city-fahrenheit.png" $((left + second_at)) "$top" 138 56
[ "$(grep -c '^/v1/air-quality' "$work/service/requests.log")" = 1 ] || fail "air quality asked again within its interval"

xdotool mousemove 960 300
e2e_stop_app
[ "$app_status" = 0 ] || fail "exit status $app_status after SIGTERM"
if grep -E "qrc:/|TypeError|ReferenceError|Binding loop" "$work/app.log" >&2; then
  fail "the views warned"
fi
echo "PASS (screenshots: $shots/weather-e2e-*.png)"
