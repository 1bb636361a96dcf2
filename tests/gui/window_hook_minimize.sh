# A real minimize through the window menu reaches the form's window-procedure
# hook, and the form still minimizes: the hook passes the command on.
source "$(dirname "$0")/lib.sh"
start_display
start window_hook_minimize
window=$(wait_window "hook minimize")
wait_for_output '^ready'
# The keys go to the focused window: until the form has taken the focus a
# press can land elsewhere, so they are pressed again until the program ends.
for _ in $(seq 30); do
  xdotool windowactivate --sync "$window" 2>/dev/null
  xdotool key alt+space n
  timeout 1 tail --pid="$program_pid" -f /dev/null && break
done
finish
expected=$'ready\r\nminimize command\r\nminimized 1\r\nafter\r'
[ "$(cat "$work/stdout")" = "$expected" ] ||
  fail "the program wrote: $(cat -A "$work/stdout") expected $(printf '%s' "$expected" | cat -A)"
