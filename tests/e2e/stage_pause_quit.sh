#!/usr/bin/env bash
# Leaving an outing from the pause menu through the driver on the null
# backend: Escape in the aiming phase opens the menu, Down four times moves
# to "quit fishing", Z opens the confirmation, Left and Z answer quit, and
# the free-fishing outing ends at once into the closing picture. CHANGE
# SPOT, another spot chosen and confirmed, also ends the outing: through the
# closing picture to the title, not at the spot chosen.
# Arguments: driver, game, build directory.
source "$(dirname "$0")/lib/start.sh"
cat >"$out/quit.txt" <<SCRIPT
0 wait phase boat-and-aim
40 tap ESCAPE
42 wait stage pause-menu
80 tap NUMPAD2
100 tap NUMPAD2
120 tap NUMPAD2
140 tap NUMPAD2
160 tap Z
162 wait stage pause-confirm
200 tap LEFT
220 tap Z
SCRIPT
if ! timeout -s KILL 120 "$driver" --backend null --audio null --frames 1500 --trace --start FLOW_STAGE --mode free --spot 3 \
    --script "$out/quit.txt" >"$out/log" 2>&1; then
    fail "the driver did not end cleanly"
fi
grep -q "driver: box" "$out/log" && fail "an error box was shown"
grep -q "stage 11 phase 4$" "$out/log" || fail "the pause menu did not open"
grep -q "stage 15 phase 4$" "$out/log" || fail "the confirmation did not open"
grep -q "flow FLOW_CLOSING_PICTURE$" "$out/log" || fail "quitting did not end the outing"

# CHANGE SPOT is the third item; Right shows the lake's next spot, Up moves
# to the go-on bar, Return asks, and Left and Return answer yes.
cat >"$out/spot.txt" <<SCRIPT
0 wait phase boat-and-aim
40 tap ESCAPE
42 wait stage pause-menu
80 tap DOWN
100 tap DOWN
120 tap RETURN
122 wait stage spot-select
200 tap RIGHT
320 tap UP
360 tap RETURN
420 tap LEFT
440 tap RETURN
442 wait flow FLOW_TITLE
443 altf4
SCRIPT
if ! timeout -s KILL 120 "$driver" --backend null --audio null --frames 3000 --trace --start FLOW_STAGE --mode free --spot 1 \
    --script "$out/spot.txt" >"$out/log" 2>&1; then
    fail "change spot: the driver did not end cleanly"
fi
grep -q "driver: box" "$out/log" && fail "change spot: an error box was shown"
# The flows in order, with the outing's stage states from the spot select on.
flows=$(awk '$1 == "frame" { print $4 ($4 == "FLOW_STAGE" && $6 >= 12 ? " " $6 : "") }' "$out/log" | uniq | tr '\n' ',')
want="FLOW_STAGE,FLOW_STAGE 12,FLOW_STAGE 19,FLOW_CLOSING_PICTURE,FLOW_TITLE,"
[ "$flows" = "$want" ] || fail "change spot: the outing went $flows, wanted $want"
echo "ok"
