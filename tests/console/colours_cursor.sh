#!/usr/bin/env bash
# Colours and the cursor on a terminal.
source "$(dirname "$0")/lib.sh"

start colours_cursor
wait_for ready

expect_eq "$(screen_line 2)" "    yellow on blue" "text at row 3, column 5"
expect_colours 2 "yellow on blue" 93 44
expect_eq "$(screen_line 9)" "row 10 col 12" "cursor functions after placing the cursor"
expect_colours 10 red 91
expect_eq "$(screen_line 12)" "xxxxxY" "a long line wraps at the right margin"
expect_eq "$(screen_line 13)" "89 14" "the cell read back after wrapping, and the row"
expect_eq "$(pane '#{pane_title}')" "tailrun title" "the title"

deadline=$((SECONDS + wait_limit))
until [ "$(pane '#{cursor_x},#{cursor_y}')" == "29,19" ]; do
  [ $SECONDS -lt $deadline ] || fail "the cursor is at $(pane '#{cursor_x},#{cursor_y}'), not 29,19"
  sleep 0.2
done
expect_eq "$(pane '#{cursor_flag}')" "0" "the cursor is hidden"

keys x
wait_for done
expect_eq "$(screen_line 0)" "blue" "the cleared screen"
expect_colours 0 blue 44
expect_eq "$(pane '#{cursor_flag}')" "1" "the cursor is shown again"
keys x
expect_terminal_restored
echo PASS
