# Real clicks inside an MDI child reach the child's handlers: the second
# click lands 10 pixels right and 5 down of the first, and the coordinates
# the handler receives move by the same, in the child's client area.
source "$(dirname "$0")/lib.sh"
start_display
start mdi_click
wait_window "mdi frame" > /dev/null
wait_for_output '^origin '
read -r _ ox oy < <(grep '^origin ' "$work/stdout" | tr -d '\r')
x=$((ox + 80)) y=$((oy + 80))
xdotool mousemove "$x" "$y" click 1
wait_for_output '^click 1'
screenshot mdi_click
xdotool mousemove $((x + 10)) $((y + 5)) click 1
finish
read -r _ _ x1 y1 _ < <(grep '^down ' "$work/stdout" | head -1 | tr -d '\r')
[ -n "$x1" ] && [ "$x1" -gt 0 ] && [ "$x1" -lt 200 ] && [ "$y1" -gt 0 ] && [ "$y1" -lt 150 ] ||
  fail "the first click is outside the child's client area: $(cat "$work/stdout")"
expected=$'origin '"$ox $oy"$'\ndown 0 '"$x1 $y1"$' mdi child\nclick 1\n'
expected+=$'down 0 '"$((x1 + 10)) $((y1 + 5))"$' mdi child\nclick 2\nclose 1\nafter 0 1'
[ "$(tr -d '\r' < "$work/stdout")" = "$expected" ] ||
  fail "events: $(cat -A "$work/stdout") expected $(printf '%s' "$expected" | cat -A)"
