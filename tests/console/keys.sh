#!/usr/bin/env bash
# Key codes: characters as themselves, keys without one as 27 and the scan code.
source "$(dirname "$0")/lib.sh"

start keys
wait_for ready
row=1
# press KEY CODES [literal]: sends KEY (a tmux key name, or with "literal"
# the bytes a terminal sends) and expects the line of codes it gives.
press() {
  local key=$1 expected=$2
  if [ "${3:-}" = literal ]; then keys -l "$key"; else keys "$key"; fi
  # The next line is complete once the cursor has moved below it.
  local deadline=$((SECONDS + wait_limit))
  until [ "$(pane '#{cursor_y}')" -gt $row ]; do
    [ $SECONDS -lt $deadline ] || fail "no code for $key"
    sleep 0.1
  done
  expect_eq "$(screen_line $row)" "$expected" "the codes of $key"
  row=$((row + 1))
}
press F1 "27 59"
press F5 "27 63"
press F12 "27 88"
press Up "27 72"
press Left "27 75"
# Home as xterm sends it: Wine's console does not know tmux's own form (ESC [ 1 ~).
press $'\e[H' "27 71" literal
press DC "27 83"
press NPage "27 81"
press a "97"
press A "65"
press Enter "13"
press Tab "9"
press BSpace "8"
press C-a "1"
# Wine's console in a terminal reports a lone Escape without its character (as
# scan code 1 alone), so there the runtime's rule gives 27 and 1.
if [ -n "$runner" ]; then press Escape "27 1"; else press Escape "27"; fi
press q "113"
expect_terminal_restored
echo PASS
