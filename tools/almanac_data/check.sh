#!/bin/sh
# check.sh: regenerates the almanac day tables and the lunar calendar
# tables into a scratch folder and compares them with the committed ones
# under data/almanac and data/lunar_calendar. Exits non-zero
# (and shows the difference) when they differ, so the committed data can
# never drift from its generator. Runs from any working directory.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)

if [ ! -d "$here/node_modules" ]; then
  (cd "$here" && npm ci --no-audit --no-fund)
fi

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

(cd "$here" && node generate.js "$scratch/almanac") >/dev/null
(cd "$here" && node lunar_calendar.js "$scratch/lunar_calendar") >/dev/null

status=0
for table in almanac/almanac_days.tsv almanac/trad_almanac_days.tsv \
             lunar_calendar/lunar_years.tsv lunar_calendar/solar_terms.tsv; do
  if ! diff -u "$repo/data/$table" "$scratch/$table" >"$scratch/diff" 2>&1; then
    echo "check.sh: data/$table differs from its generator's output:" >&2
    head -n 40 "$scratch/diff" >&2
    status=1
  fi
done
if [ "$status" -eq 0 ]; then
  echo "check.sh: data/almanac and data/lunar_calendar match their generators"
fi
exit "$status"
