#!/usr/bin/env bash
# The flow through the driver on the null backend: the logo movie, the
# title's prompt and its first item into name entry, a close request there
# that opens the quit overlay, its yes back to the title, and a close request
# in the title that quits at once.
# Arguments: driver, game, build directory.
source "$(dirname "$0")/lib/start.sh"
if ! timeout -s KILL 120 "$driver" --backend null --frames 1200 --trace \
    --at "0 wait flow FLOW_TITLE" --at "60 tap RETURN" --at "100 tap RETURN" --at "101 wait flow FLOW_NAME_ENTRY" \
    --at "150 close" --at "190 tap LEFT" --at "210 tap RETURN" --at "211 wait flow FLOW_TITLE" \
    --at "260 close" >"$log" 2>&1; then
    fail "the driver did not end cleanly"
fi
flows=$(grep "^frame [0-9]* flow " "$log" | awk '{ print $4 }' | uniq | tr '\n' ' ')
[ "$flows" = "FLOW_LOGO_MOVIE FLOW_TITLE FLOW_NAME_ENTRY FLOW_TITLE " ] || fail "the flow went $flows"
# The movie plays its three seconds before the title.
title=$(grep -m1 -n "flow FLOW_TITLE$" "$log" | sed 's/.*frame \([0-9]*\) .*/\1/')
[ "$title" -ge 175 ] || fail "the logo movie ended after $title frame steps"
# The overlay holds name entry: the close request came 49 frame steps after
# name entry showed, the leave answer 60 steps later, then 21 of fading.
entry=$(grep -m1 "flow FLOW_NAME_ENTRY$" "$log" | awk '{ print $2 }')
back=$(grep "flow FLOW_TITLE$" "$log" | awk -v f="$entry" '!done && $2 > f { print $2; done = 1 }')
[ $((back - entry)) -ge 120 ] || fail "name entry at $entry gave way to the title at $back"
grep -q "driver: box" "$log" && fail "an error box was shown"
grep -q "frame steps, ended$" "$log" || fail "the close request in the title did not quit"
echo "ok"
