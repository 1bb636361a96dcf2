# The shapes example: its window paints, is kept as a screenshot, and
# Escape (a real key press) closes it through the key handler.
source "$(dirname "$0")/lib.sh"
start_display
start shapes "$here/../../examples/shapes.tasm"
window=$(wait_window "tailrun shapes")
xdotool windowactivate --sync "$window" 2>/dev/null
screenshot example_shapes
xdotool key Escape
finish
