# Shared set-up of the end-to-end scripts (and the idle benchmark): a temporary home, a virtual
# display of our own, and the clean-up of every process they start. Source it, then call e2e_begin.
#
# Reading the window: a script reads what the user reads through the accessibility tree, the same
# one a screen reader reads (AT-SPI over D-Bus). e2e_accessibility, called before e2e_start_app,
# starts the script's session bus if it has none and the accessibility bus beside it; the
# application then starts with its accessibility on, and e2e_read_texts, e2e_wait_text,
# e2e_click_named, e2e_press_named and e2e_watch_texts read and drive it by the texts and names on
# the screen
# (tests/e2e/a11y.py walks the tree; tests/e2e/README says more). Our own texts, buttons and tiles
# carry their role and name for this, as for any screen reader: a test that cannot find a control
# by its name has found a control a blind user cannot find either.

app_pid=""
e2e_pids=()
e2e_a11y=""
e2e_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# The waits sleep many times a second in all: a read with a time-out from a pipe nobody writes
# sleeps as /usr/bin/sleep does, without starting a process each time.
exec {_e2e_sleep_fd}<> <(:)
sleep() {
  read -rt "$1" -u "$_e2e_sleep_fd" _ || true
}

# Runs a command until it succeeds, for up to the given number of seconds: e2e_until <seconds>
# <command...>. The limits are generous on purpose: on a loaded two-core machine the sanitized
# build takes many times a quiet machine's time, and a passing run waits only as long as it must.
# False when the time ran out, or at once when the application ended.
# A try costs a process or several (a reading of the accessibility tree is a walk the application
# answers over D-Bus), so after the first seconds the tries space out: a wait of
# minutes would otherwise take a core of a two-core machine from the tests running beside it.
# What shows only briefly is recorded as it shows (e2e_watch_texts) and waited for in its file.
e2e_until() {
  local start=$SECONDS end=$((SECONDS + $1)) pause=0.1
  shift
  while :; do
    "$@" && return 0
    if [ -n "$app_pid" ] && ! kill -0 "$app_pid" 2>/dev/null; then return 1; fi
    [ "$SECONDS" -ge "$end" ] && return 1
    [ $((SECONDS - start)) -ge 3 ] && pause=0.4
    sleep "$pause"
  done
}

# The conditions for e2e_until that read a value again at each try ("test "$(value)" = x" reads it
# once, before the first): true when the command prints exactly the wanted text
# (e2e_output_is <want> <command>...), or a number at least the given one
# (e2e_output_at_least <n> <command>...).
e2e_output_is() {
  local want=$1
  shift
  [ "$("$@" 2>/dev/null)" = "$want" ]
}
e2e_output_at_least() {
  local least=$1 got
  shift
  got=$("$@" 2>/dev/null)
  [ -n "$got" ] && [ "$got" -ge "$least" ] 2>/dev/null
}

# Makes $work and a home inside it (HOME, the XDG folders, a private runtime folder) and arranges
# that everything started through this file is stopped and $work removed on exit.
e2e_begin() {
  work=$(mktemp -d)
  trap e2e_cleanup EXIT
  export HOME=$work/home XDG_DATA_HOME=$work/home/.local/share XDG_CONFIG_HOME=$work/home/.config
  export XDG_CACHE_HOME=$work/home/.cache XDG_RUNTIME_DIR=$work/run
  mkdir -p "$HOME" "$XDG_DATA_HOME/Pellandrine" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
  chmod 700 "$XDG_RUNTIME_DIR"
  # The scripts' python is Debian's, which carries pyatspi and starts in a twentieth of a second; a
  # python of the user's own first on the PATH (a version manager's shim) may lack the modules and
  # cost a second or two of CPU each start, in loops that start it every few tenths of a second.
  mkdir -p "$work/python"
  ln -s /usr/bin/python3 "$work/python/python3"
  export PATH="$work/python:$PATH"
  # The weather and feed services on a loopback port where nothing listens, so no run reaches the
  # network; the welcome guide marked as done, so a first launch's guide covers nothing a script
  # looks at.
  mkdir -p -m 700 "$XDG_CONFIG_HOME/Pellandrine"
  local closed='{"kind": "string", "value": "http://127.0.0.1:1"}'
  # Buddy marked as on the bar already, so each bar holds exactly the entries its script lays out.
  # Buddy's day summary counted as given today: from the evening on it would peek the bar and queue
  # its bubble in every script.
  printf '{"welcomeDone": {"kind": "bool", "value": true}, "buddyAdded": {"kind": "bool", "value": true}, "buddySummaryDay": {"kind": "string", "value": "%s"}, "weatherForecastService": %s, "weatherGeocodingService": %s, "weatherAirQualityService": %s, "hackerNewsService": %s}\n' \
    "$(date +%F)" "$closed" "$closed" "$closed" "$closed" >"$XDG_CONFIG_HOME/Pellandrine/defaults.json"
  unset WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS XDG_CURRENT_DESKTOP
  export QT_QPA_PLATFORM=xcb QT_QUICK_BACKEND=software
}

# Sets one user default in the defaults.json e2e_begin wrote, replacing one of the same key:
# e2e_set_default <key> <kind> <JSON value>, e.g. e2e_set_default buddyLevel string '"off"'. Before
# the application starts.
e2e_set_default() {
  /usr/bin/python3 - "$XDG_CONFIG_HOME/Pellandrine/defaults.json" "$@" <<'PY'
import json, sys
path, key, kind, value = sys.argv[1:5]
with open(path) as f:
    defaults = json.load(f)
defaults[key] = {"kind": kind, "value": json.loads(value)}
with open(path, "w") as f:
    json.dump(defaults, f, ensure_ascii=False)
    f.write("\n")
PY
}

# Writes profiles.json with one profile of the given widgets in that order, their ids numbered
# after the letter (c -> c0000000-...-000000000001, ...), and marks it as the profile for an
# external display (the virtual screen is no built-in one), unless --no-trigger:
# e2e_profile [--no-trigger] <name> <id letter> <widget>...
e2e_profile() {
  local trigger=' "trigger": "external",'
  [ "$1" = --no-trigger ] && { trigger=""; shift; }
  local name=$1 letter=$2 n=0 widget sep
  shift 2
  {
    printf '[{"id": "11111111-1111-4111-8111-111111111111", "name": "%s",%s "items": [\n' "$name" "$trigger"
    for widget in "$@"; do
      n=$((n + 1))
      sep=","; [ "$n" -eq $# ] && sep="]}]"
      printf '  {"id": "%s0000000-0000-4000-8000-%012d", "widget": "%s"}%s\n' "$letter" "$n" "$widget" "$sep"
    done
  } >"$XDG_DATA_HOME/Pellandrine/profiles.json"
}

# The scripts' failure: says what failed, keeps a picture of the screen in $e2e_fail_shot when the
# script names one (taken with its $grab), shows the application's output and then each file of
# $e2e_fail_logs, given as pairs of a heading and a path, and ends the script. A script whose
# failure shows something else defines its own fail after sourcing this file.
e2e_fail_shot=""
e2e_fail_logs=()
fail() {
  echo "FAIL: $*" >&2
  e2e_app_fate >&2
  if [ -n "$e2e_fail_shot" ] && [ -n "${DISPLAY:-}" ] && mkdir -p "$(dirname "$e2e_fail_shot")" \
     && "$grab" "$e2e_fail_shot" 2>/dev/null; then
    echo "screen: $e2e_fail_shot" >&2
  fi
  echo "--- application output" >&2; cat "$work/app.log" >&2 || true
  local i
  for ((i = 0; i + 1 < ${#e2e_fail_logs[@]}; i += 2)); do
    echo "--- ${e2e_fail_logs[i]}" >&2; cat "${e2e_fail_logs[i + 1]}" >&2 || true
  done
  # The accessibility bus's and reader's complaints (a bus that never came up too), and the keys a
  # menu was walked with and what answered. Only a walk that started the bus has this log.
  if [ -s "$work/a11y.log" ]; then
    echo "--- accessibility" >&2; cat "$work/a11y.log" >&2
  fi
  exit 1
}

# Says, for a failure's report, whether the application had ended by then and how: a wait returns
# at once when it has, so the failure a script names may only be that. Prints nothing while it
# runs. A process killed from outside (the machine out of memory) leaves no output of its own.
e2e_app_fate() {
  [ -n "$app_pid" ] || return 0
  kill -0 "$app_pid" 2>/dev/null && return 0
  local status=0
  wait "$app_pid" 2>/dev/null || status=$?
  if [ "$status" = 127 ]; then
    echo "the application had ended"
  elif [ "$status" -gt 128 ]; then
    echo "the application had ended, killed by signal $((status - 128)) ($(kill -l "$((status - 128))"))"
  else
    echo "the application had ended with exit status $status"
  fi
}

e2e_cleanup() {
  [ -n "$app_pid" ] && kill -KILL "$app_pid" 2>/dev/null || true
  local pid
  for pid in "${e2e_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}

# Starts a 1920 x 1080 Xvfb (or the size $e2e_screen names, "1366x768") and exports DISPLAY. With "compositor", also runs xcompmgr when present,
# so transparent parts of our windows look as on a desktop. With "framebuffer", the root is white
# and the screen's memory is kept in $work/fb/Xvfb_screen0 (an XWD file) for framebuffer.py.
e2e_display() {
  local options=()
  if [ "${1:-}" = framebuffer ]; then
    mkdir -p "$work/fb"
    options=(-fbdir "$work/fb" -wr)
  fi
  exec 3>"$work/display"
  Xvfb -displayfd 3 -screen 0 "${e2e_screen:-1920x1080}x24" -nolisten tcp "${options[@]}" >"$work/xvfb.log" 2>&1 &
  e2e_pids+=($!)
  e2e_until 60 test -s "$work/display" || { echo "FAIL: Xvfb did not start" >&2; exit 1; }
  export DISPLAY=:$(head -n1 "$work/display")
  if [ "${1:-}" = compositor ] && command -v xcompmgr >/dev/null; then
    xcompmgr >"$work/compositor.log" 2>&1 &
    e2e_pids+=($!)
  fi
}

# Starts the stand-in tray (tests/e2e/TrayHost.cpp) on the script's session bus, its menus written
# under $work/items, and waits for it to say it is ready: e2e_start_tray <tray_host>. False when
# it never did; its output is in $work/tray.log.
e2e_start_tray() {
  e2e_tray=$1
  "$1" serve "$work/items" >"$work/tray.log" 2>&1 &
  e2e_pids+=($!)
  e2e_until 10 grep -q ready "$work/tray.log"
}

# Starts the application as e2e_start_app does and waits until its status item has registered
# with the stand-in tray (one more item than before: a restart registers anew); sets item. Calls
# the script's fail when either did not come.
e2e_start_app_in_tray() {
  local before
  before=$(_e2e_tray_items)
  e2e_start_app "$@" || fail "no instance socket"
  e2e_until 60 _e2e_tray_items_past "$before" || fail "the status item did not register with the tray"
  item=$(grep . "$work/items" | tail -n1)
}
_e2e_tray_items() {
  local n
  n=$(grep -c . "$work/items" 2>/dev/null || true)
  echo "${n:-0}"
}
_e2e_tray_items_past() {
  [ "$(_e2e_tray_items)" -gt "$1" ]
}

# Clicks an entry of the status item's menu as the panel would, trying again for 60 s while the
# menu is not published yet (it comes a moment after the item registers): e2e_tray_click <entry>.
# Calls the script's fail when it could not.
e2e_tray_click() {
  e2e_until 60 "$e2e_tray" click "$item" "$1" 2>>"$work/tray-clicks.log" \
    || fail "cannot click $1: $(tail -n1 "$work/tray-clicks.log")"
}

# Starts a real X client (xmessage) standing for another program: its window, at the given X
# geometry, has the name as its WM_CLASS instance, by which the application tells which installed
# program it belongs to (a desktop file whose id or StartupWMClass is that name). Sets found to the
# window: e2e_app_window <name> <geometry>. Calls the script's fail when no window came.
e2e_app_window() {
  xmessage -name "$1" -geometry "$2" "$1" >/dev/null 2>&1 &
  e2e_pids+=($!)
  e2e_until 30 _e2e_found_app_window "$1" || fail "no window of $1"
}
_e2e_found_app_window() {
  found=$(xdotool search --classname "^$1\$" 2>/dev/null | head -n1)
  [ -n "$found" ]
}

# Plays the window manager's part in a focus change: names the window as the active one on the
# root (tests/e2e/active_window.py), as the application's watcher of the program in front reads it
# on a desktop: e2e_front <window>. Calls the script's fail when it could not.
e2e_front() {
  /usr/bin/python3 "$e2e_dir/active_window.py" "$1" || fail "could not name the active window"
}

# Starts a private sound server (PulseAudio, no sound card: give it null sinks and sources) with
# the given modules besides its socket at $work/pulse-native, its output in $work/pulse.log, and
# points the application and pactl at it: e2e_sound_server <module with arguments>... False when
# it did not come up within 30 s.
e2e_sound_server() {
  local socket=$work/pulse-native module modules=()
  for module in "$@"; do modules+=(-L "$module"); done
  pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=false \
    -L "module-native-protocol-unix auth-anonymous=1 socket=$socket" "${modules[@]}" >"$work/pulse.log" 2>&1 &
  e2e_pids+=($!)
  e2e_until 30 test -S "$socket" || return 1
  export PULSE_SERVER=unix:$socket
}

# Writes the Cursor editor's state with one conversation that waits for the user's go-ahead, last
# changed the given seconds ago: e2e_cursor_waiting <title> <seconds ago>. Sets cursor_db.
e2e_cursor_waiting() {
  local title=${1//\"/\\\"} updated=$(( ($(date +%s) - $2) * 1000 ))
  cursor_db=$XDG_CONFIG_HOME/Cursor/User/globalStorage/state.vscdb
  mkdir -p "$(dirname "$cursor_db")"
  sqlite3 "$cursor_db" <<SQL
CREATE TABLE composerHeaders (composerId TEXT, value TEXT, isArchived INTEGER, isSubagent INTEGER, lastUpdatedAt INTEGER);
INSERT INTO composerHeaders VALUES ('c-1',
  '{"lastUpdatedAt":$updated,"name":"$title","hasBlockingPendingActions":true}', 0, 0, $updated);
SQL
}

# Starts a session bus of our own (dbus-daemon) and exports its address, so stand-in services and
# the application meet there and nothing reaches the desktop's bus. False when it did not come up.
e2e_session_bus() {
  dbus-daemon --session --nofork --nopidfile --address="unix:path=$work/bus" >"$work/dbus.log" 2>&1 &
  e2e_pids+=($!)
  e2e_until 60 test -S "$work/bus" || return 1
  export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/bus"
}

# Stands in an SDK whose adb lists three emulators whose consoles never answer, each console a
# shell with a child of its own (the pids of both are appended to $work/adb-pids as it is asked),
# and points ANDROID_HOME at it: e2e_hung_adb.
e2e_hung_adb() {
  mkdir -p "$work/sdk/platform-tools"
  cat >"$work/sdk/platform-tools/adb" <<ADB
#!/bin/sh
case "\$*" in
devices) printf 'List of devices attached\nemulator-5554\tdevice\nemulator-5556\tdevice\nemulator-5558\tdevice\n' ;;
*) sleep 300 &
   echo \$\$ \$! >> "$work/adb-pids"
   wait ;;
esac
ADB
  chmod +x "$work/sdk/platform-tools/adb"
  export ANDROID_HOME=$work/sdk
}

# Starts a stand-in service of the tests and waits, 60 s at most, until it says it listens with a
# line that begins with the given word ("ready", "url"): e2e_start_service <output file> <word>
# <command...>. Sets service_pid, and service_said to the rest of that line (an address, or empty);
# false when the line never came.
e2e_start_service() {
  local out=$1 word=$2
  shift 2
  "$@" >"$out" 2>&1 &
  service_pid=$!
  e2e_pids+=("$service_pid")
  service_said=""
  e2e_until 60 grep -q "^$word\b" "$out" || return 1
  service_said=$(sed -n "s/^$word *//p" "$out" | head -n1)
}

# Whether this machine lets an ordinary user make namespaces through a user namespace (a sandbox or
# a hardened kernel refuses them): e2e_own_network needs it.
e2e_namespaces_allowed() {
  unshare --user --map-root-user --mount --net true 2>/dev/null
}

# Makes a network of the walk's own: a network and mount namespace, made by an ordinary user through
# a user namespace (root needs none of its rights), with its loopback up and the walk's alone, so
# what else listens on the machine neither shows in it nor holds a port it needs. A command enters
# it as "${e2e_net[@]}" <command>, as the namespace's root (who may take port 443), or as
# "${e2e_net_user[@]}" <command>, as the user it is outside, so the session and accessibility buses
# outside see the user they expect. The programs entered as the user share one user namespace
# within: a process may read another's open files (the ports tile does, to name a port's program)
# only in the same one. Given a hosts file and a folder of certificates, they stand for /etc/hosts
# and /etc/ssl/certs inside: e2e_own_network [hosts file, certificates folder]. Each namespace is
# held by a process that only sleeps. False when it did not come up; where namespaces are refused
# (e2e_namespaces_allowed), a walk skips what needs one.
e2e_own_network() {
  e2e_start_service "$work/network.log" ready unshare --user --map-root-user --mount --net -- /bin/sh -c \
    'ip link set lo up || exit 1
     if [ $# = 2 ]; then mount --bind "$1" /etc/hosts && mount --bind "$2" /etc/ssl/certs || exit 1; fi
     echo ready
     exec sleep infinity' sh "$@" || return 1
  e2e_net=(nsenter --target "$service_pid" --user --mount --net --preserve-credentials --)
  # The user namespace mapping back is entered from the first one, whose root may enter its
  # network and mounts (the user outside may not).
  e2e_start_service "$work/network-user.log" ready "${e2e_net[@]}" \
    unshare --user --map-user="$(id -u)" --map-group="$(id -g)" -- /bin/sh -c 'echo ready; exec sleep infinity' \
    || return 1
  e2e_net_user=("${e2e_net[@]}" nsenter --target "$service_pid" --user --preserve-credentials --)
}

# Ends a walk that checked what it could as skipped, a state CTest shows (the walk's
# SKIP_RETURN_CODE), saying what was not walked and why: e2e_skip <why>. A pass would claim checks
# that never ran.
e2e_skip() {
  echo "SKIP: $*" >&2
  exit 77
}

# Starts the stand-in file manager (tests/e2e/file_manager.py) on the script's session bus: what
# "Show in Files" and the like ask it to show goes to $work/shown, one call a line ("ShowItems
# <uri>"). Calls fail when it did not start.
e2e_start_file_manager() {
  e2e_start_service "$work/file-manager.out" ready /usr/bin/python3 "$e2e_dir/file_manager.py" "$work/shown" \
    || fail "the stand-in file manager did not start: $(cat "$work/file-manager.out")"
}

# Starts a driver of the tests (a program of tests/e2e that hosts pieces of the application itself
# and takes orders on its standard input, one a line), its output in $work/out and its errors in
# $work/err; sets driver_pid: e2e_start_driver <driver> [arguments...]. e2e_driver_send <order>
# gives it one order, e2e_driver_lines <pattern> counts the lines of its output that match.
e2e_start_driver() {
  mkfifo "$work/in"
  "$@" <"$work/in" >"$work/out" 2>"$work/err" &
  driver_pid=$!
  e2e_pids+=("$driver_pid")
  exec 4>"$work/in"
}
e2e_driver_send() {
  echo "$*" >&4
}
e2e_driver_lines() {
  grep -cE -- "$1" "$work/out" || true
}

# Waits, 60 s at most, until the driver has printed a line matching the extended regular
# expression, at least the given number of them: e2e_driver_await <pattern> [times]. Calls the
# script's fail when the driver ended first or the time ran out.
e2e_driver_await() {
  local pattern=$1 times=${2:-1} end=$((SECONDS + 60))
  until [ "$(e2e_driver_lines "$pattern")" -ge "$times" ]; do
    kill -0 "$driver_pid" 2>/dev/null || fail "driver ended while waiting for \"$pattern\""
    [ "$SECONDS" -ge "$end" ] && fail "no \"$pattern\" (x$times) from the driver"
    sleep 0.1
  done
}

# Starts the application (output to $work/app.log) and waits for its instance socket, which exists
# once its event loop is about to run. Sets app_pid; false when the socket never came.
e2e_start_app() {
  e2e_launched=$(date +%s.%N)
  if [ -n "$e2e_a11y" ]; then
    QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$@" >"$work/app.log" 2>&1 &
  else
    "$@" >"$work/app.log" 2>&1 &
  fi
  app_pid=$!
  e2e_until 60 test -S "$XDG_RUNTIME_DIR/quorvelle.socket"
}

# Waits, 60 s at most, until the application's start-up is over: its hot keys are taken then, and
# a hot key pressed before that reaches nobody. The application answers over its single-instance
# socket only from its main loop, whose first task is the whole start-up. False when no answer came.
e2e_await_launched() {
  /usr/bin/python3 "$e2e_dir/../../bench/lib/instance-ping.py" --once "$XDG_RUNTIME_DIR/quorvelle.socket" 60
}

# Sends SIGTERM and waits up to 30 s; sets app_status to the exit status, or to "timeout" when the
# application did not end (not a subshell: only this shell can wait for its child).
e2e_stop_app() {
  kill -TERM "$app_pid"
  for _ in $(seq 300); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$app_pid" 2>/dev/null; then app_status=timeout; return; fi
  app_status=0
  wait "$app_pid" || app_status=$?
  app_pid=""
  # The leak checker's own tracer can die while it stops the threads at exit (a fault of the
  # sanitizer runtime, seen rarely on loaded machines); it then ends the process with status 1
  # having checked nothing. That says nothing about the application, so it is reported and not
  # counted, unless the application's own output shows a sanitizer finding.
  if [ "$app_status" = 1 ] && grep -q 'Tracer caught signal' "$work/app.log" \
     && grep -q 'LeakSanitizer has encountered a fatal error' "$work/app.log" \
     && ! grep -qE 'ERROR: (Address|Leak|Undefined)Sanitizer|runtime error:' "$work/app.log"; then
    echo "NOTE: the leak checker failed on its own at exit; no leak result for this run" >&2
    app_status=0
  fi
}

# Grabs a place of the screen with the script's grabber ($grab) into <after> once it looks different
# from <before> (up to 60 s), then once more after its animations had time to settle:
# e2e_grab_changed <before> <after> <x> <y> <width> <height>. False when it never changed.
e2e_grab_changed() {
  local after=$2
  e2e_until 60 _e2e_grab_differs "$@" || return 1
  # The time the change's animation takes: a duration.
  sleep 1
  "$grab" "$after" "${@:3}"
}
_e2e_grab_differs() {
  "$grab" "$2" "${@:3}" && ! cmp -s "$1" "$2"
}

# Whether a place of the screen stands still: two pictures of it with the script's grabber ($grab),
# half a second apart, alike: e2e_still <x> <y> <width> <height>. The half second is what standing
# still is judged over, a duration; wait with e2e_until for the condition.
e2e_still() {
  "$grab" "$work/still-a.png" "$@" || return 1
  sleep 0.5
  "$grab" "$work/still-b.png" "$@" && cmp -s "$work/still-a.png" "$work/still-b.png"
}

# Whether the first word is one of the others, whole: e2e_among <word> <words ...>. Not a pipe into
# grep -q: bash writes an array line by line, grep leaves at its first match, and under pipefail
# the writer it cut off fails the check on a word that was there.
e2e_among() {
  local word=$1 each
  shift
  for each in "$@"; do
    [ "$each" = "$word" ] && return 0
  done
  return 1
}

# Moves the pointer to a place and is true when the display hands the pointer there to the window:
# e2e_takes_pointer <window> <x> <y>. A window can be on the screen at its place while its input
# region is still that of an earlier size (a panel resized as it comes out sets it once it has laid
# its content out, later on a busy machine), and a click there goes to the window below.
e2e_takes_pointer() {
  xdotool mousemove "$2" "$3" \
    && [ "$(xdotool getmouselocation --shell | sed -n 's/^WINDOW=//p')" = "$1" ]
}

# Prints "x y width height" of a window.
e2e_geometry() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF} /Width:/{w=$NF} /Height:/{h=$NF} END{print x, y, w, h}'
}

# Sets bar to the application's bar window once it exists, or with "shown" once it is on the
# screen; false when it did not come within 60 s.
e2e_bar_window() {
  local visible=()
  [ "${1:-}" = shown ] && visible=(--onlyvisible)
  bar=""
  e2e_until 60 _e2e_find_bar "${visible[@]}"
}
_e2e_find_bar() {
  bar=$(xdotool search --all "$@" --pid "$app_pid" --name '^Quorvelle Bar$' 2>/dev/null | head -n1 || true)
  [ -n "$bar" ]
}

# Reveals the application's bar from the bottom edge (the pointer then rests on it) and waits, 60 s
# at most, until its window has the given size ("588x184"), if one is given, and has stopped gliding:
# a click computed from a place read mid-glide lands beside the tile, and until the display hands
# the pointer over its tiles to it. Sets bar, bx, by, bw and bh;
# false when the bar never showed so.
e2e_reveal_bar() {
  bar=""
  e2e_until 60 _e2e_bar_comes_out "${1:-}" || return 1
  xdotool mousemove 960 1040
}
# One try: from the edge, settled, and taking the pointer over its tiles. On a loaded machine the
# window can stand at its place and size while its input region is still an earlier size's, and a
# click on a tile then goes to the window below. A tile that comes or goes after the bar settled
# changes its size, and the pointer left beside the narrower bar then hides it: each try starts
# again from the edge and reads the bar's place anew.
_e2e_bar_comes_out() {
  e2e_until 60 _e2e_edge_reveals || return 1
  xdotool mousemove 960 1040
  _e2e_bar_settles "$1" && _e2e_bar_takes_pointer
}
# The tiles' row runs along the middle of the bar's body, 48 in from the window's sides and 96
# below its top.
_e2e_bar_takes_pointer() {
  local row=$((by + 96 + 36))
  e2e_takes_pointer "$bar" $((bx + 48 + 4)) "$row" && e2e_takes_pointer "$bar" $((bx + bw - 48 - 4)) "$row"
}

# Waits, 60 s at most, until the bar's window is on the screen, has the given size if one is given,
# and reads the same place twice 0.3 s apart: _e2e_bar_settles [size]. Sets bx, by, bw and bh.
_e2e_bar_settles() {
  local size=${1:-} settled="" now_at
  for _ in $(seq 200); do
    now_at=$(e2e_geometry "$bar")
    read -r bx by bw bh <<<"$now_at"
    if _e2e_on_screen "$now_at" && { [ -z "$size" ] || [ "${bw}x${bh}" = "$size" ]; }; then
      [ "$now_at" = "$settled" ] && return 0
      settled=$now_at
    fi
    sleep 0.3
  done
  return 1
}

# Revealed means mapped and on the screen: on a loaded machine the edge can be touched before the
# bar's first fit to its tiles, and its window is then mapped as 1 x 1 below the screen's edge until
# that fit places it.
_e2e_edge_reveals() {
  xdotool mousemove 960 1079
  _e2e_find_bar --onlyvisible && _e2e_on_screen "$(e2e_geometry "$bar")"
}

# Whether a window's geometry ("x y width height") is more than a pixel and inside the 1920 x 1080
# screen at least in part.
_e2e_on_screen() {
  local x y w h
  read -r x y w h <<<"$1"
  [ "${w:-0}" -gt 1 ] && [ "${h:-0}" -gt 1 ] && [ "$x" -lt 1920 ] && [ "$y" -lt 1080 ] \
    && [ $((x + w)) -gt 0 ] && [ $((y + h)) -gt 0 ]
}

# Waits, 60 s at most, for a visible window of the application whose name matches the pattern and
# until it stops gliding; sets win, px, py, pw and ph. False when none showed.
e2e_await_window() {
  local settled="" now_at
  win=""
  e2e_until 60 _e2e_find_window "$1" || return 1
  for _ in $(seq 60); do
    now_at=$(e2e_geometry "$win")
    [ "$now_at" = "$settled" ] && break
    settled=$now_at
    sleep 0.3
  done
  read -r px py pw ph <<<"$settled"
}

_e2e_find_window() {
  win=$(xdotool search --all --onlyvisible --pid "$app_pid" --name "$1" 2>/dev/null | head -n1 || true)
  [ -n "$win" ]
}

# The start of the Screen Notes scripts: the fixture's window painting its pattern over the whole
# screen (e2e_notes_start <app> <fixture>; the halves swap once $work/swap exists), the application,
# and its bar brought out over the pattern by its hot key (Ctrl+Alt+Super+D), which also shows the
# hot keys live. Sets bar; calls the script's fail when a step does not come.
e2e_notes_start() {
  "$2" pattern "$work/swap" >"$work/fixture.log" 2>&1 &
  e2e_pids+=($!)
  e2e_until 60 grep -q shown "$work/fixture.log" 2>/dev/null || true
  grep -q shown "$work/fixture.log" || fail "the pattern window did not show"
  xdotool mousemove 960 400
  e2e_start_app "$1" || fail "no instance socket"
  e2e_bar_window || fail "no bar window"
  # The hot keys are taken late in start-up, after the bar's window exists; a press before that
  # reaches nobody (on a loaded machine it did), so the first press waits for the start-up's end.
  # The key toggles the bar, so it is pressed again only when the first press had 20 s to show it.
  # Mapped is not yet out: on a loaded machine the window is mapped 1 x 1 below the screen a moment
  # before its first fit places it.
  e2e_await_launched || fail "the application's start-up did not end"
  local press
  for press in 1 2; do
    xdotool key --clearmodifiers ctrl+alt+super+d
    for _ in $(seq 200); do
      if e2e_mapped "$bar"; then
        _e2e_bar_settles || fail "the bar did not come to rest on the screen: $(e2e_geometry "$bar")"
        return 0
      fi
      sleep 0.1
    done
  done
  fail "the bar did not come out"
}

# True while the window is on the screen.
e2e_mapped() {
  xwininfo -id "$1" 2>/dev/null | grep -q "Map State: IsViewable"
}

# Waits until the window is on the screen (1) or off it, unmapped or gone (0), for up to the given
# seconds: e2e_await_mapped <window> <1|0> <seconds>. False when it did not come to that.
e2e_await_mapped() {
  e2e_until "$3" _e2e_map_state_is "$1" "$2"
}
_e2e_map_state_is() {
  if e2e_mapped "$1"; then [ "$2" = 1 ]; else [ "$2" = 0 ]; fi
}

# Starts the accessibility bus (at-spi2-core's launcher) for the script's session bus, starting that
# bus first when the script has none, so the application started next exposes its windows to
# e2e_read_texts and the other readers below. False when the bus did not come up.
e2e_accessibility() {
  [ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ] || e2e_session_bus || return 1
  /usr/libexec/at-spi-bus-launcher --launch-immediately >"$work/a11y.log" 2>&1 &
  e2e_pids+=($!)
  e2e_until 30 _e2e_a11y_bus_answers || return 1
  e2e_a11y=1
  # One reader serves the script's readings: a python started for each would spend a sixth of a
  # second of CPU on its start and modules before walking anything, and waits read every few
  # tenths of a second, some for minutes.
  mkfifo "$work/a11y.requests"
  /usr/bin/python3 "$e2e_dir/a11y.py" serve "$work/a11y.requests" 2>>"$work/a11y.log" &
  e2e_a11y_reader=$!
  e2e_pids+=("$e2e_a11y_reader")
}
e2e_a11y_reader=""
_e2e_a11y_bus_answers() {
  dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
    >/dev/null 2>&1
}

# Runs a command of tests/e2e/a11y.py on the application ($app_pid) and passes on its output and
# exit status: _e2e_a11y <command> [arguments...]. Asks the script's reader when it runs (each
# asker gets its answer through a FIFO of its own, so the background watch and the script may ask
# at once), else starts a11y.py for this one reading.
_e2e_a11y() {
  if [ -z "$e2e_a11y_reader" ] || ! kill -0 "$e2e_a11y_reader" 2>/dev/null; then
    /usr/bin/python3 "$e2e_dir/a11y.py" "$app_pid" "$@" 2>>"$work/a11y.log"
    return
  fi
  # The answer FIFO is open here before the question is asked, so the reader finds it open at
  # once; it removes the FIFO's name and ends its answer with a NUL, which bash's read waits for
  # without a process of its own.
  local answer_fifo="$work/a11y.answer.$BASHPID.$RANDOM" answer fd IFS=$'\x1f'
  mkfifo "$answer_fifo" || return 1
  exec {fd}<>"$answer_fifo"
  printf '%s\n' "$answer_fifo$IFS$app_pid$IFS$*" >"$work/a11y.requests"
  IFS= read -r -d '' -t 120 -u "$fd" answer
  exec {fd}<&-
  # An answer cut short (the wait ran out while it was being read) reads as no answer, as one that
  # never came: a partial reading would pass for the whole screen, and its missing status would
  # end the reading with bash's own complaint instead of a failed try.
  [[ $answer =~ $'\x1e'([0-9]+)$ ]] || return 1
  printf '%s' "${answer%$'\x1e'*}"
  return "${BASH_REMATCH[1]}"
}

# Prints one "role<TAB>name" line for every item on the screen that carries a name (a text's
# name is its text), over all the application's windows or over the one with the given title:
# e2e_read_texts ["Quorvelle Bar"]. Prints nothing while the application is not on the bus yet.
e2e_read_texts() {
  _e2e_a11y texts "$@" || true
}

# Waits, 60 s at most (or the given seconds), until an item on the screen reads exactly the text
# (the whole name; with "~" in front, a line of e2e_read_texts matching the extended regular
# expression after it): e2e_wait_text <text> [seconds] [window title]. Sets e2e_texts to the last
# reading, for the script's failure message; false when the text never showed.
e2e_wait_text() {
  local want=$1 seconds=${2:-60}
  shift 2 2>/dev/null || shift $#
  e2e_until "$seconds" _e2e_reads "$want" "$@"
}
_e2e_reads() {
  local want=$1
  shift
  e2e_texts=$(e2e_read_texts "$@")
  if [ "${want:0:1}" = "~" ]; then
    grep -qE -- "${want:1}" <<<"$e2e_texts"
  else
    cut -f2- <<<"$e2e_texts" | grep -qxF -- "$want"
  fi
}

# Waits as e2e_wait_text does until the text shows and no line of the reading matches the extended
# regular expression <gone>: e2e_wait_text_without <text> <gone> [seconds] [window title]. For a
# look that fades out as the next fades in: for the fade's time both are on the screen, and a
# reading taken as soon as the new one shows can still hold the old.
e2e_wait_text_without() {
  local want=$1 gone=$2 seconds=${3:-60}
  shift 3 2>/dev/null || shift $#
  e2e_until "$seconds" _e2e_reads_without "$want" "$gone" "$@"
}
_e2e_reads_without() {
  local gone=$2
  _e2e_reads "$1" "${@:3}" && ! grep -qE -- "$gone" <<<"$e2e_texts"
}

# Reads the windows over and over in the background, each reading appended to the file, until the
# script ends or kills $e2e_watch_pid: e2e_watch_texts <file> [window title]. For what shows
# too briefly to be waited for after the fact (a toast stays 1.4 s): start it before the action,
# then wait on the file.
e2e_watch_texts() {
  local file=$1
  shift
  ( while :; do e2e_read_texts "$@" >>"$file"; sleep 0.05; done ) &
  e2e_watch_pid=$!
  e2e_pids+=("$e2e_watch_pid")
}

# Listens, as a screen reader does, for items coming on the screen or changing their names, and
# appends each such item's "role<TAB>name" line and those of the named items below it to the file,
# until the script ends or kills $e2e_watch_pid: e2e_watch_shown <file>. For what shows for less
# than one reading of the tree takes on a loaded machine (a break's two seconds on a faster clock):
# each change is heard in turn however slowly it is taken. Returns once the application sends the
# listener what it hears (60 s at most; false when it never did), so start it before the change.
# A window coming out brings no such event for the items in it; read those.
e2e_watch_shown() {
  rm -f "$1.listening"
  /usr/bin/python3 "$e2e_dir/a11y.py" "$app_pid" shown 100000 "$1.listening" >>"$1" 2>>"$work/a11y.log" &
  e2e_watch_pid=$!
  e2e_pids+=("$e2e_watch_pid")
  e2e_until 60 test -e "$1.listening"
}

# Clicks with the pointer (xdotool) at the middle of the first item on the screen with that name,
# as a person would: e2e_click_named <name> [window title] [n], the n-th so named when n is given
# (with "~" in front of the name, the first whose name matches the regular expression after it).
# Waits up to 60 s for the item; false when it never showed.
e2e_click_named() {
  e2e_locate_named "$@" || return 1
  xdotool mousemove $((nx + nw / 2)) $((ny + nh / 2)) click 1
}

# Waits up to 60 s for the first item on the screen with that name and sets nx, ny, nw and nh to
# its place and size on the screen: e2e_locate_named <name> [window title] [n]. False when it never
# showed.
e2e_locate_named() {
  e2e_until 60 _e2e_find_named "$@" || return 1
  read -r nx ny nw nh <<<"$e2e_found"
}
_e2e_find_named() {
  e2e_found=$(_e2e_a11y find "$@") \
    && [ -n "$e2e_found" ]
}

# Waits up to 60 s until the first item on the screen with that name reads the same place and size
# twice 0.3 s apart, and sets nx, ny, nw and nh to them: e2e_locate_still <name> [window title] [n].
# For a control that glides in (a bar's content rising after its window mapped, a bubble's content
# changing): on a loaded machine a window can stand still while its content is still moving, and a
# click at a place read mid-glide lands beside the control. False when it never stood still.
e2e_locate_still() {
  e2e_until 60 _e2e_named_still "$@" || return 1
  read -r nx ny nw nh <<<"$e2e_found"
}
_e2e_named_still() {
  local before
  _e2e_find_named "$@" || return 1
  before=$e2e_found
  # Standing still is judged over this span: a duration.
  sleep 0.3
  _e2e_find_named "$@" && [ "$e2e_found" = "$before" ]
}

# Runs the default action of the first item on the screen with that name (a button's press), as a
# screen reader or a keyboard user does: e2e_press_named <name> [window title]. Waits up to 60 s;
# false when the item never showed or has no action.
e2e_press_named() {
  e2e_until 60 _e2e_a11y press "$@"
}

# Runs the default action of the first item with that name wherever it is, also in a window or
# part that is not on the screen (a hidden bar's tiles), as a screen reader can reach it:
# e2e_press_unseen <name> [window title]. False when there is no such item or it has no action.
e2e_press_unseen() {
  _e2e_a11y press-unseen "$@"
}

# Prints "role<TAB>name" of each control on the screen that reads as disabled to a screen reader,
# over all the application's windows or the one with the given title: e2e_dimmed [window title].
e2e_dimmed() {
  _e2e_a11y dimmed "$@" || true
}

# Runs the default action of every control that reads as disabled, as a screen reader can, and
# prints each as e2e_dimmed does: e2e_press_dimmed [window title]. False when the bus did not answer.
e2e_press_dimmed() {
  _e2e_a11y press-dimmed "$@"
}

# Opens the context menu of the first item on the screen with that name by a right click at its
# middle, as a person would: e2e_menu_named <name> [window title] [n]. Waits up to 60 s; false
# when the item never showed.
e2e_menu_named() {
  e2e_until 60 _e2e_find_named "$@" || return 1
  read -r nx ny nw nh <<<"$e2e_found"
  xdotool mousemove $((nx + nw / 2)) $((ny + nh / 2)) click 3
}

# Chooses an entry of the open pop-up menu by its name: e2e_menu_choose <entry>. Qt lists no pop-up
# in the tree, so the entries are read as a screen reader meets them, each as the arrow key gives it
# the focus, and the named one is chosen with Return. Sets e2e_menu to the entries met, for the
# failure message; false when the entry did not come within 30 s.
e2e_menu_choose() {
  e2e_menu=$(/usr/bin/python3 "$e2e_dir/a11y.py" "$app_pid" choose "$1" 30 2>>"$work/a11y.log")
}

# The clips the clipboard library holds (0 before it is written): e2e_clip_count <library file>.
e2e_clip_count() {
  if [ -f "$1" ]; then grep -c '"kind": ' "$1" || true; else echo 0; fi
}

# Writes what the clipboard offers in one form, as another program pastes it, to
# $work/offered.<name>: e2e_offered <target> <name>. Empty when nothing answered within ten seconds.
e2e_offered() {
  timeout 10 xclip -o -selection clipboard -t "$1" 2>/dev/null >"$work/offered.$2" || true
}

# True once the clipboard offers files (its targets, in $work/offered.targets, hold GNOME's form):
# after a copy of text before, xclip answers every target with that text, so the forms are read
# only once the targets are the files'.
e2e_offers_files() {
  e2e_offered TARGETS targets && grep -qx x-special/gnome-copied-files "$work/offered.targets"
}

# Waits up to 60 s until the clipboard offers files, then reads its three forms as another program
# pastes them (text/uri-list, x-special/gnome-copied-files, UTF8_STRING) to $work/offered.uris,
# .gnome and .text, and adds them to what a failure shows. False when no files were offered.
e2e_read_offered_files() {
  e2e_until 60 e2e_offers_files || return 1
  e2e_offered text/uri-list uris
  e2e_offered x-special/gnome-copied-files gnome
  e2e_offered UTF8_STRING text
  e2e_fail_logs+=(targets "$work/offered.targets" uris "$work/offered.uris" gnome "$work/offered.gnome"
    text "$work/offered.text")
}

# Waits, 60 s at most (or the given seconds), until the clipboard, pasted as another program pastes
# it (xclip), reads exactly the text, or with "~" in front matches the whole of the extended regular
# expression after it: e2e_wait_clipboard <text> [seconds]. Sets e2e_clipboard to the last reading,
# for the failure message. An application busy on a loaded machine can take seconds to answer a
# paste: a paste that got no answer within ten seconds is asked for again, not taken as empty.
e2e_wait_clipboard() {
  e2e_until "${2:-60}" _e2e_clipboard_reads "$1"
}
_e2e_clipboard_reads() {
  e2e_clipboard=$(timeout 10 xclip -o -selection clipboard 2>/dev/null || true)
  if [ "${1:0:1}" = "~" ]; then
    [[ $e2e_clipboard =~ ^(${1:1})$ ]]
  else
    [ "$e2e_clipboard" = "$1" ]
  fi
}

# Puts a stand-in of the desktop's opener first on PATH: an xdg-open that writes each address or
# file it is given as a line of $work/opened.log, so a script reads what the application asked the
# desktop to open (a web page, a folder). Before the application starts.
e2e_stand_in_opener() {
  mkdir -p "$work/bin"
  cat >"$work/bin/xdg-open" <<SH
#!/bin/sh
printf '%s\n' "\$1" >>"$work/opened.log"
SH
  chmod +x "$work/bin/xdg-open"
  export PATH="$work/bin:$PATH"
}

# The application's own clock, set apart from the machine's by libfaketime (Debian's faketime), so
# a script can walk what happens at an hour of the day or after minutes pass without waiting for
# them. e2e_fake_clock [rate] sets e2e_clock to the command prefix for e2e_start_app:
#   e2e_fake_clock;  e2e_clock_set "$(date -u -d 'tomorrow 17:00' +%s)";  e2e_start_app "${e2e_clock[@]}" "$app"
# Without a rate, the wall clock reads what e2e_clock_set last wrote and moves on at its normal
# pace from there; e2e_clock_set moves it again while the application runs, as a clock set by hand
# does. Timers that count elapsed time are left alone. With a rate ("10"), every clock and timer of
# the application runs that many times faster from its start, for spans of many minutes; there
# e2e_clock_set moves every clock, elapsed time too, and only forward (a clock that counts elapsed
# time never goes back). False without libfaketime.
e2e_fake_clock() {
  local faked=/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1
  [ -f "$faked" ] || return 1
  e2e_clock_rate=${1:-1}
  e2e_clock_offset=0
  _e2e_clock_write
  # Only the faking library is preloaded: a sanitized build's runtime preloaded too would reach
  # the programs the application starts (the desktop's opener), which then hang in it. The
  # sanitizer is told not to insist on coming first.
  e2e_clock=(env TZ=UTC LD_PRELOAD="$faked" ASAN_OPTIONS="${ASAN_OPTIONS:-}:verify_asan_link_order=0"
             FAKETIME_TIMESTAMP_FILE="$work/clock" FAKETIME_CACHE_DURATION=1)
  [ "$e2e_clock_rate" != 1 ] || e2e_clock+=(FAKETIME_DONT_FAKE_MONOTONIC=1)
}
_e2e_clock_write() {
  local rate=""
  [ "$e2e_clock_rate" = 1 ] || rate=" x$e2e_clock_rate"
  printf '%+d%s\n' "$e2e_clock_offset" "$rate" >"$work/clock.new"
  mv "$work/clock.new" "$work/clock"
}

# Sets the application's wall clock (see e2e_fake_clock) to the given moment in seconds since the
# epoch, from now on: e2e_clock_set <seconds>. Returns once the application reads it: libfaketime
# reads its setting again at the first look at the clock once the whole seconds since its last
# read exceed one, so up to two seconds after the change. That wait is the library's and cannot
# be watched from outside.
e2e_clock_set() {
  if [ "${e2e_clock_rate:-1}" != 1 ]; then
    # The faked clock reads start + rate x (time since start) + offset: with a rate, only once the
    # application has started.
    [ -n "${e2e_launched:-}" ] || { echo "e2e_clock_set: with a rate, after e2e_start_app" >&2; return 1; }
    local offset=$(($1 - $(_e2e_clock_at 0)))
    [ "$offset" -ge "$e2e_clock_offset" ] || { echo "e2e_clock_set: a clock with a rate only goes forward" >&2; return 1; }
    e2e_clock_offset=$offset
  else
    e2e_clock_offset=$(($1 - $(date +%s)))
  fi
  _e2e_clock_write
  sleep 2.2
}

# Prints the application's wall clock now, in seconds since the epoch. On a faster clock, that is
# the launch (e2e_start_app) plus the rate times the time since: at most a second or two ahead of
# the application's own, whose clock starts a moment after the launch.
e2e_clock_now() {
  if [ "${e2e_clock_rate:-1}" != 1 ]; then
    _e2e_clock_at "$e2e_clock_offset"
  else
    echo $(($(date +%s) + e2e_clock_offset))
  fi
}
# With a rate: the faked clock now with the given offset. libfaketime starts counting when the
# application's process starts, a moment after e2e_start_app noted the time.
_e2e_clock_at() {
  awk -v start="$e2e_launched" -v now="$(date +%s.%N)" -v rate="$e2e_clock_rate" -v offset="$1" \
    'BEGIN { printf "%.0f\n", start + rate * (now - start) + offset - 0.5 }'
}

# Waits, 60 s at most (or the given seconds), for Buddy's speech bubble, rests the pointer on it
# (which keeps it up, as for a user reading it: it otherwise goes after 8 s) and reads it until a
# line of it matches the extended regular expression: e2e_bubble_says <pattern> [seconds]. Sets
# e2e_texts as e2e_wait_text does; false when no such bubble came.
e2e_bubble_says() {
  e2e_texts=""
  e2e_until "${2:-60}" _e2e_find_window "^Quorvelle Buddy\$" || return 1
  # At once: the bubble's 8 s are soon over on a loaded machine.
  read -r px py pw ph <<<"$(e2e_geometry "$win")"
  xdotool mousemove $((px + pw / 2)) $((py + ph / 2))
  e2e_wait_text "~label	$1\$" "${2:-60}" "Quorvelle Buddy"
}

# Moves the pointer off the speech bubble and waits, 30 s at most, until no bubble shows.
e2e_bubble_gone() {
  xdotool mousemove 960 400
  e2e_until 30 _e2e_no_bubble
}
_e2e_no_bubble() { [ -z "$(e2e_read_texts "Quorvelle Buddy")" ]; }

# Prints "true" or "false": whether the first switch or check on the screen with that name is on,
# as a screen reader announces it: e2e_checked <name> [window title]. Prints nothing while there
# is no such item.
e2e_checked() {
  _e2e_a11y checked "$@" || true
}

# Prints "role<TAB>name" of the item that has the keyboard focus as the application itself sees it
# (over all its windows, or in the one with the given title), and "<TAB>text" for a field, with
# what it holds: e2e_focused [window title]. Prints nothing while none has.
e2e_focused() {
  _e2e_a11y focused "$@" || true
}

# Where the item with the keyboard is, as a screen reader's highlight or a magnifier finds it:
# "x y width height<TAB>role<TAB>name", its extents in the screen's pixels: e2e_focus_box [window
# title]. Prints nothing while none has the keyboard.
e2e_focus_box() {
  _e2e_a11y focus-box "$@" || true
}

# Whether a ring in the focus blue (PanelStyle.focusRing, #0a84ff) is drawn just above the box a
# control's focus ring goes around (its top edge 3 points out, 2 thick), as the keyboard's focus
# shows it: e2e_focus_ring <screen grab> <x> <y> <width>.
e2e_focus_ring() {
  local minimum=$(($4 / 4 > 3 ? $4 / 4 : 3))
  [ -n "$("$1" --find-band $(($2 - 3)) $(($3 - 6)) $(($4 + 6)) 6 10 132 255 40 "$minimum")" ]
}

# Presses Tab until the control with the keyboard in the window is the one so named (as e2e_focused
# reads it), at most 30 times, each press waited for until the focus has moved (10 s at most):
# e2e_tab_to <name> <window title>. False when no Tab brought the keyboard there.
e2e_tab_to() {
  local before
  for _ in $(seq 30); do
    before=$(e2e_focused "$2")
    xdotool key Tab
    e2e_until 10 _e2e_focus_moved "$before" "$2" || true
    [ "$(e2e_focused "$2" | cut -f2)" = "$1" ] && return 0
  done
  return 1
}
_e2e_focus_moved() { [ "$(e2e_focused "$2")" != "$1" ]; }

# Opens a drop-down list by a click on the item so named (as e2e_click_named), waits, 30 s at most,
# until its list window is on the screen, and moves the pointer off it, so the keys that follow
# (Down, Up, Return) start from the chosen row rather than from the row under the pointer:
# e2e_open_list <name> [window title]. The list window itself is not in the accessibility tree;
# read what a choice stored, or the picker's text after it. False when no list came.
e2e_open_list() {
  local before
  before=$(_e2e_visible_windows)
  e2e_click_named "$@" || return 1
  e2e_until 30 _e2e_more_windows "$before" || return 1
  xdotool mousemove 5 5
}
_e2e_visible_windows() {
  xdotool search --all --onlyvisible --pid "$app_pid" --name '' 2>/dev/null | wc -l
}
_e2e_more_windows() {
  [ "$(_e2e_visible_windows)" -gt "$1" ]
}
