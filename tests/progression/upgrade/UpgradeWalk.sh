#!/bin/sh
# The upgrade walk on two fresh data folders: prints "alike" when both runs
# print the same walk lines, "spent" when the save holds less cash and fewer
# gold coins than the top bar showed before the walk's grant plus what it
# granted (20000 cash, 100 gold coins), then the first run's output.
# Arguments: the game, the content folder, a scratch folder prefix.
game=$1 content=$2 dir=$3
lines='^(screen|hub|upgrade|preview|popup|save|script|errors logged|exit)'
for k in 1 2; do
  rm -rf "$dir-$k"
  "$game" --content "$content" --scene StartPageScene --seconds 90 --script "$content/scripts/Upgrade.json" \
    --data-dir "$dir-$k" >"$dir-$k.out" 2>&1
  echo "exit $?" >>"$dir-$k.out"
done
grep -E "$lines" "$dir-1.out" >"$dir-1.cmp"
grep -E "$lines" "$dir-2.out" | cmp -s "$dir-1.cmp" - && echo alike
value() { grep -m1 "$1" "$dir-1.out" | sed -e 's/.*text="//' -e 's/".*//' -e 's/^save: [a-z]* //'; }
cash0=$(value '^ui: /2DCanvas/TopBar/Cash ') gold0=$(value '^ui: /2DCanvas/TopBar/GoldCoin ')
cash1=$(value '^save: cash ') gold1=$(value '^save: goldcoin ')
[ -n "$cash0" ] && [ -n "$gold0" ] && [ -n "$cash1" ] && [ -n "$gold1" ] &&
  [ "$cash1" -lt $((cash0 + 20000)) ] && [ "$gold1" -lt $((gold0 + 100)) ] && echo spent
cat "$dir-1.out"
rm -rf "$dir-1" "$dir-2" "$dir-1.out" "$dir-2.out" "$dir-1.cmp"
