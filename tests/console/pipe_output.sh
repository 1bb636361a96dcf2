#!/usr/bin/env bash
# Standard input and output are pipes: everything still arrives, in order,
# with nothing added by the console statements.
source "$(dirname "$0")/lib.sh"

bind pipe_output
printf 'piped line\n' | (cd "$work" && $runner ./pipe_output$ext 2> stderr) | cat > "$work/out"
printf 'text2.500000000\r\nraw\n42|\ngot piped line\r\n' > "$work/expected"
cmp -s "$work/out" "$work/expected" || fail "output through the pipe: $(od -c "$work/out")"
[ ! -s "$work/stderr" ] || fail "standard error: $(cat "$work/stderr")"
echo PASS
