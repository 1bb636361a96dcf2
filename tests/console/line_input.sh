#!/usr/bin/env bash
# Line input on a terminal.
source "$(dirname "$0")/lib.sh"

start line_input
wait_for "name?"
keys "world" Enter
wait_for "number?"
keys "12.5" Enter
wait_for "key?"
keys "xyz" Enter
expect_terminal_restored
expect_eq "$(screen_line 0)" "name? world" "the echoed line"
expect_eq "$(screen_line 1)" "hello world" "the line read"
expect_eq "$(screen_line 2)" "number? 12.5" "the echoed number"
expect_eq "$(screen_line 3)" "25" "the number read"
expect_eq "$(screen_line 4)" "5 3" "the cursor after the echo and the row printed"
expect_eq "$(screen_line 5)" "key? yz" "the rest of the typed line, echoed"
expect_eq "$(screen_line 6)" "x|yz|" "a key, then the line typed after it"
echo PASS
