#!/usr/bin/env bash
# Installs the Debian packages named as arguments that are not installed yet: as root directly,
# otherwise through sudo; without either it prints the one command needed and fails.
# VBELT_PACKAGE_INSTALL=0 keeps the system's packages as they are: it names what is missing and the
# command that would install it, and fails, so nothing runs without its tools.
set -euo pipefail
missing=()
for pkg in "$@"; do
  if [ "$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null)" != "install ok installed" ]; then
    missing+=("$pkg")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0
line="apt-get install -y ${missing[*]}"
if [ "${VBELT_PACKAGE_INSTALL:-1}" = 0 ]; then
  echo "Missing packages, not installed (VBELT_PACKAGE_INSTALL=0). To install them, run as root: $line" >&2
  exit 1
fi
echo "Installing missing packages: ${missing[*]}"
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
