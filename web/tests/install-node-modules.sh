#!/usr/bin/env bash
# Installs the browser tests' node packages (puppeteer-core, which drives the system's
# Chromium, and axe-core, which checks the page's accessibility) into web/tests/node_modules,
# exactly as package-lock.json pins them, unless they are there already. No browser is
# downloaded.
set -euo pipefail
cd "$(dirname "$0")"
pinned() {
  node -e '
    const lock = require(process.argv[1]);
    for (const name of ["puppeteer-core", "axe-core"]) {
      console.log(JSON.stringify(lock.packages[`node_modules/${name}`]));
    }' "$1"
}
if [ -f node_modules/.package-lock.json ] &&
    cmp -s <(pinned ./package-lock.json) <(pinned ./node_modules/.package-lock.json); then
  exit 0
fi
PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error
