# Sourced by the Wine helpers: a 32-bit Wine prefix inside the build folder,
# quiet, without the Mono and Gecko installers.
repo_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
export WINEARCH=win32
export WINEPREFIX="${TAILRUN_WINEPREFIX:-$repo_root/build/win32/wine}"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
