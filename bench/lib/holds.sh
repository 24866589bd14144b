# How long the application's main thread is held, as another program sees it: bench/lib/instance-ping.py
# asks over the single-instance socket without a pause worth the name, and the longest gap between
# two answers is the longest hold. Sourced after bench/lib/cpu.sh, once the application runs.

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# Starts asking; the answers go to $work/pings. The asker of an earlier start ends first: it would
# ask the new start too, and write into the same file.
holds_pid=""
holds_begin() {
  if [ -n "$holds_pid" ]; then
    kill "$holds_pid" 2>/dev/null || true
    wait "$holds_pid" 2>/dev/null || true
  fi
  : >"$work/pings"
  "$(dirname "${BASH_SOURCE[0]}")/instance-ping.py" "$XDG_RUNTIME_DIR/quorvelle.socket" "$work/pings" &
  holds_pid=$!
  e2e_pids+=($!)
  e2e_until 60 test -s "$work/pings" || { echo "the application never answered over its socket" >&2; exit 1; }
}

# holds_longest <from ms> <to ms>: the longest time in the span without an answer, in ms (an
# answer still awaited at <to> counts up to it).
holds_longest() {
  awk -v from="$1" -v to="$2" '
    { if ($1 > from && last != "") { start = last < from ? from : last; end = $1 > to ? to : $1
                                     if (end - start > longest) longest = end - start }
      last = $1; if ($1 > to) { done = 1; exit } }
    END { if (!done) { start = last < from ? from : last; if (to - start > longest) longest = to - start }
          print longest + 0 }' "$work/pings"
}

# holds_at_least <ms> <from ms> <to ms>: each hold of the span of at least <ms>, "<ms>@<s after from>".
holds_at_least() {
  awk -v least="$1" -v from="$2" -v to="$3" '
    $1 > from && last != "" && $1 - last >= least && last <= to {
      printf "%s%d@%.1fs", sep, $1 - (last < from ? from : last), (last - from) / 1000; sep = " " }
    { last = $1 }' "$work/pings"
}

# The time of the last answer, in ms.
holds_last_answer() { tail -n1 "$work/pings" | cut -d' ' -f1; }

# Waits until the application has answered without a gap of <gap> ms (default 200) for <quiet> s
# (default 2), at most <limit> s (default 600): what it was busy with has settled.
holds_settle() {
  local gap=${1:-200} quiet=${2:-2} limit=${3:-600} since
  since=$(now_ms)
  while [ $(($(now_ms) - since)) -lt $((limit * 1000)) ]; do
    local now
    now=$(now_ms)
    if [ "$(holds_longest $((now - quiet * 1000)) "$now")" -lt "$gap" ]; then return 0; fi
    sleep 0.2
  done
  return 1
}

# The application's resident memory, in MB.
rss_mb() { awk '/^VmRSS/ {printf "%d", $2 / 1024}' "/proc/$app_pid/status"; }
