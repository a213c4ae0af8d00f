#!/usr/bin/env bash
# Times `quillmark view` end to end (parse and listing, output piped) against
# ripgrep searching the same files for the same keywords, with every core
# and with one (taskset -c CORE, rg -j1). Prints the median of RUNS runs of
# each, the ratios and the peak resident memory (RSS) of each.
# Usage: bench/scripts/compare-ripgrep.sh QUILLMARK WORKSPACE.dsw [ROOT...] [-- KEYWORD...]
#   ROOT: the folders ripgrep searches; without one, ripgrep gets the very
#   files the workspace's projects list (so neither walks more than the other).
#   KEYWORD: the keywords to list (default "// NOTE: "); "// " is always searched.
#   RUNS (default 5), CORE (default 0): the core of the one-core runs.
#   The runs of the two programs alternate, so a load that changes
#   meanwhile falls on both alike.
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
filelist=$(mktemp)
trap 'rm -f "$registry" "$registry.lock" "$filelist"' EXIT
core=${CORE:-0}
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

# A long list of files does not fit one command line: xargs hands it to rg
# in as few runs as fit.
printf '%s\0' "${roots[@]}" >"$filelist"
search() { xargs -0 -a "$filelist" rg "$@"; }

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

# rss COMMAND...: peak resident memory in MB of one run.
rss() {
  /usr/bin/time -f '%M' -o "$filelist.rss" "$@" >/dev/null 2>&1 || true
  echo "scale=1; $(tail -1 "$filelist.rss") / 1024" | bc
  rm -f "$filelist.rss"
}

# pair LABEL-A LABEL-B -- COMMAND-A... -- COMMAND-B...: the medians of
# RUNS alternating runs of each, "A B".
pair() {
  local la=$1 lb=$2
  shift 3
  local a=() b=()
  while [[ $1 != -- ]]; do a+=("$1"); shift; done
  shift
  b=("$@")
  local ta=() tb=()
  for ((r = 0; r < runs; r++)); do
    ta+=("$(timed "${a[@]}")")
    tb+=("$(timed "${b[@]}")")
  done
  local ma mb
  ma=$(median "${ta[@]}")
  mb=$(median "${tb[@]}")
  printf '%-30s %8.3f s   (runs: %s)\n' "$la" "$ma" "${ta[*]}" >&2
  printf '%-30s %8.3f s   (runs: %s)\n' "$lb" "$mb" "${tb[*]}" >&2
  echo "$ma $mb"
}

export QUILLMARK_REGISTRY=$registry
lines=$("$qm" view --format json "$dsw" 2>/dev/null | wc -l)  # json: no banner line
echo "workspace $dsw, keywords: ${keywords[*]}, $lines lines listed, ${#roots[@]} roots, $(nproc) cores" >&2
"$qm" view "$dsw" >/dev/null 2>&1 || true  # warm the page cache
search --no-ignore -F -n "${rgargs[@]}" "${globs[@]}" >/dev/null || true

read -r qm_all rg_all < <(pair "quillmark view" "rg -F -n" -- \
  "$qm" view "$dsw" -- search --no-ignore -F -n "${rgargs[@]}" "${globs[@]}")
read -r qm_one rg_one < <(pair "quillmark view, taskset -c $core" "rg -F -n -j1" -- \
  taskset -c "$core" "$qm" view "$dsw" -- \
  taskset -c "$core" xargs -0 -a "$filelist" rg --no-ignore -j1 -F -n "${rgargs[@]}" "${globs[@]}")
read -r direct_all direct_one < <(pair "direct path (--format gnu)" "direct path, one core" -- \
  "$qm" view --format gnu "$dsw" -- taskset -c "$core" "$qm" view --format gnu "$dsw")
printf 'ratio all threads: %.2f (target <= 0.8)\n' "$(echo "$qm_all / $rg_all" | bc -l)"
printf 'ratio one thread:  %.2f (target <= 1.0)\n' "$(echo "$qm_one / $rg_one" | bc -l)"
printf 'add-in path / direct path: %.2f all threads, %.2f one thread (target <= 1.05)\n' \
  "$(echo "$qm_all / $direct_all" | bc -l)" "$(echo "$qm_one / $direct_one" | bc -l)"
printf 'peak RSS: quillmark view %s MB, rg %s MB\n' "$(rss "$qm" view "$dsw")" \
  "$(rss xargs -0 -a "$filelist" rg --no-ignore -F -n "${rgargs[@]}" "${globs[@]}")"
