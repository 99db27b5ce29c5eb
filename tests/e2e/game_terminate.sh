#!/usr/bin/env bash
# The game itself in a window under a headless X server: a terminate signal
# is a close request from the desktop, which the logo state answers by
# quitting at once with exit code 0.
# Labels: x-display
# Arguments: driver, game, build directory.
source "$(dirname "$0")/lib/start.sh"
e2e_window
set +e
timeout -s KILL 120 xvfb-run -a -s "-screen 0 1280x1024x24" timeout --preserve-status -s TERM 4 "$game"
rc=$?
set -e
[ "$rc" -eq 0 ] || fail "the game ended with $rc"
echo "ok"
