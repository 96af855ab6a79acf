#!/bin/sh
# The arena match as `make run SCENE=ArenaMatch SECONDS=150 ARGS=--arena-peer`
# plays it, twice, each in a fresh data folder:
#   ArenaMatchTwice.sh <brawlden> <content> <scratch folder>
# The autopilot plays the player through the input, this client's controls
# drive the two bots the room handed over, and the run steps lock-step with
# the peer's seeded match, so both runs print the same lines (the state hash
# included) but the peer's port. Then the match must be sound: the report's
# lines come in order, the player moved (23), fired (26), levelled up,
# scored a kill, died and came back through the free revive button, the
# bots acted (47, 48), suppression dropped snapshots, no living unit stood
# still for 10 s, the wire never stalled, the run left through MainScene
# and nothing was logged as an error. Prints "arena match: alike and
# sound" when all hold.
game=$1 content=$2 scratch=$3
status=0
. "$(dirname "$0")/TwiceAlike.sh"
run_twice ArenaMatch 150 '^arena peer on 127\.0\.0\.1:[0-9]+$'
check_wire
grep -E '^(arena peer on |room: |match: |screen: |errors logged: |exit |\[info\] (BattleControl Init Finished|Finish Cache Bullet)$)' \
  "$scratch-1.out" | grep -v '^match: level up ' >"$scratch-1.report"
if ! grep -Eq '^match: level up [0-9]+$' "$scratch-1.out"; then
  echo "no level up was chosen"
  status=1
fi
# The report's lines and the run's end, in this order, as whole-line
# regular expressions; "N+" is a number above 0.
sed 's/N+/[1-9][0-9]*/g' <<'LINES' >"$scratch-1.expected"
arena peer on 127\.0\.0\.1:N+
room: joined stage 901 as 7, ArenaMap01 \+ BattleScene
\[info\] BattleControl Init Finished
room: state PLAYING
room: bots 10 11 driven here
\[info\] Finish Cache Bullet
match: own kills N+, deaths N+
match: own revives N+
room: state FINISHED
match: result rank [1-5] of 5, score N+
match: sent 23 N+, 26 N+, 47 N+, 48 N+, suppressed N+
match: state hash [0-9a-f]{16}
match: longest still [0-9]\.[0-9] s
screen: MainScene
errors logged: 0
exit 0
LINES
check_report
clean_twice
[ $status -eq 0 ] && echo "arena match: alike and sound"
exit $status
