# A message box dismissed by a key press returns that button's value (No: 7).
source "$(dirname "$0")/lib.sh"
start_display
start message_box
window=$(wait_window "question box")
# The key goes to the focused window: until the box has taken it, a press can
# land elsewhere, so it is pressed again until the program has ended.
for _ in $(seq 50); do
  xdotool windowactivate --sync "$window" 2>/dev/null
  xdotool key n
  timeout 0.5 tail --pid="$program_pid" -f /dev/null && break
done
finish
[ "$(cat "$work/stdout")" = $'answer 7\r' ] || fail "the program wrote: $(cat -A "$work/stdout")"
