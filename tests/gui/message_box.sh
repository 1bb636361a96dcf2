# A message box dismissed by a key press returns that button's value (No: 7).
source "$(dirname "$0")/lib.sh"
start_display
start message_box
window=$(wait_window "question box")
xdotool windowactivate --sync "$window" 2>/dev/null
xdotool key --window "$window" n
finish
[ "$(cat "$work/stdout")" = $'answer 7\r' ] || fail "the program wrote: $(cat -A "$work/stdout")"
