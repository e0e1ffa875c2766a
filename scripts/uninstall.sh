#!/usr/bin/env bash
# Removes what `make install` put under PREFIX: every file its manifest lists, then each folder
# that this leaves empty, up to the usual shared folders (bin/, share/man/man1/, share/icons/
# and the like), which stay for other programs even when empty. Only paths under PREFIX are
# touched, whatever the manifest says. DESTDIR is where a staged install went (the manifest
# names the files without it).
# Usage: scripts/uninstall.sh MANIFEST PREFIX [DESTDIR]
set -euo pipefail

manifest=$1
prefix=${2%/}
destdir=${3:-}
if [ ! -f "$manifest" ]; then
  echo "uninstall: $manifest is missing: nothing was installed from this tree (make install)" >&2
  exit 1
fi
if [ -z "$prefix" ]; then
  echo "uninstall: PREFIX is empty" >&2
  exit 1
fi

shared=(bin sbin lib include share share/man share/man/man1 share/man/man5 share/man/man6
  share/applications share/icons share/icons/hicolor share/metainfo share/doc share/pixmaps)
isShared() {
  local folder
  for folder in "${shared[@]}"; do
    [ "$1" = "$prefix/$folder" ] && return 0
  done
  return 1
}

removed=0
folders=()
while IFS= read -r file || [ -n "$file" ]; do
  case $file in
    "$prefix"/*) ;;
    *)
      echo "uninstall: $file is not under $prefix: left alone" >&2
      continue
      ;;
  esac
  if [ -e "$destdir$file" ] || [ -L "$destdir$file" ]; then
    rm -f -- "$destdir$file"
    removed=$((removed + 1))
  fi
  folders+=("$(dirname -- "$file")")
done <"$manifest"

# The deepest folders first, so that a parent is looked at once its children are gone.
emptied=0
while IFS= read -r folder; do
  while [ "$folder" != "$prefix" ] && ! isShared "$folder" && [ -d "$destdir$folder" ] &&
    rmdir -- "$destdir$folder" 2>/dev/null; do
    emptied=$((emptied + 1))
    folder=$(dirname -- "$folder")
  done
done < <(printf '%s\n' "${folders[@]}" | sort -u | awk '{ print length, $0 }' | sort -rn | cut -d' ' -f2-)

echo "uninstall: removed $removed files and $emptied empty folders under $destdir$prefix"
