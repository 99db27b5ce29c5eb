#!/usr/bin/env bash
# The game's first flow state plays the logo movie and, without any input,
# moves on to the title when the three-second movie has ended.
# Arguments: driver, game, build directory.
source "$(dirname "$0")/lib/start.sh"

if ! timeout -s KILL 120 "$driver" --backend null --window virtual --frames 260 --trace >"$out/log" 2>&1; then
    fail "the driver did not end cleanly"
fi
grep -q "^frame 0 flow FLOW_LOGO_MOVIE$" "$out/log" || fail "did not start in the logo"
grep -q "^frame 170 flow FLOW_LOGO_MOVIE$" "$out/log" || fail "the logo ended before the movie did"
grep -q "^frame 200 flow FLOW_TITLE$" "$out/log" || fail "the end of the movie did not lead to the title"
grep -q "driver: box" "$out/log" && fail "an error box was shown"
echo "ok"
