# An image that does not fit an image list is reported in a message box with
# an OK button; once it is dismissed the program goes on, the list unchanged.
source "$(dirname "$0")/lib.sh"
start_display
start image_list_errors
window=$(wait_window "image_list_errors")
text=$(xdotool getwindowname "$window")
[ "$text" = "image_list_errors" ] || fail "the box is titled '$text'"
for _ in $(seq 50); do
  xdotool windowactivate --sync "$window" 2>/dev/null
  xdotool key Return
  timeout 0.5 tail --pid="$program_pid" -f /dev/null && break
done
finish
[ "$(cat "$work/stdout")" = $'count 0\r\ncount 0\r' ] || fail "the program wrote: $(cat -A "$work/stdout")"
