#!/usr/bin/env bash
# Runs a Windows program under Wine in the build's own Wine prefix (made on first use), quietly:
# the emulator ctest starts the cross-built tests with.
#   VBELT_WINEPREFIX  the prefix (default: wine/ beside this build's CMakeCache.txt, or ~/.wine)
set -euo pipefail
wine=$(command -v wine64 || true)
[ -n "$wine" ] || wine=/usr/lib/wine/wine64
export WINEPREFIX=${VBELT_WINEPREFIX:-${WINEPREFIX:-$HOME/.wine}}
export WINEDEBUG=${WINEDEBUG:--all}
# Qt on Windows logs to the debugger unless told otherwise; ctest reads standard output.
export QT_FORCE_STDERR_LOGGING=1
# No Mono or Gecko installer dialogs while the prefix is made, and no menu integration: Wine's
# winemenubuilder would copy every Start-menu entry and icon into the host's ~/.local and ~/.config.
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=};winemenubuilder.exe=d"
# Qt's offscreen platform on Windows reads fonts from one folder only: the Song face's.
if [ -z "${QT_QPA_FONTDIR:-}" ] && [ -f /usr/share/fonts/truetype/arphic/uming.ttc ]; then
  export QT_QPA_FONTDIR='Z:\usr\share\fonts\truetype\arphic'
fi
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  mkdir -p "$WINEPREFIX"
  "$wine" wineboot --init >/dev/null 2>&1 || true
  "$(dirname "$wine")/wineserver" -w 2>/dev/null || wineserver -w 2>/dev/null || true
fi
# Wine links the user's Documents, Desktop and the like to the host's home (or its XDG folders):
# the prefix's own folders keep what the Windows programs save there inside the prefix.
for shell in "$WINEPREFIX"/drive_c/users/*/{Desktop,Documents,Downloads,Music,Pictures,Videos,Templates}; do
  if [ -L "$shell" ]; then
    # Another test started at the same moment may have made the folder already.
    rm -f "$shell" 2>/dev/null || true
    mkdir -p "$shell"
  fi
done
# Wine keeps the host's QT_* variables from Windows programs (they are meant for the host's Qt) and
# passes WINEQT_* on as QT_*.
while IFS= read -r name; do
  export "WINE$name=${!name}"
done < <(compgen -e | grep '^QT_' || true)
exec "$wine" "$@"
