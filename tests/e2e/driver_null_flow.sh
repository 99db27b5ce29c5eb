#!/usr/bin/env bash
# The flow through the driver on the null backend: logo, title, name entry,
# a close request that opens the quit overlay, its leave answer back to the
# title, and a close request there that quits. A placeholder scene fades
# out for 32 frame steps after Return before the flow moves on.
# Arguments: driver, game, build directory.
set -euo pipefail
driver=$1
build=$3
cd "$build"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
log=$(mktemp)
trap 'rm -f "$log"' EXIT
if ! timeout -s KILL 120 "$driver" --backend null --frames 600 --trace \
    --at "100 tap RETURN" --at "200 tap RETURN" --at "300 close" --at "350 tap RETURN" --at "450 close" >"$log" 2>&1; then
    cat "$log"
    echo "the driver did not end cleanly"
    exit 1
fi
fail() { cat "$log"; echo "$1"; exit 1; }
grep -q "^frame 133 flow FLOW_TITLE$" "$log" || fail "the logo did not lead to the title"
grep -q "^frame 233 flow FLOW_NAME_ENTRY$" "$log" || fail "new game did not lead to name entry"
grep -q "^frame 349 flow FLOW_NAME_ENTRY$" "$log" || fail "the close request did not hold the flow in the overlay"
grep -q "^frame 350 flow FLOW_TITLE$" "$log" || fail "leaving from the overlay did not lead to the title"
grep -q "^frame 450 " "$log" && fail "the close request in the title did not quit"
grep -q "^driver: 450 frame steps, ended$" "$log" || fail "the application did not end"
echo "ok"
