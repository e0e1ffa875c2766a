#!/usr/bin/env bash
# Runs what `make test` runs, one stage after another, and prints each stage's wall and
# processor time (user + system, over every core) as the rows of docs/ci.md's table.
# Usage, from a fresh clone: CI=1 taskset -c 0,1 scripts/ci_stage_times.sh [JOBS]
# Each stage's output goes to build-stage-times/NAME.log; the first stage that fails ends it.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${1:-2}
logs=build-stage-times
mkdir -p "$logs"

# stage NAME COMMAND...: bash's own `time` counts the processor time of every child.
stage() {
  local name=$1
  shift
  local started ended status=0 TIMEFORMAT='%U %S'
  started=$(date +%s)
  { time "$@" >"$logs/$name.log" 2>&1 || status=$?; } 2>"$logs/$name.time"
  if [ "$status" -ne 0 ]; then
    echo "$name failed (status $status): see $logs/$name.log" >&2
    exit 1
  fi
  ended=$(date +%s)
  printf '| %s | %d s | %s s |\n' "$name" $((ended - started)) \
    "$(awk '{ printf "%.0f", $1 + $2 }' "$logs/$name.time")"
}

whole=$(date +%s)
echo "| Stage | Wall time | Processor time |"
echo "| --- | --- | --- |"
for target in build-all lint asan tsan fuzz web; do
  stage "$target" make JOBS="$jobs" "$target"
done
for preset in normal asan tsan fuzz; do
  stage "tests-$preset" ctest --preset "$preset" -j "$jobs"
done
echo "| total | $(($(date +%s) - whole)) s | |"
