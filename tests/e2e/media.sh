#!/usr/bin/env bash
# usage: media.sh <path to Quorvelle> <path to mpris_player> <path to e2e_screen_grab> <screenshot folder>
# The microphone and now-playing tiles of the real application, with a private sound server (a null
# source as the default input, its socket in the test's folder) and a stand-in music player on a
# session bus of the test's own. Checks from the outside: a click on the microphone tile mutes the
# server's source and a second one unmutes it (read back with pactl), and a screen reader hears the
# tile as a switch that is on while muted; Connect shows the playing player's track, not that of a
# paused browser whose bus name sorts first, nor of another paused player after it; Next and
# play/pause reach the playing player only, and the tile reads its new track; once paused that
# player stays on the tile, and the next play/pause, pressed as a screen reader presses it, goes to
# it again. Which player got each command is read from the stand-ins' records.
set -euo pipefail
app=$1
player=$2
grab=$3
shots=$4

source "$(dirname "$0")/lib.sh"
e2e_begin
e2e_fail_logs=("sound server" "$work/pulse.log" player "$work/player.log" "player calls" "$work/calls"
  "paused browser" "$work/browser.log" "paused browser calls" "$work/browser-calls"
  "paused video player" "$work/video.log" "paused video player calls" "$work/video-calls")

e2e_profile --no-trigger Media b micMute nowPlaying

# The sound server: anonymous clients on a socket of our own, a null output and a null input.
e2e_sound_server "module-null-sink sink_name=out" "module-null-source source_name=mic description=Test_Mic" \
  || fail "the sound server did not start"
pactl set-default-source mic || fail "pactl could not reach the sound server"
mute_state() { pactl get-source-mute mic; }
[ "$(mute_state)" = "Mute: no" ] || fail "the source started muted"

e2e_display compositor
e2e_session_bus || fail "no session bus"
e2e_accessibility || fail "no accessibility bus"
touch "$work/calls" "$work/browser-calls" "$work/video-calls"
e2e_start_service "$work/player.log" ready "$player" standin "Stand-in Player" "$work/calls" \
  "First Light/Aurora Band" "Second Wind/Night Choir" || fail "the stand-in player did not start"
# A browser tab left paused: its bus name sorts before the music player's.
e2e_start_service "$work/browser.log" ready "$player" --paused chromium.instance4021 "Chromium" "$work/browser-calls" \
  "A video/" || fail "the paused browser did not start"
# A video player left paused: its bus name sorts after the music player's.
e2e_start_service "$work/video.log" ready "$player" --paused vlc "VLC media player" "$work/video-calls" \
  "A film/" || fail "the paused video player did not start"
# No command ever reaches the players that are not shown.
others_untouched() {
  [ ! -s "$work/browser-calls" ] || fail "$1 went to the paused browser: $(cat "$work/browser-calls")"
  [ ! -s "$work/video-calls" ] || fail "$1 went to the paused video player: $(cat "$work/video-calls")"
}
# What the now-playing tile reads: its title, then its artist, as a screen reader reads them.
tile_reads() {
  local texts
  texts=$(e2e_read_texts | cut -f2)
  grep -A1 -xF "$1" <<<"$texts" | tail -n1 | grep -qxF "$2"
}

xdotool mousemove 960 500
e2e_start_app "$app" || fail "no instance socket"

# The bar at the bottom edge: the microphone tile (196) and the now-playing tile (230), 8 apart with
# 8 of padding, in a panel with margins of 48 across and 96 above.
e2e_reveal_bar 546x184 || fail "bar panel ${bw:-none}x${bh:-none}, expected 546x184"
mic_x=$((bx + 48 + 8))
now_x=$((mic_x + 196 + 8))
top=$((by + 96 + 8))
middle=$((top + 28))
# Where the pointer waits: on the bar's padding below the tiles, over no tile (no tool tips).
rest() { xdotool mousemove $((bx + 48 + 4)) $((top + 60)); }
rest

mkdir -p "$shots"
# A tile's picture, once it changed: grab_changed <before> <after> <x> <width>.
grab_changed() { e2e_grab_changed "$1" "$2" "$3" "$top" "$4" 56; }

# How many pixels inside the microphone tile's circle (32 wide, 12 in) are near a colour.
circle_like() { "$grab" --count-like $((mic_x + 16)) $((top + 16)) 24 24 "$@" 24; }
red_circle() { [ "$(circle_like 255 69 58)" -gt 200 ]; }
# Green at 85 % on the tile's dark ground.
green_circle() { [ "$(circle_like 45 182 79)" -gt 200 ]; }

# The microphone: live at first (its first reading arrives within the refresh's limit); the
# now-playing tile offers Connect.
e2e_until 60 green_circle || fail "the microphone tile is not live (green) at first"
e2e_wait_text "Connect" 60 "Quorvelle Bar" || fail "the now-playing tile offers no Connect: $e2e_texts"
"$grab" "$work/mic-0.png" "$mic_x" "$top" 196 56 || fail "screenshot of the microphone tile"
cp "$work/mic-0.png" "$shots/media-e2e-mic-live.png"
green_circle || fail "the microphone tile is not live (green) at first"
"$grab" "$work/now-0.png" "$now_x" "$top" 230 56 || fail "screenshot of the now-playing tile"
cp "$work/now-0.png" "$shots/media-e2e-now-connect.png"
# Before Connect the player is never asked for anything.
[ ! -s "$work/calls" ] || fail "the player got calls before Connect: $(cat "$work/calls")"

# A click on the tile mutes the server's source; the tile then shows it muted.
xdotool mousemove $((mic_x + 98)) "$middle" click 1
rest
e2e_until 60 e2e_output_is "Mute: yes" mute_state || fail "the click did not mute the source: $(mute_state)"
grab_changed "$work/mic-0.png" "$work/mic-1.png" "$mic_x" 196 || fail "the microphone tile did not change once muted"
cp "$work/mic-1.png" "$shots/media-e2e-mic-muted.png"
red_circle || fail "the muted microphone's circle is not red"
# Muted, the toggle says what a press does now, and reads as on.
[ "$(e2e_checked "Unmute microphone")" = true ] || fail "a screen reader does not hear the microphone as muted: $(e2e_read_texts "Quorvelle Bar")"

# Unmuted elsewhere, the tile follows within its refresh, as a screen reader hears it and in its
# colour; a click then mutes again.
pactl set-source-mute mic 0
e2e_until 60 e2e_output_is false e2e_checked "Mute microphone" \
  || fail "a screen reader does not hear the microphone as live after an unmute done elsewhere: $(e2e_checked "Mute microphone")"
e2e_wait_text "Live" 30 "Quorvelle Bar" || fail "the tile unmuted elsewhere does not read Live: $e2e_texts"
e2e_until 30 green_circle || fail "the tile unmuted elsewhere does not look live"
xdotool mousemove $((mic_x + 98)) "$middle" click 1
rest
e2e_until 60 e2e_output_is "Mute: yes" mute_state || fail "the second click did not mute the source: $(mute_state)"

# Connect: the Connect button sits at the right of the status row (12 in, 206 wide).
xdotool mousemove $((now_x + 12 + 206 - 30)) "$middle" click 1
rest
grab_changed "$work/now-0.png" "$work/now-1.png" "$now_x" 230 || fail "Connect showed no track"
cp "$work/now-1.png" "$shots/media-e2e-now-track.png"
[ ! -s "$work/calls" ] || fail "reading the player sent it commands: $(cat "$work/calls")"
e2e_until 30 tile_reads "First Light" "Aurora Band" || fail "the tile does not read the playing track: $(e2e_read_texts)"

# Next (the row is 216 wide, centred; the button the last 28 of it) reaches the player, and the
# tile follows to its next track.
xdotool mousemove $((now_x + 7 + 216 - 14)) "$middle" click 1
rest
e2e_until 60 grep -qx Next "$work/calls" || true
[ "$(cat "$work/calls")" = "Next" ] || fail "Next did not reach the player: $(cat "$work/calls")"
others_untouched Next
grab_changed "$work/now-1.png" "$work/now-2.png" "$now_x" 230 || fail "the tile did not follow the next track"
e2e_until 30 tile_reads "Second Wind" "Night Choir" || fail "the tile does not read the next track: $(e2e_read_texts)"
cp "$work/now-2.png" "$shots/media-e2e-now-next.png"

# Play/pause, left of Next, pauses the player; the tile shows the paused track.
xdotool mousemove $((now_x + 7 + 216 - 28 - 8 - 14)) "$middle" click 1
rest
e2e_until 60 grep -qx PlayPause "$work/calls" || true
[ "$(tr '\n' ' ' <"$work/calls")" = "Next PlayPause " ] || fail "play/pause did not reach the player: $(cat "$work/calls")"
others_untouched "play/pause"
grab_changed "$work/now-2.png" "$work/now-3.png" "$now_x" 230 || fail "the tile did not show the pause"
cp "$work/now-3.png" "$shots/media-e2e-now-paused.png"
# Paused, the music stays on the tile, not the browser that sorts first; its button now reads Play,
# and pressed as a screen reader presses it, resumes that same player.
e2e_locate_named "Play" || fail "no Play button once paused: $(e2e_read_texts)"
tile_reads "Second Wind" "Night Choir" || fail "the paused music left the tile: $(e2e_read_texts)"
e2e_press_named "Play" || fail "cannot press Play"
e2e_until 60 e2e_output_at_least 3 grep -c . "$work/calls" || true
[ "$(tr '\n' ' ' <"$work/calls")" = "Next PlayPause PlayPause " ] || fail "Play did not reach the paused music: $(cat "$work/calls")"
others_untouched "Play"
e2e_locate_named "Pause" || fail "the tile does not offer Pause once playing again: $(e2e_read_texts)"
"$grab" "$shots/media-e2e-bar.png" "$bx" "$by" "$bw" "$bh" || fail "screenshot of the bar"

xdotool mousemove 960 300
e2e_stop_app
[ "$app_status" = 0 ] || fail "exit status $app_status after SIGTERM"
if grep -E "qrc:/|TypeError|ReferenceError|Binding loop" "$work/app.log" >&2; then
  fail "the views warned"
fi
echo "PASS (screenshots: $shots/media-e2e-*.png)"
