#!/usr/bin/env bash
# Installs the Debian packages named as arguments that are not installed yet: as root directly,
# otherwise through sudo; without either it prints the one command needed and fails.
set -euo pipefail
missing=()
for pkg in "$@"; do
  if [ "$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null)" != "install ok installed" ]; then
    missing+=("$pkg")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing missing packages: ${missing[*]}"
line="apt-get install -y ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
if [ "$(id -u)" -eq 0 ]; then
  apt-get update -qq || true
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
elif command -v sudo >/dev/null 2>&1; then
  { sudo apt-get update -qq && sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"; } || {
    echo "Could not install the packages. Please run: sudo $line" >&2
    exit 1
  }
else
  echo "Missing packages. Please run as root: $line" >&2
  exit 1
fi
