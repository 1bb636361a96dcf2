# The printer object prints a real job on the system's default printer: its
# two pages reach the PDF printer with their text.
source "$(dirname "$0")/lib.sh"
start_spooler
run printer_canvas
expected=$'0\r\n1 1\r\n-1\r\n-1\r\n2\r\n0 0\r'
[ "$(cat "$work/stdout")" = "$expected" ] || fail "the program printed: $(cat -A "$work/stdout")"
wait_for_pdf
pages=$(pdfinfo "$pdf" | awk '/^Pages:/ {print $2}')
[ "$pages" = 2 ] || fail "the job has $pages page(s), not 2"
text=$(pdftotext -layout "$pdf" - | tr -d '\f' | sed 's/^[[:space:]]*//; s/[[:space:]]*$//' | grep -v '^$')
expected=$'first page of the printer canvas\nsecond page of the printer canvas'
[ "$text" = "$expected" ] || fail "the printed text differs: $text"
