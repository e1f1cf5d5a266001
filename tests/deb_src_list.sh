#!/usr/bin/env bash
# The deb-src list the Windows build fetches Qt's source through, read from sample apt source files:
# deb822 and one-line entries, options kept, other releases, disabled entries and CD-ROMs left out,
# and a clear failure when no entry serves the release.
set -euo pipefail
script=$(cd "$(dirname "$0")/.." && pwd)/scripts/windows/deb-src-list.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
expect() {
  local name=$1 want=$2 got
  got=$(bash "$script" bookworm "$work/sources.list" "$work/parts" 2>&1) || got="FAILED: $got"
  if [ "$got" != "$want" ]; then
    printf 'FAIL %s\n--- expected\n%s\n--- got\n%s\n' "$name" "$want" "$got"
    failed=1
  else
    echo "PASS $name"
  fi
}

mkdir "$work/parts"
cat >"$work/parts/debian.sources" <<'SRC'
Types: deb
# a mirror of the archive
URIs: http://mirror.example.org/debian
Suites: bookworm
 bookworm-updates
Components: main contrib
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb deb-src
URIs: http://proxy.example.org:3142/debian-security
Suites: bookworm-security
Components: main
Signed-By:
 -----BEGIN PGP PUBLIC KEY BLOCK-----
 .
 mQINBGPL0BUBEADmW5NdOOHwPIJlgPu6JDcKw/NZJPR8lsD3K87ZM18gzyQZJD+w
 -----END PGP PUBLIC KEY BLOCK-----

Types: deb
URIs: http://old.example.org/debian
Suites: bookworm
Components: main
Enabled: no

Types: deb
URIs: https://deb.nodesource.com/node_20.x
Suites: nodistro
Components: main
SRC
expect "deb822 entries" "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://mirror.example.org/debian bookworm main contrib
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://mirror.example.org/debian bookworm-updates main contrib
deb-src http://proxy.example.org:3142/debian-security bookworm-security main"

rm "$work/parts/debian.sources"
cat >"$work/sources.list" <<'SRC'
# deb http://commented.example.org/debian bookworm main
deb [arch=amd64 signed-by=/etc/apt/keyrings/mirror.gpg] http://mirror.example.org/debian bookworm main non-free-firmware # firmware
deb-src http://mirror.example.org/debian bookworm main non-free-firmware
deb cdrom:[Debian GNU/Linux 12]/ bookworm main
deb http://mirror.example.org/debian bullseye main
SRC
cat >"$work/parts/security.list" <<'SRC'
deb	http://security.example.org/debian-security	bookworm-security	main
SRC
expect "one-line entries" "deb-src [arch=amd64 signed-by=/etc/apt/keyrings/mirror.gpg] http://mirror.example.org/debian bookworm main non-free-firmware
deb-src http://mirror.example.org/debian bookworm main non-free-firmware
deb-src http://security.example.org/debian-security bookworm-security main"

printf 'deb http://mirror.example.org/debian bullseye main\n' >"$work/sources.list"
rm "$work/parts/security.list"
expect "no entry for the release" "FAILED: No apt source for Debian bookworm in $work/sources.list or $work/parts/ (deb or deb-src entries of suite bookworm): add one so that apt can fetch Debian's sources."
exit $failed
