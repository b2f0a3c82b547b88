#!/usr/bin/env bash
# Writes every day of 1901 .. 2099 as the lunar tables' generator sees it:
# write_days_file.sh FILE. Without Node.js (or its pinned packages) it
# removes FILE and succeeds, and the walk over the days skips itself.
set -euo pipefail
out="$1"
generator="$(cd "$(dirname "$0")/../../tools/almanac_data" && pwd)"
rm -f "$out"
if ! command -v node >/dev/null 2>&1; then
  echo "Node.js is not installed: the day list is not written"
  exit 0
fi
if [ ! -d "$generator/node_modules" ] &&
   ! (cd "$generator" && npm ci --no-audit --no-fund >/dev/null 2>&1); then
  echo "the generator's packages cannot be installed: the day list is not written"
  exit 0
fi
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
(cd "$generator" && node lunar_calendar.js "$scratch" --days "$out.part")
mv "$out.part" "$out"
