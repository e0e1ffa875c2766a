#!/usr/bin/env bash
# Runs one fuzz target for a bounded time over its corpus. New inputs go to a scratch folder
# in the build tree, so the repository's corpus changes only by hand; a finding is written
# there too, and the line to make it a regression case is printed.
#   run_fuzzer.sh FUZZER CORPUS SCRATCH SECONDS
set -euo pipefail
fuzzer=$1 corpus=$2 scratch=$3 seconds=$4
mkdir -p "$scratch/new" "$scratch/findings"
if ! "$fuzzer" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$scratch/findings/" "$scratch/new" "$corpus" 2>"$scratch/log"; then
  tail -n 40 "$scratch/log" >&2
  echo "A finding is in $scratch/findings/; once fixed, keep it as a regression case:" >&2
  echo "  cp $scratch/findings/<file> $corpus/" >&2
  exit 1
fi
grep -E '^(Done|stat::number_of_executed_units|stat::peak_rss_mb)' "$scratch/log" || true
