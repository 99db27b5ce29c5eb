#!/usr/bin/env bash
# The journeys of scripts/call-logs, through the driver on the null backend
# without their call logs: each ends cleanly, and together they reach every
# stage state and play phase of an outing (the script's coverage table, which
# fails when one is never reached), so that a change which stops a journey
# short of a state shows here and not only when the call logs are compared.
# Cost: 30
# Arguments: driver, game, build directory.
source "$(dirname "$0")/lib/start.sh"
if ! "$here/../../scripts/call-logs" --traces-only --jobs 4 "$build" "$out/traces" >"$out/log" 2>&1; then
    fail "a stage state or play phase was never reached"
fi
for trace in "$out"/traces/*.trace; do
    name=$(basename "$trace" .trace)
    log=$trace
    grep -q "driver: box" "$trace" && fail "$name: an error box was shown"
    grep -q "^exit " "$trace" && fail "$name: the driver did not end cleanly"
    grep -q "^driver: [0-9]* frame steps, ended$" "$trace" || fail "$name: the game did not end"
done
tail -1 "$out/log"
echo "ok"
