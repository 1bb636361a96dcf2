# Helpers of the window tests, sourced by each test script:
#   test.sh TOOLS RUNTIME [RUNNER]
# TOOLS holds tailasm and tailbind; RUNTIME is the Windows runtime to bind to;
# RUNNER runs it (scripts/wine-run).
set -uo pipefail

tools=$1
runtime=$2
runner=${3:-}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
work=$(mktemp -d)
xvfb_pid=""

cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  [ -f "$work/stderr" ] && { echo "--- stderr:"; cat "$work/stderr"; }
  exit 1
}

# Points DISPLAY at the Wine session's display (scripts/wine-prefix): Wine
# keeps one desktop and one clipboard per server, on the display its first
# program saw, so every program of a session shares it and the window tests
# take turns. Without a session, the test starts an Xvfb of its own.
start_display() {
  local session_env
  session_env=$(source "$here/../../scripts/wine-env.sh" && echo "$session_dir/env")
  if [ -f "$session_env" ]; then
    source "$session_env"
    return 0
  fi
  Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp > "$work/display" 2> "$work/xvfb.log" &
  xvfb_pid=$!
  local i
  for i in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
  done
  [ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
  export DISPLAY=":$(head -1 "$work/display")"
}

# run NAME: assembles tests/gui/NAME.tasm, binds it and runs it to its end;
# its standard output lands in $work/stdout.
run() {
  local name=$1
  "$tools/tailasm" "$here/$name.tasm" -o "$work/$name.img" || fail "cannot assemble $name"
  "$tools/tailbind" "$runtime" "$work/$name.img" -o "$work/$name.exe" || fail "cannot bind $name"
  (cd "$work" && timeout 120 $runner "./$name.exe" > stdout 2> stderr) || fail "$name exited with $?"
}

# start NAME [SOURCE]: as run, but in the background; finish waits for its end.
program_pid=""
start() {
  local name=$1 source=${2:-$here/$1.tasm}
  "$tools/tailasm" "$source" -o "$work/$name.img" || fail "cannot assemble $name"
  "$tools/tailbind" "$runtime" "$work/$name.img" -o "$work/$name.exe" || fail "cannot bind $name"
  (cd "$work" && exec timeout 120 $runner "./$name.exe" > stdout 2> stderr) &
  program_pid=$!
}

finish() {
  wait "$program_pid" || fail "the program exited with $?"
}

# wait_for_output PATTERN [SECONDS]: until a line of the program's output
# matches (a grep pattern); fails after the bound (30 s).
wait_for_output() {
  local i limit=$(( ${2:-30} * 10 ))
  for ((i = 0; i < limit; i++)); do
    grep -q -- "$1" "$work/stdout" 2>/dev/null && return 0
    kill -0 "$program_pid" 2>/dev/null || break
    sleep 0.1
  done
  fail "no output line matching '$1'; the program wrote: $(cat "$work/stdout" 2>/dev/null)"
}

# wait_window TITLE: the X window of the program's window with that title.
wait_window() {
  timeout 30 xdotool search --sync --onlyvisible --name "^$1\$" | head -1 ||
    fail "no window '$1' appeared"
}

# screenshot NAME: the whole display, kept beside the test's work as an artefact.
screenshot() {
  local dir=${TAILRUN_ARTEFACTS:-$here/../../build/gui-artefacts}
  mkdir -p "$dir" && import -window root "$dir/$1.png"
}
