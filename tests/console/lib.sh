# Helpers of the terminal tests, sourced by each test script:
#   test.sh TOOLS RUNTIME [RUNNER]
# TOOLS holds tailasm and tailbind; RUNTIME is the runtime to bind to (tailrun
# or tailrun.exe); RUNNER runs it (scripts/wine-run for the Windows build).
# The program runs in an 80 x 25 tmux pane of a tmux server of its own; the
# test sends keys with send-keys and reads the screen with capture-pane.
set -uo pipefail

tools=$1
runtime=$2
runner=${3:-}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
work=$(mktemp -d)
socket="tailrun-test-$$"
ext=""
[[ "$runtime" == *.exe ]] && ext=.exe
# Programs start slowly under emulation: waits are generous, and end as soon
# as what they wait for is there.
wait_limit=${TAILRUN_TERMINAL_WAIT:-90}

unset TMUX
tmux_() { tmux -L "$socket" -f /dev/null "$@"; }
cleanup() {
  tmux_ kill-server 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  echo "--- screen:"
  screen_text | cat -A | sed -n '1,25p'
  [ -f "$work/stderr" ] && { echo "--- stderr:"; cat "$work/stderr"; }
  exit 1
}

# bind NAME: assembles tests/console/NAME.tasm and binds it to the runtime.
bind() {
  "$tools/tailasm" "$here/$1.tasm" -o "$work/$1.img" || fail "cannot assemble $1"
  "$tools/tailbind" "$runtime" "$work/$1.img" -o "$work/$1$ext" || fail "cannot bind $1"
}

# start NAME [ARGS...]: runs the bound program in a fresh pane. The terminal's
# settings before and after, and the exit code, land in the work folder.
start() {
  local name=$1
  shift
  bind "$name"
  # Wine's console host gives the terminal its settings back as it ends,
  # which can be a moment after the program has ended: the settings after
  # are read until they are the ones before, for a few seconds at most.
  cat > "$work/run.sh" <<SCRIPT
cd "$work"
stty -g > before.stty
$runner ./$name$ext $* 2> stderr
code=\$?
for i in \$(seq 50); do
  stty -g > settings.stty
  cmp -s before.stty settings.stty && break
  sleep 0.1
done
mv settings.stty after.stty
echo \$code > exit.code
sleep 3600
SCRIPT
  tmux_ new-session -d -x 80 -y 25 -s test "bash $work/run.sh" || fail "tmux did not start"
}

screen_text() { tmux_ capture-pane -p -t test 2>/dev/null; }
screen_colours() { tmux_ capture-pane -p -e -t test; }
screen_line() { screen_text | sed -n "$(($1 + 1))p"; }
pane() { tmux_ display -p -t test "$1"; }
keys() { tmux_ send-keys -t test "$@"; }

# wait_for TEXT: until the screen shows the text.
wait_for() {
  local deadline=$((SECONDS + wait_limit))
  until screen_text | grep -qF -- "$1"; do
    [ $SECONDS -lt $deadline ] || fail "the screen never showed: $1"
    sleep 0.2
  done
}

# wait_exit: until the program has ended; prints its exit code.
wait_exit() {
  local deadline=$((SECONDS + wait_limit))
  until [ -s "$work/exit.code" ] && [ -s "$work/after.stty" ]; do
    [ $SECONDS -lt $deadline ] || fail "the program did not end"
    sleep 0.2
  done
  cat "$work/exit.code"
}

# expect_colours LINE TEXT CODE...: the colour codes (SGR numbers) set right
# before TEXT on screen line LINE (0-based) include each CODE.
expect_colours() {
  local line=$1 text=$2
  shift 2
  local codes
  codes=" $(screen_colours | sed -n "$((line + 1))p" | grep -oE $'(\e\\[[0-9;]*m)+'"$text" |
    head -1 | grep -oE '[0-9]+' | tr '\n' ' ')"
  for code in "$@"; do
    [[ "$codes" == *" $code "* ]] || fail "'$text' on line $line has colour codes '$codes', lacking $code"
  done
}

expect_eq() {
  [ "$1" == "$2" ] || fail "$3: got '$1', expected '$2'"
}

# The terminal is as the program found it once it has ended.
expect_terminal_restored() {
  [ "$(wait_exit)" == 0 ] || fail "exit code $(cat "$work/exit.code")"
  cmp -s "$work/before.stty" "$work/after.stty" || fail "the terminal settings were not restored"
}
