#!/bin/sh
# The arena HUD walk as `make run SCRIPT=ArenaHud SECONDS=150 ARGS="--data-dir
# DIR --arena-peer"` plays it, twice, each in a fresh data folder: from the
# start page into the arena menu, a random name, the home panel's start,
# then the match the peer's room plays with the autopilot:
#   ArenaHudTwice.sh <brawlden> <content> <scratch folder> [team]
# With "team" the peer's room is the team battle (--arena-room team).
# Both runs must print the same lines but the peer's port and the data
# folder's path. The HUD lines
# must come in order: the battle music, the empty level bar, the first
# upgrade slots, the level bar raised to level 2 or more with a fill in
# [0, 1] (and meanwhile a radar icon of another member); one "info:" line per kill notice
# and one "chainkill:" line per own kill ("match: own kills"); then the
# room's end, MainScene, the walk's end and no error. Free-for-all shows no
# clock; the team battle's clock starts at 02:00 and counts 01:59, and a
# "teamscore:" line follows each ranking. The match must be sound: the
# units sent their commands, none stood still 10 s, the wire never stalled.
# Prints "arena hud: alike and sound" when all hold.
game=$1 content=$2 scratch=$3 mode=${4:-free}
status=0
. "$(dirname "$0")/TwiceAlike.sh"
if [ "$mode" = team ]; then
  run_twice StartPageScene 150 '^(arena peer on 127\.0\.0\.1:[0-9]+|\[info\] loadGame (from|fail) .*)$' --script "$content/scripts/ArenaHud.json" --arena-room team
else
  run_twice StartPageScene 150 '^(arena peer on 127\.0\.0\.1:[0-9]+|\[info\] loadGame (from|fail) .*)$' --script "$content/scripts/ArenaHud.json"
fi
check_wire
out="$scratch-1.out"
fail() {
  echo "$1"
  status=1
}
# The first line of a kind, and the first after line $2, by line number.
first() { grep -nE -m1 "$1" "$out" | cut -d: -f1; }
after() {
  at=$(tail -n +"$(($2 + 1))" "$out" | grep -nE -m1 "$1" | cut -d: -f1)
  [ -n "$at" ] && echo $((at + $2))
}
# Each kind in order, each after the one before.
last_at=0
for pattern in '^match: connect mode 0 ' '^hud: bgm BattleBGM$' '^hud: level 1 bar 0\.00$' '^skills:( [0-9]+:[0-9]*)+$' \
  '^hud: level ([2-9]|[1-9][0-9]) bar (0\.[0-9][0-9]|1\.00)$' \
  '^room: state FINISHED$' '^screen: MainScene$' '^script: done$' '^errors logged: 0$' '^exit 0$'; do
  at=$(after "$pattern" "$last_at")
  if [ -z "$at" ]; then
    fail "no line \"$pattern\" after line $last_at"
  else
    last_at=$at
  fi
done
# A radar icon of another member while the match plays.
radar=$(first '^radar: [0-9]+ shown face=FACE_(TOP|RIGHT|BOT|LEFT)$')
[ -n "$radar" ] && [ "$radar" -gt "$(first '^skills:')" ] && [ "$radar" -lt "$(first '^room: state FINISHED$')" ] ||
  fail "no radar icon shown during the match"
if grep -E '^hud: level ' "$out" | grep -Evq ' bar (0\.[0-9][0-9]|1\.00)$'; then fail "a level bar outside [0, 1]"; fi
kills=$(grep -c '^\[info\] Die: ' "$out")
info=$(grep -c '^info: ' "$out")
[ "$kills" -gt 0 ] && [ "$info" -eq "$kills" ] || fail "$info info lines for $kills kills"
own=$(sed -n 's/^match: own kills \([0-9]*\), .*/\1/p' "$out")
chain=$(grep -c '^chainkill: ' "$out")
[ -n "$own" ] && [ "$own" -gt 0 ] && [ "$chain" -eq "$own" ] || fail "$chain chainkill lines for ${own:-no} own kills"
grep -Eq '^match: sent 23 [1-9][0-9]*, 26 [1-9][0-9]*, 47 [1-9][0-9]*, 48 [1-9][0-9]*, ' "$out" || fail "a unit sent nothing"
grep -Eq '^match: longest still [0-9]\.[0-9] s$' "$out" || fail "a unit stood still 10 s or more"
if [ "$mode" = team ]; then
  clock=$(grep -E '^clock: ' "$out" | head -2 | tr '\n' ' ')
  [ "$clock" = "clock: 02:00 clock: 01:59 " ] || fail "the clock began \"$clock\", not 02:00, 01:59"
  grep -Eq '^teamscore: [0-9]+/1000$' "$out" || fail "no team score"
  grep -Ev '^teamscore: [0-9]+/1000$' "$out" | grep -q '^teamscore: ' && fail "a team score not <sum>/1000"
  grep -q '^rank: ' "$out" && fail "a leaderboard line in the team battle"
else
  grep -q '^clock: ' "$out" && fail "a clock in free-for-all"
fi
clean_twice
[ $status -eq 0 ] && echo "arena hud: alike and sound"
exit $status
