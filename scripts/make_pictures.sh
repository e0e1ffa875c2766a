#!/usr/bin/env bash
# Makes every picture in docs/ from the programs themselves, so that the pictures stay true
# when the program changes: `make pictures`, or scripts/make_pictures.sh BUILD_DIR OUT_DIR.
# docs/replay.md quotes these commands.
set -euo pipefail

build=${1:-build}
out=${2:-docs}
replay="$build/ruitvlk-replay"
mkdir -p "$out"

# The window's screen at start-up.
"$replay" --clock 12:00:00.00 --passes 1 --screen "$out/screenshot.png"
# A run of 7 seconds: the start, case t from pass 50, a new fill fraction at 90, case y at 130.
"$replay" --clock 12:00:00.00 --keys "50:t 90:. 130:y" --passes 180 --delay 4 --gif "$out/run.gif"
# The same run as an MP4 to share, at the GIF's pace (25 frames a second).
"$replay" --clock 12:00:00.00 --keys "50:t 90:. 130:y" --passes 180 --fps 25 --video "$out/run.mp4"
# The eight cases from the same start, after 300 passes.
"$replay" --clock 12:00:00.00 --passes 300 --cases "$out/cases.png"
# The whole text font.
"$build/ruitvlk-font-sheet" "$out/font.png"
