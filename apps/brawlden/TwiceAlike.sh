# Sourced by the two-run checks: run_twice <scene> <seconds> <varying lines>
# runs "$game" on the scene with the arena peer twice, each in a fresh data
# folder under "$scratch", keeps each run's output (with its exit status
# last) in "$scratch-<k>.out", prints the first, and sets status=1 with the
# difference when the runs differ in any line not matching <varying>.
run_twice() {
  for k in 1 2; do
    rm -rf "$scratch-$k"
    "$game" --content "$content" --scene "$1" --seconds "$2" --arena-peer --data-dir "$scratch-$k" \
      >"$scratch-$k.out" 2>&1
    echo "exit $?" >>"$scratch-$k.out"
    grep -Ev "$3" "$scratch-$k.out" >"$scratch-$k.kept"
  done
  cat "$scratch-1.out"
  if ! cmp -s "$scratch-1.kept" "$scratch-2.kept"; then
    echo "the two runs differ:"
    diff "$scratch-1.kept" "$scratch-2.kept"
    status=1
  fi
}
