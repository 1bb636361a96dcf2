# A modal form driven by real input from xdotool: the application's hint
# event follows the mouse onto the form and off it, typed keys reach the key
# handlers with their codes and shift state in order (xdotool lets go of
# Shift before the key it modifies), a key makes the form
# resize itself, the unbound hint event stays silent, a click is reported
# and Escape closes the form, ending the modal loop.
source "$(dirname "$0")/lib.sh"
start_display
start form_input
window=$(wait_window "form input")
wait_for_output '^origin '
read -r _ ox oy < <(grep '^origin ' "$work/stdout" | tr -d '\r')
xdotool mousemove $((ox + 20)) $((oy + 20))
wait_for_output '^hint \[Long text\]'
xdotool mousemove 5 5
wait_for_output '^hint \[\]'

# Keys go to the focused window: "x" is pressed until the form has taken one.
focused=""
for _ in $(seq 50); do
  xdotool windowactivate --sync "$window" 2>/dev/null
  xdotool key x
  for _ in $(seq 10); do
    grep -q '^up 88 ' "$work/stdout" && { focused=1; break; }
    sleep 0.05
  done
  [ -n "$focused" ] && break
done
[ -n "$focused" ] || fail "the form never took a key: $(cat "$work/stdout")"
mark=$(wc -l < "$work/stdout")

xdotool key a shift+b r
wait_for_output '^resize '
xdotool key u
wait_for_output '^unbound'
xdotool mousemove $((ox + 30)) $((oy + 30)) click 1
wait_for_output '^click'
xdotool key Escape
finish

before=$(head -n "$mark" "$work/stdout" | tr -d '\r' | grep -v -e '^down 88 ' -e '^press 120$' -e '^up 88 ')
expected_before=$'origin '"$ox $oy"$'\nhint [Long text]\nhint []'
[ "$before" = "$expected_before" ] || fail "before the keys: $before"
after=$(tail -n +"$((mark + 1))" "$work/stdout" | tr -d '\r')
expected=$'down 65 0\npress 97\nup 65 0\ndown 16 256\ndown 66 256\npress 66\nup 16 0\nup 66 0\n'
expected+=$'down 82 0\npress 114\nresize +20\nup 82 0\ndown 85 0\npress 117\nunbound\nup 85 0\n'
expected+=$'click\ndown 27 0\nclose 1\nafter 0'
[ "$after" = "$expected" ] || fail "events: $(printf '%s' "$after" | cat -A) expected $(printf '%s' "$expected" | cat -A)"
