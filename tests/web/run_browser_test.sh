#!/usr/bin/env bash
# Runs a step of the browser page's tests, or skips it (status 77, which ctest shows as
# skipped) with one line when the browser build has not been made.
# Usage: run_browser_test.sh PAGE_DIR COMMAND [ARGUMENT...]
set -euo pipefail
page=$1
shift
if [ ! -f "$page/index.html" ]; then
  echo "$page/index.html is missing: run make web first"
  exit 77
fi
exec "$@"
