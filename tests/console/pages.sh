#!/usr/bin/env bash
# Screen pages: saving the visible screen, showing it again, pokes and peeks.
source "$(dirname "$0")/lib.sh"

start pages
wait_for saved
keys a
wait_for "other screen"
[ -z "$(screen_line 0 | grep 'line one')" ] || fail "the screen was not cleared"
keys b
wait_for restored

line0=$(screen_line 0)
expect_eq "${line0:0:8}" "line one" "row 1 restored"
expect_eq "${line0:79:1}" "A" "the poked character in column 80"
expect_eq "$(screen_line 1)" "line two" "row 2 restored"
expect_eq "$(screen_line 2)" "coloured" "row 3 restored"
expect_eq "$(screen_line 3)" "" "text printed after the save is gone"
expect_colours 2 coloured 97 41
expect_colours 0 l 97 44  # the poked attribute 31: white on blue
expect_eq "$(screen_line 19)" "105 31 79 65 108" "cells read back from the screen and the page"
keys c
expect_terminal_restored
echo PASS
