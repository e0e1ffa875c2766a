#!/usr/bin/env bash
# Installs the browser tests' node packages (puppeteer-core, which drives the system's
# Chromium) into web/tests/node_modules, exactly as package-lock.json pins them, unless they
# are there already. No browser is downloaded.
set -euo pipefail
cd "$(dirname "$0")"
if [ -f node_modules/.package-lock.json ] && cmp -s <(node -e '
    const lock = require("./package-lock.json");
    console.log(JSON.stringify(lock.packages["node_modules/puppeteer-core"]))') \
    <(node -e '
    const lock = require("./node_modules/.package-lock.json");
    console.log(JSON.stringify(lock.packages["node_modules/puppeteer-core"]))'); then
  exit 0
fi
PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error
