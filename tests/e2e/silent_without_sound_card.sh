#!/usr/bin/env bash
# Without a sound card the game runs silent and says so in one line; the
# sound library's own complaints about the missing device stay quiet.
# Arguments: driver, game, build directory.
source "$(dirname "$0")/lib/start.sh"
if grep -qv "no soundcards" /proc/asound/cards 2>/dev/null; then
    echo "skipped: this machine has a sound card"
    exit 0
fi
export SDL_VIDEODRIVER=offscreen
unset SDL_AUDIODRIVER
timeout -s KILL 120 "$driver" --backend null --frames 30 >"$log" 2>&1 || fail "the driver failed"
grep -q "plays without sound" "$log" || fail "no line says the game is silent"
if grep -q "^ALSA lib" "$log"; then
    fail "ALSA's errors reached stderr"
fi
echo "ok"
