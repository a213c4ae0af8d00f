#!/usr/bin/env bash
# Installs the npm packages of scripts/npm-tools.txt into build/tools of the
# source tree (build/tools/node_modules/.bin). Does nothing when each is
# there at its version. When npm or the registry cannot be had it says so
# and goes on: the tests that need a tool fail, naming it.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
tools="$here/../build/tools"
wanted=()
while read -r spec; do
  [[ -z "$spec" || "$spec" == \#* ]] && continue
  name=${spec%@*}
  version=${spec##*@}
  manifest="$tools/node_modules/$name/package.json"
  if [[ -f "$manifest" ]] && grep -q "\"version\": *\"$version\"" "$manifest"; then
    continue
  fi
  wanted+=("$spec")
done <"$here/npm-tools.txt"
[[ ${#wanted[@]} -eq 0 ]] && exit 0

if ! command -v npm >/dev/null; then
  echo "install-npm-tools: npm is not installed; not installing ${wanted[*]}" >&2
  exit 0
fi
echo "install-npm-tools: installing ${wanted[*]} into build/tools" >&2
mkdir -p "$tools"
[[ -f "$tools/package.json" ]] || echo '{"private": true}' >"$tools/package.json"
if ! npm install --prefix "$tools" --no-audit --no-fund --no-save "${wanted[@]}" >&2; then
  echo "install-npm-tools: could not install ${wanted[*]} from the npm registry" >&2
fi
exit 0
