# Message dialogs ended by real key presses and a real click return the
# pressed button's modal result: No 7, the default Yes 6, OK 1, Escape on
# OK and Cancel 2, the mnemonic of Ignore 5; the statement form goes on after
# All; a click on the only button, OK, gives 1.
source "$(dirname "$0")/lib.sh"
start_display
start message_dialog

# act N TITLE ACTION...: once dialog N is announced, repeats the action on
# the window of that title until the program has answered (a key can land
# before the dialog has the focus; the answer line ends the repetition).
act() {
  local n=$1 title=$2 window i
  shift 2
  wait_for_output "^dialog $n"
  for i in $(seq 30); do
    window=$(xdotool search --onlyvisible --name "^$title\$" | tail -1)
    if [ -n "$window" ]; then
      xdotool windowactivate --sync "$window" 2>/dev/null
      # Should a key have gone to the window that had the focus before, a
      # click on the caption gives it to the dialog for the next try.
      [ "$i" -gt 1 ] && click_caption "$window"
      "$@" "$window"
    fi
    for _ in $(seq 10); do
      grep -q "^answer $n" "$work/stdout" && return 0
      sleep 0.1
    done
  done
  screenshot message_dialog_failed
  fail "dialog $n ($title) did not answer; the program wrote: $(cat "$work/stdout")" \
    "visible windows: $(xdotool search --onlyvisible --name . 2>/dev/null | while read -r w; do
      echo "$w [$(xdotool getwindowname "$w")]"; done)"
}

# click_across WINDOW FROM_TOP FROM_BOTTOM: clicks the window's middle column
# at FROM_TOP pixels below its top edge, or FROM_BOTTOM above its bottom one.
click_across() {
  local WIDTH HEIGHT X Y
  eval "$(xdotool getwindowgeometry --shell "$1")"
  local y=$((Y + $2))
  [ "$3" -gt 0 ] && y=$((Y + HEIGHT - $3))
  xdotool mousemove --sync $((X + WIDTH / 2)) "$y" click 1
}
# The button row's only button: 27 pixels above the dialog's bottom edge
# (margin, half a button height, frame).
click_button() { click_across "$1" 0 27; }
# The caption, which only activates the dialog.
click_caption() { click_across "$1" 10 0; }
# with_key KEY WINDOW: the key goes to the focused window.
with_key() { xdotool key "$1"; }

act 1 Confirm with_key n
act 2 Confirm with_key Return
act 3 Warning with_key Return
act 4 Error with_key Escape
act 5 message_dialog with_key i
act 6 Warning with_key a
wait_for_output "^dialog 7"
wait_window Information > /dev/null
screenshot message_dialog
act 7 Information click_button
finish

expected=$'dialog 1\r\nanswer 1 7\r\ndialog 2\r\nanswer 2 6\r\ndialog 3\r\nanswer 3 1\r\ndialog 4\r\nanswer 4 2\r\ndialog 5\r\nanswer 5 5\r\ndialog 6\r\nanswer 6 given\r\ndialog 7\r\nanswer 7 1\r'
[ "$(cat "$work/stdout")" = "$expected" ] || fail "the program wrote: $(cat -A "$work/stdout")"
