#!/usr/bin/env bash
# How long a large copy holds up the application: starts it on a virtual display with a temporary
# home, opens and closes the clipboard shelf once (so its strip has cards), then copies with xclip a
# 20 MB text and after it a 15-byte text (and, with "picture", a large PNG). Right after each copy
# the bar's hot key is pressed; the time until the bar is mapped is the stall the user feels.
# usage: bench/clipboard-stall.sh <path to Quorvelle> [picture]
set -euo pipefail
app=$1
with_picture=${2:-}

source "$(dirname "$0")/lib/cpu.sh"
bench_begin
bench_start_app "$app"
library=$XDG_DATA_HOME/Pellandrine/Clipboard/library.json
e2e_bar_window || { echo "no bar window" >&2; exit 1; }
mapped() { e2e_mapped "$bar"; }
now_ms() { echo $(($(date +%s%N) / 1000000)); }
copy() {
  xclip -quiet -selection clipboard "$@" >/dev/null 2>&1 &
  e2e_pids+=($!)
}
# Milliseconds from the hot key until the bar is mapped (want=1) or unmapped (want=0).
toggle() {
  local want=$1 start
  start=$(now_ms)
  xdotool key --clearmodifiers ctrl+alt+super+d
  while true; do
    if mapped; then [ "$want" = 1 ] && break; else [ "$want" = 0 ] && break; fi
    [ $(($(now_ms) - start)) -gt 60000 ] && { echo never; return; }
    sleep 0.005
  done
  echo $(($(now_ms) - start))
}
sleep 2
xdotool key --clearmodifiers alt+super+v; sleep 1.5
xdotool key --clearmodifiers alt+super+v; sleep 1

measure() {
  local label=$1
  shift
  copy "$@"
  # The watcher polls every half second: the key comes once it has certainly seen the copy.
  sleep 0.6
  echo "$label: hot key to bar $(toggle 1) ms"
  sleep 0.3
  toggle 0 >/dev/null
  # Until the copy has settled (recorded, saved, shown).
  for _ in $(seq 600); do
    [ -f "$library" ] && [ "$(stat -c %s "$library")" -gt 0 ] && break
    sleep 0.1
  done
  sleep 1
}

head -c 15000000 /dev/urandom | base64 -w 76 >"$work/big.txt"
measure "20 MB text" -i "$work/big.txt"
printf 'fifteen bytes!!' >"$work/small.txt"
measure "15-byte text" -i "$work/small.txt"
printf 'another fifteen' >"$work/small2.txt"
measure "15-byte text again" -i "$work/small2.txt"
if [ "$with_picture" = picture ]; then
  python3 - "$work/big.png" <<'PY'
import os, struct, sys, zlib
w, h = 4096, 4096
raw = b"".join(b"\0" + os.urandom(w * 3) for _ in range(h))
def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0)) \
    + chunk(b"IDAT", zlib.compress(raw, 1)) + chunk(b"IEND", b"")
open(sys.argv[1], "wb").write(png)
PY
  echo "picture: $(($(stat -c %s "$work/big.png") / 1048576)) MB"
  measure "large PNG" -t image/png -i "$work/big.png"
  measure "15-byte text after the picture" -i "$work/small.txt"
fi
e2e_stop_app
