#!/usr/bin/env bash
# The menu music through the real audio output: the driver on SDL's disk
# audio driver, which writes the mixed samples to a file (unpaced). The flow
# starts in the title, so the only sound is the title's music; a good part of
# what reaches the file must be far from silent. The run is long enough in
# real time for the unpaced output to write some seconds whatever the machine.
# Arguments: driver, game, build directory.
source "$(dirname "$0")/lib/start.sh"
mkdir "$out/data"
for entry in "$build"/data/*; do
    ln -s "$entry" "$out/data/"
done
cd "$out"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$out/mix.raw" SDL_DISKAUDIODELAY=0

if ! timeout -s KILL 120 "$driver" --backend null --window virtual --frames 1500 --trace --start FLOW_TITLE >"$out/log" 2>&1; then
    fail "the driver did not end cleanly"
fi
grep -q "^frame 0 flow FLOW_TITLE$" "$out/log" || fail "the flow did not start in the title"
grep -q "driver: box" "$out/log" && fail "an error box was shown"
test -s "$out/mix.raw" || fail "the audio output wrote nothing"

# Stereo 16-bit frames: how many are not silent, and the loudest left
# sample. The output runs unpaced, so how much silence it writes while the
# game loads depends on the machine: ask for a second of sound, not a share.
read -r sounding frames peak < <(od -An -v -td2 -w4 "$out/mix.raw" |
    awk '{ if ($1 != 0 || $2 != 0) ++n; v = $1 < 0 ? -$1 : $1; if (v > m) m = v }
         END { printf "%d %d %d\n", n, NR, m }')
[ "$sounding" -ge 22050 ] || fail "only $sounding of $frames frames sound"
[ "$peak" -gt 4000 ] || fail "the output peaks at $peak"
echo "ok"
