#!/bin/sh
# The arena replay as `make run SCENE=ArenaReplay SECONDS=40 ARGS=--arena-peer`
# plays it, twice, each in a fresh data folder:
#   ArenaReplayTwice.sh <brawlden> <content> <scratch folder>
# The run steps lock-step with the peer's seeded match, so both runs print
# the same lines but the peer's port. Then the match must be sound: the
# replica's report lines come in order, the remote players 8 and 9 moved,
# shot, had bullets in flight and landed hits, pickups were placed, members
# died and came back, the match finished with a ranking, the wire never
# stalled and nothing was logged as an error. Prints "arena replay: alike
# and sound" when all hold.
game=$1 content=$2 scratch=$3
status=0
. "$(dirname "$0")/TwiceAlike.sh"
run_twice ArenaReplay 40 '^arena peer on 127\.0\.0\.1:[0-9]+$'
check_wire
# The report's lines and the run's end, in this order, as whole-line
# regular expressions; "N+" is a number above 0.
grep -E '^(arena peer on |room: |unit |errors logged: |exit )' "$scratch-1.out" >"$scratch-1.report"
sed 's/N+/[1-9][0-9]*/g' <<'LINES' >"$scratch-1.expected"
arena peer on 127\.0\.0\.1:N+
room: joined stage 901 as 7, ArenaMap01 \+ BattleScene
room: members 7 8 9 10 11
room: state PLAYING
unit 8: moved N+\.[0-9] m, shots N+, bullets N+, hits N+
unit 9: moved N+\.[0-9] m, shots N+, bullets N+, hits N+
unit 10: moved N+\.[0-9] m, shots N+, bullets N+, hits [0-9]+
unit 11: moved N+\.[0-9] m, shots N+, bullets N+, hits [0-9]+
room: pickups placed N+, picked [0-9]+
room: deaths N+, revives N+
room: state FINISHED
room: rank 1 [A-Za-z0-9]+ N+
errors logged: 0
exit 0
LINES
check_report
clean_twice
[ $status -eq 0 ] && echo "arena replay: alike and sound"
exit $status
