# Sourced by the Wine helpers: the 64-bit Wine prefix of the Windows test build
# (build/win64/wine), quiet, without the Mono and Gecko installers. Wine's
# 64-bit loader is called directly: the `wine` wrapper would prefer the 32-bit
# one, which this kind of machine runs only under emulation.
repo_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
export WINEARCH=win64
export WINEPREFIX="${TAILRUN_WINEPREFIX:-$repo_root/build/win64/wine}"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
wine64=/usr/lib/wine/wine64
[ -x "$wine64" ] || wine64=$(command -v wine64 || echo wine64)
# The session's services, started with the Wine server by scripts/wine-prefix:
# one X display and one print spooler that every program of the session
# shares (Wine keeps one desktop and one list of printers per server).
session_dir="$WINEPREFIX-session"
