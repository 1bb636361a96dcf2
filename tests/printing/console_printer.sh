# Text printed by a console program reaches the system's default printer as
# one job: every line, in order, over as many pages as it needs.
source "$(dirname "$0")/lib.sh"
start_spooler
run console_printer
[ "$(cat "$work/stdout")" = $'printed\r' ] || fail "the program printed: $(cat -A "$work/stdout")"
wait_for_pdf
pages=$(pdfinfo "$pdf" | awk '/^Pages:/ {print $2}')
[ "$pages" -ge 2 ] || fail "the job has $pages page(s); 92 lines need two"
text=$(pdftotext -layout "$pdf" - | tr -d '\f' | sed 's/[[:space:]]*$//' | grep -v '^$')
expected=$(echo "first line of the job"; for i in $(seq 90); do echo "numbered line $i"; done; echo "last line of the job")
[ "$text" = "$expected" ] || fail "the printed text differs: $(diff <(echo "$expected") <(echo "$text") | head -20)"
