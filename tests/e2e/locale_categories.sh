#!/usr/bin/env bash
# usage: locale_categories.sh <path to Quorvelle>
# Starts the application once for each row of a table of locale settings (LANG with LC_TIME set
# apart both ways, and a container's C.UTF-8 with an English LANGUAGE) on a bar of the clock,
# uptime, alarm, countdown and month calendar tiles, and reads through the accessibility bus that
# every time and date follows LC_TIME, as `date` does, whatever LANG and LANGUAGE say: its order,
# its figures, its hour cycle. The words stay English, the names of days and months with them, so
# no line mixes two languages ("since Thu 21:32", never "since Do. 21:32"). Qt and ICU carry their own locale data: the rows need no locale generated
# on the machine.
set -euo pipefail
app=$1

source "$(dirname "$0")/lib.sh"
e2e_begin

e2e_profile Times d clock uptime alarm countdown monthCalendar
e2e_set_default alarmOn bool true
e2e_set_default alarmHour integer 7
e2e_set_default alarmMinute integer 30
e2e_set_default countdownTitle string '"Launch"'

e2e_display
e2e_accessibility || fail "no accessibility bus"


# The texts of the bar with the locale data's narrow and non-breaking spaces as plain ones.
plain_texts() { cut -f2- <<<"$e2e_texts" | sed 's/\xe2\x80\xaf/ /g; s/\xc2\xa0/ /g'; }
has() { plain_texts | grep -qxE -- "$1"; }

# One row: the locale the times must be written in (de, en for US English, or c), then the
# variables of the environment.
walk() {
  local times=$1
  shift
  xdotool mousemove 960 400
  e2e_start_app env -u LC_ALL -u LC_TIME -u LC_MESSAGES -u LANGUAGE "$@" "$app" || fail "$*: no instance socket"
  e2e_reveal_bar || fail "$*: the bar did not show"
  # The month calendar comes in last: it is the rightmost tile.
  e2e_wait_text "~	Launch$" 60 "Quorvelle Bar" || fail "$*: the tiles are not read: $e2e_texts"
  e2e_wait_text "~	[0-9]{1,2}$" 60 "Quorvelle Bar" || fail "$*: the month calendar is not read: $e2e_texts"
  local day weekday_pattern time_pattern
  day=$(date +%-d)
  weekday_pattern='(Mon|Tue|Wed|Thu|Fri|Sat|Sun)'
  has "$(LC_ALL=C date +%A | tr '[:lower:]' '[:upper:]')" || fail "$*: the clock's weekday is not English: $(plain_texts)"
  if [ "$times" = de ]; then
    # German order and figures, English names.
    has "$day\. $(LC_ALL=C date +%B)" || fail "$*: the clock's date is not in German order: $(plain_texts)"
    has "$weekday_pattern, [0-9]{1,2}\. [A-Z][a-z]{2}" || fail "$*: the countdown's date is not in German order: $(plain_texts)"
  else
    has "$(LC_ALL=C date +%B) $day" || fail "$*: the clock's date is not English: $(plain_texts)"
    has "$weekday_pattern, [A-Z][a-z]{2} [0-9]{1,2}" || fail "$*: the countdown's date is not English: $(plain_texts)"
  fi
  # US English on a 12-hour clock; German and the C locale on a 24-hour one, as `date` writes.
  if [ "$times" = en ]; then
    time_pattern='[0-9]{1,2}:[0-9]{2} (AM|PM)'
    has "7:30 AM" || fail "$*: the alarm does not read 7:30 AM: $(plain_texts)"
  else
    time_pattern='[0-9]{2}:[0-9]{2}'
    has "07:30" || fail "$*: the alarm does not read 07:30: $(plain_texts)"
  fi
  has "$time_pattern" || fail "$*: the clock does not read $time_pattern: $(plain_texts)"
  has "since $weekday_pattern $time_pattern" || fail "$*: the uptime's start is not written so: $(plain_texts)"
  # The month calendar's weekday.
  has "$weekday_pattern" || fail "$*: the calendar's weekday is not written so: $(plain_texts)"
  # Our own words stay English.
  has "Alarm" || fail "$*: the alarm's title is not English: $(plain_texts)"
  e2e_stop_app
  [ "$app_status" = 0 ] || fail "$*: exit status $app_status after SIGTERM"
}

walk de LANG=en_US.UTF-8 LC_TIME=de_DE.UTF-8
walk en LANG=de_DE.UTF-8 LC_TIME=en_US.UTF-8
walk de LC_ALL=de_DE.UTF-8 LANG=en_US.UTF-8 LANGUAGE=en
# A container's default: the C locale's 24 hours, though English is the message language.
walk c LANG=C.UTF-8 LANGUAGE=en LC_MESSAGES=en_US.UTF-8

grep -E "qml:|\.qml:[0-9]+" "$work/app.log" && fail "QML warnings in the application's output"
echo PASS
