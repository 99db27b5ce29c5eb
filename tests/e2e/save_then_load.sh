#!/usr/bin/env bash
# A save and a load through the driver on the null backend, in a fresh
# folder that sees the generated data: the save scene writes slot 1 and the
# flow goes on to the title; a second run starts in the load scene, which
# finds the slot in "korvo.dat", loads it and leads to the main menu.
# Arguments: driver, game, build directory.
source "$(dirname "$0")/lib/start.sh"
e2e_in_scratch
# Return on slot 1, Return on the save button, Left to yes, Return; Return
# closes the message and Up then Return take the back row.
if ! timeout -s KILL 120 "$driver" --backend null --frames 400 --trace --start FLOW_SAVE_THEN_TITLE \
    --at "80 tap RETURN" --at "130 tap RETURN" --at "170 tap LEFT" --at "185 tap RETURN" \
    --at "230 tap RETURN" --at "280 tap UP" --at "300 tap RETURN" >"$out/log" 2>&1; then
    fail "the save run did not end cleanly"
fi
test -s korvo.dat || fail "no save file was written"
grep -q "flow FLOW_TITLE$" "$out/log" || fail "the save scene did not lead to the title"
grep -q "driver: box" "$out/log" && fail "an error box was shown"
# The load scene: Return on slot 1 (in use), Return on the load button,
# Left to yes, Return; the message closes by itself and the scene ends.
if ! timeout -s KILL 120 "$driver" --backend null --frames 400 --trace --start FLOW_LOAD \
    --at "80 tap RETURN" --at "130 tap RETURN" --at "170 tap LEFT" --at "185 tap RETURN" >"$out/log" 2>&1; then
    fail "the load run did not end cleanly"
fi
grep -q "flow FLOW_MAIN_MENU$" "$out/log" || fail "the load did not lead to the main menu"
grep -q "flow FLOW_TITLE$" "$out/log" && fail "the load scene went back to the title"
echo "ok"
