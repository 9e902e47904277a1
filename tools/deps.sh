#!/usr/bin/env bash
# Installs the Debian packages a part of the build needs when one is missing: with apt-get as
# root, otherwise it prints the exact command to run and fails.
#   tools/deps.sh [GROUP...]   GROUP is a file tools/packages/GROUP.txt (default: build)
set -euo pipefail
dir="$(cd "$(dirname "$0")" && pwd)/packages"
groups=("$@")
[ ${#groups[@]} -eq 0 ] && groups=(build)
packages=()
for g in "${groups[@]}"; do
  [ -f "$dir/$g.txt" ] || { echo "deps.sh: no package list $dir/$g.txt" >&2; exit 2; }
  while read -r p _; do
    case "$p" in ''|'#'*) continue ;; esac
    packages+=("$p")
  done <"$dir/$g.txt"
done
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
if [ "$(id -u)" -eq 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get install -y --no-install-recommends "${missing[@]}" >/dev/null ||
    { apt-get update >/dev/null && apt-get install -y --no-install-recommends "${missing[@]}" >/dev/null; }
else
  echo "blockshift needs these Debian packages. Install them with:" >&2
  echo "  sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi
