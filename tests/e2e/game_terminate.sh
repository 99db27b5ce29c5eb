#!/usr/bin/env bash
# The game itself in a window under a headless X server: a terminate signal
# is a close request from the desktop, which the logo state answers by
# quitting at once with exit code 0.
# Labels: x-display
# Arguments: driver, game, build directory.
set -euo pipefail
game=$2
build=$3
cd "$build"
export LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy
unset SDL_VIDEODRIVER
set +e
timeout -s KILL 120 xvfb-run -a -s "-screen 0 1280x1024x24" timeout --preserve-status -s TERM 4 "$game"
rc=$?
set -e
if [ "$rc" -ne 0 ]; then
    echo "the game ended with $rc"
    exit 1
fi
echo "ok"
