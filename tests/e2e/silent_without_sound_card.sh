#!/usr/bin/env bash
# Without a sound card the game runs silent and says so in one line; the
# sound library's own complaints about the missing device stay quiet.
# Arguments: driver, game, build directory.
set -euo pipefail
driver=$1
build=$3
cd "$build"
if grep -qv "no soundcards" /proc/asound/cards 2>/dev/null; then
    echo "skipped: this machine has a sound card"
    exit 0
fi
export SDL_VIDEODRIVER=offscreen
unset SDL_AUDIODRIVER
log=$(mktemp)
trap 'rm -f "$log"' EXIT
timeout -s KILL 120 "$driver" --backend null --frames 30 >"$log" 2>&1 || { cat "$log"; echo "the driver failed"; exit 1; }
grep -q "plays without sound" "$log" || { cat "$log"; echo "no line says the game is silent"; exit 1; }
if grep -q "^ALSA lib" "$log"; then
    cat "$log"
    echo "ALSA's errors reached stderr"
    exit 1
fi
echo "ok"
