#!/usr/bin/env bash
# usage: away_digest.sh <path to Quorvelle> <path to e2e_screen_grab> <screenshot folder>
# Buddy's away digest over the real X11 front-application watcher. Two real X clients (xmessage)
# stand for the Claude desktop application (known by its desktop file's StartupWMClass) and for a
# program of no agent; the script plays the window manager, naming the active window on the root
# (tests/e2e/active_window.py), and the application's clock is moved by libfaketime. With Claude in
# front, then the other program for three minutes while a Cursor conversation comes to wait for the
# user, the return to Claude brings the bubble "While you were away" with Cursor's line; its "Show"
# opens Buddy's notes with the digest under the agent's name.
set -euo pipefail
app=$1
grab=$2
shots=$3

source "$(dirname "$0")/lib.sh"
e2e_begin
e2e_fail_shot=$shots/away-digest-e2e-failure.png
e2e_fake_clock || fail "libfaketime is not installed"
start=$(($(date +%s) + 600))

e2e_profile Travel b buddy
# The system's notices (a busy processor on this loaded machine) stay out of the bubbles read here.
e2e_set_default buddyCategories stringList '["agents", "meetings", "limits", "health"]'
# The desktop file by which the watcher knows Claude's windows.
mkdir -p "$XDG_DATA_HOME/applications"
printf '[Desktop Entry]\nType=Application\nName=Claude\nExec=claude-desktop %%u\nStartupWMClass=ClaudeE2E\n' \
  >"$XDG_DATA_HOME/applications/claude-desktop.desktop"

# Two Cursor conversations: one waiting for the user from the start, whose bubble shows that Buddy
# has seen both; one that finished a minute before the start (on the application's clock).
db=$XDG_CONFIG_HOME/Cursor/User/globalStorage/state.vscdb
mkdir -p "$(dirname "$db")"
# conversation <id> <name> <seconds> <waiting: true or false>
conversation() {
  local ms=$(($3 * 1000))
  sqlite3 "$db" "DELETE FROM composerHeaders WHERE composerId = '$1'; INSERT INTO composerHeaders VALUES ('$1',
    '{\"lastUpdatedAt\":$ms,\"name\":\"$2\",\"hasBlockingPendingActions\":$4}', 0, 0, $ms);"
}
sqlite3 "$db" 'CREATE TABLE composerHeaders (composerId TEXT, value TEXT, isArchived INTEGER, isSubagent INTEGER, lastUpdatedAt INTEGER);'
conversation c-1 "Fix the login" $((start - 60)) true
conversation c-2 "Write the docs" $((start - 60)) false

e2e_display compositor
e2e_accessibility || fail "no accessibility bus"
xdotool mousemove 960 400
# The two programs' windows, and Claude's named active before the application starts.
e2e_app_window ClaudeE2E 300x100+100+100; claude=$found
e2e_app_window Notes 300x100+500+100; notes=$found
e2e_front "$claude"

e2e_clock_set "$start"
e2e_start_app "${e2e_clock[@]}" "$app" || fail "no instance socket"
e2e_bar_window || fail "no bar window"
e2e_bubble_says "Cursor needs you" || fail "no bubble for the waiting conversation: $e2e_texts"
grep -qx $'label\tWaiting for your answer.' <<<"$e2e_texts" || fail "the bubble does not say what Cursor waits for: $e2e_texts"
e2e_press_named "Dismiss" "Quorvelle Buddy" || fail "the bubble has no Dismiss"
e2e_bubble_gone || fail "the bubble stayed after Dismiss"

# The user moves to the other program; meanwhile the other conversation stops to wait for the user,
# which Buddy's next check tells at once.
e2e_front "$notes"
conversation c-2 "Write the docs" "$(e2e_clock_now)" true
e2e_bubble_says "Cursor needs you" || fail "no bubble for the second conversation's question: $e2e_texts"
e2e_press_named "Dismiss" "Quorvelle Buddy" || fail "the bubble has no Dismiss"
e2e_bubble_gone || fail "the bubble stayed after Dismiss"
# Three minutes later (as the application's clock reads) the user is back in Claude.
e2e_clock_set $(($(e2e_clock_now) + 180))
e2e_front "$claude"

e2e_bubble_says "While you were away" || fail "no away digest on the return to Claude: $e2e_texts"
grep -q $'label\tCursor: Waiting for you' <<<"$e2e_texts" || fail "the digest does not tell Cursor's change: $e2e_texts"
grep -q "Claude" <<<"$(cut -f2 <<<"$e2e_texts" | grep -v '^While')" && fail "the digest tells of the agent in front: $e2e_texts"
mkdir -p "$shots"
e2e_click_named "Show" "Quorvelle Buddy" || fail "the digest's bubble has no Show"
e2e_wait_text "~label	Waiting for you" 60 "Quorvelle Buddy's notes" || fail "the notes show no digest: $e2e_texts"
grep -qx $'label\tCursor' <<<"$e2e_texts" || fail "the notes' digest is not under Cursor: $e2e_texts"

e2e_stop_app
[ "$app_status" = 0 ] || fail "exit status $app_status after SIGTERM"
echo "PASS"
