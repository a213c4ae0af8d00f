#!/usr/bin/env bash
# Runs every libFuzzer target of a build made with the fuzz preset for a
# bounded time, starting from its seed corpus (fuzz/<target>/corpus).
# Usage: scripts/run-fuzzers.sh BUILD_DIR [SECONDS]   (default 30 per target,
# or $FUZZ_SECONDS). Exits non-zero when a target crashes; the crashing input
# is kept in BUILD_DIR/fuzz-artifacts and belongs in a regression test row.
set -euo pipefail
build=${1:?usage: run-fuzzers.sh BUILD_DIR [SECONDS]}
seconds=${2:-${FUZZ_SECONDS:-30}}
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$build" && pwd)

if [[ ! -d "$build/fuzz" ]]; then
  echo "run-fuzzers: $build has no fuzz targets (cmake --preset fuzz)" >&2
  exit 1
fi
mapfile -t targets < <(find "$build/fuzz" -type f -name 'qm_fuzz_*' -perm -u+x | sort)
if [[ ${#targets[@]} -eq 0 ]]; then
  echo "run-fuzzers: no fuzz targets built in $build/fuzz" >&2
  exit 1
fi

artifacts="$build/fuzz-artifacts"
mkdir -p "$artifacts"
failed=()
for target in "${targets[@]}"; do
  name=$(basename "$target")
  folder=$(dirname "${target#"$build"/}")  # fuzz/regex, as in the source tree
  seeds="$root/$folder/corpus"
  work=$(mktemp -d)
  options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
           -artifact_prefix="$artifacts/$name-")
  for dict in "$root/$folder"/*.dict; do
    [[ -f "$dict" ]] && options+=(-dict="$dict")
  done
  corpora=("$work")
  [[ -d "$seeds" ]] && corpora+=("$seeds")
  echo "run-fuzzers: $name for ${seconds}s"
  if ! "$target" "${options[@]}" "${corpora[@]}" 2>"$work.log"; then
    tail -n 40 "$work.log" >&2
    failed+=("$name")
  else
    grep -E '^stat::number_of_executed_units|^Done' "$work.log" || true
  fi
  rm -rf "$work" "$work.log"
done

if [[ ${#failed[@]} -gt 0 ]]; then
  echo "run-fuzzers: crashes in ${failed[*]}; inputs in $artifacts" >&2
  exit 1
fi
echo "run-fuzzers: ${#targets[@]} targets ran clean"
