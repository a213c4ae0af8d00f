#!/usr/bin/env bash
# Times `quillmark view` end to end (parse and listing, output piped) against
# ripgrep searching the same files for the same keywords, with every core
# and with one (taskset -c 0, rg -j1). Prints the median of RUNS runs of
# each and the ratios.
# Usage: bench/scripts/compare-ripgrep.sh QUILLMARK WORKSPACE.dsw [ROOT...] [-- KEYWORD...]
#   ROOT: the folders ripgrep searches; without one, ripgrep gets the very
#   files the workspace's projects list (so neither walks more than the other).
#   KEYWORD: the keywords to list (default "// NOTE: "); "// " is always searched.
#   RUNS (default 5).
set -euo pipefail
qm=${1:?usage: compare-ripgrep.sh QUILLMARK WORKSPACE.dsw ROOT... [-- KEYWORD...]}
dsw=${2:?workspace missing}
shift 2
roots=()
while [[ $# -gt 0 && $1 != -- ]]; do roots+=("$1"); shift; done
[[ $# -gt 0 ]] && shift
keywords=("$@")
[[ ${#keywords[@]} -gt 0 ]] || keywords=("// NOTE: ")
runs=${RUNS:-5}

registry=$(mktemp)
trap 'rm -f "$registry"' EXIT
i=0
rgargs=()
for keyword in "${keywords[@]}"; do
  i=$((i + 1))
  QUILLMARK_REGISTRY=$registry "$qm" settings set "search\\search$i" "$keyword" >/dev/null
  rgargs+=(-e "$keyword")
done
rgargs+=(-e '// ')
globs=()
for ext in cpp hpp c h cxx hxx; do globs+=(--iglob "*.$ext"); done
if [[ ${#roots[@]} -eq 0 ]]; then
  # Every SOURCE= line of every project the .dsw names, made absolute.
  wsdir=$(cd "$(dirname "$dsw")" && pwd)
  while IFS= read -r dsp; do
    dsp=${dsp//\\//}
    [[ $dsp = /* ]] || dsp="$wsdir/$dsp"
    dspdir=$(dirname "$dsp")
    while IFS= read -r src; do
      src=${src//\\//}
      [[ $src = /* ]] || src="$dspdir/$src"
      roots+=("$src")
    done < <(sed -n 's/\r$//; s/^.*SOURCE=//p' "$dsp")
  done < <(sed -n 's/\r$//; s/^Project: *"[^"]*"=\(.*\) - Package Owner.*$/\1/p' "$dsw")
  globs=()
fi

# median SECONDS...
median() { printf '%s\n' "$@" | sort -g | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

# timed COMMAND...: wall seconds of one run, output piped.
timed() {
  local start end
  start=$(date +%s.%N)
  "$@" | cat >/dev/null
  end=$(date +%s.%N)
  echo "$end - $start" | bc
}

measure() {
  local label=$1
  shift
  local times=()
  for ((r = 0; r < runs; r++)); do times+=("$(timed "$@")"); done
  local m
  m=$(median "${times[@]}")
  printf '%-28s %8.3f s   (runs: %s)\n' "$label" "$m" "${times[*]}" >&2
  echo "$m"
}

export QUILLMARK_REGISTRY=$registry
lines=$("$qm" view --format json "$dsw" 2>/dev/null | wc -l)  # json: no banner line
echo "workspace $dsw, keywords: ${keywords[*]}, $lines lines listed, $(nproc) cores" >&2
"$qm" view "$dsw" >/dev/null 2>&1 || true  # warm the page cache
rg --no-ignore -F -n "${rgargs[@]}" "${globs[@]}" "${roots[@]}" >/dev/null || true

qm_all=$(measure "quillmark view" "$qm" view "$dsw")
rg_all=$(measure "rg -F -n" rg --no-ignore -F -n "${rgargs[@]}" "${globs[@]}" "${roots[@]}")
qm_one=$(measure "quillmark view, taskset -c 0" taskset -c 0 "$qm" view "$dsw")
rg_one=$(measure "rg -F -n -j1" rg --no-ignore -j1 -F -n "${rgargs[@]}" "${globs[@]}" "${roots[@]}")
printf 'ratio all threads: %.2f (target <= 0.8)\n' "$(echo "$qm_all / $rg_all" | bc -l)"
printf 'ratio one thread:  %.2f (target <= 1.0)\n' "$(echo "$qm_one / $rg_one" | bc -l)"
