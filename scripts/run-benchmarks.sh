#!/usr/bin/env bash
# Runs every benchmark program of a build (default build/default) one after
# the other; the figures go to standard output.
set -euo pipefail
build=${1:-build/default}
found=0
while IFS= read -r program; do
  found=1
  echo "== $program"
  "$program"
done < <(find "$build/bench" -type f -executable -name '*bench*' | sort)
[[ $found -eq 1 ]] || { echo "no benchmark programs under $build/bench" >&2; exit 1; }
