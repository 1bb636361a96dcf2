# A modal form: its events arrive in order, a real click reaches the mouse
# and click handlers with client coordinates, the canvas pixels read back,
# and closing ends the modal loop with the form hidden.
source "$(dirname "$0")/lib.sh"
start_display
start form_events
wait_window "form events" > /dev/null
wait_for_output '^origin '
read -r _ ox oy < <(grep '^origin ' "$work/stdout" | tr -d '\r')
screenshot form_events
xdotool mousemove $((ox + 20)) $((oy + 30)) click 1
finish
expected=$'show form events\r\nvisible 0\r\norigin '"$ox $oy"$'\r\ndown 0 20,30\r\nclick\r\n'
expected+=$'pixels 255 16777215 65280 16711680 16777215\r\nup 20,30\r\nclose 1\r\nafter 0 20,30\r'
[ "$(cat "$work/stdout")" = "$expected" ] ||
  fail "events: $(cat -A "$work/stdout") expected $(printf '%s' "$expected" | cat -A)"
