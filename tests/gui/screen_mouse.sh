# The screen functions see the display's size and the mouse where xdotool put
# it, at a place chosen anew for each run.
source "$(dirname "$0")/lib.sh"
start_display
read -r width height < <(xdotool getdisplaygeometry) || fail "no display geometry"
x=$((RANDOM % (width - 200) + 100))
y=$((RANDOM % (height - 200) + 100))
xdotool mousemove --sync "$x" "$y" || fail "cannot move the mouse"
run screen_mouse
expected=$(printf 'screen %dx%d\r\nmouse %d,%d\r' "$width" "$height" "$x" "$y")
[ "$(cat "$work/stdout")" = "$expected" ] ||
  fail "expected $(printf %s "$expected" | cat -A), the program wrote: $(cat -A "$work/stdout")"
