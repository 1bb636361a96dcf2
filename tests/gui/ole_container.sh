# An embedded document seen on the screen: the container draws it in its
# colour at its own size, a click on the container reaches the program's
# mouse handler, the object shown in place draws itself there, and a key
# reaches the container's key handler.
source "$(dirname "$0")/lib.sh"
start_display

# pixel X Y: the screen's colour there as RRGGBB.
pixel() {
  import -window root -crop "1x1+$1+$2" -depth 8 txt:- | grep -o '#[0-9A-Fa-f]\{6\}' | head -1 | tr -d '#'
}

expect_pixel() {  # what, x, y, RRGGBB
  local got
  got=$(pixel "$2" "$3")
  [ "$got" = "$4" ] || { screenshot "ole_container_$1"; fail "$1: pixel $2,$3 is $got, expected $4"; }
}

start ole_container
wait_window "ole container" > /dev/null
wait_for_output '^origin '
read -r _ ox oy < <(grep '^origin ' "$work/stdout" | tr -d '\r')
sleep 0.5  # the first paint
# The object is one inch by half an inch (96 x 48 pixels) at 20,30.
expect_pixel drawn $((ox + 30)) $((oy + 40)) 0000FF
expect_pixel beside $((ox + 150)) $((oy + 110)) FFFFFF
xdotool mousemove $((ox + 30)) $((oy + 40)) click 1
wait_for_output '^state '
sleep 0.5
expect_pixel "in place" $((ox + 30)) $((oy + 40)) 00FF00
screenshot ole_container
xdotool key a
wait_for_output '^key '
xdotool mousemove $((ox + 150)) $((oy + 110)) click 1
finish
expected=$'origin '"$ox $oy"$'\r\ndown 0 10,10\r\nstate 5\r\nkey 97\r\ndown 0 130,80\r\nafter 5\r'
[ "$(cat "$work/stdout")" = "$expected" ] ||
  fail "output: $(cat -A "$work/stdout") expected $(printf '%s' "$expected" | cat -A)"
