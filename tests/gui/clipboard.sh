# The clipboard of the X display, in both directions.
source "$(dirname "$0")/lib.sh"
start_display
printf 'from X' | xclip -selection clipboard -i || fail "xclip cannot set the X clipboard"
run clipboard
[ "$(cat "$work/stdout")" = $'from X\r\n1\r' ] || fail "the program read: $(cat -A "$work/stdout")"
# Reading Wine's clipboard from X fails now and then (a timing race in the
# selection hand-over), so a few tries are allowed.
for i in 1 2 3 4 5; do
  seen=$(timeout 10 xclip -selection clipboard -o 2>/dev/null)
  [ "$seen" = "from tailrun" ] && exit 0
  sleep 0.5
done
fail "X sees: $seen"
