#!/usr/bin/env bash
# Checks the project's own sources: their layout against .clang-format and their names (and a
# few cheap fault checks) against .clang-tidy, the latter through BUILD_DIR's
# compile_commands.json; and every shell script with shellcheck. Findings are listed; they
# fail the run when CI is set, as compiler warnings fail the build there.
# Usage: scripts/lint.sh [BUILD_DIR]   (JOBS=n sets how many clang-tidy processes run at once)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-build}" && pwd)
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
cd "$root"

for tool in clang-format clang-tidy shellcheck; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "lint: $tool is not installed (scripts/install-deps.sh installs it)" >&2
    exit 1
  fi
done
if [ ! -f "$build/compile_commands.json" ]; then
  echo "lint: $build/compile_commands.json is missing: configure the build first" >&2
  exit 1
fi

# The project's own files are the tracked ones: no build tree, nothing from elsewhere.
mapfile -t sources < <(git ls-files -- '*.cpp' '*.h')
folders=$(printf '%s\n' "${sources[@]}" | grep / | cut -d/ -f1 | sort -u | paste -sd'|')

# Every translation unit the build compiles, except the one that exists to fail to compile
# (tests/layers: a core target that includes SDL).
mapfile -t units < <(python3 - "$build/compile_commands.json" "$root" <<'PY'
import json, os, sys
root = sys.argv[2] + os.sep
for entry in json.load(open(sys.argv[1])):
    path = os.path.normpath(os.path.join(entry["directory"], entry["file"]))
    if path.startswith(root) and not path.endswith("tests/layers/stray_sdl_include.cpp"):
        print(path)
PY
)

findings=$(mktemp)
trap 'rm -f "$findings"' EXIT

clang-format --dry-run "${sources[@]}" 2>&1 | grep -E '(warning|error):' >>"$findings" || true

# The shell scripts: by their name, or by a shell on their first line (.ci/run).
mapfile -t scripts < <(git ls-files | while IFS= read -r file; do
  case ${file##*/} in
    *.sh) echo "$file" ;;
    *.*) ;;
    *) head -n 1 "$file" 2>/dev/null | grep -qE '^#!.*\b(ba)?sh\b' && echo "$file" ;;
  esac
done)
shellcheck --format=gcc "${scripts[@]}" >>"$findings" || true

# A header's findings come once per unit that includes it: each is listed once. The compiler's
# own warnings are the build's business (-Wno-everything), so that clang and gcc never differ
# on them here.
tidyOutput=$(printf '%s\n' "${units[@]}" |
  xargs -P "$jobs" -n 1 clang-tidy -p "$build" --quiet --extra-arg=-Wno-everything \
    --header-filter="^$root/($folders)/" 2>&1) || tidyFailed=1
printf '%s\n' "$tidyOutput" | grep -E '^/.*: (warning|error):' | sort -u >>"$findings" || true
if [ "${tidyFailed:-0}" = 1 ] && ! grep -q . "$findings"; then
  printf '%s\n' "$tidyOutput" >&2
  echo "lint: clang-tidy failed" >&2
  exit 1
fi

count=$(grep -c . "$findings" || true)
if [ "$count" -eq 0 ]; then
  echo "lint: ${#sources[@]} files formatted, ${#units[@]} units named as .clang-tidy asks," \
    "${#scripts[@]} shell scripts as shellcheck asks"
  exit 0
fi
sed "s|^$root/||" "$findings" >&2
if [ -n "${CI:-}" ]; then
  echo "lint: $count findings" >&2
  exit 1
fi
echo "lint: $count findings (CI fails on these)" >&2
