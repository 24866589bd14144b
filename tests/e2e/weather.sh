#!/usr/bin/env bash
# usage: weather.sh <path to Quorvelle> <path to weather_server> <path to e2e_screen_grab> <screenshot folder>
# The nine weather detail tiles of the real application (air quality, feels like, wind, 7-day
# forecast, hourly, rain soon, sun, second city, UV) beside the weather tile, against a stand-in
# weather service on the loopback. The bar reads, as a screen reader reads it, every served figure
# with its unit (temperatures, wind speed and direction, humidity, the week's days, the hours, the
# sun's times, the UV index and its word); after the service's answer changed, switching the unit
# to °F in the weather tile's settings fetches again and the tiles read the new answer (with a wind
# from -30°, ten days and a shower of 1e308 mm in it), while the air quality, not fetched again,
# reads as it did. The second city follows the unit: New York is asked for again in °F and its
# tile reads that answer beside the weather tile's. The feels-like header's colour (cooler, warmer)
# is checked on the screen, where it is drawn.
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
# The answers' hours and quarters start at the present one: a quarter (or an hour) that ends between
# an answer and the bar's reading of it moves the tiles' "now" on by a slot, and the rain that was
# to come is falling. So each answer is made with two minutes of its quarter left at least, which
# is waited for when need be (a wait of two minutes at most, in one walk of seven or so).
quarter_has_time() { (($(date -u +%s) % 900 < 900 - 120)); }
answers_from_now() {
  e2e_until 150 quarter_has_time || true
  now=$(date -u +%s)
  hours=$(times $((now - now % 3600)) 3600 7)
  quarters=$(times $((now - now % 900)) 900 9)
  sunrise=$(at $((now - 3 * 3600)))
  sunset=$(at $((now + 5 * 3600)))
}
answers_from_now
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
feels_at=148 second_at=1328 weather_at=1474

e2e_display compositor
e2e_accessibility || fail "no accessibility bus"
xdotool mousemove 960 500
# Days and times as in Britain, whatever this machine's locale is.
LANG=en_GB.UTF-8 e2e_start_app "$app" 2>/dev/null || fail "no instance socket"
# Both places' forecasts are asked for at start.
forecasts_asked() { grep -c '^/v1/forecast' "$work/service/requests.log" 2>/dev/null; }
e2e_until 60 e2e_output_at_least 2 forecasts_asked || true
grep -q '^/v1/forecast?latitude=51.5074&.*temperature_unit=celsius' "$work/service/requests.log" || fail "no forecast asked for the place"
grep -q '^/v1/forecast?latitude=40.7128&' "$work/service/requests.log" || fail "no forecast asked for the second city"

e2e_reveal_bar || fail "the bar did not show at the bottom edge"
left=$((bx + 48 + 8))
top=$((by + 96 + 8))
rest() { xdotool mousemove $((bx + 48 + 4)) $((top + 60)); }
rest

# The air-quality tile asks once it is shown.
e2e_until 60 grep -q '^/v1/air-quality?latitude=51.5074&' "$work/service/requests.log" \
  || fail "the air-quality tile asked for nothing"

# What the bar reads, its names one a line (each an extended regular expression for the whole
# name), tooltips left out, and the buttons a tile that opens its settings is to a screen reader
# (named by its title): bar_reads <lines>. Sets e2e_texts and bar_names for the failure message.
bar_reads() {
  e2e_texts=$(e2e_read_texts "Quorvelle Bar")
  local tips
  tips=$(awk -F'\t' '$1 == "tool tip" { print $2 }' <<<"$e2e_texts")
  bar_names=$(awk -F'\t' '$1 != "tool tip" && $1 != "frame" && $1 != "push button" { print $2 }' <<<"$e2e_texts" \
    | grep -vxF -- "${tips:-$'\x1f'}" || true)
  [[ $(paste -sd$'\x1f' <<<"$bar_names") =~ ^$(paste -sd$'\x1f' <<<"$1")$ ]]
}
# The bar's reading beside the lines it should read, for a failure message.
bar_difference() { diff <(echo "$1") <(echo "$bar_names") || true; }
# The week's days from tomorrow and the next hours, as the tiles name them in Britain.
weekday() { LC_ALL=C date -u -d "@$((now + $1 * 86400))" +%a; }
hour() { date -u -d "@$((now - now % 3600 + $1 * 3600))" +%H; }
# Each tile's lines, in the bar's order: air quality, feels like, wind (its rose, then speed and
# direction), the week (day, high, low), the hours (hour, temperature), rain soon (its words and
# axis), sun (sunrise, sunset), the second city, the weather tile, UV. The rain's minutes and New
# York's time move with the clock.
served=$(cat <<LINES
US AQI · PM2\.5 10
42
Good
Feels Like
16°
Actual 18°
Humidity 72% · Dew 11°
N
E
S
W
15 km/h
SW wind
Today
19°
9°
$(weekday 1)
21°
11°
$(weekday 2)
17°
8°
$(weekday 3)
15°
7°
$(weekday 4)
16°
8°
$(weekday 5)
20°
10°
$(weekday 6)
22°
12°
Now
18°
$(hour 1)
19°
$(hour 2)
20°
$(hour 3)
21°
$(hour 4)
20°
$(hour 5)
17°
Rain Soon
Rain in [0-9]+ min
Light rain
Now
2 h
$(date -u -d "@$((now - 3 * 3600))" +%H:%M)
$(date -u -d "@$((now + 5 * 3600))" +%H:%M)
New York · [0-9]{2}:[0-9]{2}
4°
H 5° L -1°
London
18°
H 19° L 9°
UV Index
4
Moderate
Today's high 6
LINES
)
e2e_until 60 bar_reads "$served" || fail "the bar does not read the served figures: $(bar_difference "$served")"

# Pixels of a tile's header (its tinted symbol and title) near a colour.
header_like() {
  local count
  count=$("$grab" --count-like $(($1 + 10)) $((top + 6)) 120 18 "$2" "$3" "$4" 40 || true)
  echo "${count:-0}"
}
# Feels like 16° beside 18°: the cyan header, not the orange one.
cyan_header() { [ "$(header_like $((left + feels_at)) 100 210 255)" -gt 10 ]; }
e2e_until 30 cyan_header || fail "feels like is not cyan with 16° felt at 18°"
[ "$(header_like $((left + feels_at)) 255 159 10)" -lt 3 ] || fail "feels like is orange with 16° felt at 18°"
# The pictures after the tiles' fade-in (a second and a half), for a person to look at.
sleep 1.5
mkdir -p "$shots"
# The bar in two halves, each small enough to be looked at without scaling.
grab_bar() {
  "$grab" "$shots/weather-e2e-$1-left.png" "$bx" "$top" $((bw / 2)) 56 \
    && "$grab" "$shots/weather-e2e-$1-right.png" $((bx + bw / 2)) "$top" $((bw - bw / 2)) 56
}
grab_bar served || fail "screenshot of the bar"

# The service answers otherwise from now on; °F in the weather tile's settings fetches again.
answers_from_now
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
e2e_await_window '^Quorvelle Widget Settings$' || fail "the weather tile opened no settings"
# After the card's fade-in, for a person to look at.
sleep 1
"$grab" "$shots/weather-e2e-settings.png" "$px" "$py" "$pw" "$ph" || fail "screenshot of the settings"
e2e_click_named "°F" "Quorvelle Widget Settings" || fail "no °F in the weather settings: $(e2e_read_texts "Quorvelle Widget Settings")"
e2e_until 60 grep -q '^/v1/forecast?latitude=51.5074&.*temperature_unit=fahrenheit&wind_speed_unit=mph' "$work/service/requests.log" \
  || fail "°F fetched nothing"
e2e_until 60 grep -q '^/v1/forecast?latitude=40.7128&.*temperature_unit=fahrenheit&wind_speed_unit=mph' "$work/service/requests.log" \
  || fail "the second city was not asked for in °F"
xdotool key Escape
rest
# The new answer in °F and mph, the wind from -30° a north-westerly, the shower of 1e308 mm heavy
# rain; ten days served, seven shown; the air quality as before; both places in °F.
changed=$(cat <<LINES
US AQI · PM2\.5 10
42
Good
Feels Like
75°
Actual 68°
Humidity 40% · Dew 43°
N
E
S
W
9 mph
NW wind
Today
70°
50°
$(weekday 1)
72°
52°
$(weekday 2)
65°
47°
$(weekday 3)
60°
44°
$(weekday 4)
61°
46°
$(weekday 5)
68°
50°
$(weekday 6)
72°
54°
Now
68°
$(hour 1)
70°
$(hour 2)
72°
$(hour 3)
73°
$(hour 4)
71°
$(hour 5)
66°
Rain Soon
Rain in [0-9]+ min
Heavy rain
Now
2 h
$(date -u -d "@$((now - 3 * 3600))" +%H:%M)
$(date -u -d "@$((now + 5 * 3600))" +%H:%M)
New York · [0-9]{2}:[0-9]{2}
39°
H 41° L 31°
London
68°
H 70° L 50°
UV Index
8
Very high
Today's high 8
LINES
)
e2e_until 60 bar_reads "$changed" || fail "the bar does not read the answer in °F: $(bar_difference "$changed")"
warm_header() { [ "$(header_like $((left + feels_at)) 255 159 10)" -gt 10 ]; }
e2e_until 30 warm_header || fail "feels like 75° at 68° is not orange"
# After the tiles' fade, for a person to look at.
sleep 1.5
grab_bar changed || fail "screenshot of the bar"
"$grab" "$shots/weather-e2e-second-city-fahrenheit.png" $((left + second_at)) "$top" 138 56
[ "$(grep -c '^/v1/air-quality' "$work/service/requests.log")" = 1 ] || fail "air quality asked again within its interval"

xdotool mousemove 960 300
e2e_stop_app
[ "$app_status" = 0 ] || fail "exit status $app_status after SIGTERM"
if grep -E "qrc:/|TypeError|ReferenceError|Binding loop" "$work/app.log" >&2; then
  fail "the views warned"
fi
echo "PASS (screenshots: $shots/weather-e2e-*.png)"
