#!/bin/sh
# The arena result walk as `make run SCRIPT=ArenaResult SECONDS=200
# ARGS="--data-dir DIR --arena-peer --arena-revives 1 --arena-deaths 2
# --autopilot-retry off"` plays it, twice, each in a fresh data folder: its
# first steps store "GoldCoin" 5 and "Cash" 0, then it goes from the start
# page through the arena menu's start into the peer's match:
#   ArenaResultTwice.sh <brawlden> <content> <scratch folder>
# The room grants one revive and kills the player twice: the walk revives
# for the five gold coins, answers the auto-aim question when it is asked,
# takes the double reward, waits out the count panel and quits the result
# panel. Both runs must print the same lines (but the peer's port and the
# data folder's path); the rankings, death panel, count and result lines
# come in order; the offer follows the own score while it shows (a kill ranked after the death
# raises it), never falling, and its last figure is the score; the reward
# is twice the score and is what the quit credits; the preferences read
# back hold that cash, no gold coins, the score as the best one and, when
# the question was asked, the auto-aim answer. Prints "arena result: alike
# and sound" when all hold.
game=$1 content=$2 scratch=$3
status=0
. "$(dirname "$0")/TwiceAlike.sh"
for k in 1 2; do
  rm -rf "$scratch-$k"
  "$game" --content "$content" --scene StartPageScene --seconds 200 --arena-peer --arena-revives 1 --arena-deaths 2 \
    --autopilot-retry off --script "$content/scripts/ArenaResult.json" --data-dir "$scratch-$k" >"$scratch-$k.out" 2>&1
  echo "exit $?" >>"$scratch-$k.out"
  grep -Ev '^(arena peer on 127\.0\.0\.1:[0-9]+|\[info\] loadGame (from|fail) .*)$' "$scratch-$k.out" >"$scratch-$k.kept"
done
cat "$scratch-1.out"
if ! cmp -s "$scratch-1.kept" "$scratch-2.kept"; then
  echo "the two runs differ:"
  diff "$scratch-1.kept" "$scratch-2.kept"
  status=1
fi
check_wire
out="$scratch-1.out"
# The leaderboard: all rows empty at first, then a ranking; the own row.
if ! grep -Eqx 'rank:( (10|[1-9]):-:-:m3){10}' "$out"; then echo "no empty leaderboard"; status=1; fi
if ! grep -Eqx 'rank: 1:[^ ]*:[0-9]+:m0 2:[^ ]*:[0-9]+:m1 .* 10:-:-:m3' "$out"; then echo "no ranking rows"; status=1; fi
if ! grep -Eqx 'rank: me -:-:-:m3' "$out" || ! grep -Eqx 'rank: me [1-5]:[^ ]*:[0-9]+:m[0-3]' "$out"; then
  echo "no own row"
  status=1
fi
asked=no
grep -qx 'retry: autoaim' "$out" && asked=yes
# From the connect on; a rising offer's lines fold into its last one.
sed -n '/^match: connect /,$p' "$out" | grep -E '^(retry: |count: |result: |screen: MainScene$|script: done$|errors logged: |exit )' |
  grep -vx 'retry: autoaim' | awk '/^retry: double / { last = $0; next } last != "" { print last; last = "" } { print }
  END { if (last != "") print last }' >"$scratch-1.report"
sed 's/N+/[1-9][0-9]*/g' <<'LINES' >"$scratch-1.expected"
retry: revive gold=on ad=on quit=on
retry: hidden
retry: double N+
retry: hidden
count: 15
count: 14
count: 13
count: 12
count: 11
count: 10
count: 9
count: 8
count: 7
count: 6
count: 5
count: 4
count: 3
count: 2
count: 1
result: place [1-5] reward N+ score N+
result: credited N+ Cash N+
screen: MainScene
script: done
errors logged: 0
exit 0
LINES
check_report
# The reward is twice the score; the quit credits it to a cash of 0.
score=$(sed -n 's/^result: place [0-9]* reward [0-9]* score \([0-9]*\)$/\1/p' "$out")
reward=$(sed -n 's/^result: place [0-9]* reward \([0-9]*\) score [0-9]*$/\1/p' "$out")
offers=$(sed -n 's/^retry: double \([0-9]*\)$/\1/p' "$out")
offered=$(printf '%s\n' "$offers" | tail -1)
if ! printf '%s\n' "$offers" | sort -n -c 2>/dev/null; then
  echo "the offer fell: $(echo $offers)"
  status=1
fi
if [ -z "$score" ] || [ "$reward" != $((score * 2)) ] || [ "$offered" != "$score" ]; then
  echo "reward $reward, score $score, offered $offered"
  status=1
fi
if ! grep -qx "result: credited $reward Cash $reward" "$out"; then echo "the quit did not credit $reward"; status=1; fi
prefs="$scratch-1/preferences.txt"
for kept in "Cash	$reward" "GoldCoin	0" "FreeForAllTopScore	$score"; do
  if ! grep -q "^i	$kept$" "$prefs"; then echo "preferences lack \"$kept\""; status=1; fi
done
if [ $asked = yes ]; then
  for kept in "AUTO_AIM_TIPS	1" "AUTOAIM_MODE	1"; do
    if ! grep -q "	$kept$" "$prefs"; then echo "preferences lack \"$kept\""; status=1; fi
  done
fi
[ $status -eq 0 ] || cat "$prefs"
clean_twice
[ $status -eq 0 ] && echo "arena result: alike and sound"
exit $status
