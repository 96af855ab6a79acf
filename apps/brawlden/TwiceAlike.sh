# Sourced by the two-run checks: run_twice <scene> <seconds> <varying lines>
# [more arguments] runs "$game" on the scene with the arena peer (and the
# more arguments) twice, each in a fresh data
# folder under "$scratch", keeps each run's output (with its exit status
# last) in "$scratch-<k>.out", prints the first, and sets status=1 with the
# difference when the runs differ in any line not matching <varying>.
run_twice() {
  scene=$1 seconds=$2 varying=$3
  shift 3
  for k in 1 2; do
    rm -rf "$scratch-$k"
    "$game" --content "$content" --scene "$scene" --seconds "$seconds" --arena-peer --data-dir "$scratch-$k" "$@" \
      >"$scratch-$k.out" 2>&1
    echo "exit $?" >>"$scratch-$k.out"
    grep -Ev "$varying" "$scratch-$k.out" >"$scratch-$k.kept"
  done
  cat "$scratch-1.out"
  if ! cmp -s "$scratch-1.kept" "$scratch-2.kept"; then
    echo "the two runs differ:"
    diff "$scratch-1.kept" "$scratch-2.kept"
    status=1
  fi
}

# check_report: "$scratch-1.report" must match "$scratch-1.expected" line by
# line (whole-line regular expressions) and have as many lines; sets
# status=1 with each difference.
check_report() {
  if [ "$(wc -l <"$scratch-1.report")" -ne "$(wc -l <"$scratch-1.expected")" ]; then
    echo "the report has $(wc -l <"$scratch-1.report") lines, not $(wc -l <"$scratch-1.expected")"
    status=1
  fi
  n=0
  while read -r pattern; do
    n=$((n + 1))
    line=$(sed -n "${n}p" "$scratch-1.report")
    if ! printf '%s\n' "$line" | grep -Eqx -- "$pattern"; then
      echo "line $n: \"$line\" is not \"$pattern\""
      status=1
    fi
  done <"$scratch-1.expected"
}

# clean_twice: removes both runs' data folders and the files above.
clean_twice() {
  rm -rf "$scratch-1" "$scratch-2"
  rm -f "$scratch-1.out" "$scratch-2.out" "$scratch-1.kept" "$scratch-2.kept" "$scratch-1.report" "$scratch-1.expected"
}

# check_wire: sets status=1 when the first run's lock-step wire stalled.
check_wire() {
  if grep -q 'did not settle' "$scratch-1.out"; then
    echo "the wire stalled"
    status=1
  fi
}
