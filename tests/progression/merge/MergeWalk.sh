#!/bin/sh
# The merge walk on two fresh data folders: prints "alike" when both runs
# print the same walk lines, then the first run's output.
# Arguments: the game, the content folder, a scratch folder prefix.
game=$1 content=$2 dir=$3
lines='^(screen|hub|upgrade|merge|reveal|reset|popup|save|script|errors logged|exit)'
for k in 1 2; do
  rm -rf "$dir-$k"
  "$game" --content "$content" --scene StartPageScene --seconds 90 --script "$content/scripts/Merge.json" \
    --data-dir "$dir-$k" >"$dir-$k.out" 2>&1
  echo "exit $?" >>"$dir-$k.out"
done
grep -E "$lines" "$dir-1.out" >"$dir-1.cmp"
grep -E "$lines" "$dir-2.out" | cmp -s "$dir-1.cmp" - && echo alike
cat "$dir-1.out"
rm -rf "$dir-1" "$dir-2" "$dir-1.out" "$dir-2.out" "$dir-1.cmp"
