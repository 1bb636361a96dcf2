# Helpers of the printing tests, sourced by each test script:
#   test.sh TOOLS RUNTIME [RUNNER]
# Each test has a print spooler of its own: a CUPS daemon with a private
# configuration, listening on a socket in the test's folder (CUPS_SERVER points
# the Windows side at it), with one PDF queue as the default printer. Jobs land
# as PDF files in the printing user's ~/PDF, named after the job title.
set -uo pipefail

tools=$1
runtime=$2
runner=${3:-}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
work=$(mktemp -d)
cupsd_pid=""
job_name="tailrun-print-$$-$RANDOM"
pdf_dir="$(getent passwd "$(id -un)" | cut -d: -f6)/PDF"

cleanup() {
  [ -n "$cupsd_pid" ] && kill "$cupsd_pid" 2>/dev/null
  rm -f "$pdf_dir/$job_name"*.pdf
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  [ -f "$work/stderr" ] && { echo "--- stderr:"; cat "$work/stderr"; }
  [ -f "$work/cups/log/error_log" ] && { echo "--- spooler:"; tail -20 "$work/cups/log/error_log"; }
  exit 1
}

start_spooler() {
  [ "$(id -u)" = 0 ] || fail "the PDF printer's backend runs only for root"
  local c="$work/cups"
  # The spooler's filters run as an unprivileged user and read the spool.
  chmod 755 "$work"
  mkdir -p "$c/etc/ppd" "$c/spool" "$c/tmp" "$c/cache" "$c/run" "$c/log"
  cat > "$c/etc/cupsd.conf" <<CONF
Listen $c/cups.sock
Browsing No
WebInterface No
LogLevel warn
<Location />
  Order allow,deny
  Allow all
</Location>
<Location /admin>
  Order allow,deny
  Allow all
</Location>
CONF
  cat > "$c/cups-files.conf" <<CONF
ServerRoot $c/etc
RequestRoot $c/spool
TempDir $c/tmp
CacheDir $c/cache
StateDir $c/run
ErrorLog $c/log/error_log
AccessLog $c/log/access_log
PageLog $c/log/page_log
CONF
  cupsd -f -c "$c/etc/cupsd.conf" -s "$c/cups-files.conf" > "$c/log/cupsd.out" 2>&1 &
  cupsd_pid=$!
  export CUPS_SERVER="$c/cups.sock"
  local i
  for i in $(seq 100); do
    lpstat -r 2>/dev/null | grep -q "is running" && break
    sleep 0.1
  done
  lpadmin -p TailrunPDF -v cups-pdf:/ -E -m lsb/usr/cups-pdf/CUPS-PDF_opt.ppd 2>/dev/null ||
    fail "cannot add the PDF queue"
  lpadmin -d TailrunPDF || fail "cannot make the PDF queue the default"
}

# run NAME: assembles NAME.tasm, binds it under the job's name (the job title
# is the program's file name) and runs it to its end.
run() {
  local name=$1
  "$tools/tailasm" "$here/$name.tasm" -o "$work/$name.img" || fail "cannot assemble $name"
  "$tools/tailbind" "$runtime" "$work/$name.img" -o "$work/$job_name.exe" || fail "cannot bind $name"
  (cd "$work" && timeout 120 $runner "./$job_name.exe" > stdout 2> stderr) || fail "$name exited with $?"
}

# wait_for_pdf: waits (at most a minute) for the job to leave the queue and
# its PDF to be complete; sets pdf to its path.
pdf=""
wait_for_pdf() {
  local i
  for i in $(seq 600); do
    pdf=$(ls "$pdf_dir/$job_name"*.pdf 2>/dev/null | head -1)
    if [ -n "$pdf" ] && [ -z "$(lpstat -o 2>/dev/null)" ] && pdfinfo "$pdf" > /dev/null 2>&1; then
      return 0
    fi
    sleep 0.1
  done
  fail "no complete PDF of the job in $pdf_dir (queue: $(lpstat -o 2>&1))"
}
