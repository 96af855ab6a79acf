#!/bin/sh
# The debug tools scene as `make run SCENE=DebugTools SECONDS=6 ARGS=--arena-peer`
# plays it, twice, each in a fresh data folder:
#   DebugToolsTwice.sh <brawlden> <content> <scratch folder>
# With the arena peer the run steps lock-step on the simulated clock, so
# every line must be the same in both but the peer's port, the traffic
# lines (their ping is KCP's real-time round trip, and a resend follows
# KCP's real clock) and the text mesh's real-time frame rate. Then each line the tools must show is looked
# for in the first run. Prints "debug tools: alike and complete" when all hold.
game=$1 content=$2 scratch=$3
varying='^arena peer on |^\[info\] debug: traffic |^\[info\] debug: fps .* fps$'
status=0
. "$(dirname "$0")/TwiceAlike.sh"
run_twice DebugTools 6 "$varying"
# Whole lines, as regular expressions.
while read -r line; do
  if ! grep -Eqx -- "$line" "$scratch-1.out"; then
    echo "missing: $line"
    status=1
  fi
done <<'LINES'
\[info\] debug: fps [1-9][0-9]*\.[0-9]{2} FPS
\[info\] debug: fps [1-9][0-9]*\.[0-9] fps
\[info\] debug: traffic <color=cyan>Send:\\t[1-9][0-9]*P\\t[1-9][0-9]*B\\nRecv:\\t[0-9]+P\\t[0-9]+B\\nPing:\\t\\t[0-9]+ms\\n</color>
\[info\] debug: viewer slider 258
\[info\] debug: viewer label 0\.000/1\.000
\[info\] debug: viewer label z:1\.500
\[info\] debug: navmesh near -?[0-9]+\.[0-9]{2} -?[0-9]+\.[0-9]{2} -?[0-9]+\.[0-9]{2} hit -?[0-9]+\.[0-9]{2} -?[0-9]+\.[0-9]{2} -?[0-9]+\.[0-9]{2}
\[info\] debug: gizmos DrawColliderWire cubes 1 spheres 3 lines 12 meshes 0
\[info\] debug: gizmos Zestrun::DrawColliderWire cubes 1 spheres 3 lines 12 meshes 1
\[info\] debug: qr BRAWLDEN-DEBUG-TOOLS
\[info\] debug: echo Hi there0
errors logged: 0
exit 0
LINES
rm -rf "$scratch-1" "$scratch-2" "$scratch-1.out" "$scratch-2.out" "$scratch-1.kept" "$scratch-2.kept"
[ $status -eq 0 ] && echo "debug tools: alike and complete"
exit $status
