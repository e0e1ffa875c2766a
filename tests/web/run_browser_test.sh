#!/usr/bin/env bash
# Runs one group of the browser page's tests, or skips it (status 77, which ctest shows as
# skipped) with one line when the browser build has not been made.
# Usage: run_browser_test.sh PAGE_DIR GROUP REPLAY_TOOL
set -euo pipefail
page=$1 group=$2 replay=$3
if [ ! -f "$page/index.html" ]; then
  echo "$page/index.html is missing: run make web first"
  exit 77
fi
exec node "$(dirname "$0")/../../web/tests/browser_test.mjs" --group "$group" --page "$page" \
  --replay "$replay"
