#!/usr/bin/env bash
# The driver starts the flow in a chosen state and holds a script at a wait
# until the state is reached: the frames of the actions after the wait count
# from there. Here the title takes Return on its prompt at frame 60 and on its
# first item at 100, the wait holds the script until name entry shows, and Z
# goes down 58 script frames after the wait was met, whatever the fade in
# between took: held, it enters eight letters and then confirms the name.
# Arguments: driver, game, build directory.
source "$(dirname "$0")/lib/start.sh"
if ! timeout -s KILL 120 "$driver" --backend null --frames 400 --trace --start FLOW_TITLE \
    --at "60 tap RETURN" --at "100 tap RETURN" --at "102 wait flow FLOW_NAME_ENTRY" \
    --at "160 key Z down" --at "260 key Z up" >"$log" 2>&1; then
    fail "the driver did not end cleanly"
fi
grep -q "^frame 0 flow FLOW_TITLE$" "$log" || fail "the flow did not start at the title"
first=$(grep -m1 -n "flow FLOW_NAME_ENTRY$" "$log" | sed 's/.*frame \([0-9]*\) .*/\1/')
[ -n "$first" ] || fail "name entry was not reached"
# awk reads to the end: leaving early would kill grep with SIGPIPE, which pipefail reports.
menu=$(grep "flow FLOW_MAIN_MENU$" "$log" | awk -v f="$first" '!done && $2 > f { print $2; done = 1 }')
[ -n "$menu" ] || fail "the held Z did not confirm a name"
# Z went down 58 frames after the wait was met, past name entry's 43-step
# fade and its 150 ms guard, so it counts at once: eight letters and the
# confirm ten frame steps apart, a 32-step fade and two steps to advance.
[ $((menu - first)) -eq 172 ] || fail "the script did not resume from the wait (name entry at $first, main menu at $menu)"
if "$driver" --backend null --frames 1 --start FLOW_NOWHERE >/dev/null 2>&1; then
    fail "an unknown start state was accepted"
fi
if "$driver" --backend null --frames 1 --at "1 wait phase x" >/dev/null 2>&1; then
    fail "a wait without a number was accepted"
fi
echo "ok"
