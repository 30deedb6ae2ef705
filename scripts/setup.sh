#!/usr/bin/env bash
# Installs the Debian packages of scripts/packages.txt that are missing and
# configures the build folders.  Sourced by run.sh and test.sh.
set -euo pipefail

VORPLEX_TOP=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

vorplex_install_packages() {
  local missing=()
  local pkg
  while read -r pkg; do
    [[ -z "$pkg" || "$pkg" == \#* ]] && continue
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$pkg")
    fi
  done < "$VORPLEX_TOP/scripts/packages.txt"
  if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    local sudo=""
    [[ $(id -u) -ne 0 ]] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
  fi
}

# vorplex_configure <build dir> <cmake args...>
vorplex_configure() {
  local dir=$1
  shift
  if [[ ! -f "$dir/build.ninja" ]]; then
    cmake -S "$VORPLEX_TOP" -B "$dir" -G Ninja "$@"
  fi
}
