#!/usr/bin/env bash
# Builds a Visual C++ workspace for any source trees, so the engine can be
# measured on real code: one project per top-level folder of every ROOT
# (the files at a root's top form a project named after the root), each
# project listing that folder's sources by absolute path. Hidden folders are
# skipped, as `quillmark view DIR` and ripgrep skip them.
# Usage: bench/scripts/make-workspace.sh OUT_DIR ROOT...   (writes OUT_DIR/all.dsw)
set -euo pipefail
out=${1:?usage: make-workspace.sh OUT_DIR ROOT...}
shift
[[ $# -gt 0 ]] || { echo "make-workspace: no source tree given" >&2; exit 2; }
mkdir -p "$out"
out=$(cd "$out" && pwd)
dsw="$out/all.dsw"
: >"$dsw"
files=0
sources=(-type f \( -iname '*.cpp' -o -iname '*.hpp' -o -iname '*.c' -o -iname '*.h' -o -iname '*.cxx' -o -iname '*.hxx' \))

# write_project NAME FIND-ARGS...: one .dsp listing what find prints.
write_project() {
  local name=$1
  shift
  local dsp="$out/$name.dsp"
  find "$@" -not -path '*/.*' "${sources[@]}" -print 2>/dev/null | LC_ALL=C sort |
    sed 's/^/SOURCE=/' >"$dsp"
  local count
  count=$(wc -l <"$dsp")
  if [[ $count -eq 0 ]]; then
    rm -f "$dsp"
    return
  fi
  files=$((files + count))
  printf 'Project: "%s"=.\\%s.dsp - Package Owner=<4>\r\n' "$name" "$name" >>"$dsw"
}

n=0
for root in "$@"; do
  root=$(cd "$root" && pwd)
  n=$((n + 1))
  base=$(basename "$root")
  write_project "r${n}-${base}" "$root" -maxdepth 1
  while IFS= read -r -d '' dir; do
    write_project "r${n}-${base}-$(basename "$dir")" "$dir"
  done < <(find "$root" -mindepth 1 -maxdepth 1 -type d -not -name '.*' -print0 | LC_ALL=C sort -z)
done
echo "$dsw: $(grep -c '^Project:' "$dsw") projects, $files files"
