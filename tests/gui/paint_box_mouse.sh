# A real click on a paint box reaches its mouse down, click and mouse up
# handlers with the button, the position in the paint box and the sender.
source "$(dirname "$0")/lib.sh"
start_display
start paint_box_mouse
wait_for_output ready
window=$(wait_window "paint box mouse")
eval "$(xdotool getwindowgeometry --shell "$window")"
# The form has no border: its client area starts at the window's corner, and
# the paint box 10 pixels right of it and 20 down.
xdotool mousemove --sync $((X + 15)) $((Y + 26)) click 1
finish
expected=$'ready\r\ndown 0 5 6 9\r\nclick 9\r\nup 0 5 6 9\r\nafter\r'
[ "$(cat "$work/stdout")" = "$expected" ] || fail "the program wrote: $(cat -A "$work/stdout")"
