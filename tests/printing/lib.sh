# Helpers of the printing tests, sourced by each test script:
#   test.sh TOOLS RUNTIME [RUNNER]
# The printer is the PDF printer of a private CUPS spooler (scripts/print-spooler);
# jobs land as PDF files in the printing user's ~/PDF, named after the job
# title, which each test makes unique.
set -uo pipefail

tools=$1
runtime=$2
runner=${3:-}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
work=$(mktemp -d)
own_spooler=""
job_name="tailrun-print-$$-$RANDOM"
pdf_dir="$(getent passwd "$(id -un)" | cut -d: -f6)/PDF"

cleanup() {
  [ -n "$own_spooler" ] && "$here/../../scripts/print-spooler" stop "$own_spooler"
  rm -f "$pdf_dir/$job_name"*.pdf
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  [ -f "$work/stderr" ] && { echo "--- stderr:"; cat "$work/stderr"; }
  [ -n "${CUPS_SERVER:-}" ] && { echo "--- spooler:"; tail -20 "$(dirname "$CUPS_SERVER")/log/error_log"; }
  exit 1
}

# Points CUPS_SERVER at the Wine session's spooler (scripts/wine-prefix):
# Wine keeps one list of printers per server, so every program of a session
# must see the same spooler. Without a session, the test starts one of its own.
start_spooler() {
  local session_env
  session_env=$(source "$here/../../scripts/wine-env.sh" && echo "$session_dir/env")
  [ -f "$session_env" ] && source "$session_env"
  if [ -z "${CUPS_SERVER:-}" ]; then
    chmod 755 "$work"
    "$here/../../scripts/print-spooler" start "$work/spooler" || fail "no print spooler"
    own_spooler="$work/spooler"
    export CUPS_SERVER="$work/spooler/cups.sock"
  fi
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
